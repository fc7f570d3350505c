// The window services: window classes and windows, messages and the message
// loop, dialogs and their controls, menus, message boxes, the focus, the
// clipboard test and system metrics, under their Windows names.
//
// Everything runs on one thread. Window handles are small numbers that are
// not reused while the window lives; a call given a handle that names no
// window fails as Windows does (FALSE, 0 or null) and never crashes.
// Text is UTF-8; buffer sizes count bytes, and a copy into a buffer of
// n bytes takes at most n - 1 bytes and a zero byte, never cutting a
// character in two.
#pragma once

#include "win/user_consts.h"
#include "win/windef.h"

// ---- Window classes -------------------------------------------------------

struct WNDCLASS {
    UINT style;
    WNDPROC lpfnWndProc;
    int cbClsExtra;
    int cbWndExtra;
    HINSTANCE hInstance;
    HICON hIcon;
    HCURSOR hCursor;
    HBRUSH hbrBackground;
    LPCSTR lpszMenuName;   // menu resource name, or null
    LPCSTR lpszClassName;  // compared without regard to case
};

// Registers a class; the texts are copied. Returns 0 when the name is taken
// (the built-in control classes included) or the class has no procedure.
ATOM RegisterClass(const WNDCLASS* wc);
BOOL UnregisterClass(LPCSTR className, HINSTANCE hInst);
BOOL GetClassInfo(HINSTANCE hInst, LPCSTR className, WNDCLASS* wc);

// ---- Windows --------------------------------------------------------------

struct CREATESTRUCT {
    void* lpCreateParams;
    HINSTANCE hInstance;
    HMENU hMenu;
    HWND hwndParent;
    int cy;
    int cx;
    int y;
    int x;
    LONG style;
    LPCSTR lpszName;
    LPCSTR lpszClass;
    DWORD dwExStyle;
};

// Creates a window of a registered class and sends it WM_CREATE (lParam a
// CREATESTRUCT*). For a child, hMenu carries its id; a top-level window with
// no menu gets its class menu. Returns null when the class is unknown, a
// child has no parent, or WM_CREATE returns -1 (the window is then
// destroyed). A window created with WS_VISIBLE is shown.
HWND CreateWindow(LPCSTR className, LPCSTR windowName, DWORD style, int x, int y, int cx, int cy, HWND parent,
                  HMENU menu, HINSTANCE hInst, void* param);
HWND CreateWindowEx(DWORD exStyle, LPCSTR className, LPCSTR windowName, DWORD style, int x, int y, int cx,
                    int cy, HWND parent, HMENU menu, HINSTANCE hInst, void* param);

// Destroys the window, the windows it owns and its children. The window gets
// WM_DESTROY first, while its children still exist, then each child in turn.
// The focus leaves a destroyed window. Returns FALSE for an invalid handle.
BOOL DestroyWindow(HWND hwnd);

LRESULT DefWindowProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);
BOOL IsWindow(HWND hwnd);
// The parent of a child window, the owner of a top-level one.
HWND GetParent(HWND hwnd);
BOOL IsChild(HWND parent, HWND hwnd);
// The class name as registered; returns the count copied.
int GetClassName(HWND hwnd, LPSTR buf, int size);
// GWL_STYLE, GWL_EXSTYLE and GWL_ID; 0 for anything else. SetWindowLong
// changes the style or id and returns the old value.
LONG GetWindowLong(HWND hwnd, int index);
LONG SetWindowLong(HWND hwnd, int index, LONG value);
// Walks the window tree: GW_CHILD gives the first child, GW_HWNDFIRST,
// GW_HWNDLAST, GW_HWNDNEXT and GW_HWNDPREV the siblings in creation order
// (the top-level windows for a top-level window), GW_OWNER the owner.
HWND GetWindow(HWND hwnd, UINT cmd);

// Showing, enabling and placing. ShowWindow returns whether the window was
// visible before; EnableWindow whether it was disabled before.
BOOL ShowWindow(HWND hwnd, int cmdShow);
BOOL UpdateWindow(HWND hwnd);
BOOL IsWindowVisible(HWND hwnd);
BOOL EnableWindow(HWND hwnd, BOOL enable);
BOOL IsWindowEnabled(HWND hwnd);
BOOL IsZoomed(HWND hwnd);
BOOL IsIconic(HWND hwnd);
BOOL MoveWindow(HWND hwnd, int x, int y, int cx, int cy, BOOL repaint);
// Rectangles in screen pixels (window) or relative to the window (client).
BOOL GetWindowRect(HWND hwnd, RECT* rc);
BOOL GetClientRect(HWND hwnd, RECT* rc);
BOOL InvalidateRect(HWND hwnd, const RECT* rc, BOOL erase);

// Window text through WM_SETTEXT / WM_GETTEXT, so controls answer for
// themselves. GetWindowText copies at most size - 1 bytes and returns the
// count copied.
BOOL SetWindowText(HWND hwnd, LPCSTR text);
int GetWindowText(HWND hwnd, LPSTR buf, int size);
int GetWindowTextLength(HWND hwnd);

// ---- Messages -------------------------------------------------------------

struct MSG {
    HWND hwnd;
    UINT message;
    WPARAM wParam;
    LPARAM lParam;
    DWORD time;
    POINT pt;
};

// Calls the window's procedure at once and returns its result; 0 for a
// handle that names no window.
LRESULT SendMessage(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);
// Queues the message for the loop. A null hwnd posts a message for the
// thread. Returns FALSE for a handle that names no window.
BOOL PostMessage(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);
// Ends the loop: GetMessage gives WM_QUIT once the queue holds nothing older.
void PostQuitMessage(int exitCode);
// Takes the oldest queued message for hwnd (null: any) whose number lies in
// [first, last] (0, 0: any), waiting through the driver while there is none.
// Returns FALSE for WM_QUIT, and also when the driver says that no input can
// ever come (so a loop ends instead of hanging).
BOOL GetMessage(MSG* msg, HWND hwnd, UINT first, UINT last);
// As GetMessage without waiting; PM_REMOVE takes the message off the queue.
BOOL PeekMessage(MSG* msg, HWND hwnd, UINT first, UINT last, UINT remove);
BOOL TranslateMessage(const MSG* msg);
// Calls the procedure of msg->hwnd; a message for a window that no longer
// exists is dropped.
LRESULT DispatchMessage(const MSG* msg);

// ---- Focus ----------------------------------------------------------------

// Moves the keyboard focus: the window losing it gets WM_KILLFOCUS (wParam
// the window gaining it) before the window gaining it gets WM_SETFOCUS
// (wParam the window that lost it). Returns the window that had the focus.
HWND SetFocus(HWND hwnd);
HWND GetFocus();
HWND GetActiveWindow();

// ---- Dialogs --------------------------------------------------------------

// Runs the modal dialog built from the dialog template `templateName`,
// owned by `owner`, which is disabled while it runs. The procedure gets
// WM_INITDIALOG and then every message; queued messages are dispatched while
// the dialog runs. Returns the value given to EndDialog, or -1 when the
// template is unknown or the dialog cannot be created.
int DialogBox(HINSTANCE hInst, LPCSTR templateName, HWND owner, DLGPROC proc);
int DialogBoxParam(HINSTANCE hInst, LPCSTR templateName, HWND owner, DLGPROC proc, LPARAM param);
// Creates a modeless dialog; the caller passes its messages through
// IsDialogMessage and destroys it with DestroyWindow. Null on failure.
HWND CreateDialog(HINSTANCE hInst, LPCSTR templateName, HWND owner, DLGPROC proc);
HWND CreateDialogParam(HINSTANCE hInst, LPCSTR templateName, HWND owner, DLGPROC proc, LPARAM param);
// Ends a modal dialog with `result` once its procedure returns; during
// WM_INITDIALOG the dialog ends without being shown.
BOOL EndDialog(HWND hDlg, int result);
// Handles keyboard messages meant for the dialog (Tab, Enter, Escape) and
// dispatches the dialog's other messages. Returns TRUE when it took msg.
BOOL IsDialogMessage(HWND hDlg, MSG* msg);
LRESULT DefDlgProc(HWND hDlg, UINT msg, WPARAM wParam, LPARAM lParam);
// The dialog font's base units: low half the width, high half the height.
LONG GetDialogBaseUnits();
// Converts a rectangle in dialog units of hDlg to pixels.
BOOL MapDialogRect(HWND hDlg, RECT* rc);

HWND GetDlgItem(HWND hDlg, int id);
int GetDlgCtrlID(HWND hwnd);
LRESULT SendDlgItemMessage(HWND hDlg, int id, UINT msg, WPARAM wParam, LPARAM lParam);
void SetDlgItemText(HWND hDlg, int id, LPCSTR text);
int GetDlgItemText(HWND hDlg, int id, LPSTR buf, int size);
// Writes the number as decimal text (signed or unsigned).
void SetDlgItemInt(HWND hDlg, int id, UINT value, BOOL isSigned);
// Reads the text as a decimal number: blanks around it are allowed, a minus
// sign only when isSigned; anything else, or a value out of range, gives 0
// with *translated FALSE.
UINT GetDlgItemInt(HWND hDlg, int id, BOOL* translated, BOOL isSigned);
BOOL CheckDlgButton(HWND hDlg, int id, UINT check);
UINT IsDlgButtonChecked(HWND hDlg, int id);
// Checks `check` and clears the other radio buttons first..last.
BOOL CheckRadioButton(HWND hDlg, int first, int last, int check);
HWND GetNextDlgTabItem(HWND hDlg, HWND ctl, BOOL previous);

// ---- Scroll bars ----------------------------------------------------------

// For a scroll bar control bar is SB_CTL; the position is kept in range.
int SetScrollPos(HWND hwnd, int bar, int pos, BOOL redraw);
int GetScrollPos(HWND hwnd, int bar);
void SetScrollRange(HWND hwnd, int bar, int minPos, int maxPos, BOOL redraw);
void GetScrollRange(HWND hwnd, int bar, int* minPos, int* maxPos);

// ---- Menus ----------------------------------------------------------------

// Menu handles stay valid until DestroyMenu or until the window that holds
// the menu is destroyed. Item texts are copied.
HMENU CreateMenu();
HMENU CreatePopupMenu();
BOOL DestroyMenu(HMENU menu);
// Builds a menu from the menu template `name`; null when unknown.
HMENU LoadMenu(HINSTANCE hInst, LPCSTR name);
HMENU GetMenu(HWND hwnd);
BOOL SetMenu(HWND hwnd, HMENU menu);
BOOL DrawMenuBar(HWND hwnd);
HMENU GetSubMenu(HMENU menu, int pos);
int GetMenuItemCount(HMENU menu);
UINT GetMenuItemID(HMENU menu, int pos);
// By command (MF_BYCOMMAND, searching popups too) or by position. The
// previous check state or enable state, or -1 when no such item.
DWORD CheckMenuItem(HMENU menu, UINT item, UINT flags);
BOOL EnableMenuItem(HMENU menu, UINT item, UINT flags);
// The item's flags (MF_CHECKED, MF_GRAYED, ...); for a popup the low byte
// holds its flags and the high byte its item count; -1 when no such item.
UINT GetMenuState(HMENU menu, UINT item, UINT flags);
int GetMenuString(HMENU menu, UINT item, LPSTR buf, int size, UINT flags);
BOOL AppendMenu(HMENU menu, UINT flags, UINT_PTR idNewItem, LPCSTR text);
BOOL InsertMenu(HMENU menu, UINT pos, UINT flags, UINT_PTR idNewItem, LPCSTR text);
BOOL ModifyMenu(HMENU menu, UINT pos, UINT flags, UINT_PTR idNewItem, LPCSTR text);
BOOL DeleteMenu(HMENU menu, UINT pos, UINT flags);
BOOL RemoveMenu(HMENU menu, UINT pos, UINT flags);
// The Windows 3.0 all-in-one call: MF_CHANGE, MF_APPEND, MF_INSERT,
// MF_DELETE or MF_REMOVE in flags select what it does.
BOOL ChangeMenu(HMENU menu, UINT cmd, LPCSTR text, UINT cmdInsert, UINT flags);
// The window's system menu (a copy of the standard one the first time);
// revert TRUE restores the standard menu and returns null.
HMENU GetSystemMenu(HWND hwnd, BOOL revert);

// ---- Message boxes, clipboard, metrics ------------------------------------

// Shows a modal message box owned by `owner` and returns the button pressed
// (IDOK, IDYES, ...), or 0 when the box could not be shown.
int MessageBox(HWND owner, LPCSTR text, LPCSTR caption, UINT type);
void MessageBeep(UINT type);

BOOL OpenClipboard(HWND hwnd);
BOOL CloseClipboard();
BOOL EmptyClipboard();
// Takes ownership of a global memory block holding zero-ended text.
HANDLE SetClipboardData(UINT format, HANDLE data);
// The clipboard keeps ownership of the block returned.
HANDLE GetClipboardData(UINT format);
BOOL IsClipboardFormatAvailable(UINT format);

int GetSystemMetrics(int index);
