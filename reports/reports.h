// The report routines the commands and the people list call.
#pragma once

#include "win/windef.h"

namespace quv {

// The detail history of the person in `namefile` (gReport 0), or, while a
// report series runs (gMerge 2), the report of gReport for that person.
int Report01Proc(HWND hWnd);

// The summary reports (gReport 21, 22, 23, 31).
int Report03Proc(HWND hWnd);
// Labels one, two or three across (gReport 11, 12, 13).
int Report04Proc(HWND hWnd);
// The database statistics (gReport 32).
int Report05Proc(HWND hWnd);

// The printer selection dialog "PSETUP".
BOOL PSETUPPROC(HWND hDlg, UINT msg, WPARAM wParam, LPARAM lParam);

}  // namespace quv
