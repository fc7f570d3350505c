// What the user does, as drivers report it to the core: each call does what
// the same action does on Windows, with the same messages in the same order.
// The Qt driver calls these from its widgets' signals; tests call them
// through the headless driver to play the user.
//
// An action on a window the user cannot reach (no such window, hidden,
// disabled, or inside a disabled window such as the owner of a running
// modal dialog) does nothing and returns false.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "win/windef.h"

namespace win::input {

// Clicks into a window: it takes the focus (the one losing it is told
// first).
bool Focus(HWND hwnd);
// Types text into an edit at its selection (focusing it first): the limit
// cuts what does not fit, the modified flag is set, the parent gets
// EN_UPDATE and EN_CHANGE (and EN_MAXTEXT when text was cut). "\r\n" is a
// line break.
bool Type(HWND edit, std::string_view text);
// Selects all the edit's text and types `text` over it.
bool Retype(HWND edit, std::string_view text);
// Clicks a button: it takes the focus, an auto check box toggles, an auto
// radio button checks itself and clears the others of its group, and the
// parent gets BN_CLICKED.
bool Click(HWND button);
// Clicks a line of a list box: focus first, then the selection moves and,
// with LBS_NOTIFY, the parent gets LBN_SELCHANGE.
bool SelectLine(HWND list, int32_t index);
// As SelectLine, then LBN_DBLCLK (with LBS_NOTIFY).
bool DoubleClickLine(HWND list, int32_t index);
// Chooses a line of a drop-down list: CBN_SELCHANGE to the parent.
bool SelectComboLine(HWND combo, int32_t index);
// Tab (backwards with shift), Enter or Escape in a dialog.
bool Key(HWND dialog, int vk, bool shift = false);
// Clicks a scroll bar control's arrow or page area: the parent gets
// WM_VSCROLL or WM_HSCROLL with the code and MAKELONG(position, bar), then
// SB_ENDSCROLL as the mouse is released.
bool Scroll(HWND bar, WORD code);
// Opens popup `pos` of the window's menu bar: WM_INITMENU, then
// WM_INITMENUPOPUP with the popup and MAKELONG(pos, FALSE).
bool OpenPopup(HWND window, int pos);
// Chooses a menu item by command: its popups open first (as OpenPopup),
// then, unless the item is grayed or disabled, the window gets WM_COMMAND
// with the id. False when there is no such enabled item.
bool ChooseMenuItem(HWND window, UINT id);
// For drivers that show menus themselves: a popup of the window's menu bar
// or system menu (or one nested in them) is about to open:
// WM_INITMENUPOPUP with the popup and MAKELONG(its position, whether it is
// the system menu). False when the popup is not the window's.
bool MenuOpening(HWND window, HMENU popup);
// For drivers that show menus themselves: the user picked item `id` of the
// window's menu bar (WM_COMMAND) or system menu (WM_SYSCOMMAND). False when
// there is no such item or it is grayed or disabled.
bool MenuPicked(HWND window, UINT id);
// Opens the system menu (WM_INITMENUPOPUP with MAKELONG(0, TRUE)) and
// chooses the item: WM_SYSCOMMAND with the id.
bool ChooseSystemMenuItem(HWND window, UINT id);
// The close box: WM_SYSCOMMAND SC_CLOSE.
bool Close(HWND window);

// The user moved or resized a top-level window: the core takes the new
// rectangle (screen pixels) and the window gets WM_MOVE and WM_SIZE.
// Maximizing, minimizing and restoring go through MenuPicked with
// SC_MAXIMIZE, SC_MINIMIZE and SC_RESTORE, as the title bar's buttons do.
bool Placed(HWND window, int x, int y, int cx, int cy);

// For drivers that own the edit state: the user changed the text.
void EditChanged(HWND edit);

// The template name a dialog was built from; empty for other windows.
std::string DialogName(HWND hwnd);

}  // namespace win::input
