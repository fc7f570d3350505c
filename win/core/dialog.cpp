// Dialogs: creation from templates, the modal loop, the dialog manager's
// keyboard handling and the dialog item helpers.
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <string>

#include "win/core/state.h"
#include "win/core/text.h"
#include "win/resource.h"

using namespace win;
using namespace win::core;

namespace {

// A control's own flags count, so tab stops are known before the dialog
// itself is shown.
bool IsTabStop(HWND h) {
    // A control that has WS_TABSTOP but is hidden or disabled is skipped.
    Window* w = Find(h);
    return w && (w->style & WS_TABSTOP) && (w->style & WS_VISIBLE) && !(w->style & WS_DISABLED);
}

// Builds the dialog and its controls from a registered template, sends WM_INITDIALOG and settles
// the focus; it returns null when the template is unknown or any window fails to be created.
HWND CreateDialogCore(LPCSTR name, HWND owner, DLGPROC proc, LPARAM param, bool modal) {
    const DialogTemplate* t = FindDialogTemplate(name);
    if (t == nullptr) return nullptr;
    DialogTemplate tpl = *t;  // a procedure may register templates meanwhile
    // These are the fallback base units if the driver leaves them unchanged. Dialog units become
    // pixels as x * bx / 4 and y * by / 8; with 8 and 16, a template x of 10 gives 20 pixels and a
    // y of 10 gives 20.
    int bx = 8, by = 16;
    Drv().DialogBaseUnits(tpl.font, tpl.pointSize, &bx, &by);
    int ox = 0, oy = 0;
    RECT orc{};
    // Unless DS_ABSALIGN is set, the template position is relative to the owner's top-left corner;
    // if GetWindowRect fails, the origin stays 0,0.
    if (!(tpl.style & DS_ABSALIGN) && GetWindowRect(owner, &orc)) {
        ox = orc.left;
        oy = orc.top;
    }
    // The dialog is created hidden and top-level; visibility comes later from ShowWindow, here for
    // modeless dialogs and in DialogBoxParam for modal ones.
    DWORD style = (tpl.style & ~(WS_VISIBLE | WS_CHILD)) | (tpl.font.empty() ? 0 : DS_SETFONT);
    HWND hDlg =
        CreateWindowEx(0, "#32770", tpl.caption.c_str(), style, ox + tpl.x * bx / 4, oy + tpl.y * by / 8,
                       tpl.cx * bx / 4, tpl.cy * by / 8, owner, nullptr, nullptr, nullptr);
    if (hDlg == nullptr) return nullptr;
    Window* d = Find(hDlg);
    d->dlgProc = proc;
    d->dlgName = ResourceName(name);
    d->modal = modal;
    // The base units are kept on the dialog so that MapDialogRect converts with the same numbers
    // used at creation.
    d->baseX = bx;
    d->baseY = by;
    for (const auto& it : tpl.items) {
        // Every item is forced to be a visible child unless its notStyle removes one of those
        // flags.
        DWORD cs = ((it.style | WS_CHILD | WS_VISIBLE) & ~it.notStyle);
        // The id is cut to a WORD and passed in the menu slot, which is where a child's id goes;
        // GetDlgItem compares ids as WORDs too.
        HWND c = CreateWindowEx(0, it.cls.c_str(), it.text.c_str(), cs, it.x * bx / 4, it.y * by / 8,
                                it.cx * bx / 4, it.cy * by / 8, hDlg,
                                reinterpret_cast<HMENU>(static_cast<uintptr_t>(static_cast<WORD>(it.id))),
                                nullptr, nullptr);
        // If one control fails, the whole dialog is destroyed, so a caller never gets a dialog
        // that is missing controls.
        if (c == nullptr) {
            DestroyWindow(hDlg);
            return nullptr;
        }
    }
    // The first tab stop is found before WM_INITDIALOG because it goes to the procedure as wParam.
    HWND first = GetNextDlgTabItem(hDlg, nullptr, FALSE);
    LRESULT r = SendMessage(hDlg, WM_INITDIALOG, reinterpret_cast<WPARAM>(first), param);
    // The dialog is looked up again because the procedure may have destroyed it during
    // WM_INITDIALOG.
    d = Find(hDlg);
    if (d == nullptr) return nullptr;
    // A dialog ended inside WM_INITDIALOG skips focus handling; DialogBoxParam then reads its
    // result without entering the loop.
    if (d->ended) return hDlg;
    // TRUE asks for the first tab stop; a procedure that returned FALSE and
    // set no focus of its own still gets the first tab stop, so the dialog
    // never opens without a focus inside it.
    HWND focus = GetFocus();
    bool inside = focus == hDlg || IsChild(hDlg, focus);
    if (first != nullptr && IsWindow(first) && (r != 0 || !inside)) {
        SetFocus(first);
        // Controls that report DLGC_HASSETSEL get all of their text selected: an end of 0xFFFF
        // means the end of the text in EditProc.
        if (SendMessage(first, WM_GETDLGCODE, 0, 0) & DLGC_HASSETSEL)
            SendMessage(first, EM_SETSEL, 0, MAKELONG(0, 0xFFFF));
    } else if (first == nullptr && !inside) {
        SetFocus(hDlg);
    }
    if (!modal && (tpl.style & WS_VISIBLE)) ShowWindow(hDlg, SW_SHOWNA);
    return hDlg;
}

// Runs until the dialog is gone, which returns -1, or marked ended, which returns its stored
// result.
int RunModal(HWND hDlg) {
    for (;;) {
        Window* d = Find(hDlg);
        if (d == nullptr) return -1;
        if (d->ended) return d->result;
        MSG m{};
        // The queue is drained without blocking. Only when it is empty does Drv().Wait block, and
        // a false return from it ends the dialog with -1.
        if (PeekMessage(&m, nullptr, 0, 0, PM_REMOVE)) {
            if (m.message == WM_QUIT) {
                // Leave the quit for the main loop and give up the dialog.
                PostQuitMessage(static_cast<int>(m.wParam));
                EndDialog(hDlg, -1);
                continue;
            }
            // IsDialogMessage takes every message addressed to the dialog or its children and
            // dispatches it itself; only messages for other windows are dispatched here.
            if (!IsDialogMessage(hDlg, &m)) {
                TranslateMessage(&m);
                DispatchMessage(&m);
            }
            continue;
        }
        if (!Drv().Wait(hDlg)) {
            if (Window* again = Find(hDlg); again && !again->ended) EndDialog(hDlg, -1);
        }
    }
}

}  // namespace

namespace win::core {

// The dialog procedure sees each message first. Its WM_INITDIALOG result is always returned,
// because CreateDialogCore reads it as the focus request; any other message goes on to DefDlgProc
// only when the procedure returns FALSE.
LRESULT DialogProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    Window* d = Find(hwnd);
    if (d == nullptr) return 0;
    DLGPROC proc = d->dlgProc;
    if (proc != nullptr) {
        BOOL r = proc(hwnd, msg, wParam, lParam);
        if (msg == WM_INITDIALOG || r) return r;
    }
    return DefDlgProc(hwnd, msg, wParam, lParam);
}

void DialogKey(HWND hDlg, int vk, bool shift) {
    if (Find(hDlg) == nullptr) return;
    HWND focus = GetFocus();
    // A focus outside the dialog counts as none, so Tab then picks the first tab stop and
    // Shift+Tab the last.
    if (!IsChild(hDlg, focus)) focus = nullptr;
    if (vk == VK_TAB) {
        HWND next = GetNextDlgTabItem(hDlg, focus, shift ? TRUE : FALSE);
        if (next != nullptr && next != focus) {
            SetFocus(next);
            if (SendMessage(next, WM_GETDLGCODE, 0, 0) & DLGC_HASSETSEL)
                SendMessage(next, EM_SETSEL, 0, MAKELONG(0, 0xFFFF));
        }
        return;
    }
    if (vk == VK_ESCAPE) {
        // A disabled Cancel control blocks Escape; when there is no Cancel control, IDCANCEL is
        // still sent.
        HWND cancel = GetDlgItem(hDlg, IDCANCEL);
        if (cancel != nullptr && !IsWindowEnabled(cancel)) return;
        SendMessage(hDlg, WM_COMMAND, IDCANCEL, MAKELONG(Number(cancel), BN_CLICKED));
        return;
    }
    if (vk == VK_RETURN) {
        if (Window* f = Find(focus); f && f->kind == Kind::Edit && (f->style & ES_MULTILINE)) {
            TypeIntoEdit(focus, "\r\n");
            return;
        }
        // The id is picked in this order: the focused push button, then the default id from
        // DM_GETDEFID, then IDOK. For example, Return on a focused button with id 105 sends
        // WM_COMMAND 105.
        int id = IDOK;
        LRESULT code = focus ? SendMessage(focus, WM_GETDLGCODE, 0, 0) : 0;
        if (code & (DLGC_DEFPUSHBUTTON | DLGC_UNDEFPUSHBUTTON)) {
            id = GetDlgCtrlID(focus);
        } else {
            auto def = static_cast<uintptr_t>(SendMessage(hDlg, DM_GETDEFID, 0, 0));
            if (HIWORD(def) == DC_HASDEFID) id = LOWORD(def);
        }
        HWND button = GetDlgItem(hDlg, id);
        // A disabled target button makes Return do nothing.
        if (button != nullptr && !IsWindowEnabled(button)) return;
        SendMessage(hDlg, WM_COMMAND, static_cast<WORD>(id), MAKELONG(Number(button), BN_CLICKED));
    }
}

}  // namespace win::core

LRESULT DefDlgProc(HWND hDlg, UINT msg, WPARAM wParam, LPARAM lParam) {
    Window* d = Find(hDlg);
    if (d == nullptr) return 0;
    switch (msg) {
        case WM_CLOSE: {
            HWND cancel = GetDlgItem(hDlg, IDCANCEL);
            // Closing acts like pressing Cancel unless the Cancel control is disabled; the command
            // is posted, so it arrives after the current message has been handled.
            if (cancel == nullptr || IsWindowEnabled(cancel))
                PostMessage(hDlg, WM_COMMAND, IDCANCEL, MAKELONG(Number(cancel), BN_CLICKED));
            return 0;
        }
        case WM_SETFOCUS: {
            // The dialog passes the focus on to the control that had it.
            HWND target =
                IsChild(hDlg, d->savedFocus) ? d->savedFocus : GetNextDlgTabItem(hDlg, nullptr, FALSE);
            if (target != nullptr && IsWindow(target)) SetFocus(target);
            return 0;
        }
        case DM_GETDEFID: {
            // An id set with DM_SETDEFID wins. Otherwise the first BS_DEFPUSHBUTTON child in child
            // order is used, and a 0 result means there is no default.
            if (d->defId != 0) return MAKELONG(static_cast<WORD>(d->defId), DC_HASDEFID);
            for (HWND c : d->children) {
                Window* w = Find(c);
                if (w && w->kind == Kind::Button && (w->style & 0x0F) == BS_DEFPUSHBUTTON)
                    return MAKELONG(static_cast<WORD>(w->id), DC_HASDEFID);
            }
            return 0;
        }
        case DM_SETDEFID:
            // Zero means unset, so DM_SETDEFID with 0 brings back the search for a
            // BS_DEFPUSHBUTTON.
            d->defId = static_cast<int>(wParam);
            return TRUE;
        default:
            return DefWindowProc(hDlg, msg, wParam, lParam);
    }
}

int DialogBox(HINSTANCE hInst, LPCSTR name, HWND owner, DLGPROC proc) {
    return DialogBoxParam(hInst, name, owner, proc, 0);
}

int DialogBoxParam(HINSTANCE, LPCSTR name, HWND owner, DLGPROC proc, LPARAM param) {
    // A control given as owner stands for its top-level window.
    owner = TopLevelOf(owner);
    HWND hDlg = CreateDialogCore(name, owner, proc, param, true);
    // A failed creation gives -1, the same value RunModal returns for a dialog that vanished.
    if (hDlg == nullptr) return -1;
    int result = 0;
    Window* d = Find(hDlg);
    if (d->ended) {
        result = d->result;
    } else {
        // The owner is disabled only if it was enabled, and only then enabled again, provided it
        // still exists afterwards.
        bool disabled = owner != nullptr && IsWindowEnabled(owner);
        if (disabled) EnableWindow(owner, FALSE);
        ShowWindow(hDlg, SW_SHOWNORMAL);
        result = RunModal(hDlg);
        if (disabled && IsWindow(owner)) EnableWindow(owner, TRUE);
    }
    // EndDialog only marks the dialog, so the modal dialog is destroyed here after the loop
    // returns.
    DestroyWindow(hDlg);
    // The owner is active again and takes the focus (a dialog owner hands it
    // on to its control).
    if (owner != nullptr && IsWindow(owner) && GetFocus() == nullptr) SetFocus(owner);
    return result;
}

HWND CreateDialog(HINSTANCE hInst, LPCSTR name, HWND owner, DLGPROC proc) {
    return CreateDialogParam(hInst, name, owner, proc, 0);
}

// Creates a modeless dialog and returns at once; the caller must pass its messages through
// IsDialogMessage and destroy it.
HWND CreateDialogParam(HINSTANCE, LPCSTR name, HWND owner, DLGPROC proc, LPARAM param) {
    owner = TopLevelOf(owner);
    return CreateDialogCore(name, owner, proc, param, false);
}

// Only marks the dialog and stores the result; RunModal notices the flag on its next pass, and
// Wake lets a blocked Drv().Wait return. A modeless dialog is hidden but not destroyed.
BOOL EndDialog(HWND hDlg, int result) {
    Window* d = Find(hDlg);
    if (d == nullptr || d->kind != Kind::Dialog) return FALSE;
    d->ended = true;
    d->result = result;
    if (!d->modal) ShowWindow(hDlg, SW_HIDE);
    Drv().Wake();
    return TRUE;
}

BOOL IsDialogMessage(HWND hDlg, MSG* msg) {
    if (msg == nullptr || Find(hDlg) == nullptr) return FALSE;
    // Messages for windows outside the dialog are left to the caller.
    if (msg->hwnd != hDlg && !IsChild(hDlg, msg->hwnd)) return FALSE;
    if (msg->message == WM_KEYDOWN) {
        int vk = static_cast<int>(msg->wParam);
        // Tab, Return and Escape presses go to DialogKey and are never dispatched to the focused
        // control.
        if (vk == VK_TAB || vk == VK_RETURN || vk == VK_ESCAPE) {
            // Bit 0 of lParam's high half marks Shift for Tab (our convention
            // for posted key messages).
            DialogKey(hDlg, vk, (HIWORD(static_cast<uintptr_t>(msg->lParam)) & 0x0001) != 0);
            return TRUE;
        }
    }
    TranslateMessage(msg);
    DispatchMessage(msg);
    return TRUE;
}

LONG GetDialogBaseUnits() {
    int cx = 8, cy = 16;
    Drv().DialogBaseUnits("", 0, &cx, &cy);
    // The width goes in the low word and the height in the high word; with the fallback values 8
    // and 16, the result is 0x00100008.
    return MAKELONG(static_cast<WORD>(cx), static_cast<WORD>(cy));
}

BOOL MapDialogRect(HWND hDlg, RECT* rc) {
    Window* d = Find(hDlg);
    if (d == nullptr || rc == nullptr) return FALSE;
    // Uses the same rounding-down conversion as creation: with baseX 6, a left of 40 becomes 60.
    rc->left = rc->left * d->baseX / 4;
    rc->right = rc->right * d->baseX / 4;
    rc->top = rc->top * d->baseY / 8;
    rc->bottom = rc->bottom * d->baseY / 8;
    return TRUE;
}

HWND GetDlgItem(HWND hDlg, int id) {
    Window* d = Find(hDlg);
    if (d == nullptr) return nullptr;
    for (HWND c : d->children)
        if (Window* w = Find(c); w && static_cast<WORD>(w->id) == static_cast<WORD>(id)) return c;
    return nullptr;
}

int GetDlgCtrlID(HWND hwnd) {
    Window* w = Find(hwnd);
    return w ? w->id : 0;
}

LRESULT SendDlgItemMessage(HWND hDlg, int id, UINT msg, WPARAM wParam, LPARAM lParam) {
    HWND c = GetDlgItem(hDlg, id);
    return c ? SendMessage(c, msg, wParam, lParam) : 0;
}

void SetDlgItemText(HWND hDlg, int id, LPCSTR text) {
    SetWindowText(GetDlgItem(hDlg, id), text);
}

int GetDlgItemText(HWND hDlg, int id, LPSTR buf, int size) {
    return GetWindowText(GetDlgItem(hDlg, id), buf, size);
}

void SetDlgItemInt(HWND hDlg, int id, UINT value, BOOL isSigned) {
    // With isSigned the value is read as an int: 0xFFFFFFFF gives "-1" and not "4294967295".
    std::string t = isSigned ? std::to_string(static_cast<int>(value)) : std::to_string(value);
    SetDlgItemText(hDlg, id, t.c_str());
}

UINT GetDlgItemInt(HWND hDlg, int id, BOOL* translated, BOOL isSigned) {
    if (translated) *translated = FALSE;
    HWND c = GetDlgItem(hDlg, id);
    if (c == nullptr) return 0;
    int len = GetWindowTextLength(c);
    // The buffer has room for the terminator, which the resize then drops.
    std::string t(static_cast<size_t>(len) + 1, '\0');
    GetWindowText(c, t.data(), len + 1);
    t.resize(static_cast<size_t>(len));
    // Spaces may come before and after the number, a '-' is allowed only when isSigned, and at
    // least one digit is needed; anything else returns 0 with translated left FALSE.
    size_t i = 0;
    while (i < t.size() && t[i] == ' ') ++i;
    bool neg = false;
    if (i < t.size() && t[i] == '-') {
        if (!isSigned) return 0;
        neg = true;
        ++i;
    }
    size_t digits = i;
    long long v = 0;
    while (i < t.size() && t[i] >= '0' && t[i] <= '9') {
        v = v * 10 + (t[i] - '0');
        // The check inside the loop stops the running total before the long long could overflow on
        // very long inputs.
        if (v > 0xFFFFFFFFll) return 0;
        ++i;
    }
    if (i == digits) return 0;
    while (i < t.size() && t[i] == ' ') ++i;
    if (i != t.size()) return 0;
    if (neg) v = -v;
    // For example, "  -12 " returns 0xFFFFFFF4 with translated TRUE, while "3000000000" fails when
    // signed because it is above INT_MAX.
    if (isSigned && (v < INT_MIN || v > INT_MAX)) return 0;
    if (translated) *translated = TRUE;
    return static_cast<UINT>(v);
}

BOOL CheckDlgButton(HWND hDlg, int id, UINT check) {
    HWND c = GetDlgItem(hDlg, id);
    if (c == nullptr) return FALSE;
    SendMessage(c, BM_SETCHECK, check, 0);
    return TRUE;
}

UINT IsDlgButtonChecked(HWND hDlg, int id) {
    HWND c = GetDlgItem(hDlg, id);
    return c ? static_cast<UINT>(SendMessage(c, BM_GETCHECK, 0, 0)) : 0;
}

BOOL CheckRadioButton(HWND hDlg, int first, int last, int check) {
    // Each id in the inclusive range that has a control is set or cleared, and missing ids are
    // skipped; the result is always TRUE.
    for (int id = first; id <= last; ++id)
        if (HWND c = GetDlgItem(hDlg, id)) SendMessage(c, BM_SETCHECK, id == check ? 1 : 0, 0);
    return TRUE;
}

HWND GetNextDlgTabItem(HWND hDlg, HWND ctl, BOOL previous) {
    Window* d = Find(hDlg);
    if (d == nullptr) return nullptr;
    // The search works on a copy of the child list.
    std::vector<HWND> ch = d->children;
    auto n = static_cast<int>(ch.size());
    if (n == 0) return nullptr;
    int at = -1;
    for (int i = 0; i < n; ++i)
        if (ch[static_cast<size_t>(i)] == ctl) at = i;
    // An unknown or null ctl starts the search at one end, so the first step lands on the first
    // child, or on the last child when previous is set.
    if (at < 0) at = previous ? 0 : n - 1;
    for (int k = 1; k <= n; ++k) {
        // The search wraps around: with n 3 and at 1, previous visits 0, then 2, then 1. The last
        // step reaches ctl itself, so a lone tab stop returns itself.
        int i = previous ? (at - k + n * 2) % n : (at + k) % n;
        if (IsTabStop(ch[static_cast<size_t>(i)])) return ch[static_cast<size_t>(i)];
    }
    // Reached when no child is a tab stop; it returns ctl unchanged, which is null when none was
    // given.
    return ctl;
}
