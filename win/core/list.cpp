// List boxes and drop-down list combo boxes.
#include <cstring>

#include "win/core/state.h"
#include "win/core/text.h"

using namespace win;
using namespace win::core;

namespace {

// Indexes travel in WPARAM; -1 given as an int arrives sign-extended.
int32_t Index(WPARAM w) {
    // Truncating to 32 bits and reading the result as signed turns a sign-extended -1 back into
    // -1; indexes in range pass through unchanged.
    return static_cast<int32_t>(static_cast<uint32_t>(w));
}

bool Valid(const ListData& l, int32_t i) {
    return i >= 0 && i < l.items.Count();
}

int32_t Search(const ListData& l, int32_t start, const char* text, bool exact) {
    int32_t n = l.items.Count();
    if (n == 0) return LB_ERR;
    std::string_view t = text ? text : "";
    if (start < -1 || start >= n) start = -1;
    for (int32_t k = 1; k <= n; ++k) {
        int32_t i = (start + k) % n;
        const std::string& s = l.items.At(i).text;
        if (exact ? EqualNoCase(s, t) : StartsWithNoCase(s, t)) return i;
    }
    return LB_ERR;
}

void SelectionChanged(HWND hwnd) {
    // Also used when the top index changes.
    Drv().WindowChanged(hwnd, Change::Selection);
}

}  // namespace

namespace win::core {

// Combo boxes translate their CB_ messages into these LB_ messages, so indexes and LB_ERR results
// are the same for both kinds. sorted affects only LB_ADDSTRING; LB_INSERTSTRING always uses the
// given index.
LRESULT ListMessage(HWND hwnd, ListData& l, bool sorted, UINT msg, WPARAM wParam, LPARAM lParam) {
    const char* text = reinterpret_cast<const char*>(lParam);
    switch (msg) {
        case LB_ADDSTRING:
        case LB_INSERTSTRING: {
            int32_t i;
            if (msg == LB_ADDSTRING) {
                // A sorted add goes after the lines that compare equal without case.
                i = sorted ? l.items.SortedPosition(text ? text : "") : l.items.Count();
            } else {
                i = Index(wParam);
                // -1 appends; any other index must lie in 0 to Count, and Count also appends.
                if (i == -1) i = l.items.Count();
                if (i < 0 || i > l.items.Count()) return LB_ERR;
            }
            l.items.Insert(i, ListItem{text ? text : "", 0});
            // Keeps the selection on the same item: an insert at or before the current line moves
            // it down one.
            if (l.cur >= i) ++l.cur;
            Drv().ListInserted(hwnd, i, 1);
            return i;
        }
        case LB_DELETESTRING: {
            int32_t i = Index(wParam);
            if (!Valid(l, i)) return LB_ERR;
            l.items.Erase(i);
            // Deleting the current line clears the selection, and deleting an earlier line moves
            // it up one. Afterwards the top index is pulled back into range and the remaining
            // count is returned.
            if (l.cur == i)
                l.cur = -1;
            else if (l.cur > i)
                --l.cur;
            if (l.top >= l.items.Count()) l.top = l.items.Count() > 0 ? l.items.Count() - 1 : 0;
            Drv().ListRemoved(hwnd, i);
            return l.items.Count();
        }
        case LB_RESETCONTENT:
            l.items.Clear();
            l.cur = -1;
            l.top = 0;
            Drv().ListReset(hwnd);
            return 0;
        case LB_SETCURSEL: {
            int32_t i = Index(wParam);
            // -1 clears the selection but still returns LB_ERR.
            if (i == -1) {
                l.cur = -1;
                SelectionChanged(hwnd);
                return LB_ERR;
            }
            if (!Valid(l, i)) return LB_ERR;
            l.cur = i;
            SelectionChanged(hwnd);
            return i;
        }
        case LB_GETCURSEL:
        case LB_GETCARETINDEX:
            // At most one line is selected, so the caret index and the current selection are the
            // same index.
            return l.cur;
        case LB_GETSEL: {
            int32_t i = Index(wParam);
            if (!Valid(l, i)) return LB_ERR;
            return i == l.cur ? 1 : 0;
        }
        case LB_GETTEXT: {
            // No size is given: the caller's buffer holds LB_GETTEXTLEN + 1.
            int32_t i = Index(wParam);
            if (!Valid(l, i) || lParam == 0) return LB_ERR;
            const std::string& s = l.items.At(i).text;
            std::memcpy(reinterpret_cast<char*>(lParam), s.c_str(), s.size() + 1);
            return static_cast<LRESULT>(s.size());
        }
        case LB_GETTEXTLEN: {
            int32_t i = Index(wParam);
            if (!Valid(l, i)) return LB_ERR;
            return static_cast<LRESULT>(l.items.At(i).text.size());
        }
        case LB_GETCOUNT:
            return l.items.Count();
        case LB_FINDSTRING:
            return Search(l, Index(wParam), text, false);
        case LB_FINDSTRINGEXACT:
            return Search(l, Index(wParam), text, true);
        case LB_SELECTSTRING: {
            int32_t i = Search(l, Index(wParam), text, false);
            if (i == LB_ERR) return LB_ERR;
            l.cur = i;
            SelectionChanged(hwnd);
            return i;
        }
        case LB_GETTOPINDEX:
            return l.top;
        case LB_SETTOPINDEX: {
            int32_t i = Index(wParam);
            if (!Valid(l, i)) return LB_ERR;
            l.top = i;
            // The driver is told about the scroll through the same selection change.
            SelectionChanged(hwnd);
            return 0;
        }
        case LB_GETITEMDATA: {
            int32_t i = Index(wParam);
            if (!Valid(l, i)) return LB_ERR;
            return l.items.At(i).data;
        }
        case LB_SETITEMDATA: {
            int32_t i = Index(wParam);
            if (!Valid(l, i)) return LB_ERR;
            l.items.At(i).data = lParam;
            return 0;
        }
        default:
            return LB_ERR;
    }
}

LRESULT ListBoxProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    Window* w = Find(hwnd);
    if (w == nullptr || !w->list) return DefWindowProc(hwnd, msg, wParam, lParam);
    // Every message from LB_ADDSTRING to LB_FINDSTRINGEXACT goes to ListMessage, and any code in
    // that range it doesn't handle returns LB_ERR.
    if (msg >= LB_ADDSTRING && msg <= LB_FINDSTRINGEXACT)
        return ListMessage(hwnd, *w->list, (w->style & LBS_SORT) != 0, msg, wParam, lParam);
    switch (msg) {
        case WM_SETFOCUS:
            NotifyParent(hwnd, LBN_SETFOCUS);
            return 0;
        case WM_KILLFOCUS:
            NotifyParent(hwnd, LBN_KILLFOCUS);
            return 0;
        case WM_GETDLGCODE:
            // Asks the dialog to pass arrow keys and characters to the list.
            return DLGC_WANTARROWS | DLGC_WANTCHARS;
        default:
            return DefWindowProc(hwnd, msg, wParam, lParam);
    }
}

LRESULT ComboBoxProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    Window* w = Find(hwnd);
    if (w == nullptr || !w->list) return DefWindowProc(hwnd, msg, wParam, lParam);
    ListData& l = *w->list;
    bool sorted = (w->style & CBS_SORT) != 0;
    // Forwards the current arguments under an LB_ code, so each CB_ message below acts like its
    // list box counterpart.
    auto list = [&](UINT lb) -> LRESULT { return ListMessage(hwnd, l, sorted, lb, wParam, lParam); };
    switch (msg) {
        case CB_ADDSTRING:
            return list(LB_ADDSTRING);
        case CB_INSERTSTRING:
            return list(LB_INSERTSTRING);
        case CB_DELETESTRING:
            return list(LB_DELETESTRING);
        case CB_RESETCONTENT:
            return list(LB_RESETCONTENT);
        case CB_GETCOUNT:
            return list(LB_GETCOUNT);
        case CB_GETCURSEL:
            return list(LB_GETCURSEL);
        case CB_SETCURSEL:
            return list(LB_SETCURSEL);
        case CB_GETLBTEXT:
            return list(LB_GETTEXT);
        case CB_GETLBTEXTLEN:
            return list(LB_GETTEXTLEN);
        case CB_FINDSTRING:
            return list(LB_FINDSTRING);
        case CB_FINDSTRINGEXACT:
            return list(LB_FINDSTRINGEXACT);
        case CB_SELECTSTRING:
            return list(LB_SELECTSTRING);
        case CB_GETITEMDATA:
            return list(LB_GETITEMDATA);
        case CB_SETITEMDATA:
            return list(LB_SETITEMDATA);
        // No drop-down is ever shown, so these messages report success or a closed list without
        // changing anything.
        case CB_SHOWDROPDOWN:
            return TRUE;
        case CB_GETDROPPEDSTATE:
            return FALSE;
        case CB_LIMITTEXT:
            return TRUE;
        // A drop-down list shows its current line as its text.
        case WM_GETTEXT: {
            std::string t = l.cur >= 0 ? l.items.At(l.cur).text : std::string();
            // wParam gives CopyOut the buffer size; with no current line the text is empty.
            return CopyOut(t, reinterpret_cast<char*>(lParam), static_cast<int>(wParam));
        }
        case WM_GETTEXTLENGTH:
            return l.cur >= 0 ? static_cast<LRESULT>(l.items.At(l.cur).text.size()) : 0;
        case WM_SETTEXT:
            // The text always follows the current line, so it can't be set directly.
            return CB_ERR;
        case WM_SETFOCUS:
            NotifyParent(hwnd, CBN_SETFOCUS);
            return 0;
        case WM_KILLFOCUS:
            NotifyParent(hwnd, CBN_KILLFOCUS);
            return 0;
        case WM_GETDLGCODE:
            return DLGC_WANTARROWS | DLGC_WANTCHARS;
        default:
            return DefWindowProc(hwnd, msg, wParam, lParam);
    }
}

}  // namespace win::core
