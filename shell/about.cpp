// The About box and the quick-start prompt.
#include "shell/shell.h"
#include "shell/state.h"
#include "win/user.h"

namespace quv {

// Control 100 and closing the window end the box with result 1; any other command is still
// reported as handled.
BOOL ABOUTPROC(HWND hDlg, UINT msg, WPARAM wParam, LPARAM) {
    switch (msg) {
        case WM_INITDIALOG:
            return FALSE;
        case WM_COMMAND:
            // The low word of wParam holds the control id.
            if ((wParam & 0xFFFF) == 100) EndDialog(hDlg, 1);
            return TRUE;
        case WM_CLOSE:
            EndDialog(hDlg, 1);
            return TRUE;
        default:
            return FALSE;
    }
}

BOOL QUICKPROC(HWND hDlg, UINT msg, WPARAM wParam, LPARAM) {
    switch (msg) {
        case WM_COMMAND:
            if ((wParam & 0xFFFF) == IDOK) {
                // OK leaves report code 9 in gReport for the caller to read and ends the box with
                // 1; Cancel and closing end it with 0.
                S.gReport = 9;
                EndDialog(hDlg, 1);
            } else if ((wParam & 0xFFFF) == IDCANCEL) {
                EndDialog(hDlg, 0);
            }
            return TRUE;
        case WM_CLOSE:
            EndDialog(hDlg, 0);
            return TRUE;
        default:
            return FALSE;
    }
}

}  // namespace quv
