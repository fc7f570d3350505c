// Message boxes, the clipboard, display contexts and resources by name.
#include <cstring>
#include <map>

#include "win/core/state.h"
#include "win/core/text.h"
#include "win/gdi.h"
#include "win/kernel.h"
#include "win/memory.h"
#include "win/resource.h"

using namespace win;
using namespace win::core;

int MessageBox(HWND owner, LPCSTR text, LPCSTR caption, UINT type) {
    // The record keeps the owner as given; the top-level window is what the
    // box disables.
    HWND top = TopLevelOf(owner);
    // The box is modal: its owner takes no input until it is answered.
    if (top == nullptr) owner = nullptr;
    // An already disabled top-level window is left as it was, and the IsWindow check skips
    // re-enabling one that was destroyed while the box was up.
    bool disable = top != nullptr && IsWindowEnabled(top);
    if (disable) EnableWindow(top, FALSE);
    int r = Drv().MessageBox(owner, text ? text : "", caption ? caption : "Error", type);
    if (disable && IsWindow(top)) EnableWindow(top, TRUE);
    return r;
}

void MessageBeep(UINT) {}

// There is one open state for the whole program; the window argument is not recorded, so any
// caller may close the clipboard.
BOOL OpenClipboard(HWND) {
    State& s = S();
    if (s.clipOpen) return FALSE;
    s.clipOpen = true;
    return TRUE;
}

BOOL CloseClipboard() {
    State& s = S();
    if (!s.clipOpen) return FALSE;
    s.clipOpen = false;
    return TRUE;
}

// Frees the held block and, when the driver shares the system clipboard, clears that too.
BOOL EmptyClipboard() {
    State& s = S();
    if (!s.clipOpen) return FALSE;
    if (s.clipBlock) GlobalFree(s.clipBlock);
    s.clipBlock = nullptr;
    s.clipHasText = false;
    if (Drv().SharesClipboard()) Drv().SetClipboardText("");
    return TRUE;
}

// Only CF_TEXT is kept; the clipboard takes over data and frees the block it held before, unless
// the same block is set again.
HANDLE SetClipboardData(UINT format, HANDLE data) {
    State& s = S();
    if (!s.clipOpen || format != CF_TEXT || data == nullptr) return nullptr;
    if (s.clipBlock && s.clipBlock != data) GlobalFree(s.clipBlock);
    s.clipBlock = data;
    s.clipHasText = true;
    if (Drv().SharesClipboard()) {
        // The block holds zero-terminated text; at most its size is read.
        const auto* text = static_cast<const char*>(GlobalLock(data));
        const size_t size = GlobalSize(data);
        // strnlen keeps the read inside the block when the text has no terminating zero.
        if (text != nullptr) Drv().SetClipboardText(std::string(text, strnlen(text, size)));
        GlobalUnlock(data);
    }
    return data;
}

HANDLE GetClipboardData(UINT format) {
    State& s = S();
    if (!s.clipOpen || format != CF_TEXT) return nullptr;
    if (Drv().SharesClipboard()) {
        // What another program put there: the core's block is made anew from it.
        if (!Drv().ClipboardHasText()) return nullptr;
        const std::string text = Drv().ClipboardText();
        HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE | GMEM_DDESHARE, text.size() + 1);
        if (block == nullptr) return nullptr;
        auto* p = static_cast<char*>(GlobalLock(block));
        std::memcpy(p, text.c_str(), text.size() + 1);
        GlobalUnlock(block);
        // Each call frees the block returned by the previous one, so a caller must copy the text
        // before asking again.
        if (s.clipBlock) GlobalFree(s.clipBlock);
        s.clipBlock = block;
        s.clipHasText = true;
        return block;
    }
    if (!s.clipHasText) return nullptr;
    return s.clipBlock;
}

BOOL IsClipboardFormatAvailable(UINT format) {
    if (format != CF_TEXT) return FALSE;
    if (Drv().SharesClipboard()) return Drv().ClipboardHasText() ? TRUE : FALSE;
    return S().clipHasText ? TRUE : FALSE;
}

// DC handles are 16-bit numbers issued the same way as menu handles, from their own counter, so
// zero is never issued; each maps to its window, with null meaning the screen.
HDC GetDC(HWND hwnd) {
    if (hwnd != nullptr && !IsWindow(hwnd)) return nullptr;
    State& s = S();
    for (int tries = 0; tries < 0xFFFF; ++tries) {
        uint16_t n = s.nextDc;
        s.nextDc = static_cast<uint16_t>(n == 0xFFFF ? 1 : n + 1);
        if (n != 0 && s.dcs.find(n) == s.dcs.end()) {
            s.dcs[n] = hwnd;
            return reinterpret_cast<HDC>(static_cast<uintptr_t>(n));
        }
    }
    return nullptr;
}

// The window argument is ignored; values outside 1 to 0xFFFF cannot be a handle and return 0.
int ReleaseDC(HWND, HDC hdc) {
    auto v = reinterpret_cast<uintptr_t>(hdc);
    if (v == 0 || v > 0xFFFF) return 0;
    return S().dcs.erase(static_cast<uint16_t>(v)) ? 1 : 0;
}

// Every live DC reports the driver's display metrics.
BOOL GetTextMetrics(HDC hdc, TEXTMETRIC* tm) {
    auto v = reinterpret_cast<uintptr_t>(hdc);
    if (tm == nullptr || v == 0 || v > 0xFFFF || S().dcs.count(static_cast<uint16_t>(v)) == 0) return FALSE;
    *tm = Drv().DisplayTextMetrics();
    return TRUE;
}

// ---- Resources -----------------------------------------------------------

namespace {

// Orders keys by CompareNoCase, so lookups ignore case and names that differ only in case share
// one entry.
struct NoCaseLess {
    bool operator()(const std::string& a, const std::string& b) const { return CompareNoCase(a, b) < 0; }
};

struct Registry {
    std::map<std::string, MenuTemplate, NoCaseLess> menus;
    std::map<std::string, DialogTemplate, NoCaseLess> dialogs;
    std::map<std::string, IconTemplate, NoCaseLess> icons;
    std::map<UINT, std::string> strings;
};

// Created on first use, so registration works from any point in the program.
Registry& R() {
    static Registry r;
    return r;
}

}  // namespace

namespace win {

// Integer ids become "#" plus the number, e.g. id 5 becomes "#5", so templates registered under
// that string are found by integer id; null gives the empty name.
std::string ResourceName(LPCSTR name) {
    if (name == nullptr) return "";
    if (IS_INTRESOURCE(name)) return "#" + std::to_string(reinterpret_cast<uintptr_t>(name));
    return name;
}

// A name registered again replaces the earlier template in place, so pointers already returned for
// that name now see the new one.
void RegisterMenu(MenuTemplate menu) {
    std::string key = menu.name;
    R().menus[key] = std::move(menu);
}
void RegisterDialog(DialogTemplate dialog) {
    std::string key = dialog.name;
    R().dialogs[key] = std::move(dialog);
}
void RegisterIcon(IconTemplate icon) {
    std::string key = icon.name;
    R().icons[key] = std::move(icon);
}
void RegisterString(UINT id, std::string text) {
    R().strings[id] = std::move(text);
}

const MenuTemplate* FindMenuTemplate(LPCSTR name) {
    auto it = R().menus.find(ResourceName(name));
    return it == R().menus.end() ? nullptr : &it->second;
}
const DialogTemplate* FindDialogTemplate(LPCSTR name) {
    auto it = R().dialogs.find(ResourceName(name));
    return it == R().dialogs.end() ? nullptr : &it->second;
}
const IconTemplate* FindIconTemplate(LPCSTR name) {
    auto it = R().icons.find(ResourceName(name));
    return it == R().icons.end() ? nullptr : &it->second;
}
// Returned pointers stay valid across later registrations, because map entries do not move.
const std::string* FindString(UINT id) {
    auto it = R().strings.find(id);
    return it == R().strings.end() ? nullptr : &it->second;
}

}  // namespace win

// An icon handle is the icon template's address; it lives as long as the
// registration.
HICON LoadIcon(HINSTANCE, LPCSTR name) {
    // An unknown name gives a null handle.
    return reinterpret_cast<HICON>(const_cast<IconTemplate*>(FindIconTemplate(name)));
}

// Cursors are the driver's business; any name gives a usable handle.
HCURSOR LoadCursor(HINSTANCE, LPCSTR name) {
    static IconTemplate arrow{"#32512", {}};
    return name ? reinterpret_cast<HCURSOR>(&arrow) : nullptr;
}

// An unknown id empties the buffer and returns 0.
int LoadString(HINSTANCE, UINT id, LPSTR buf, int size) {
    const std::string* s = FindString(id);
    if (s == nullptr) {
        if (buf && size > 0) buf[0] = '\0';
        return 0;
    }
    return CopyOut(*s, buf, size);
}
