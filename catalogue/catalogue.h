// The catalogue of databases: switching to a catalogued database and
// deleting one.
#pragma once

#include "win/windef.h"

namespace quv {

// The database selection dialog "OPENFILEPROC". gDelete 0 opens the chosen
// database (gReport 9: the tutorial, entry 1, at once); gDelete 1 deletes
// the chosen database's files and removes it from the catalogue. Always
// ends with 1.
BOOL OPENFILEPROC(HWND hDlg, UINT msg, WPARAM wParam, LPARAM lParam);

// The new database dialog "OPEN_BOX".
BOOL OPENPROC(HWND hDlg, UINT msg, WPARAM wParam, LPARAM lParam);

// The system parameters dialog "SYSTEM_BOX".
BOOL SYSTEMPROC(HWND hDlg, UINT msg, WPARAM wParam, LPARAM lParam);

}  // namespace quv
