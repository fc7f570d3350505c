// The dispatch of the main window's menu commands and buttons.
#include "shell/commands.h"

#include "catalogue/catalogue.h"
#include "people/people.h"
#include "resources/ids.h"
#include "shell/shell.h"
#include "shell/state.h"
#include "win/user.h"
#include "zumlink/zumlink.h"

namespace quv {

void DoCommand(HWND hWnd, int id) {
    switch (id) {
        case IDM_OPEN:
            StorePendingComment();
            S.gDelete = 0;
            DialogBox(S.hInst, "OPENFILEPROC", hWnd, OPENFILEPROC);
            SetWindowText(hWnd, S.quvPrSystem);
            break;
        case IDM_DELETEDB:
            StorePendingComment();
            S.gDelete = 1;
            DialogBox(S.hInst, "OPENFILEPROC", hWnd, OPENFILEPROC);
            SetWindowText(hWnd, S.quvPrSystem);
            break;
        case IDM_FLUSH:
            StorePendingComment();
            DbFlush(S.hDb);
            break;
        case IDM_EXIT:
            StorePendingComment();
            DestroyWindow(hWnd);
            break;
        case IDM_ABOUT:
            DialogBox(S.hInst, "ABOUT", hWnd, ABOUTPROC);
            break;
        case IDM_UNDO:
            SendMessage(S.hWndLB2, WM_UNDO, 0, 0);
            break;
        case IDM_CUT:
            SendMessage(S.hWndLB2, WM_CUT, 0, 0);
            break;
        case IDM_COPY:
            SendMessage(S.hWndLB2, WM_COPY, 0, 0);
            break;
        case IDM_PASTE:
            SendMessage(S.hWndLB2, WM_PASTE, 0, 0);
            break;
        case IDM_ADDPERSON:
            StorePendingComment();
            SendMessage(S.hWndLB1, LB_RESETCONTENT, 0, 0);
            SetWindowText(S.hWndLB2, "");
            S.uStatus = 0;
            DialogBox(S.hInst, "RIXNAME", hWnd, NAMEPROC);
            break;
        case IDM_UPDPERSON:
            S.uStatus = 1;
            DialogBox(S.hInst, "RIXNAME", hWnd, NAMEPROC);
            break;
        case IDM_ADDEVENT:
            S.uStatus = 0;
            DialogBox(S.hInst, "EVENTBOX", hWnd, EVENTPROC);
            break;
        case IDM_UPDEVENT:
            S.uStatus = 1;
            DialogBox(S.hInst, "EVENTBOX", hWnd, EVENTPROC);
            break;
        default:
            // Commands whose units are not part of the program yet do nothing.
            break;
    }
}

}  // namespace quv
