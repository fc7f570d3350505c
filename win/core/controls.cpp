// Control creation, buttons, statics and scroll bars.
#include "win/core/state.h"

using namespace win;
using namespace win::core;

namespace win::core {

// The edit state comes from the driver when it offers one and from NewMemoryEditState otherwise;
// list boxes and combo boxes get an empty ListData, and every other kind needs nothing here.
void InitControl(HWND hwnd) {
    Window* w = Find(hwnd);
    if (w == nullptr) return;
    switch (w->kind) {
        case Kind::Edit: {
            auto state = Drv().CreateEditState(hwnd, w->style);
            if (!state) state = NewMemoryEditState();
            state->SetText(w->text);
            // The window is looked up again after calling into the driver and the edit state, so
            // the pointer taken before those calls is not used.
            w = Find(hwnd);
            w->edit = std::move(state);
            // The edit state now owns the text, and EditProc answers WM_GETTEXT from it, so the
            // window's own copy is cleared.
            w->text.clear();
            break;
        }
        case Kind::ListBox:
        case Kind::ComboBox:
            w->list = std::make_unique<ListData>();
            break;
        default:
            break;
    }
}

LRESULT ButtonProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    Window* w = Find(hwnd);
    if (w == nullptr) return 0;
    // The low four style bits give the button type, for example BS_PUSHBUTTON or BS_DEFPUSHBUTTON.
    DWORD type = w->style & 0x0F;
    switch (msg) {
        case BM_GETCHECK:
            return static_cast<LRESULT>(w->check);
        case BM_SETCHECK:
            // Push buttons keep no check state, so setting one is ignored.
            if (type == BS_PUSHBUTTON || type == BS_DEFPUSHBUTTON) return 0;
            w->check = static_cast<UINT>(wParam);
            Drv().WindowChanged(hwnd, Change::Check);
            return 0;
        case BM_GETSTATE:
            return static_cast<LRESULT>(w->check);
        case BM_SETSTATE:
            return 0;
        case BM_SETSTYLE:
            // Only the low 16 style bits are replaced and the window flags in the high half stay;
            // for example 0x50010000 with wParam BS_DEFPUSHBUTTON becomes 0x50010001.
            w->style = (w->style & ~0xFFFFu) | (static_cast<DWORD>(wParam) & 0xFFFF);
            Drv().WindowChanged(hwnd, Change::Style);
            return 0;
        case WM_GETDLGCODE:
            // DialogKey relies on these codes: a focused button answering DLGC_DEFPUSHBUTTON or
            // DLGC_UNDEFPUSHBUTTON is the one that Return presses.
            if (type == BS_DEFPUSHBUTTON) return DLGC_BUTTON | DLGC_DEFPUSHBUTTON;
            if (type == BS_PUSHBUTTON) return DLGC_BUTTON | DLGC_UNDEFPUSHBUTTON;
            if (type == BS_RADIOBUTTON || type == BS_AUTORADIOBUTTON) return DLGC_BUTTON | DLGC_RADIOBUTTON;
            return DLGC_BUTTON;
        default:
            return DefWindowProc(hwnd, msg, wParam, lParam);
    }
}

LRESULT StaticProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    if (msg == WM_GETDLGCODE) return DLGC_STATIC;
    return DefWindowProc(hwnd, msg, wParam, lParam);
}

LRESULT ScrollBarProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    if (msg == WM_GETDLGCODE) return DLGC_WANTARROWS;
    return DefWindowProc(hwnd, msg, wParam, lParam);
}

}  // namespace win::core

namespace {

ScrollData* Bar(HWND hwnd, int bar) {
    Window* w = Find(hwnd);
    if (w == nullptr) return nullptr;
    // SB_CTL reaches the bar only on a scroll bar control; SB_VERT and SB_HORZ reach the bars any
    // window keeps.
    if (bar == SB_CTL) return w->kind == Kind::ScrollBar ? &w->scroll : nullptr;
    if (bar == SB_VERT) return &w->vscroll;
    if (bar == SB_HORZ) return &w->hscroll;
    return nullptr;
}

}  // namespace

int SetScrollPos(HWND hwnd, int bar, int pos, BOOL) {
    ScrollData* s = Bar(hwnd, bar);
    if (s == nullptr) return 0;
    int old = s->pos;
    // The position is clamped into the range: with a range of 0 to 10, a request for 15 stores 10
    // and -3 stores 0. The redraw argument is unused, and the driver hears of every change.
    s->pos = pos < s->min ? s->min : (pos > s->max ? s->max : pos);
    Drv().WindowChanged(hwnd, Change::Scroll);
    return old;
}

int GetScrollPos(HWND hwnd, int bar) {
    ScrollData* s = Bar(hwnd, bar);
    return s ? s->pos : 0;
}

void SetScrollRange(HWND hwnd, int bar, int minPos, int maxPos, BOOL) {
    ScrollData* s = Bar(hwnd, bar);
    if (s == nullptr) return;
    s->min = minPos;
    // A maximum below the minimum collapses the range: (10, 5) becomes 10 to 10, and the position
    // is then pulled into it.
    s->max = maxPos < minPos ? minPos : maxPos;
    if (s->pos < s->min) s->pos = s->min;
    if (s->pos > s->max) s->pos = s->max;
    Drv().WindowChanged(hwnd, Change::Scroll);
}

void GetScrollRange(HWND hwnd, int bar, int* minPos, int* maxPos) {
    ScrollData* s = Bar(hwnd, bar);
    // Either output pointer may be null; an unknown window or bar reports a range of 0 to 0.
    if (minPos) *minPos = s ? s->min : 0;
    if (maxPos) *maxPos = s ? s->max : 0;
}
