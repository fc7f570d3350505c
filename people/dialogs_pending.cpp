// The person and event dialogs are built by their own units; until they are
// part of the program their commands end at once without changing anything.
#include "people/people.h"
#include "win/user.h"

namespace quv {

BOOL NAMEPROC(HWND hDlg, UINT msg, WPARAM, LPARAM) {
    if (msg == WM_INITDIALOG) EndDialog(hDlg, 0);
    return msg == WM_INITDIALOG || msg == WM_COMMAND;
}

BOOL EVENTPROC(HWND hDlg, UINT msg, WPARAM, LPARAM) {
    if (msg == WM_INITDIALOG) EndDialog(hDlg, 0);
    return msg == WM_INITDIALOG || msg == WM_COMMAND;
}

}  // namespace quv
