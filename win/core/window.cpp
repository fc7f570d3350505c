// Window classes, window creation and destruction, and window attributes.
#include <algorithm>
#include <cstring>
#include <string>

#include "win/core/state.h"
#include "win/core/text.h"
#include "win/resource.h"

using namespace win;
using namespace win::core;

namespace {

// An integer name becomes "#" plus its number, so 32770 finds the "#32770" dialog class; all names
// match without regard to case.
ClassEntry* FindClass(LPCSTR name) {
    if (name == nullptr) return nullptr;
    std::string n = IS_INTRESOURCE(name) ? "#" + std::to_string(reinterpret_cast<uintptr_t>(name)) : name;
    for (auto& c : S().classes)
        if (EqualNoCase(c.name, n)) return &c;
    return nullptr;
}

// Numbers cycle from 1 to 0xFFFF, wrapping back to 1 and skipping those in use, so a freed handle
// comes back only after the cycle comes round. Returns 0 only when a whole cycle finds every
// number taken.
uint16_t NewNumber() {
    State& s = S();
    for (int tries = 0; tries < 0xFFFF; ++tries) {
        uint16_t n = s.nextWindow;
        s.nextWindow = static_cast<uint16_t>(n == 0xFFFF ? 1 : n + 1);
        if (n != 0 && s.windows.find(n) == s.windows.end()) return n;
    }
    return 0;
}

void Changed(HWND hwnd, Change what) {
    Drv().WindowChanged(hwnd, what);
}

// Pre-order: a window, then each child's subtree in tab order. DestroyWindow sends WM_DESTROY in
// this order and frees in the reverse, children first.
void CollectTree(HWND hwnd, std::vector<HWND>& out) {
    out.push_back(hwnd);
    if (Window* w = Find(hwnd))
        for (HWND c : std::vector<HWND>(w->children)) CollectTree(c, out);
}

}  // namespace

// Rejects a missing name or procedure and a name already registered in any case. Names are copied
// into the entry and the stored pointers cleared, so the caller's strings need not outlive the
// call. The atom is 0xC000 plus the entry's index; after the seven built-ins, the first class gets
// 0xC007.
ATOM RegisterClass(const WNDCLASS* wc) {
    if (wc == nullptr || wc->lpszClassName == nullptr || wc->lpfnWndProc == nullptr) return 0;
    if (FindClass(wc->lpszClassName) != nullptr) return 0;
    ClassEntry e;
    e.wc = *wc;
    e.name = wc->lpszClassName;
    e.menuName = wc->lpszMenuName ? ResourceName(wc->lpszMenuName) : "";
    e.wc.lpszClassName = nullptr;
    e.wc.lpszMenuName = nullptr;
    auto& cs = S().classes;
    cs.push_back(std::move(e));
    return static_cast<ATOM>(0xC000 + cs.size() - 1);
}

// Built-in classes can't be removed, nor a class that an existing window still uses; the entry is
// erased by its offset in the vector.
BOOL UnregisterClass(LPCSTR className, HINSTANCE) {
    ClassEntry* c = FindClass(className);
    if (c == nullptr || c->kind != Kind::Custom) return FALSE;
    for (auto& [n, w] : S().windows)
        if (EqualNoCase(w->cls, c->name)) return FALSE;
    auto& cs = S().classes;
    cs.erase(cs.begin() + (c - cs.data()));
    return TRUE;
}

// The returned names point into the core's class entry, not the caller's original strings; an
// empty menu name reads as null.
BOOL GetClassInfo(HINSTANCE, LPCSTR className, WNDCLASS* wc) {
    ClassEntry* c = FindClass(className);
    if (c == nullptr || wc == nullptr) return FALSE;
    *wc = c->wc;
    wc->lpszClassName = c->name.c_str();
    wc->lpszMenuName = c->menuName.empty() ? nullptr : c->menuName.c_str();
    return TRUE;
}

HWND CreateWindow(LPCSTR className, LPCSTR windowName, DWORD style, int x, int y, int cx, int cy, HWND parent,
                  HMENU menu, HINSTANCE hInst, void* param) {
    return CreateWindowEx(0, className, windowName, style, x, y, cx, cy, parent, menu, hInst, param);
}

HWND CreateWindowEx(DWORD exStyle, LPCSTR className, LPCSTR windowName, DWORD style, int x, int y, int cx,
                    int cy, HWND parent, HMENU menu, HINSTANCE hInst, void* param) {
    ClassEntry* c = FindClass(className);
    if (c == nullptr) return nullptr;
    bool child = (style & WS_CHILD) != 0;
    // A child needs an existing parent; a top-level window may pass an existing owner or null.
    if (child && Find(parent) == nullptr) return nullptr;
    if (parent != nullptr && Find(parent) == nullptr) return nullptr;
    uint16_t n = NewNumber();
    if (n == 0) return nullptr;

    auto w = std::make_unique<Window>();
    HWND hwnd = ToHwnd(n);
    w->hwnd = hwnd;
    w->kind = c->kind;
    w->cls = c->name;
    w->proc = c->wc.lpfnWndProc;
    w->text = windowName ? windowName : "";
    // Visible only once WM_CREATE is done, as on Windows.
    w->style = style & ~WS_VISIBLE;
    w->exStyle = exStyle;
    // Top-level only: CW_USEDEFAULT in x places it at 0, 0, and in cx makes it three quarters of
    // the screen, 768 by 576 with the default metrics.
    if (!child) {
        int scx = Drv().SystemMetric(SM_CXSCREEN), scy = Drv().SystemMetric(SM_CYSCREEN);
        if (x == CW_USEDEFAULT) x = y = 0;
        if (cx == CW_USEDEFAULT) {
            cx = scx * 3 / 4;
            cy = scy * 3 / 4;
        }
    }
    w->rect = RECT{x, y, x + cx, y + cy};
    // For a child the menu argument carries its control id; for a top-level window the parent
    // argument becomes its owner.
    if (child) {
        w->parent = parent;
        w->id = static_cast<int>(reinterpret_cast<uintptr_t>(menu));
    } else {
        w->owner = parent;
    }
    std::string menuName = c->menuName;
    S().windows[n] = std::move(w);
    if (child) Find(parent)->children.push_back(hwnd);
    if (!child) {
        HMENU m = menu;
        // Without an explicit menu the class's menu resource is loaded, and the menu records this
        // window as the one it belongs to.
        if (m == nullptr && !menuName.empty()) m = LoadMenu(hInst, menuName.c_str());
        if (Menu* mm = FindMenu(m)) mm->window = hwnd;
        Find(hwnd)->menu = m;
    }
    // Control state is made before the driver hears of the window, since CreateEditState must run
    // before WindowCreated.
    InitControl(hwnd);
    Drv().WindowCreated(hwnd);

    CREATESTRUCT cs{};
    cs.lpCreateParams = param;
    cs.hInstance = hInst;
    cs.hMenu = menu;
    cs.hwndParent = parent;
    cs.cx = cx;
    cs.cy = cy;
    cs.x = x;
    cs.y = y;
    cs.style = static_cast<LONG>(style);
    cs.lpszName = windowName;
    cs.lpszClass = className;
    cs.dwExStyle = exStyle;
    // A WM_CREATE result of -1 refuses creation: the half-made window is destroyed and null
    // returned.
    if (SendMessage(hwnd, WM_CREATE, 0, reinterpret_cast<LPARAM>(&cs)) == -1) {
        DestroyWindow(hwnd);
        return nullptr;
    }
    // The window's procedure may have destroyed it during WM_CREATE, so it is looked up again.
    if (Find(hwnd) == nullptr) return nullptr;
    if (style & WS_VISIBLE) {
        Find(hwnd)->style |= WS_VISIBLE;
        Changed(hwnd, Change::Visible);
    }
    return hwnd;
}

BOOL DestroyWindow(HWND hwnd) {
    Window* w = Find(hwnd);
    if (w == nullptr) return FALSE;
    // A call made during a destruction already running, such as from a WM_DESTROY handler, returns
    // TRUE without starting again.
    if (w->destroying) return TRUE;
    std::vector<HWND> tree;
    CollectTree(hwnd, tree);
    // Marking the whole tree first makes nested calls on any window in it return at once.
    for (HWND h : tree)
        if (Window* t = Find(h)) t->destroying = true;

    // Owned windows go first, as their owner's end takes them along.
    std::vector<HWND> owned;
    // Collected first because each nested DestroyWindow erases from the map being scanned.
    for (auto& [n, o] : S().windows)
        if (o->owner == hwnd) owned.push_back(o->hwnd);
    for (HWND o : owned) DestroyWindow(o);

    // The focus leaves the dying windows without messages to them.
    State& s = S();
    if (std::find(tree.begin(), tree.end(), s.focus) != tree.end()) s.focus = nullptr;
    if (std::find(tree.begin(), tree.end(), s.active) != tree.end()) s.active = nullptr;

    // WM_DESTROY to the window first, then to its children, each while the
    // windows below it still exist.
    for (HWND h : tree)
        if (Find(h) != nullptr) SendMessage(h, WM_DESTROY, 0, 0);

    // Free children before parents.
    for (auto it = tree.rbegin(); it != tree.rend(); ++it) {
        Window* t = Find(*it);
        if (t == nullptr) continue;
        Drv().WindowDestroyed(*it);
        // Looked up again after the driver call, which may run code that frees the window.
        t = Find(*it);
        if (t == nullptr) continue;
        if (t->menu != nullptr) FreeMenu(t->menu);
        if (t->sysMenu != nullptr) FreeMenu(t->sysMenu);
        // Parents still exist here because freeing goes children first.
        if (Window* p = Find(t->parent)) {
            auto& ch = p->children;
            ch.erase(std::remove(ch.begin(), ch.end(), *it), ch.end());
        }
        for (auto& [n, o] : S().windows)
            if (o->owner == *it) o->owner = nullptr;
        auto& q = S().queue;
        HWND gone = *it;
        // Queued messages for the window are dropped and device-context entries pointing at it
        // cleared, so they never reach a later window given the same number.
        q.erase(std::remove_if(q.begin(), q.end(), [gone](const MSG& m) { return m.hwnd == gone; }), q.end());
        for (auto& [n, d] : S().dcs)
            if (d == gone) d = nullptr;
        S().windows.erase(Number(*it));
    }
    // The driver is told the focus is nowhere whenever it ends up null, including when it was
    // already null.
    if (s.focus == nullptr) Drv().WindowChanged(nullptr, Change::Focus);
    return TRUE;
}

LRESULT DefWindowProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    Window* w = Find(hwnd);
    if (w == nullptr) return 0;
    switch (msg) {
        case WM_CLOSE:
            DestroyWindow(hwnd);
            return 0;
        case WM_SYSCOMMAND:
            // The low four bits of the command are masked off, as Windows reserves them.
            switch (wParam & 0xFFF0) {
                case SC_CLOSE:
                    // Close goes through WM_CLOSE, so the window's procedure can refuse it before
                    // DefWindowProc destroys the window.
                    SendMessage(hwnd, WM_CLOSE, 0, 0);
                    break;
                case SC_MINIMIZE:
                    ShowWindow(hwnd, SW_MINIMIZE);
                    break;
                case SC_MAXIMIZE:
                    ShowWindow(hwnd, SW_MAXIMIZE);
                    break;
                case SC_RESTORE:
                    ShowWindow(hwnd, SW_RESTORE);
                    break;
                default:
                    break;
            }
            return 0;
        case WM_SETTEXT:
            w->text = lParam ? reinterpret_cast<const char*>(lParam) : "";
            Changed(hwnd, Change::Text);
            return TRUE;
        case WM_GETTEXT:
            // wParam is the buffer size: at most wParam - 1 bytes are copied, never splitting a
            // character, and the count is returned.
            return CopyOut(w->text, reinterpret_cast<char*>(lParam), static_cast<int>(wParam));
        case WM_GETTEXTLENGTH:
            // Counts bytes of UTF-8, not characters.
            return static_cast<LRESULT>(w->text.size());
        default:
            return 0;
    }
}

BOOL IsWindow(HWND hwnd) {
    return Find(hwnd) != nullptr;
}

HWND GetParent(HWND hwnd) {
    Window* w = Find(hwnd);
    if (w == nullptr) return nullptr;
    return w->parent ? w->parent : w->owner;
}

// True for any descendant through parent links at any depth; owned windows and hwnd itself don't
// count.
BOOL IsChild(HWND parent, HWND hwnd) {
    Window* w = Find(hwnd);
    while (w != nullptr && w->parent != nullptr) {
        if (w->parent == parent) return TRUE;
        w = Find(w->parent);
    }
    return FALSE;
}

int GetClassName(HWND hwnd, LPSTR buf, int size) {
    Window* w = Find(hwnd);
    // Cleared first, so an unknown window leaves an empty string.
    if (buf != nullptr && size > 0) buf[0] = '\0';
    return w ? CopyOut(w->cls, buf, size) : 0;
}

LONG GetWindowLong(HWND hwnd, int index) {
    Window* w = Find(hwnd);
    if (w == nullptr) return 0;
    switch (index) {
        case GWL_STYLE:
            return static_cast<LONG>(w->style);
        case GWL_EXSTYLE:
            return static_cast<LONG>(w->exStyle);
        case GWL_ID:
            return w->id;
        default:
            return 0;
    }
}

LONG SetWindowLong(HWND hwnd, int index, LONG value) {
    Window* w = Find(hwnd);
    if (w == nullptr) return 0;
    // The old value is read first so it can be returned; an unknown index sets nothing and returns
    // 0, and only a style change reaches the driver.
    LONG old = GetWindowLong(hwnd, index);
    switch (index) {
        case GWL_STYLE:
            w->style = static_cast<DWORD>(value);
            Changed(hwnd, Change::Style);
            break;
        case GWL_EXSTYLE:
            w->exStyle = static_cast<DWORD>(value);
            break;
        case GWL_ID:
            w->id = value;
            break;
        default:
            return 0;
    }
    return old;
}

HWND GetWindow(HWND hwnd, UINT cmd) {
    Window* w = Find(hwnd);
    if (w == nullptr) return nullptr;
    if (cmd == GW_OWNER) return w->owner;
    if (cmd == GW_CHILD) return w->children.empty() ? nullptr : w->children.front();
    // Siblings are the parent's children in tab order or, for a window without a parent, every
    // parentless window in handle-number order, since the map is ordered by number. The list
    // includes hwnd itself.
    std::vector<HWND> siblings;
    if (Window* p = Find(w->parent)) {
        siblings = p->children;
    } else {
        for (auto& [n, o] : S().windows)
            if (o->parent == nullptr) siblings.push_back(o->hwnd);
    }
    auto at = std::find(siblings.begin(), siblings.end(), hwnd);
    switch (cmd) {
        case GW_HWNDFIRST:
            return siblings.front();
        case GW_HWNDLAST:
            return siblings.back();
        case GW_HWNDNEXT:
            return (at + 1) < siblings.end() ? *(at + 1) : nullptr;
        case GW_HWNDPREV:
            return at > siblings.begin() ? *(at - 1) : nullptr;
        default:
            return nullptr;
    }
}

BOOL ShowWindow(HWND hwnd, int cmd) {
    Window* w = Find(hwnd);
    if (w == nullptr) return FALSE;
    // Returns whether the window was visible before, not whether the call succeeded.
    BOOL was = (w->style & WS_VISIBLE) ? TRUE : FALSE;
    DWORD before = w->style;
    bool activate = false;
    switch (cmd) {
        case SW_HIDE:
            w->style &= ~WS_VISIBLE;
            break;
        case SW_SHOWMAXIMIZED:
            w->style = (w->style | WS_VISIBLE | WS_MAXIMIZE) & ~WS_MINIMIZE;
            activate = true;
            break;
        case SW_SHOWMINIMIZED:
            w->style = (w->style | WS_VISIBLE | WS_MINIMIZE) & ~WS_MAXIMIZE;
            activate = true;
            break;
        // These show minimized without activating, as SW_SHOWNA, SW_SHOWNOACTIVATE and any unknown
        // command show without activating.
        case SW_MINIMIZE:
        case SW_SHOWMINNOACTIVE:
            w->style = (w->style | WS_VISIBLE | WS_MINIMIZE) & ~WS_MAXIMIZE;
            break;
        case SW_SHOWNORMAL:
        case SW_RESTORE:
            w->style = (w->style | WS_VISIBLE) & ~(WS_MINIMIZE | WS_MAXIMIZE);
            activate = true;
            break;
        case SW_SHOW:
            w->style |= WS_VISIBLE;
            activate = true;
            break;
        case SW_SHOWNA:
        case SW_SHOWNOACTIVATE:
        default:
            w->style |= WS_VISIBLE;
            break;
    }
    bool child = w->parent != nullptr;
    bool enabled = !(w->style & WS_DISABLED);
    // The driver hears only of bits that actually changed.
    if ((before ^ w->style) & WS_VISIBLE) Changed(hwnd, Change::Visible);
    if ((before ^ w->style) & (WS_MINIMIZE | WS_MAXIMIZE)) Changed(hwnd, Change::Placement);
    // Showing a top-level window activates it, which gives it the focus
    // unless the focus already lies inside it.
    if (activate && !child && enabled) {
        State& s = S();
        s.active = hwnd;
        if (s.focus != hwnd && !IsChild(hwnd, s.focus)) SetFocus(hwnd);
    }
    return was;
}

// Nothing is painted; it only reports whether the window exists.
BOOL UpdateWindow(HWND hwnd) {
    return Find(hwnd) ? TRUE : FALSE;
}

BOOL IsWindowVisible(HWND hwnd) {
    // Visible only when it and every parent are.
    Window* w = Find(hwnd);
    if (w == nullptr) return FALSE;
    // Follows parents only, so a hidden owner does not hide an owned dialog.
    for (; w != nullptr; w = Find(w->parent))
        if (!(w->style & WS_VISIBLE)) return FALSE;
    return TRUE;
}

BOOL EnableWindow(HWND hwnd, BOOL enable) {
    Window* w = Find(hwnd);
    if (w == nullptr) return FALSE;
    BOOL wasDisabled = (w->style & WS_DISABLED) ? TRUE : FALSE;
    if (enable)
        w->style &= ~WS_DISABLED;
    else
        w->style |= WS_DISABLED;
    // Reported and WM_ENABLE sent only on a real change: disabling an enabled window gives
    // wasDisabled 0 and !enable 1, which differ.
    if (wasDisabled != !enable) {
        Changed(hwnd, Change::Enabled);
        SendMessage(hwnd, WM_ENABLE, enable ? TRUE : FALSE, 0);
    }
    return wasDisabled;
}

BOOL IsWindowEnabled(HWND hwnd) {
    Window* w = Find(hwnd);
    return w != nullptr && !(w->style & WS_DISABLED);
}

BOOL IsZoomed(HWND hwnd) {
    Window* w = Find(hwnd);
    return w != nullptr && (w->style & WS_MAXIMIZE);
}

BOOL IsIconic(HWND hwnd) {
    Window* w = Find(hwnd);
    return w != nullptr && (w->style & WS_MINIMIZE);
}

BOOL MoveWindow(HWND hwnd, int x, int y, int cx, int cy, BOOL) {
    Window* w = Find(hwnd);
    if (w == nullptr) return FALSE;
    // The rectangle is stored as given, relative to the parent for a child; the repaint flag is
    // ignored.
    w->rect = RECT{x, y, x + cx, y + cy};
    Changed(hwnd, Change::Placement);
    // Coordinates are packed into 16-bit words, so -5 arrives as 0xFFFB; WM_SIZE carries no size
    // type.
    SendMessage(hwnd, WM_MOVE, 0, MAKELONG(static_cast<WORD>(x), static_cast<WORD>(y)));
    SendMessage(hwnd, WM_SIZE, 0, MAKELONG(static_cast<WORD>(cx), static_cast<WORD>(cy)));
    return TRUE;
}

BOOL GetWindowRect(HWND hwnd, RECT* rc) {
    Window* w = Find(hwnd);
    if (w == nullptr || rc == nullptr) return FALSE;
    RECT r = w->rect;
    // Adds each ancestor's left and top, and the outermost rectangle is already in screen
    // coordinates: a child at 10, 20 inside a window at 100, 50 gives 110, 70.
    for (Window* p = Find(w->parent); p != nullptr; p = Find(p->parent)) {
        r.left += p->rect.left;
        r.right += p->rect.left;
        r.top += p->rect.top;
        r.bottom += p->rect.top;
    }
    *rc = r;
    return TRUE;
}

BOOL GetClientRect(HWND hwnd, RECT* rc) {
    Window* w = Find(hwnd);
    if (w == nullptr || rc == nullptr) return FALSE;
    *rc = RECT{0, 0, w->rect.right - w->rect.left, w->rect.bottom - w->rect.top};
    return TRUE;
}

BOOL InvalidateRect(HWND hwnd, const RECT*, BOOL) {
    return hwnd == nullptr || Find(hwnd) ? TRUE : FALSE;
}

BOOL SetWindowText(HWND hwnd, LPCSTR text) {
    if (Find(hwnd) == nullptr) return FALSE;
    // Goes through WM_SETTEXT, so the window's procedure sees the change; null sets the empty
    // string.
    return SendMessage(hwnd, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text ? text : "")) ? TRUE : FALSE;
}

int GetWindowText(HWND hwnd, LPSTR buf, int size) {
    if (buf != nullptr && size > 0) buf[0] = '\0';
    if (Find(hwnd) == nullptr || buf == nullptr || size <= 0) return 0;
    return static_cast<int>(
        SendMessage(hwnd, WM_GETTEXT, static_cast<WPARAM>(size), reinterpret_cast<LPARAM>(buf)));
}

int GetWindowTextLength(HWND hwnd) {
    return static_cast<int>(SendMessage(hwnd, WM_GETTEXTLENGTH, 0, 0));
}

// Without a driver, the null driver's inherited defaults answer.
int GetSystemMetrics(int index) {
    return Drv().SystemMetric(index);
}
