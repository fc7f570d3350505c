// The main window: creation and destruction, the child controls, focus and
// the comment box, the list notifications, the amount and status lines and
// the display options.
#include <cstdio>
#include <cstring>

#include "people/people.h"
#include "reports/printer.h"
#include "resources/ids.h"
#include "shell/commands.h"
#include "shell/settings.h"
#include "shell/shell.h"
#include "shell/state.h"
#include "win/gdi.h"
#include "win/user.h"
#include "zumlink/zumlink.h"

namespace quv {

namespace {

// Text limit of the comment box, in bytes. It is applied at creation, whenever the box gets the
// focus, and whenever the main window hands the focus to the box.
constexpr int kCommentLimit = 1024;

// Adds WS_CHILD to every control and passes the control id in the menu-handle slot. This id is the
// one WM_COMMAND later reports.
HWND Child(HWND parent, const char* cls, const char* text, DWORD style, int id, int x, int y, int cx,
           int cy) {
    return CreateWindow(cls, text, WS_CHILD | style, x, y, cx, cy, parent,
                        reinterpret_cast<HMENU>(static_cast<uintptr_t>(id)), S.hInst, nullptr);
}

// The layout is computed once in signed 16-bit arithmetic, as the window
// was designed; each division follows the multiplication before it.
int16_t I16(int v) {
    // Values outside -32768..32767 wrap; for example, 40000 becomes -25536.
    return static_cast<int16_t>(v);
}

// Sizes are taken from the window's font: one average character wide and one line plus leading
// high. Positions come from the start-up values cx1, cy1, cxo1 and cyo1, so the controls do not
// follow later resizing.
void CreateChildren(HWND hWnd) {
    TEXTMETRIC tm{};
    HDC hdc = GetDC(hWnd);
    GetTextMetrics(hdc, &tm);
    ReleaseDC(hWnd, hdc);
    const int cxChar = tm.tmAveCharWidth;
    const int cyChar = tm.tmHeight + tm.tmExternalLeading;
    // For example, with cyChar 16 and cxChar 7, a button is 28 high and 56 wide.
    const int cyButton = I16(7 * cyChar / 4);
    const int cxButton = I16(8 * cxChar);
    const int cx1 = S.cx1, cy1 = S.cy1, cxo1 = S.cxo1, cyo1 = S.cyo1;
    // The criteria combobox below is created without this flag, so it starts hidden.
    const DWORD V = WS_VISIBLE;

    // The people list keeps its lines sorted; the event list keeps them in insertion order. Both
    // report selection changes and double clicks.
    S.hWndLB = Child(hWnd, "listbox", "People", V | WS_BORDER | WS_VSCROLL | LBS_NOTIFY | LBS_SORT,
                     IDC_PEOPLELIST, cxo1, I16(cyo1 + cyButton), I16(cx1 + 50), cy1);
    S.hWndLB1 = Child(hWnd, "listbox", "Events", V | WS_BORDER | WS_VSCROLL | LBS_NOTIFY, IDC_EVENTLIST, cxo1,
                      I16(cyo1 + cy1 + cyButton + 7 * cyChar / 2 + 10), I16(5 * cx1 / 2), I16(cy1 / 2 + 60));
    S.hWndLB2 = Child(hWnd, "edit", "Comments", V | WS_BORDER | WS_VSCROLL | ES_MULTILINE, IDC_COMMENTS,
                      I16(cxo1 + cx1 + 60), I16(cyo1 + cyButton), I16(3 * cx1 / 2 + 10), I16(cy1 - 6));
    // The top row has a one-character gap before each button. With cxChar 7 and cxButton 56, the
    // buttons start at x 7, 70 and 133, and the count and status lines start at 196.
    S.hWndBut[1] =
        Child(hWnd, "button", "Add", V | BS_PUSHBUTTON, IDM_ADDPERSON, cxChar, 0, cxButton, cyButton);
    S.hWndBut[2] = Child(hWnd, "button", "Update", V | BS_PUSHBUTTON, IDM_UPDPERSON,
                         I16(2 * cxChar + cxButton), 0, cxButton, cyButton);
    S.hWndBut[3] = Child(hWnd, "button", "Delete", V | BS_PUSHBUTTON, IDM_DELPERSON,
                         I16(3 * cxChar + 2 * cxButton), 0, cxButton, cyButton);
    const int xStatus = I16(4 * cxChar + 3 * cxButton);
    S.hWndStatic[1] = Child(hWnd, "static", "  0 of   0 Records Selected", V | WS_BORDER | SS_LEFT, IDC_COUNT,
                            xStatus, 0, I16(4 * cxButton), I16(5 * cyChar / 4));
    S.hWndStatic[2] = Child(hWnd, "static", "Full Database", V | SS_LEFT, IDC_STATUS, xStatus,
                            I16(5 * cyChar / 4), I16(4 * cxButton), cyChar);
    // Statics 2 to 9 share the id IDC_STATUS, so code reaches them through hWndStatic, not by id;
    // IDC_STATUS as a command refreshes the status line.
    S.hWndStatic[3] = Child(hWnd, "static", "People List", V | SS_LEFT, IDC_STATUS, cxo1,
                            I16(cyo1 + cy1 + 3 * cyChar / 2), I16(11 * cxChar), cyChar);
    S.hWndStatic[4] = Child(hWnd, "static", "Event List", V | SS_LEFT, IDC_STATUS, cxo1,
                            I16(cyo1 + cy1 + 9 * cyChar / 2), I16(11 * cxChar), cyChar);
    S.hWndStatic[5] = Child(hWnd, "static", "People Comments", V | SS_LEFT, IDC_STATUS, I16(cx1 + cxo1 + 60),
                            I16(cyo1 + cy1 + 3 * cyChar / 2), I16(20 * cxChar), cyChar);
    S.hWndStatic[6] = Child(hWnd, "static", "Total Amount-People Subset", V | SS_LEFT, IDC_STATUS,
                            I16(3 * cxChar), I16(cyo1 + cy1 + 5 * cyChar / 2), I16(5 * cxButton), cyChar);
    S.hWndStatic[7] = Child(hWnd, "static", "Total Amount-Event List", V | SS_LEFT, IDC_STATUS,
                            I16(3 * cxChar), I16(cyo1 + cy1 + 7 * cyChar / 2), I16(5 * cxButton), cyChar);
    S.hWndStatic[8] = Child(hWnd, "static", "Amount-Selected Person", V | SS_LEFT, IDC_STATUS,
                            I16(45 * cxChar), I16(cyo1 + cy1 + 5 * cyChar / 2), I16(5 * cxButton), cyChar);
    S.hWndStatic[9] = Child(hWnd, "static", "Amount-Selected Event", V | SS_LEFT, IDC_STATUS,
                            I16(45 * cxChar), I16(cyo1 + cy1 + 7 * cyChar / 2), I16(5 * cxButton), cyChar);
    // The 22-line height is the size of the dropped-down list, not of the closed box.
    S.hWndDropbox1 = Child(hWnd, "combobox", "Criteria", CBS_DROPDOWNLIST | CBS_HASSTRINGS, IDC_CRITERIA,
                           I16(5 * cxChar + 7 * cxButton), 0, I16(7 * cxButton / 2), I16(22 * cyChar));
    // The event buttons stand in a column one character right of the event list, which is 5 * cx1
    // / 2 wide from cxo1.
    const int xEvent = I16(5 * cx1 / 2 + cxo1 + cxChar);
    S.hWndBut[4] = Child(hWnd, "button", "Add", V | BS_PUSHBUTTON, IDM_ADDEVENT, xEvent,
                         I16(cyo1 + cy1 + cyButton + 3 * cyChar + 10), cxButton, cyButton);
    S.hWndBut[5] = Child(hWnd, "button", "Update", V | BS_PUSHBUTTON, IDM_UPDEVENT, xEvent,
                         I16(cyo1 + cy1 + 2 * cyButton + 4 * cyChar + 10), cxButton, cyButton);
    S.hWndBut[6] = Child(hWnd, "button", "Delete", V | BS_PUSHBUTTON, IDM_DELEVENT, xEvent,
                         I16(cyo1 + cy1 + 3 * cyButton + 5 * cyChar + 10), cxButton, cyButton);
}

// Showing the amounts grays the three list labels (statics 3 to 5) and shows the four amount lines
// without activating them. Hiding the amounts reverses both.
void ShowAmountLines(bool show) {
    for (int i = 3; i <= 5; ++i) EnableWindow(S.hWndStatic[i], show ? FALSE : TRUE);
    for (int i = 6; i <= 9; ++i) ShowWindow(S.hWndStatic[i], show ? SW_SHOWNA : SW_HIDE);
}

// True when the comment box's text changed since its modify flag was last cleared.
bool CommentModified() {
    return SendMessage(S.hWndLB2, EM_GETMODIFY, 0, 0) != 0;
}

void OnCreate(HWND hWnd) {
    S.hWndTOP = hWnd;  // boxes shown during creation are owned by the main window
    CreateChildren(hWnd);
    ShowAmountLines(false);
    // The About box runs modally before the database opens. The lists are filled only after
    // InitDatabase, because LOADLISTBOX reads the open database into the people list.
    DialogBox(S.hInst, "ABOUT", hWnd, ABOUTPROC);
    InitDatabase(hWnd);
    LOADLISTBOX(S.hWndLB);
    SendMessage(S.hWndLB2, EM_LIMITTEXT, kCommentLimit, 0);
    ReadDefaultPrinter();

    // Options are restored by their own commands, which toggle them from the
    // menu's initial unchecked state once creation has finished.
    static constexpr struct {
        const char* key;
        int command;
    } kOptions[] = {{"Option Company", IDM_COMPANY},
                    {"Option Zip", IDM_ZIP},
                    {"Option Report", IDM_CUSTOM},
                    {"Option Events", IDM_SHOWEVENTS},
                    {"Option Stats", IDM_AMOUNTS}};
    for (const auto& option : kOptions) {
        // "OFF" is the default: GetSetting keeps a missing key's held value, so a missing key
        // leaves the option off.
        char value[80] = "OFF";
        GetSetting(option.key, value);
        // The match ignores case, so "on" also turns an option on. When both Company and Zip are
        // ON, Company's command checks Company, then Zip's finds Zip unchecked, sets gType 2 and
        // unchecks Company, so Zip wins.
        if (strcasecmp(value, "ON") == 0)
            PostMessage(hWnd, WM_COMMAND, static_cast<WPARAM>(option.command), 0);
    }
    // Runs before the posted options, so the Amounts item already reads "Display" plus the Numeric
    // label when it is toggled.
    RelabelAmountsItem(hWnd);

    // gFirstTime is 1 only when the catalogue had no Systems count. A tutorial choice posts
    // IDM_OPEN, which runs after creation returns.
    if (S.gFirstTime == 1 && DialogBox(S.hInst, "QUICK_START_DLG", hWnd, QUICKPROC) == 1) {
        PostMessage(hWnd, WM_COMMAND, IDM_OPEN, 0);
    }
}

// The rectangle is saved only for a normal window. When the window is maximized or minimized, the
// values from start-up are written instead, and since cx is never read at start, it is still 0.
void OnDestroy(HWND hWnd) {
    RECT rc{};
    if (!IsZoomed(hWnd) && !IsIconic(hWnd) && GetWindowRect(hWnd, &rc)) {
        S.x = rc.left;
        S.y = rc.top;
        S.cx = rc.right - rc.left;
        S.cy = rc.bottom - rc.top;
    }
    char value[16];
    // Any x above 640 is written as 0.
    std::snprintf(value, sizeof value, "%d", S.x > 640 ? 0 : S.x);
    PutSetting("x", value);
    std::snprintf(value, sizeof value, "%d", S.y);
    PutSetting("y", value);
    // A cx of 0 is written as -32768, as happens when the window was never normal-sized.
    std::snprintf(value, sizeof value, "%d", S.cx == 0 ? -32768 : S.cx);
    PutSetting("cx", value);
    std::snprintf(value, sizeof value, "%d", S.cy);
    PutSetting("cy", value);
    // Reopen is 1 for maximized, 2 for minimized and 0 otherwise. At start, 2 gives default
    // position and width and 1 maximizes.
    PutSetting("Reopen", IsZoomed(hWnd) ? "1" : IsIconic(hWnd) ? "2" : "0");
    PutSetting("InstallPath", S.InstallPath);
    PutSetting("dbdPath", S.dbdPath);
    PutSetting("StDate", S.quvPrStDate);
    PutSetting("EnDate", S.quvPrEnDate);
    PutSetting("Numeric", S.quvPrNumeric);
    PutSetting("ComPort", S.quvPrComPort);
    PutSetting("AtPrefix", S.quvPrAtPrefix);

    // The option keys are those OnCreate reads, and each is written from its menu check mark, so
    // options changed in this session persist.
    HMENU hMenu = GetMenu(hWnd);
    static constexpr struct {
        const char* key;
        int command;
    } kOptions[] = {{"Option Events", IDM_SHOWEVENTS},
                    {"Option Company", IDM_COMPANY},
                    {"Option Stats", IDM_AMOUNTS},
                    {"Option Zip", IDM_ZIP},
                    {"Option Report", IDM_CUSTOM}};
    for (const auto& option : kOptions) {
        PutSetting(option.key,
                   (GetMenuState(hMenu, option.command, MF_BYCOMMAND) & MF_CHECKED) ? "ON" : "OFF");
    }

    // The database is flushed before it is closed. PostQuitMessage(0) ends the message loop with
    // result 0.
    DbFlush(S.hDb);
    DbClose(S.hDb);
    FreeDefaultPrinter();
    PostQuitMessage(0);
}

// Focus came back to the main window.
void OnSetFocus(HWND previous) {
    // Only focus arriving from the comment box matters. A modified comment sets gSave before
    // MainList runs.
    if (previous != S.hWndLB2) return;
    if (CommentModified()) S.gSave = 1;
    MainList();
}

// For submenu 1 of the menu bar, the items follow the comment box's state. For any other popup,
// including the system menu, a pending comment is stored first.
void OnInitMenuPopup(HWND hWnd, HMENU popup, bool systemMenu) {
    if (!systemMenu && popup == GetSubMenu(GetMenu(hWnd), 1)) {
        HMENU hMenu = GetMenu(hWnd);
        auto gray = [&](int id, bool enabled) {
            EnableMenuItem(hMenu, id, MF_BYCOMMAND | (enabled ? MF_ENABLED : MF_GRAYED));
        };
        gray(IDM_UNDO, SendMessage(S.hWndLB2, EM_CANUNDO, 0, 0) != 0);
        gray(IDM_PASTE, IsClipboardFormatAvailable(CF_TEXT) != 0);
        const LRESULT sel = SendMessage(S.hWndLB2, EM_GETSEL, 0, 0);
        // EM_GETSEL packs the start in the low half and the end in the high half. A result of
        // 0x00050005 means no selection, so Cut and Copy are grayed.
        const bool empty = LOWORD(static_cast<uintptr_t>(sel)) == HIWORD(static_cast<uintptr_t>(sel));
        gray(IDM_CUT, !empty);
        gray(IDM_COPY, !empty);
        return;
    }
    if (CommentModified()) {
        S.gSave = 1;
        MainList();
    }
}

// The event list's selection becomes the current event.
void OnEventSelected(HWND hWnd) {
    S.sCurSel = static_cast<int32_t>(SendMessage(S.hWndLB1, LB_GETCURSEL, 0, 0));
    // LB_ERR means no line is selected; sCurSel keeps that value.
    if (S.sCurSel == LB_ERR) return;
    char text[256] = {};
    // A line of 256 bytes or more is refused, so LB_GETTEXT cannot overrun the buffer.
    if (SendMessage(S.hWndLB1, LB_GETTEXTLEN, static_cast<WPARAM>(S.sCurSel), 0) >=
        static_cast<LRESULT>(sizeof text)) {
        return;
    }
    SendMessage(S.hWndLB1, LB_GETTEXT, static_cast<WPARAM>(S.sCurSel), reinterpret_cast<LPARAM>(text));
    // The events walked are those of the person whose list is shown, though
    // a report may have read others since.
    if (ActOnSelectedPerson(hWnd) != 0) return;
    if (FindEventByLine(text, "quvwnd", 624, 647) != 0) return;
    // The found event's amount becomes the selected-event total, and IDC_AMOUNTS redraws the
    // amount lines.
    S.dEvent = S.detail.dAmount;
    SendMessage(hWnd, WM_COMMAND, IDC_AMOUNTS, 0);
}

// Double clicks set uStatus to 1 so the person or event dialog updates the chosen record instead
// of adding one. Comment edits only set gSave here; storing waits for the focus to return, a menu
// to open or the window to close.
void OnNotification(HWND hWnd, int id, WORD code) {
    switch (id) {
        case IDC_PEOPLELIST:
            if (code == LBN_SELCHANGE) {
                MainList();
            } else if (code == LBN_DBLCLK) {
                S.uStatus = 1;
                DialogBox(S.hInst, "RIXNAME", hWnd, NAMEPROC);
            }
            break;
        case IDC_EVENTLIST:
            if (code == LBN_DBLCLK) {
                S.uStatus = 1;
                DialogBox(S.hInst, "EVENTBOX", hWnd, EVENTPROC);
            } else if (code == LBN_SELCHANGE) {
                OnEventSelected(hWnd);
            }
            break;
        case IDC_COMMENTS:
            // The limit is reapplied each time the box gets the focus.
            if (code == EN_SETFOCUS) SendMessage(S.hWndLB2, EM_LIMITTEXT, kCommentLimit, 0);
            if (CommentModified()) S.gSave = 1;
            break;
        default:  // the criteria box and the statics: nothing to do
            break;
    }
}

}  // namespace

void ShowStatusLine() {
    // Indexed by the bits subset 4, date 2 and selected events 1. For example, gPartial 1, gDate 0
    // and gShow 1 give 5, "Subset-Selected Events".
    static constexpr const char* kTexts[8] = {
        "Full DataBase", "Selected Events",        "Date Set",        "Date Set-Selected Events",
        "Subset",        "Subset-Selected Events", "Subset-Date Set", "Subset-Date Set-Selected Events"};
    const int index = (S.gPartial != 0 ? 4 : 0) + (S.gDate != 0 ? 2 : 0) + (S.gShow != 0 ? 1 : 0);
    SetWindowText(S.hWndStatic[2], kTexts[index]);
}

void ShowAmounts() {
    char line[128];
    // "% 10.2f" pads to ten characters with a sign space, so 1234.5 shows as "   1234.50". Longer
    // lines are cut at 127 bytes.
    std::snprintf(line, sizeof line, "Total %s-People List = % 10.2f", S.quvPrNumeric, S.dPeople);
    SetWindowText(S.hWndStatic[6], line);
    std::snprintf(line, sizeof line, "Total %s-Event List   = % 10.2f", S.quvPrNumeric, S.dEvents);
    SetWindowText(S.hWndStatic[7], line);
    std::snprintf(line, sizeof line, "%s-Selected Person   = % 10.2f", S.quvPrNumeric, S.dPerson);
    SetWindowText(S.hWndStatic[8], line);
    std::snprintf(line, sizeof line, "%s-Selected Event     = % 10.2f", S.quvPrNumeric, S.dEvent);
    SetWindowText(S.hWndStatic[9], line);
}

void RelabelAmountsItem(HWND hWnd) {
    HMENU hMenu = GetMenu(hWnd);
    // The current check mark is passed back in ModifyMenu's flags so relabelling keeps it.
    const UINT checked = GetMenuState(hMenu, IDM_AMOUNTS, MF_BYCOMMAND) & MF_CHECKED;
    char text[64];
    std::snprintf(text, sizeof text, "Display %s", S.quvPrNumeric);
    ModifyMenu(hMenu, IDM_AMOUNTS, MF_BYCOMMAND | MF_STRING | checked, IDM_AMOUNTS, text);
}

void DoOption(HWND hWnd, int command) {
    HMENU hMenu = GetMenu(hWnd);
    // The state is read before any change, so each command toggles from what the menu showed.
    const bool checked = (GetMenuState(hMenu, command, MF_BYCOMMAND) & MF_CHECKED) != 0;
    auto check = [&](int id, bool on) {
        CheckMenuItem(hMenu, id, MF_BYCOMMAND | (on ? MF_CHECKED : MF_UNCHECKED));
    };
    switch (command) {
        case IDM_COMPANY:
        case IDM_ZIP:
            // Company and Zip exclude each other. Choosing the checked one clears both and returns
            // to names (gType 0). After either case, the list is rebuilt in the new format and the
            // status line refreshed.
            if (checked) {
                S.gType = 0;
                check(IDM_COMPANY, false);
                check(IDM_ZIP, false);
            } else {
                S.gType = command == IDM_COMPANY ? 1 : 2;
                check(IDM_COMPANY, command == IDM_COMPANY);
                check(IDM_ZIP, command == IDM_ZIP);
            }
            LOADLISTBOX(S.hWndLB);
            SendMessage(hWnd, WM_COMMAND, IDC_STATUS, 0);
            break;
        case IDM_AMOUNTS:
            check(IDM_AMOUNTS, !checked);
            ShowAmountLines(!checked);
            // The totals are redrawn only when the lines become visible.
            if (!checked) SendMessage(hWnd, WM_COMMAND, IDC_AMOUNTS, 0);
            break;
        case IDM_CUSTOM:
            check(IDM_CUSTOM, !checked);
            // Unchecking sets 0 even when gCustom was 2.
            S.gCustom = checked ? 0 : 1;
            break;
        case IDM_SHOWEVENTS:
            check(IDM_SHOWEVENTS, !checked);
            S.gShow = checked ? 0 : 1;
            // The list is rebuilt with the new gShow before the status line reads it.
            MainList();
            SendMessage(hWnd, WM_COMMAND, IDC_STATUS, 0);
            break;
        default:
            break;
    }
}

// Stores a modified comment through MainList with gSave set; an unmodified one is left alone.
void StorePendingComment() {
    if (CommentModified()) {
        S.gSave = 1;
        MainList();
    }
}

LRESULT QUVWNDPROC(HWND hWnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    switch (msg) {
        case WM_CREATE:
            OnCreate(hWnd);
            return 0;
        case WM_DESTROY:
            OnDestroy(hWnd);
            return 0;
        case WM_CLOSE:
            // Closing from the window manager ends the program as File Exit does.
            StorePendingComment();
            DestroyWindow(hWnd);
            return 0;
        case WM_SETFOCUS:
            OnSetFocus(reinterpret_cast<HWND>(wParam));
            return 0;
        case WM_KILLFOCUS:
            // wParam is the window gaining the focus, so the limit is set as the comment box takes
            // it.
            if (reinterpret_cast<HWND>(wParam) == S.hWndLB2)
                SendMessage(S.hWndLB2, EM_LIMITTEXT, kCommentLimit, 0);
            return 0;
        case WM_INITMENUPOPUP:
            OnInitMenuPopup(hWnd, reinterpret_cast<HMENU>(wParam),
                            HIWORD(static_cast<uintptr_t>(lParam)) != 0);
            return 0;
        case WM_COMMAND: {
            // The control or menu id is the low 16 bits of wParam; the notification code is taken
            // from lParam's high half.
            const int id = static_cast<int>(wParam & 0xFFFF);
            const WORD code = HIWORD(static_cast<uintptr_t>(lParam));
            switch (id) {
                case IDC_AMOUNTS:
                    ShowAmounts();
                    return 0;
                case IDC_STATUS:
                    ShowStatusLine();
                    return 0;
                case IDC_CRITERIA:
                case IDC_EVENTLIST:
                case IDC_COMMENTS:
                case IDC_PEOPLELIST:
                    OnNotification(hWnd, id, code);
                    return 0;
                case IDM_COMPANY:
                case IDM_ZIP:
                case IDM_AMOUNTS:
                case IDM_CUSTOM:
                case IDM_SHOWEVENTS:
                    DoOption(hWnd, id);
                    return 0;
                default:
                    // Every other id, menu commands included, goes to DoCommand.
                    DoCommand(hWnd, id);
                    return 0;
            }
        }
        default:
            return DefWindowProc(hWnd, msg, wParam, lParam);
    }
}

}  // namespace quv
