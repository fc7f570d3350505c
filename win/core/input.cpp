/*
 * Drives windows in the core window table the way a user would, and reports user actions that
 * happened elsewhere. Each action first checks, through IsKind and Reachable, that the target has
 * the expected kind and is visible and enabled up its parent chain. It then sends the messages and
 * parent notifications that a real click, keystroke or menu choice produces. Handlers run inside
 * SetFocus and SendMessage, so some actions check IsWindow again afterwards and still return true
 * if the target has gone.
 */
#include "win/input.h"

#include <vector>

#include "win/core/state.h"

using namespace win;
using namespace win::core;

namespace {

// Walks up through GetParent and fails at the first disabled window; the walk stops once it
// reaches a window that the table records as having no parent.
bool Reachable(HWND hwnd) {
    if (!IsWindow(hwnd) || !IsWindowVisible(hwnd)) return false;
    for (HWND h = hwnd; h != nullptr; h = GetParent(h)) {
        if (!IsWindowEnabled(h)) return false;
        if (Find(h)->parent == nullptr) break;
    }
    return true;
}

bool IsKind(HWND hwnd, Kind k) {
    Window* w = Find(hwnd);
    return w && w->kind == k;
}

// Shared by SelectLine and DoubleClickLine. An index outside 0 to count-1 fails before focus
// moves. LBN_SELCHANGE, and LBN_DBLCLK for a double click, reach the parent only when the list has
// LBS_NOTIFY.
bool ListClick(HWND list, int32_t index, bool twice) {
    if (!IsKind(list, Kind::ListBox) || !Reachable(list)) return false;
    if (index < 0 || index >= static_cast<int32_t>(SendMessage(list, LB_GETCOUNT, 0, 0))) return false;
    SetFocus(list);
    // The focus change may have run code that changed the list.
    if (!IsWindow(list) || index >= static_cast<int32_t>(SendMessage(list, LB_GETCOUNT, 0, 0))) return true;
    SendMessage(list, LB_SETCURSEL, static_cast<WPARAM>(index), 0);
    bool notify = Find(list)->style & LBS_NOTIFY;
    if (notify) NotifyParent(list, LBN_SELCHANGE);
    // IsWindow is checked again because the LBN_SELCHANGE handler may have destroyed the list.
    if (twice && notify && IsWindow(list)) NotifyParent(list, LBN_DBLCLK);
    return true;
}

// The popups on the way to item `id`, outermost first, with positions.
bool PathTo(HMENU menu, UINT id, std::vector<std::pair<HMENU, int>>& path) {
    int n = GetMenuItemCount(menu);
    for (int i = 0; i < n; ++i) {
        HMENU sub = GetSubMenu(menu, i);
        if (sub == nullptr) {
            if (GetMenuItemID(menu, i) == id) return true;
            continue;
        }
        // The popup is pushed before recursing and popped when the search fails, so on success
        // path holds exactly the popups that lead to the item; the first match in menu order wins.
        path.emplace_back(sub, i);
        if (PathTo(sub, id, path)) return true;
        path.pop_back();
    }
    return false;
}

}  // namespace

namespace win::input {

// Only reachability is checked here, so a window of any kind can take focus.
bool Focus(HWND hwnd) {
    if (!Reachable(hwnd)) return false;
    SetFocus(hwnd);
    return true;
}

bool Type(HWND edit, std::string_view text) {
    if (!IsKind(edit, Kind::Edit) || !Reachable(edit)) return false;
    // Read-only edits are refused before focus moves, so a refused call leaves focus where it was.
    if (Find(edit)->style & ES_READONLY) return false;
    SetFocus(edit);
    // If a focus handler destroyed the edit, the call still counts as done.
    if (!IsWindow(edit)) return true;
    TypeIntoEdit(edit, text);
    return true;
}

// Sets a selection in the edit and then defers to Type, which repeats the checks and also refuses
// read-only edits; the focus change and the selection happen even when Type then refuses.
bool Retype(HWND edit, std::string_view text) {
    if (!IsKind(edit, Kind::Edit) || !Reachable(edit)) return false;
    SetFocus(edit);
    SendMessage(edit, EM_SETSEL, 0, MAKELONG(0, 0xFFFF));
    return Type(edit, text);
}

bool Click(HWND button) {
    if (!IsKind(button, Kind::Button) || !Reachable(button)) return false;
    SetFocus(button);
    Window* w = Find(button);
    if (w == nullptr) return true;
    // The low four bits of the style hold the button type that is compared with the BS_ constants;
    // other button types only get BN_CLICKED.
    DWORD type = w->style & 0x0F;
    if (type == BS_AUTOCHECKBOX) {
        SendMessage(button, BM_SETCHECK, w->check ? 0 : 1, 0);
    } else if (type == BS_AUTO3STATE) {
        // An auto three-state box cycles through 0, 1 and 2: from 2, (2 + 1) % 3 gives 0.
        SendMessage(button, BM_SETCHECK, (w->check + 1) % 3, 0);
    } else if (type == BS_AUTORADIOBUTTON) {
        // The group runs from the last WS_GROUP control at or before this
        // one up to the next WS_GROUP control.
        Window* p = Find(w->parent);
        if (p != nullptr) {
            // The walk uses a copy of the child list, so children that SendMessage handlers add or
            // remove do not affect it.
            std::vector<HWND> ch = p->children;
            size_t at = 0;
            while (at < ch.size() && ch[at] != button) ++at;
            size_t first = at;
            while (first > 0 && !(Find(ch[first])->style & WS_GROUP)) --first;
            for (size_t i = first; i < ch.size(); ++i) {
                if (i > first && (Find(ch[i])->style & WS_GROUP)) break;
                Window* c = Find(ch[i]);
                if (c->kind == Kind::Button && (c->style & 0x0F) == BS_AUTORADIOBUTTON)
                    SendMessage(ch[i], BM_SETCHECK, ch[i] == button ? 1 : 0, 0);
            }
        }
    }
    // BN_CLICKED goes to the parent after any check change, for every button type.
    NotifyParent(button, BN_CLICKED);
    return true;
}

bool SelectLine(HWND list, int32_t index) {
    return ListClick(list, index, false);
}
bool DoubleClickLine(HWND list, int32_t index) {
    return ListClick(list, index, true);
}

// Unlike a list box, the combo sends CBN_SELCHANGE whatever its style.
bool SelectComboLine(HWND combo, int32_t index) {
    if (!IsKind(combo, Kind::ComboBox) || !Reachable(combo)) return false;
    if (index < 0 || index >= static_cast<int32_t>(SendMessage(combo, CB_GETCOUNT, 0, 0))) return false;
    SetFocus(combo);
    if (!IsWindow(combo)) return true;
    SendMessage(combo, CB_SETCURSEL, static_cast<WPARAM>(index), 0);
    NotifyParent(combo, CBN_SELCHANGE);
    return true;
}

bool Key(HWND dialog, int vk, bool shift) {
    if (!IsKind(dialog, Kind::Dialog) || !Reachable(dialog)) return false;
    DialogKey(dialog, vk, shift);
    return true;
}

bool Scroll(HWND bar, WORD code) {
    if (!IsKind(bar, Kind::ScrollBar) || !Reachable(bar)) return false;
    Window* w = Find(bar);
    // SBS_VERT chooses WM_VSCROLL, otherwise WM_HSCROLL; lParam carries the current position in
    // its low word and the bar's Number in its high word.
    UINT msg = (w->style & SBS_VERT) ? WM_VSCROLL : WM_HSCROLL;
    WORD pos = static_cast<WORD>(w->scroll.pos);
    HWND parent = w->parent;
    SendMessage(parent, msg, code, MAKELONG(pos, Number(bar)));
    // Releasing the mouse ends the scrolling, as on Windows.
    if (code != SB_ENDSCROLL && code != SB_THUMBTRACK && IsWindow(bar))
        SendMessage(parent, msg, SB_ENDSCROLL,
                    MAKELONG(static_cast<WORD>(Find(bar)->scroll.pos), Number(bar)));
    return true;
}

// Sends WM_INITMENU and then WM_INITMENUPOPUP for the popup at pos on the menu bar, as opening it
// would. It fails if there is no popup there or the bar entry is grayed or disabled.
bool OpenPopup(HWND window, int pos) {
    if (!Reachable(window)) return false;
    HMENU menu = GetMenu(window);
    HMENU sub = GetSubMenu(menu, pos);
    if (sub == nullptr) return false;
    if (GetMenuState(menu, static_cast<UINT>(pos), MF_BYPOSITION) & (MF_GRAYED | MF_DISABLED)) return false;
    SendMessage(window, WM_INITMENU, reinterpret_cast<WPARAM>(menu), 0);
    SendMessage(window, WM_INITMENUPOPUP, reinterpret_cast<WPARAM>(sub),
                MAKELONG(static_cast<WORD>(pos), FALSE));
    return true;
}

bool ChooseMenuItem(HWND window, UINT id) {
    if (!Reachable(window)) return false;
    HMENU menu = GetMenu(window);
    std::vector<std::pair<HMENU, int>> path;
    // An item directly on the bar has an empty path, so it goes straight from WM_INITMENU to the
    // state check.
    if (menu == nullptr || !PathTo(menu, id, path)) return false;
    SendMessage(window, WM_INITMENU, reinterpret_cast<WPARAM>(menu), 0);
    HMENU holder = menu;
    for (auto [sub, pos] : path) {
        // Each popup is checked in its holder before it gets WM_INITMENUPOPUP, so a disabled popup
        // stops the walk before it is initialised.
        if (GetMenuState(holder, static_cast<UINT>(pos), MF_BYPOSITION) & (MF_GRAYED | MF_DISABLED))
            return false;
        SendMessage(window, WM_INITMENUPOPUP, reinterpret_cast<WPARAM>(sub),
                    MAKELONG(static_cast<WORD>(pos), FALSE));
        holder = sub;
    }
    // The popup's own handling may have grayed the item.
    UINT state = GetMenuState(holder, id, MF_BYCOMMAND);
    // GetMenuState gives -1 as UINT for an absent item, and that fails like a grayed item.
    if (state == static_cast<UINT>(-1) || (state & (MF_GRAYED | MF_DISABLED))) return false;
    SendMessage(window, WM_COMMAND, id, 0);
    return true;
}

bool ChooseSystemMenuItem(HWND window, UINT id) {
    if (!Reachable(window)) return false;
    Window* w = Find(window);
    // Only a window with no parent and the WS_SYSMENU style offers a system menu.
    if (w->parent != nullptr || !(w->style & WS_SYSMENU)) return false;
    HMENU sys = GetSystemMenu(window, FALSE);
    // TRUE in the high word marks the popup as the system menu.
    SendMessage(window, WM_INITMENUPOPUP, reinterpret_cast<WPARAM>(sys), MAKELONG(0, TRUE));
    UINT state = GetMenuState(sys, id, MF_BYCOMMAND);
    if (state == static_cast<UINT>(-1) || (state & (MF_GRAYED | MF_DISABLED))) return false;
    SendMessage(window, WM_SYSCOMMAND, id, 0);
    return true;
}

namespace {

// The position of `popup` inside `menu` or one of its popups; -1 if none.
int PositionIn(HMENU menu, HMENU popup) {
    int n = GetMenuItemCount(menu);
    for (int i = 0; i < n; ++i) {
        HMENU sub = GetSubMenu(menu, i);
        if (sub == popup) return i;
        if (sub != nullptr) {
            // The result is the position inside whichever menu directly holds popup, not a full
            // path; the search is depth first and the first match wins.
            int inner = PositionIn(sub, popup);
            if (inner >= 0) return inner;
        }
    }
    return -1;
}

bool Enabled(HMENU menu, UINT id) {
    UINT state = GetMenuState(menu, id, MF_BYCOMMAND);
    return state != static_cast<UINT>(-1) && !(state & (MF_GRAYED | MF_DISABLED));
}

}  // namespace

bool MenuOpening(HWND window, HMENU popup) {
    if (!Reachable(window)) return false;
    Window* w = Find(window);
    // The system menu gets the system flag and position 0; any other popup must be found under the
    // bar menu.
    if (popup != nullptr && popup == w->sysMenu) {
        SendMessage(window, WM_INITMENUPOPUP, reinterpret_cast<WPARAM>(popup), MAKELONG(0, TRUE));
        return true;
    }
    int pos = PositionIn(w->menu, popup);
    if (pos < 0) return false;
    SendMessage(window, WM_INITMENUPOPUP, reinterpret_cast<WPARAM>(popup),
                MAKELONG(static_cast<WORD>(pos), FALSE));
    return true;
}

bool MenuPicked(HWND window, UINT id) {
    if (!Reachable(window)) return false;
    Window* w = Find(window);
    HMENU bar = w->menu, sys = w->sysMenu;
    // The bar menu is checked first, so an id enabled in both menus becomes WM_COMMAND and never
    // WM_SYSCOMMAND.
    if (bar != nullptr && Enabled(bar, id)) {
        SendMessage(window, WM_COMMAND, id, 0);
        return true;
    }
    if (sys != nullptr && Enabled(sys, id)) {
        SendMessage(window, WM_SYSCOMMAND, id, 0);
        return true;
    }
    return false;
}

bool Close(HWND window) {
    if (!Reachable(window)) return false;
    // Closing goes through SC_CLOSE, so the window's own handling decides whether it closes.
    SendMessage(window, WM_SYSCOMMAND, SC_CLOSE, 0);
    return true;
}

// Records the new rectangle of a top-level window and then sends WM_MOVE and WM_SIZE, each with
// its two values packed into 16-bit halves. Reachability is not checked, so hidden or disabled
// windows can be placed.
bool Placed(HWND window, int x, int y, int cx, int cy) {
    Window* w = Find(window);
    if (w == nullptr || w->parent != nullptr) return false;
    w->rect = RECT{x, y, x + cx, y + cy};
    SendMessage(window, WM_MOVE, 0, MAKELONG(static_cast<WORD>(x), static_cast<WORD>(y)));
    SendMessage(window, WM_SIZE, 0, MAKELONG(static_cast<WORD>(cx), static_cast<WORD>(cy)));
    return true;
}

void EditChanged(HWND edit) {
    if (!IsKind(edit, Kind::Edit)) return;
    // EN_UPDATE is sent before EN_CHANGE.
    NotifyParent(edit, EN_UPDATE);
    NotifyParent(edit, EN_CHANGE);
}

std::string DialogName(HWND hwnd) {
    Window* w = Find(hwnd);
    // Returns empty for anything that is not a dialog in the table.
    return (w && w->kind == Kind::Dialog) ? w->dlgName : std::string();
}

}  // namespace win::input
