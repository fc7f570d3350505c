// The core's state, the built-in classes and the driver hook.
#include "win/core/state.h"

#include <cstdio>

#include "win/core/text.h"
#include "win/memory.h"

namespace win {
namespace {

// Used while no driver is installed: nothing can ever answer.
class NullDriver final : public Driver {
  public:
    // Returning false tells each loop that no input can ever come, so the main and modal loops end
    // at once while no driver is installed.
    bool Wait(HWND) override { return false; }
    int MessageBox(HWND, const char* text, const char* caption, unsigned) override {
        std::fprintf(stderr, "win: no driver to show message box \"%s\": %s\n", caption ? caption : "",
                     text ? text : "");
        return 0;
    }
};

NullDriver g_nullDriver;
// Not owned; SetDriver only stores the pointer, and Drv falls back to g_nullDriver while it is
// null.
Driver* g_driver = nullptr;

}  // namespace

void SetDriver(Driver* driver) {
    g_driver = driver;
}
Driver* GetDriver() {
    return g_driver;
}

// Defaults for a 1024 by 768 screen; any unlisted index gives 0. SM_CYFULLSCREEN is the screen
// height less one caption, 768 - 20 = 748.
int Driver::SystemMetric(int index) {
    switch (index) {
        case SM_CXSCREEN:
            return 1024;
        case SM_CYSCREEN:
            return 768;
        case SM_CXVSCROLL:
            return 17;
        case SM_CYHSCROLL:
            return 17;
        case SM_CYCAPTION:
            return 20;
        case SM_CXBORDER:
        case SM_CYBORDER:
            return 1;
        case SM_CXDLGFRAME:
        case SM_CYDLGFRAME:
            return 4;
        case SM_CXICON:
        case SM_CYICON:
            return 32;
        case SM_CXCURSOR:
        case SM_CYCURSOR:
            return 32;
        case SM_CYMENU:
            return 18;
        case SM_CXFULLSCREEN:
            return 1024;
        case SM_CYFULLSCREEN:
            return 768 - 20;
        default:
            return 0;
    }
}

TEXTMETRIC Driver::DisplayTextMetrics() {
    // The Windows 3.x VGA system font.
    TEXTMETRIC tm{};
    tm.tmHeight = 16;
    tm.tmAscent = 13;
    tm.tmDescent = 3;
    tm.tmInternalLeading = 3;
    tm.tmExternalLeading = 0;
    tm.tmAveCharWidth = 7;
    tm.tmMaxCharWidth = 14;
    tm.tmWeight = 700;
    tm.tmFirstChar = 0x20;
    tm.tmLastChar = 0xFF;
    tm.tmDefaultChar = 0x80;
    tm.tmBreakChar = 0x20;
    tm.tmPitchAndFamily = 0x20;
    tm.tmDigitizedAspectX = 96;
    tm.tmDigitizedAspectY = 96;
    return tm;
}

// An empty face, System in any case, or a non-positive size gives the system font's 8 by 16.
// Otherwise points become pixels at 96 dpi rounded to nearest, a quarter is added as leading, and
// half the height is the width: 10 points give (960 + 36) / 72 = 13, cy = 13 + 15 / 4 = 16, cx =
// 17 / 2 = 8.
void Driver::DialogBaseUnits(const std::string& face, int points, int* cx, int* cy) {
    if (face.empty() || core::EqualNoCase(face, "System") || points <= 0) {
        *cx = 8;
        *cy = 16;
        return;
    }
    // A proportional face at 96 dpi: the cell height, and about half of it
    // as the average width.
    int pixels = (points * 96 + 36) / 72;
    *cy = pixels + (pixels + 2) / 4;
    *cx = (*cy + 1) / 2;
}

namespace core {

namespace {
void AddBuiltins(State& s);
}  // namespace

// Registers the built-in classes on first access, so class lookups find them without a separate
// initialisation call.
State& S() {
    static State state;
    static bool ready = false;
    if (!ready) {
        ready = true;
        AddBuiltins(state);
    }
    return state;
}

// Never null, so core code calls driver methods without checking whether one is installed.
Driver& Drv() {
    return g_driver ? *g_driver : g_nullDriver;
}

HWND ToHwnd(uint16_t number) {
    return reinterpret_cast<HWND>(static_cast<uintptr_t>(number));
}

// Handles are numbers 1 to 0xFFFF stored in the pointer; any larger value maps to 0, which Find
// treats as no window.
uint16_t Number(HWND hwnd) {
    auto v = reinterpret_cast<uintptr_t>(hwnd);
    return v > 0xFFFF ? 0 : static_cast<uint16_t>(v);
}

Window* Find(HWND hwnd) {
    uint16_t n = Number(hwnd);
    if (n == 0) return nullptr;
    auto& ws = S().windows;
    auto it = ws.find(n);
    return it == ws.end() ? nullptr : it->second.get();
}

Menu* FindMenu(HMENU menu) {
    auto v = reinterpret_cast<uintptr_t>(menu);
    if (v == 0 || v > 0xFFFF) return nullptr;
    auto& ms = S().menus;
    auto it = ms.find(static_cast<uint16_t>(v));
    return it == ms.end() ? nullptr : &it->second;
}

// The id is cut to 16 bits. A control with id 101 and handle 5 sending code 1 gives wParam 101 and
// lParam 0x00010005.
void NotifyParent(HWND ctl, WORD code) {
    Window* w = Find(ctl);
    if (w == nullptr || w->parent == nullptr) return;
    HWND parent = w->parent;
    WPARAM id = static_cast<WPARAM>(static_cast<WORD>(w->id));
    SendMessage(parent, WM_COMMAND, id, MAKELONG(Number(ctl), code));
}

// Follows parent links only, not owners, so a control leads to its dialog; an unknown handle gives
// null.
HWND TopLevelOf(HWND hwnd) {
    Window* w = Find(hwnd);
    while (w != nullptr && w->parent != nullptr) w = Find(w->parent);
    return w ? w->hwnd : nullptr;
}

namespace {

// The stored WNDCLASS is all zero except the procedure; the kind marks the class built-in, which
// UnregisterClass refuses to remove.
void AddBuiltin(State& s, const char* name, WNDPROC proc, Kind kind) {
    ClassEntry e;
    e.name = name;
    e.wc.lpfnWndProc = proc;
    e.kind = kind;
    s.classes.push_back(std::move(e));
}

void AddBuiltins(State& s) {
    AddBuiltin(s, "button", ButtonProc, Kind::Button);
    AddBuiltin(s, "edit", EditProc, Kind::Edit);
    AddBuiltin(s, "static", StaticProc, Kind::Static);
    AddBuiltin(s, "listbox", ListBoxProc, Kind::ListBox);
    AddBuiltin(s, "combobox", ComboBoxProc, Kind::ComboBox);
    AddBuiltin(s, "scrollbar", ScrollBarProc, Kind::ScrollBar);
    AddBuiltin(s, "#32770", DialogProc, Kind::Dialog);
}

}  // namespace

// Assigning a fresh State drops every window, menu, queued message and class without sending any
// message, so the built-ins must be registered again.
void ResetState() {
    State& s = S();
    // The clipboard's block belongs to the memory services.
    if (s.clipBlock != nullptr) GlobalFree(s.clipBlock);
    s = State{};
    AddBuiltins(s);
}

}  // namespace core
}  // namespace win
