// The main window's commands and the displays other units ask it to redraw.
#pragma once

#include <cstdint>

#include "win/windef.h"

namespace quv {

// Runs menu command or button `id` of the main window.
void DoCommand(HWND hWnd, int id);

// Makes the person of the people list's selected line current before the
// main window acts on him (reports and exports read other people into the
// same buffer since he was selected). A failed fetch is reported (unit
// "quvwnd", line 850). Returns the status; LB_ERR with no line selected.
int32_t ActOnSelectedPerson(HWND hWnd);

// Runs display option 231 to 235: toggles it and its check mark.
void DoOption(HWND hWnd, int id);

// Stores a comment being edited in the comment box before what the main
// window shows changes.
void StorePendingComment();

// The four amount lines from dPeople, dEvents, dPerson and dEvent (387).
void ShowAmounts();
// The selection status line from gPartial, gDate and gShow (388).
void ShowStatusLine();
// Renames Display Amounts to "Display " + the amount title, keeping its mark.
void RelabelAmountsItem(HWND hWnd);

}  // namespace quv
