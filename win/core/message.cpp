// Sending and posting messages, the queue and the focus.
#include <algorithm>

#include "win/core/state.h"

using namespace win;
using namespace win::core;

// Calls the window procedure at once and returns its result, with no queue in between; an unknown
// window or one without a procedure yields 0.
LRESULT SendMessage(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    Window* w = Find(hwnd);
    if (w == nullptr || w->proc == nullptr) return 0;
    WNDPROC proc = w->proc;
    return proc(hwnd, msg, wParam, lParam);
}

// A null hwnd is allowed and is queued as a message for no window; Wake lets a GetMessage that is
// waiting in the driver look at the queue again.
BOOL PostMessage(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    if (hwnd != nullptr && Find(hwnd) == nullptr) return FALSE;
    S().queue.push_back(MSG{hwnd, msg, wParam, lParam, 0, POINT{0, 0}});
    Drv().Wake();
    return TRUE;
}

// No message is queued; one flag stands for any number of calls, and the last exit code wins.
void PostQuitMessage(int exitCode) {
    S().quitPosted = true;
    S().quitCode = exitCode;
    Drv().Wake();
}

namespace {

// A range of 0 to 0 means every message; otherwise both ends are inclusive.
bool Matches(const MSG& m, HWND hwnd, UINT first, UINT last) {
    if (hwnd != nullptr && m.hwnd != hwnd) return false;
    if (first == 0 && last == 0) return true;
    return m.message >= first && m.message <= last;
}

}  // namespace

BOOL PeekMessage(MSG* msg, HWND hwnd, UINT first, UINT last, UINT remove) {
    State& s = S();
    // The oldest matching message is taken, so a filter can pass over older messages that do not
    // match.
    auto it = std::find_if(s.queue.begin(), s.queue.end(),
                           [&](const MSG& m) { return Matches(m, hwnd, first, last); });
    if (it != s.queue.end()) {
        if (msg) *msg = *it;
        if (remove & PM_REMOVE) s.queue.erase(it);
        return TRUE;
    }
    // WM_QUIT comes once nothing older is waiting.
    bool quitWanted = (first == 0 && last == 0) || (WM_QUIT >= first && WM_QUIT <= last);
    if (s.quitPosted && quitWanted) {
        if (msg) *msg = MSG{nullptr, WM_QUIT, static_cast<WPARAM>(s.quitCode), 0, 0, POINT{0, 0}};
        // Without PM_REMOVE the quit stays pending, and later peeks see it again.
        if (remove & PM_REMOVE) s.quitPosted = false;
        return TRUE;
    }
    return FALSE;
}

BOOL GetMessage(MSG* msg, HWND hwnd, UINT first, UINT last) {
    MSG m{};
    for (;;) {
        if (PeekMessage(&m, hwnd, first, last, PM_REMOVE)) break;
        // When the driver's wait fails, a WM_QUIT with code 0 ends the caller's message loop.
        if (!Drv().Wait(nullptr)) {
            m = MSG{nullptr, WM_QUIT, 0, 0, 0, POINT{0, 0}};
            break;
        }
    }
    if (msg) *msg = m;
    return m.message == WM_QUIT ? FALSE : TRUE;
}

BOOL TranslateMessage(const MSG*) {
    return FALSE;
}

// Messages with no window, WM_QUIT among them, are not delivered to anything.
LRESULT DispatchMessage(const MSG* msg) {
    if (msg == nullptr || msg->hwnd == nullptr) return 0;
    return SendMessage(msg->hwnd, msg->message, msg->wParam, msg->lParam);
}

// Returns the previous focus, or null for an unknown hwnd; WM_KILLFOCUS goes to the old window
// before WM_SETFOCUS goes to the new one.
HWND SetFocus(HWND hwnd) {
    State& s = S();
    HWND old = s.focus;
    if (hwnd != nullptr && Find(hwnd) == nullptr) return nullptr;
    if (hwnd == old) return old;
    if (old != nullptr) SendMessage(old, WM_KILLFOCUS, reinterpret_cast<WPARAM>(hwnd), 0);
    // The procedure losing the focus may have moved it or destroyed hwnd.
    if (s.focus != old) return old;
    if (hwnd != nullptr && Find(hwnd) == nullptr) return old;
    s.focus = hwnd;
    if (hwnd != nullptr) {
        HWND top = TopLevelOf(hwnd);
        // Taking the focus also makes the window's top-level window active, and a dialog remembers
        // which window inside it had the focus.
        s.active = top;
        if (Window* t = Find(top); t != nullptr && t->kind == Kind::Dialog && top != hwnd)
            t->savedFocus = hwnd;
        SendMessage(hwnd, WM_SETFOCUS, reinterpret_cast<WPARAM>(old), 0);
    }
    // The window that gained it may have passed the focus on already.
    Drv().WindowChanged(s.focus, Change::Focus);
    return old;
}

HWND GetFocus() {
    return S().focus;
}
HWND GetActiveWindow() {
    return S().active;
}
