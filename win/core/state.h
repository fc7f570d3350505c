// The platform core's state: every window, class, menu, the message queue,
// the focus and the clipboard. One instance per process, used from the one
// thread that runs the program.
//
// Rule for all core code: never keep a Window* across a call that may run a
// window procedure (SendMessage and everything that sends); look the window
// up again by handle, since the procedure may have destroyed it.
#pragma once

#include <cstdint>
#include <deque>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "win/core/itemlist.h"
#include "win/driver.h"
#include "win/user.h"

namespace win::core {

struct ListData {
    ItemList items;
    int32_t cur = -1;
    int32_t top = 0;
};

struct ScrollData {
    int min = 0;
    int max = 100;
    int pos = 0;
};

enum class Kind { Custom, Button, Edit, Static, ListBox, ComboBox, ScrollBar, Dialog };

struct Window {
    HWND hwnd = nullptr;
    Kind kind = Kind::Custom;
    std::string cls;
    WNDPROC proc = nullptr;
    HWND parent = nullptr;  // children only
    HWND owner = nullptr;   // owned top-level windows (dialogs)
    int id = 0;
    std::string text;
    DWORD style = 0;
    DWORD exStyle = 0;
    RECT rect{};  // children: relative to the parent; others: screen
    HMENU menu = nullptr;
    HMENU sysMenu = nullptr;
    std::vector<HWND> children;  // in creation order, which is tab order
    bool destroying = false;

    // Built-in controls.
    UINT check = 0;                   // button
    std::unique_ptr<EditState> edit;  // edit
    std::unique_ptr<ListData> list;   // list box, combo box
    ScrollData scroll;                // scroll bar control; also a window's bars
    ScrollData vscroll, hscroll;

    // Dialogs.
    DLGPROC dlgProc = nullptr;
    std::string dlgName;
    bool modal = false;
    bool ended = false;
    int result = 0;
    int baseX = 8;
    int baseY = 16;
    HWND savedFocus = nullptr;
    int defId = 0;  // set by DM_SETDEFID
};

struct ClassEntry {
    WNDCLASS wc{};
    std::string name;
    std::string menuName;
    Kind kind = Kind::Custom;
};

struct MenuItem {
    UINT flags = 0;
    UINT id = 0;
    std::string text;
    HMENU popup = nullptr;
};

struct Menu {
    std::vector<MenuItem> items;
    HWND window = nullptr;  // the window whose bar or system menu this is
};

struct State {
    std::map<uint16_t, std::unique_ptr<Window>> windows;
    uint16_t nextWindow = 1;
    std::vector<ClassEntry> classes;
    std::deque<MSG> queue;
    bool quitPosted = false;
    int quitCode = 0;
    HWND focus = nullptr;
    HWND active = nullptr;
    std::map<uint16_t, Menu> menus;
    uint16_t nextMenu = 1;
    std::map<uint16_t, HWND> dcs;
    uint16_t nextDc = 1;
    bool clipOpen = false;
    bool clipHasText = false;
    std::string clipText;
    HGLOBAL clipBlock = nullptr;
};

State& S();
// Clears everything and registers the built-in control classes again.
void ResetState();

HWND ToHwnd(uint16_t number);
uint16_t Number(HWND hwnd);
Window* Find(HWND hwnd);
Menu* FindMenu(HMENU menu);
Driver& Drv();

// Sends WM_COMMAND to the control's parent: wParam the id, lParam the
// control's handle in the low half and `code` in the high half.
void NotifyParent(HWND ctl, WORD code);
// The top-level window (dialog or main window) that holds hwnd.
HWND TopLevelOf(HWND hwnd);

// Built-in class procedures and their per-kind helpers.
LRESULT ButtonProc(HWND, UINT, WPARAM, LPARAM);
LRESULT EditProc(HWND, UINT, WPARAM, LPARAM);
LRESULT StaticProc(HWND, UINT, WPARAM, LPARAM);
LRESULT ListBoxProc(HWND, UINT, WPARAM, LPARAM);
LRESULT ComboBoxProc(HWND, UINT, WPARAM, LPARAM);
LRESULT ScrollBarProc(HWND, UINT, WPARAM, LPARAM);
LRESULT DialogProc(HWND, UINT, WPARAM, LPARAM);

// Shared by the list box and the combo box.
LRESULT ListMessage(HWND hwnd, ListData& list, bool sorted, UINT msg, WPARAM wParam, LPARAM lParam);
// Destroys a menu and its popups (no check for use).
void FreeMenu(HMENU menu);
// The standard system menu for a window of this style.
HMENU NewSystemMenu(HWND hwnd, DWORD style);
// Creates the state of a control kind right after the window exists.
void InitControl(HWND hwnd);
// Replaces an edit's selection as typing does (limit, modified flag,
// undo) and sends EN_UPDATE, EN_CHANGE and, when cut, EN_MAXTEXT.
void TypeIntoEdit(HWND hwnd, std::string_view text);
// What Tab (backwards with shift), Enter and Escape do in a dialog.
void DialogKey(HWND hDlg, int vk, bool shift);

}  // namespace win::core
