// Edit controls: the core's own edit state and the edit class procedure.
#include <algorithm>
#include <cstring>
#include <optional>
#include <string>

#include "win/core/state.h"
#include "win/core/text.h"
#include "win/memory.h"

using namespace win;
using namespace win::core;

namespace {

// Windows' limit before EM_LIMITTEXT, and its limit for EM_LIMITTEXT 0.
constexpr size_t kDefaultLimit = 30000;
constexpr size_t kMaxLimit = 65535;

// The core's own edit state, used when the driver supplies none: text, a selection, a modified
// flag, one level of undo and a byte limit.
class MemoryEdit final : public EditState {
  public:
    std::string Text() const override { return text_; }
    // Setting the text ignores the limit, moves the selection to 0, clears the modified flag and
    // drops the undo snapshot.
    void SetText(std::string_view text) override {
        text_.assign(text);
        start_ = end_ = 0;
        modified_ = false;
        undo_.reset();
    }
    void GetSel(size_t* start, size_t* end) const override {
        *start = start_;
        *end = end_;
    }
    void SetSel(size_t start, size_t end) override {
        if (start > end) std::swap(start, end);
        // Reversed bounds are swapped, clamped to the text length and then passed through
        // Boundary.
        start_ = Boundary(text_, std::min(start, text_.size()));
        end_ = Boundary(text_, std::min(end, text_.size()));
    }
    bool ReplaceSel(std::string_view ins) override {
        size_t kept = text_.size() - (end_ - start_);
        // Room is the limit minus the text outside the selection: with a limit of 10, 8 bytes of
        // text and 2 selected, kept is 6 and room is 4.
        size_t room = limit_ > kept ? limit_ - kept : 0;
        size_t n = CutLength(ins, room);
        // When nothing fits and nothing is selected, the text stays as it is and no undo snapshot
        // is taken; this counts as success only for an empty insert.
        if (n == 0 && start_ == end_) return ins.empty();
        undo_ = Snapshot{text_, start_, end_};
        text_.replace(start_, end_ - start_, ins.substr(0, n));
        // The selection collapses to a caret just after the inserted text.
        start_ = end_ = start_ + n;
        modified_ = true;
        // False tells the caller that the insert was cut, which TypeInto reports as EN_MAXTEXT.
        return n == ins.size();
    }
    bool Modified() const override { return modified_; }
    void SetModified(bool m) override { modified_ = m; }
    bool CanUndo() const override { return undo_.has_value(); }
    bool Undo() override {
        if (!undo_) return false;
        Snapshot now{text_, start_, end_};
        text_ = std::move(undo_->text);
        start_ = undo_->start;
        end_ = undo_->end;
        // The current state is swapped with the saved one, so a second Undo brings the change
        // back.
        undo_ = std::move(now);
        modified_ = true;
        return true;
    }
    void EmptyUndo() override { undo_.reset(); }
    size_t Limit() const override { return limit_; }
    void SetLimit(size_t bytes) override { limit_ = bytes; }

  private:
    struct Snapshot {
        std::string text;
        size_t start;
        size_t end;
    };
    std::string text_;
    size_t start_ = 0;
    size_t end_ = 0;
    bool modified_ = false;
    size_t limit_ = kDefaultLimit;
    std::optional<Snapshot> undo_;
};

EditState* StateOf(HWND hwnd) {
    Window* w = Find(hwnd);
    // Null for windows that are not edit controls or have no edit state yet.
    return (w && w->edit) ? w->edit.get() : nullptr;
}

// Start offsets of the lines of a multi-line text ("\r\n" or "\n" ends a
// line).
std::vector<size_t> LineStarts(const std::string& t) {
    // There is always at least one line: "ab\r\ncd" gives {0, 4}, and "ab\n" gives {0, 3}, where
    // the last line is empty.
    std::vector<size_t> starts{0};
    for (size_t i = 0; i < t.size(); ++i)
        if (t[i] == '\n') starts.push_back(i + 1);
    return starts;
}

size_t LineEnd(const std::string& t, size_t start) {
    size_t e = t.find('\n', start);
    if (e == std::string::npos) return t.size();
    // The line end leaves out the break: for "ab\r\ncd" from 0, the '\n' is at 3 and the end moves
    // back to 2 because of the '\r'.
    if (e > start && t[e - 1] == '\r') --e;
    return e;
}

WORD Clamp16(size_t v) {
    // Offsets above 65535 show as 0xFFFF in the packed EM_GETSEL result.
    return static_cast<WORD>(std::min<size_t>(v, 0xFFFF));
}

void Changed(HWND hwnd) {
    Drv().WindowChanged(hwnd, Change::Text);
    // The parent hears EN_UPDATE before EN_CHANGE.
    NotifyParent(hwnd, EN_UPDATE);
    NotifyParent(hwnd, EN_CHANGE);
}

// Replaces the selection as typing does and tells the parent.
void TypeInto(HWND hwnd, std::string_view text) {
    EditState* e = StateOf(hwnd);
    if (e == nullptr) return;
    std::string before = e->Text();
    bool whole = e->ReplaceSel(text);
    // Nothing is reported for a keystroke that changed nothing (a full
    // field); the parent still hears that the text did not fit.
    e = StateOf(hwnd);
    if (e != nullptr && e->Text() != before) Changed(hwnd);
    if (!whole) NotifyParent(hwnd, EN_MAXTEXT);
}

}  // namespace

namespace win {

// InitControl falls back to this state when the driver offers none.
std::unique_ptr<EditState> NewMemoryEditState() {
    return std::make_unique<MemoryEdit>();
}

namespace core {

LRESULT EditProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    Window* w = Find(hwnd);
    // Windows without edit state get only the default handling.
    if (w == nullptr || !w->edit) return DefWindowProc(hwnd, msg, wParam, lParam);
    EditState& e = *w->edit;
    bool multi = (w->style & ES_MULTILINE) != 0;
    switch (msg) {
        case WM_SETTEXT:
            e.SetText(lParam ? reinterpret_cast<const char*>(lParam) : "");
            // As on Windows, a multi-line edit tells its parent nothing when
            // the program sets its text.
            if (multi)
                Drv().WindowChanged(hwnd, Change::Text);
            else
                Changed(hwnd);
            return TRUE;
        case WM_GETTEXT:
            return CopyOut(e.Text(), reinterpret_cast<char*>(lParam), static_cast<int>(wParam));
        case WM_GETTEXTLENGTH:
            return static_cast<LRESULT>(e.Text().size());
        case WM_SETFOCUS:
            NotifyParent(hwnd, EN_SETFOCUS);
            return 0;
        case WM_KILLFOCUS:
            NotifyParent(hwnd, EN_KILLFOCUS);
            return 0;
        case WM_GETDLGCODE:
            // Multi-line edits also want all keys; Return inside them is typed as a line break by
            // DialogKey.
            return DLGC_WANTCHARS | DLGC_HASSETSEL | DLGC_WANTARROWS | (multi ? DLGC_WANTALLKEYS : 0);
        case EM_LIMITTEXT:
            // Zero sets the largest limit, 65535 bytes.
            e.SetLimit(wParam == 0 ? kMaxLimit : static_cast<size_t>(wParam));
            return 0;
        case EM_GETSEL: {
            size_t s = 0, t = 0;
            e.GetSel(&s, &t);
            // Full offsets go out through the pointers, while the return value packs clamped ones:
            // a selection 3 to 70000 returns MAKELONG(3, 0xFFFF).
            if (wParam) *reinterpret_cast<DWORD*>(wParam) = static_cast<DWORD>(s);
            if (lParam) *reinterpret_cast<DWORD*>(lParam) = static_cast<DWORD>(t);
            return MAKELONG(Clamp16(s), Clamp16(t));
        }
        case EM_SETSEL: {
            // Win16 packing: start and end in the halves of lParam; an end
            // of -1 means the end of the text, a start of -1 no selection.
            WORD lo = LOWORD(static_cast<uintptr_t>(lParam)), hi = HIWORD(static_cast<uintptr_t>(lParam));
            size_t len = e.Text().size();
            if (lo == 0xFFFF) {
                size_t s = 0, t = 0;
                e.GetSel(&s, &t);
                // A start of 0xFFFF collapses the selection to its current end.
                e.SetSel(t, t);
            } else {
                e.SetSel(lo, hi == 0xFFFF ? len : hi);
            }
            Drv().WindowChanged(hwnd, Change::Selection);
            return 0;
        }
        case EM_GETMODIFY:
            return e.Modified() ? TRUE : FALSE;
        case EM_SETMODIFY:
            e.SetModified(wParam != 0);
            return 0;
        case EM_CANUNDO:
            return e.CanUndo() ? TRUE : FALSE;
        case EM_UNDO:
        case WM_UNDO:
            // A successful undo is reported to the parent like any other change.
            if (!e.Undo()) return FALSE;
            Changed(hwnd);
            return TRUE;
        case EM_EMPTYUNDOBUFFER:
            e.EmptyUndo();
            return 0;
        case EM_REPLACESEL:
            // Goes through TypeInto, so the limit and EN_MAXTEXT apply; the undo flag in wParam is
            // not read.
            TypeInto(hwnd, lParam ? reinterpret_cast<const char*>(lParam) : "");
            return 0;
        case WM_CUT:
        case WM_COPY:
        case WM_CLEAR: {
            size_t s = 0, t = 0;
            e.GetSel(&s, &t);
            // An empty selection makes cut, copy and clear do nothing.
            if (s == t) return 0;
            if (msg != WM_CLEAR) {
                std::string sel = e.Text().substr(s, t - s);
                // The selection is copied with its terminator into movable global memory, whose
                // handle is then given to the clipboard.
                HGLOBAL h = GlobalAlloc(GMEM_MOVEABLE | GMEM_DDESHARE, sel.size() + 1);
                if (h != nullptr) {
                    std::memcpy(GlobalLock(h), sel.c_str(), sel.size() + 1);
                    GlobalUnlock(h);
                    OpenClipboard(hwnd);
                    EmptyClipboard();
                    SetClipboardData(CF_TEXT, h);
                    CloseClipboard();
                }
            }
            // Cut and clear delete by typing an empty string, so the undo snapshot and the
            // notifications follow.
            if (msg != WM_COPY) TypeInto(hwnd, "");
            return 0;
        }
        case WM_PASTE: {
            if (!IsClipboardFormatAvailable(CF_TEXT)) return 0;
            OpenClipboard(hwnd);
            std::string text;
            if (HANDLE h = GetClipboardData(CF_TEXT)) {
                text = static_cast<const char*>(GlobalLock(h));
                GlobalUnlock(h);
            }
            CloseClipboard();
            // A single-line edit keeps only the text before the first CR or LF: "ab\r\ncd" pastes
            // "ab", and text without one is kept whole.
            if (!multi) text = text.substr(0, text.find_first_of("\r\n"));
            TypeInto(hwnd, text);
            return 0;
        }
        case EM_GETLINECOUNT:
            return multi ? static_cast<LRESULT>(LineStarts(e.Text()).size()) : 1;
        case EM_LINEINDEX: {
            std::string t = e.Text();
            auto starts = LineStarts(t);
            auto line = static_cast<int32_t>(wParam);
            if (line == -1) {
                size_t s = 0, u = 0;
                e.GetSel(&s, &u);
                // Line -1 gives the start of the line that holds the selection start.
                return static_cast<LRESULT>(*(std::upper_bound(starts.begin(), starts.end(), s) - 1));
            }
            if (line < 0 || static_cast<size_t>(line) >= starts.size()) return -1;
            return static_cast<LRESULT>(starts[static_cast<size_t>(line)]);
        }
        case EM_LINEFROMCHAR: {
            std::string t = e.Text();
            auto starts = LineStarts(t);
            auto pos = static_cast<int32_t>(wParam);
            size_t p = pos < 0 ? 0 : static_cast<size_t>(pos);
            // A negative position means the selection start.
            if (pos < 0) {
                size_t u = 0;
                e.GetSel(&p, &u);
            }
            return static_cast<LRESULT>(std::upper_bound(starts.begin(), starts.end(), p) - starts.begin() -
                                        1);
        }
        case EM_LINELENGTH: {
            std::string t = e.Text();
            auto starts = LineStarts(t);
            auto pos = static_cast<int32_t>(wParam);
            // A negative position counts as 0, and one past the text is clamped to its end; the
            // length leaves out the line break, so offset 1 in "ab\r\ncd" gives 2.
            size_t p = pos < 0 ? 0 : std::min(static_cast<size_t>(pos), t.size());
            size_t start = *(std::upper_bound(starts.begin(), starts.end(), p) - 1);
            return static_cast<LRESULT>(LineEnd(t, start) - start);
        }
        case EM_GETLINE: {
            // The first WORD of the buffer holds its size; no zero is added.
            std::string t = e.Text();
            auto starts = LineStarts(t);
            auto line = static_cast<size_t>(wParam);
            auto* buf = reinterpret_cast<char*>(lParam);
            if (buf == nullptr || line >= starts.size()) return 0;
            WORD size = 0;
            std::memcpy(&size, buf, sizeof size);
            size_t start = starts[line];
            std::string_view text(t.data() + start, LineEnd(t, start) - start);
            // At most the stated size is copied, after CutLength; the count is returned, and a
            // line past the end copies nothing and returns 0.
            size_t n = CutLength(text, size);
            std::memcpy(buf, text.data(), n);
            return static_cast<LRESULT>(n);
        }
        default:
            return DefWindowProc(hwnd, msg, wParam, lParam);
    }
}

// What typing does, for the input layer.
void TypeIntoEdit(HWND hwnd, std::string_view text) {
    // DialogKey uses this to type a line break when Return is pressed in a multi-line edit.
    TypeInto(hwnd, text);
}

}  // namespace core
}  // namespace win
