// Categories, subsets and date limits: the category label and subset dialog
// and the date limits dialog.
#pragma once

#include "win/windef.h"

namespace quv {

// "CHECKBOX". Label mode (gPartial 0) edits the people labels (gEvent 0) or
// the event labels (gEvent 1) and saves them to the settings file; subset
// mode (gPartial 1) chooses gChecks, fills and shows the criteria box. Ends
// with 1 after an accepted OK, 0 after CANCEL (which clears gPartial; the
// calling command restores the flags).
BOOL CHECKPROC(HWND hDlg, UINT msg, WPARAM wParam, LPARAM lParam);

// "SETDATEBOX": the start and end dates of the date limits and the switch
// gDate. Always ends with 1.
BOOL SETDATEPROC(HWND hDlg, UINT msg, WPARAM wParam, LPARAM lParam);

// One arrow step of a date field. `part` is 0 month, 1 day, 2 year; m, d
// and y are the values standing in the date's three fields. Returns the
// field's new value: months wrap 12 <-> 1, years 99 <-> 0, days follow the
// month's length (February has 29 days when y is divisible by 4).
int StepDatePart(int part, bool up, int m, int d, int y);

// Reads a date field as the dialogs do: leading blanks skipped, the leading
// digits count, no digits read as 0.
int DateFieldValue(const char* text);

}  // namespace quv
