// Menus: menu bars and popups built from templates or by calls, and the
// system menu.
#include <functional>

#include "win/core/state.h"
#include "win/core/text.h"
#include "win/resource.h"

using namespace win;
using namespace win::core;

namespace {

// A menu handle is just its 16-bit number in S().menus widened to a pointer; FreeMenu narrows it
// back the same way, so the two conversions must stay in step.
HMENU ToMenu(uint16_t n) {
    return reinterpret_cast<HMENU>(static_cast<uintptr_t>(n));
}

// Hands out the next free nonzero number, wrapping from 0xFFFF back to 1, so zero (a null handle)
// is never issued; for example nextMenu 0xFFFF with that number free returns 0xFFFF and leaves
// nextMenu at 1. Null comes back only when every number tried is taken.
HMENU NewMenu() {
    State& s = S();
    for (int tries = 0; tries < 0xFFFF; ++tries) {
        uint16_t n = s.nextMenu;
        s.nextMenu = static_cast<uint16_t>(n == 0xFFFF ? 1 : n + 1);
        if (n != 0 && s.menus.find(n) == s.menus.end()) {
            s.menus[n] = Menu{};
            return ToMenu(n);
        }
    }
    return nullptr;
}

void MenuChanged(HMENU menu) {
    // Tell the driver about the window that shows the menu, found through
    // the menu tree.
    for (auto& [n, m] : S().menus) {
        // A menu with a window is a menu bar or a system menu, so its window is the one to tell.
        if (ToMenu(n) == menu && m.window != nullptr) {
            Drv().WindowChanged(m.window, Change::Menu);
            return;
        }
        // Otherwise the search climbs to the menu whose item holds this one as a popup, repeating
        // until a menu with a window is found; when nothing holds it, no one is told.
        for (auto& it : m.items)
            if (it.popup == menu) {
                MenuChanged(ToMenu(n));
                return;
            }
    }
}

// Finds an item by command (searching popups depth-first) or by position.
// Returns the menu holding it and its index.
bool Locate(HMENU menu, UINT item, UINT flags, HMENU* holder, size_t* index) {
    Menu* m = FindMenu(menu);
    if (m == nullptr) return false;
    // By position only the given menu itself is indexed; submenus are never entered.
    if (flags & MF_BYPOSITION) {
        if (item >= m->items.size()) return false;
        *holder = menu;
        *index = item;
        return true;
    }
    // The menu's own items are tried before any popup, so with id 5 both here and inside a popup,
    // the one here wins; popup and separator items never match by command.
    for (size_t i = 0; i < m->items.size(); ++i) {
        const MenuItem& it = m->items[i];
        if (!(it.flags & MF_POPUP) && !(it.flags & MF_SEPARATOR) && it.id == item) {
            *holder = menu;
            *index = i;
            return true;
        }
    }
    for (size_t i = 0; i < m->items.size(); ++i) {
        HMENU sub = m->items[i].popup;
        // Each popup is searched whole, its own popups included, before the next popup is tried.
        if (sub != nullptr && Locate(sub, item, flags, holder, index)) return true;
    }
    return false;
}

// Null when the menu is gone or the index is out of range; callers use it right after Locate,
// which has already checked both.
MenuItem* ItemAt(HMENU holder, size_t index) {
    Menu* m = FindMenu(holder);
    return (m && index < m->items.size()) ? &m->items[index] : nullptr;
}

MenuItem MakeItem(UINT flags, UINT_PTR id, LPCSTR text) {
    MenuItem it;
    // Position and action flags describe the call, not the item, so they are stripped before being
    // stored.
    it.flags = flags & ~(MF_BYPOSITION | MF_CHANGE | MF_APPEND | MF_DELETE | MF_REMOVE);
    if (flags & MF_POPUP) {
        // With MF_POPUP the id argument carries the submenu's handle; from then on ModifyMenu,
        // DeleteMenu and FreeMenu free that submenu along with the item.
        it.popup = reinterpret_cast<HMENU>(id);
    } else {
        it.id = static_cast<UINT>(id);
    }
    // Only string items keep text; separators, bitmaps and owner-drawn items store none.
    if (!(flags & MF_SEPARATOR) && text != nullptr && !(flags & (MF_BITMAP | MF_OWNERDRAW))) it.text = text;
    return it;
}

// Builds a menu tree from a template, depth first, with one new menu per popup level; each item's
// flags and text are copied as they stand.
HMENU Build(const std::vector<MenuItemTemplate>& items) {
    HMENU menu = NewMenu();
    for (const auto& t : items) {
        MenuItem it;
        it.flags = t.flags;
        it.text = t.text;
        if (t.flags & MF_POPUP)
            it.popup = Build(t.items);
        else
            it.id = t.id;
        // The menu is looked up again after the recursive Build for a popup, which has added menus
        // of its own.
        FindMenu(menu)->items.push_back(std::move(it));
    }
    return menu;
}

}  // namespace

namespace win::core {

// Frees a menu and every submenu below it; an unknown handle is ignored.
void FreeMenu(HMENU menu) {
    Menu* m = FindMenu(menu);
    if (m == nullptr) return;
    // The popup handles are copied out first because erasing the entry destroys the Menu that m
    // points to.
    std::vector<HMENU> subs;
    for (auto& it : m->items)
        if (it.popup) subs.push_back(it.popup);
    S().menus.erase(static_cast<uint16_t>(reinterpret_cast<uintptr_t>(menu)));
    for (HMENU sub : subs) FreeMenu(sub);
}

// Builds the window's system menu and records hwnd in it so that item changes reach that window.
// Dialogs get only Move and Close; other windows get Restore, Move and Close, plus Size, Minimize
// and Maximize as the style allows, e.g. WS_THICKFRAME with WS_MINIMIZEBOX gives Restore, Move,
// Size, Minimize, a separator, Close.
HMENU NewSystemMenu(HWND hwnd, DWORD style) {
    HMENU menu = NewMenu();
    Menu* m = FindMenu(menu);
    m->window = hwnd;
    auto add = [&](const char* text, UINT id) { m->items.push_back(MenuItem{MF_STRING, id, text, nullptr}); };
    bool dialog = Find(hwnd) && Find(hwnd)->kind == Kind::Dialog;
    if (!dialog) add("&Restore", SC_RESTORE);
    add("&Move", SC_MOVE);
    if (!dialog && (style & WS_THICKFRAME)) add("&Size", SC_SIZE);
    if (!dialog && (style & WS_MINIMIZEBOX)) add("Mi&nimize", SC_MINIMIZE);
    if (!dialog && (style & WS_MAXIMIZEBOX)) add("Ma&ximize", SC_MAXIMIZE);
    m->items.push_back(MenuItem{MF_SEPARATOR, 0, "", nullptr});
    add("&Close\tAlt+F4", SC_CLOSE);
    return menu;
}

}  // namespace win::core

HMENU CreateMenu() {
    return NewMenu();
}
HMENU CreatePopupMenu() {
    return NewMenu();
}

// Windows using the menu as their bar or system menu are cleared first, so none keeps a handle
// that NewMenu may hand out again; FreeMenu then frees the submenus too.
BOOL DestroyMenu(HMENU menu) {
    if (FindMenu(menu) == nullptr) return FALSE;
    for (auto& [n, w] : S().windows) {
        if (w->menu == menu) w->menu = nullptr;
        if (w->sysMenu == menu) w->sysMenu = nullptr;
    }
    FreeMenu(menu);
    return TRUE;
}

// The instance is ignored; menus come from the registered templates, looked up by name or integer
// id, and each call builds a new tree.
HMENU LoadMenu(HINSTANCE, LPCSTR name) {
    const MenuTemplate* t = FindMenuTemplate(name);
    return t ? Build(t->items) : nullptr;
}

HMENU GetMenu(HWND hwnd) {
    Window* w = Find(hwnd);
    return w ? w->menu : nullptr;
}

// Only windows without a parent take a menu bar; the menu records hwnd so that later item changes
// reach it, and a null menu removes the bar.
BOOL SetMenu(HWND hwnd, HMENU menu) {
    Window* w = Find(hwnd);
    if (w == nullptr || w->parent != nullptr) return FALSE;
    w->menu = menu;
    if (Menu* m = FindMenu(menu)) m->window = hwnd;
    Drv().WindowChanged(hwnd, Change::Menu);
    return TRUE;
}

// Only tells the driver to redraw; item changes already do this through MenuChanged.
BOOL DrawMenuBar(HWND hwnd) {
    if (Find(hwnd) == nullptr) return FALSE;
    Drv().WindowChanged(hwnd, Change::Menu);
    return TRUE;
}

// Null for a bad position and for an item that is not a popup.
HMENU GetSubMenu(HMENU menu, int pos) {
    Menu* m = FindMenu(menu);
    if (m == nullptr || pos < 0 || static_cast<size_t>(pos) >= m->items.size()) return nullptr;
    return m->items[static_cast<size_t>(pos)].popup;
}

// -1 marks an unknown menu, unlike 0 for an empty one.
int GetMenuItemCount(HMENU menu) {
    Menu* m = FindMenu(menu);
    return m ? static_cast<int>(m->items.size()) : -1;
}

// Popup items have no command, so they report -1, as a bad position does.
UINT GetMenuItemID(HMENU menu, int pos) {
    Menu* m = FindMenu(menu);
    if (m == nullptr || pos < 0 || static_cast<size_t>(pos) >= m->items.size()) return static_cast<UINT>(-1);
    const MenuItem& it = m->items[static_cast<size_t>(pos)];
    return it.popup ? static_cast<UINT>(-1) : it.id;
}

// Returns the previous MF_CHECKED bit, or -1 when the item is not found. Only the MF_CHECKED bit
// of flags is used, so flags without it remove the mark. With a command the item may sit in any
// popup below menu, and h is that popup.
DWORD CheckMenuItem(HMENU menu, UINT item, UINT flags) {
    HMENU h = nullptr;
    size_t i = 0;
    if (!Locate(menu, item, flags, &h, &i)) return static_cast<DWORD>(-1);
    MenuItem* it = ItemAt(h, i);
    DWORD old = it->flags & MF_CHECKED;
    it->flags = (it->flags & ~MF_CHECKED) | (flags & MF_CHECKED);
    MenuChanged(h);
    return old;
}

// Only the grayed and disabled bits are copied from flags, so passing neither enables the item;
// the return value is the old pair of bits.
BOOL EnableMenuItem(HMENU menu, UINT item, UINT flags) {
    HMENU h = nullptr;
    size_t i = 0;
    if (!Locate(menu, item, flags, &h, &i)) return -1;
    MenuItem* it = ItemAt(h, i);
    UINT old = it->flags & (MF_GRAYED | MF_DISABLED);
    it->flags = (it->flags & ~(MF_GRAYED | MF_DISABLED)) | (flags & (MF_GRAYED | MF_DISABLED));
    MenuChanged(h);
    return static_cast<BOOL>(old);
}

// For a popup, the high byte is its submenu's item count and the low byte is the item's low flag
// byte: 3 items give 0x300 OR those flags. Counts wrap at 256, so 256 items read as 0. Other items
// return their flags without MF_POPUP.
UINT GetMenuState(HMENU menu, UINT item, UINT flags) {
    HMENU h = nullptr;
    size_t i = 0;
    if (!Locate(menu, item, flags, &h, &i)) return static_cast<UINT>(-1);
    const MenuItem* it = ItemAt(h, i);
    if (it->popup) {
        Menu* sub = FindMenu(it->popup);
        auto count = static_cast<UINT>(sub ? sub->items.size() : 0);
        return ((count & 0xFF) << 8) | (it->flags & 0xFF);
    }
    return it->flags & ~MF_POPUP;
}

int GetMenuString(HMENU menu, UINT item, LPSTR buf, int size, UINT flags) {
    HMENU h = nullptr;
    size_t i = 0;
    // Cleared first so that a caller sees an empty string when the item is not found.
    if (buf != nullptr && size > 0) buf[0] = '\0';
    if (!Locate(menu, item, flags, &h, &i)) return 0;
    return CopyOut(ItemAt(h, i)->text, buf, size);
}

// Appends to menu itself, never to a submenu; for MF_POPUP, id is the submenu handle.
BOOL AppendMenu(HMENU menu, UINT flags, UINT_PTR id, LPCSTR text) {
    Menu* m = FindMenu(menu);
    if (m == nullptr) return FALSE;
    m->items.push_back(MakeItem(flags, id, text));
    MenuChanged(menu);
    return TRUE;
}

// The new item goes before the one found, in the menu that holds it; with a command, that may be a
// popup below menu.
BOOL InsertMenu(HMENU menu, UINT pos, UINT flags, UINT_PTR id, LPCSTR text) {
    HMENU h = nullptr;
    size_t i = 0;
    if (!Locate(menu, pos, flags, &h, &i)) {
        // Inserting at a position past the end appends, as Windows does.
        if (!(flags & MF_BYPOSITION)) return FALSE;
        return AppendMenu(menu, flags, id, text);
    }
    Menu* m = FindMenu(h);
    m->items.insert(m->items.begin() + static_cast<std::ptrdiff_t>(i), MakeItem(flags, id, text));
    MenuChanged(h);
    return TRUE;
}

// The whole item is replaced, flags included, so flags must describe the new item fully.
BOOL ModifyMenu(HMENU menu, UINT pos, UINT flags, UINT_PTR id, LPCSTR text) {
    HMENU h = nullptr;
    size_t i = 0;
    if (!Locate(menu, pos, flags, &h, &i)) return FALSE;
    MenuItem* it = ItemAt(h, i);
    HMENU oldPopup = it->popup;
    *it = MakeItem(flags, id, text);
    // The old submenu is freed unless the new item keeps the same handle, so passing the current
    // popup handle again keeps it alive.
    if (oldPopup != nullptr && oldPopup != it->popup) FreeMenu(oldPopup);
    MenuChanged(h);
    return TRUE;
}

namespace {

// The popup handle is read before erase, which destroys the item.
BOOL Remove(HMENU menu, UINT pos, UINT flags, bool destroyPopup) {
    HMENU h = nullptr;
    size_t i = 0;
    if (!Locate(menu, pos, flags, &h, &i)) return FALSE;
    Menu* m = FindMenu(h);
    HMENU popup = m->items[i].popup;
    m->items.erase(m->items.begin() + static_cast<std::ptrdiff_t>(i));
    if (destroyPopup && popup) FreeMenu(popup);
    MenuChanged(h);
    return TRUE;
}

}  // namespace

// DeleteMenu frees a removed item's submenu; RemoveMenu leaves it to the caller, who may attach it
// elsewhere.
BOOL DeleteMenu(HMENU menu, UINT pos, UINT flags) {
    return Remove(menu, pos, flags, true);
}
BOOL RemoveMenu(HMENU menu, UINT pos, UINT flags) {
    return Remove(menu, pos, flags, false);
}

// The first of append, delete, remove and change found in flags picks the action, in that order;
// with none of them, cmdInsert is inserted before cmd. cmd names the existing item and cmdInsert
// is the new item's id.
BOOL ChangeMenu(HMENU menu, UINT cmd, LPCSTR text, UINT cmdInsert, UINT flags) {
    if (flags & MF_APPEND) return AppendMenu(menu, flags, cmdInsert, text);
    if (flags & MF_DELETE) return DeleteMenu(menu, cmd, flags);
    if (flags & MF_REMOVE) return RemoveMenu(menu, cmd, flags);
    if (flags & MF_CHANGE) return ModifyMenu(menu, cmd, flags, cmdInsert, text);
    return InsertMenu(menu, cmd, flags, cmdInsert, text);
}

// With revert, the window's copy is freed and null is returned; the next call without revert
// builds a fresh menu from the window's current style.
HMENU GetSystemMenu(HWND hwnd, BOOL revert) {
    Window* w = Find(hwnd);
    if (w == nullptr) return nullptr;
    if (revert) {
        if (w->sysMenu) FreeMenu(w->sysMenu);
        w->sysMenu = nullptr;
        Drv().WindowChanged(hwnd, Change::Menu);
        return nullptr;
    }
    // Built on the first request only, so style changes after that do not show until the menu is
    // reverted.
    if (w->sysMenu == nullptr) {
        DWORD style = w->style;
        HMENU m = NewSystemMenu(hwnd, style);
        if (Window* again = Find(hwnd)) again->sysMenu = m;
    }
    return Find(hwnd)->sysMenu;
}
