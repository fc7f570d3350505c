// Resources: menu templates, dialog templates, icons and the string table,
// found by name.
//
// The program registers its resources explicitly at start (each resources
// unit has a registration function the start-up calls), so no static
// initialisation order matters. Registering a name again replaces the
// earlier template. Names compare without regard to case; a name made with
// MAKEINTRESOURCE(n) is the same as "#n".
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "win/windef.h"

namespace win {

// One menu item: text with '&' before the mnemonic letter (and "\t" before
// a shortcut text), the command id, MF_* flags (MF_POPUP with `items`,
// MF_SEPARATOR, MF_CHECKED, MF_GRAYED, MF_HELP, ...).
struct MenuItemTemplate {
    MenuItemTemplate() = default;
    MenuItemTemplate(std::string text_, UINT id_ = 0, UINT flags_ = 0,
                     std::vector<MenuItemTemplate> items_ = {})
        : text(std::move(text_)), id(id_), flags(flags_), items(std::move(items_)) {}

    std::string text;
    UINT id = 0;
    UINT flags = 0;
    std::vector<MenuItemTemplate> items;
};

struct MenuTemplate {
    std::string name;
    std::vector<MenuItemTemplate> items;  // the menu bar
};

// One control, in the order of the resource compiler's CONTROL statement.
// Its window style is `style | WS_CHILD | WS_VISIBLE` less `notStyle`, so a
// hidden control gives WS_VISIBLE in notStyle. Positions are dialog units.
// Classes: "button", "edit", "static", "listbox", "combobox", "scrollbar"
// or a registered class. Tab order is the order of the controls.
struct DialogItemTemplate {
    DialogItemTemplate() = default;
    DialogItemTemplate(std::string text_, int id_, std::string cls_, DWORD style_, int x_, int y_, int cx_,
                       int cy_, DWORD notStyle_ = 0)
        : text(std::move(text_)),
          id(id_),
          cls(std::move(cls_)),
          style(style_),
          x(x_),
          y(y_),
          cx(cx_),
          cy(cy_),
          notStyle(notStyle_) {}

    std::string text;
    int id = 0;
    std::string cls;
    DWORD style = 0;
    int x = 0;
    int y = 0;
    int cx = 0;
    int cy = 0;
    DWORD notStyle = 0;
};

struct DialogTemplate {
    std::string name;
    std::string caption;
    DWORD style = 0;
    int x = 0;
    int y = 0;
    int cx = 0;
    int cy = 0;
    std::string font;  // face; empty: the system font
    int pointSize = 0;
    std::vector<DialogItemTemplate> items;
};

// An icon: its image as the bytes of a PNG or XPM file, which a driver
// shows. Headless use needs no image.
struct IconTemplate {
    std::string name;
    std::vector<unsigned char> image;
};

void RegisterMenu(MenuTemplate menu);
void RegisterDialog(DialogTemplate dialog);
void RegisterIcon(IconTemplate icon);
void RegisterString(UINT id, std::string text);

// Looked-up templates; null when unknown. The pointers stay valid until the
// same name is registered again.
const MenuTemplate* FindMenuTemplate(LPCSTR name);
const DialogTemplate* FindDialogTemplate(LPCSTR name);
const IconTemplate* FindIconTemplate(LPCSTR name);
const std::string* FindString(UINT id);

// The resource name as text ("#n" for a number).
std::string ResourceName(LPCSTR name);

}  // namespace win

// An icon handle for a registered icon; null when unknown.
HICON LoadIcon(HINSTANCE hInst, LPCSTR name);
HCURSOR LoadCursor(HINSTANCE hInst, LPCSTR name);
