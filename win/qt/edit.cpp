/*
 * Keeps a Windows-style edit state (UTF-8 text with "\r\n" breaks, byte offsets) in step with a
 * QLineEdit or QPlainTextEdit. Text goes into the widget through Show, which converts it with
 * FromWindows under a Programmatic guard and then reads the widget back into text_. Offsets move
 * between bytes and widget positions through ByteOffset and Position, which count "\r\n" as one
 * position. User edits arrive through WidgetChanged, which compares the widget against text_,
 * applies the byte limit and opens an undo run. ReplaceSel and Undo share the single Snapshot in
 * undo_.
 */
#include "win/qt/edit.h"

#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextCursor>
#include <QTextDocument>
#include <algorithm>

#include "win/core/text.h"

namespace win::qt {

namespace {

bool IsContinuation(char c) {
    // Continuation bytes have the form 10xxxxxx.
    return (static_cast<unsigned char>(c) & 0xC0) == 0x80;
}

// Bytes of the UTF-8 character that starts with c; 1 for a stray byte.
size_t CharLength(unsigned char c) {
    if (c >= 0xF0 && c < 0xF8) return 4;
    if (c >= 0xE0) return 3;
    if (c >= 0xC0) return 2;
    return 1;
}

// Puts a '\r' before every '\n', so "a\nb" becomes "a\r\nb"; working byte by byte is sound because
// '\n' never occurs inside a multi-byte UTF-8 sequence.
std::string ToWindows(const QString& widgetText) {
    QByteArray utf8 = widgetText.toUtf8();
    std::string out;
    out.reserve(static_cast<size_t>(utf8.size()));
    for (char c : utf8) {
        if (c == '\n') out += '\r';
        out += c;
    }
    return out;
}

// Single-line text passes unchanged; multi-line text drops a '\r' only when a '\n' follows it, so
// a lone '\r' stays.
QString FromWindows(const std::string& text, bool multi) {
    if (!multi) return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
    std::string plain;
    plain.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') continue;
        plain += text[i];
    }
    return QString::fromUtf8(plain.data(), static_cast<qsizetype>(plain.size()));
}

// Marks changes made through the edit state, so the widget's change
// signals are not taken for typing.
class Programmatic {
  public:
    // Saves the previous value, so nested guards (Show, then ShowSelection inside it) leave the
    // flag set until the outermost guard ends.
    explicit Programmatic(bool& flag) : flag_(flag), was_(flag) { flag_ = true; }
    ~Programmatic() { flag_ = was_; }
    Programmatic(const Programmatic&) = delete;
    Programmatic& operator=(const Programmatic&) = delete;

  private:
    bool& flag_;
    bool was_;
};

}  // namespace

WidgetEdit::WidgetEdit(QLineEdit* line) : line_(line) {
    // The limit is ours and counts bytes; the widget must never cut.
    line->setMaxLength(0x7FFFFFF);
}

WidgetEdit::WidgetEdit(QPlainTextEdit* multi) : multi_(multi) {
    multi->setUndoRedoEnabled(false);
}

// Walks from the start, counting widget positions until `position` is reached: "\r\n" counts as
// one, a 4-byte character as two, any other character as one, and a truncated sequence as single
// bytes. For "a\r\nb", position 2 gives offset 3. A position inside a surrogate pair steps past
// the whole character, and a position past the end gives t.size().
size_t WidgetEdit::ByteOffset(const std::string& t, int position) {
    size_t i = 0;
    int pos = 0;
    while (i < t.size() && pos < position) {
        if (t[i] == '\r' && i + 1 < t.size() && t[i + 1] == '\n') {
            i += 2;
            pos += 1;
            continue;
        }
        size_t len = CharLength(static_cast<unsigned char>(t[i]));
        if (i + len > t.size()) len = 1;
        pos += len == 4 ? 2 : 1;  // a character beyond the BMP takes two UTF-16 units
        i += len;
    }
    return i;
}

// Inverse of ByteOffset, with the offset clamped to the text. An offset inside a character or a
// line break rounds up: in "a\r\nb", offset 2 meets "\r\n" at byte 1, jumps to 3 and gives
// position 2, the same as offset 3.
int WidgetEdit::Position(const std::string& t, size_t offset) {
    size_t i = 0;
    int pos = 0;
    offset = std::min(offset, t.size());
    while (i < offset) {
        if (t[i] == '\r' && i + 1 < t.size() && t[i + 1] == '\n') {
            i += 2;
            pos += 1;
            continue;
        }
        size_t len = CharLength(static_cast<unsigned char>(t[i]));
        if (i + len > t.size()) len = 1;
        pos += len == 4 ? 2 : 1;
        i += len;
    }
    return pos;
}

std::string WidgetEdit::WidgetText() const {
    // A QLineEdit's text is taken as is, with no line-break conversion; with neither widget the
    // cached text_ is returned.
    if (line_) return line_->text().toUtf8().toStdString();
    if (multi_) {
        // The raw text keeps no-break spaces; paragraph and line separators
        // become line breaks.
        QString raw = multi_->document()->toRawText();
        raw.replace(QChar::ParagraphSeparator, QLatin1Char('\n'));
        raw.replace(QChar::LineSeparator, QLatin1Char('\n'));
        return ToWindows(raw);
    }
    return text_;
}

void WidgetEdit::Show(const std::string& text, size_t start, size_t end) {
    // The guard keeps the change signals fired by setText from being taken for typing in
    // WidgetChanged.
    Programmatic guard(programmatic_);
    if (line_) {
        line_->setText(FromWindows(text, false));
    } else if (multi_) {
        multi_->setPlainText(FromWindows(text, true));
    }
    // Reads the widget back, so text_ matches what the widget actually holds; with no widget the
    // given text is kept.
    text_ = (line_ || multi_) ? WidgetText() : text;
    ShowSelection(start, end);
}

void WidgetEdit::ShowSelection(size_t start, size_t end) {
    // Either order is accepted; both ends are then clamped to the text.
    if (start > end) std::swap(start, end);
    start = core::Boundary(text_, std::min(start, text_.size()));
    end = core::Boundary(text_, std::min(end, text_.size()));
    // Never between the two bytes of a line break.
    if (start > 0 && start < text_.size() && text_[start - 1] == '\r' && text_[start] == '\n') --start;
    if (end > 0 && end < text_.size() && text_[end - 1] == '\r' && text_[end] == '\n') --end;
    selStart_ = start;
    selEnd_ = end;
    Programmatic guard(programmatic_);
    const int ps = Position(text_, start), pe = Position(text_, end);
    if (line_) {
        // QLineEdit selects by start and length, so the length is pe - ps.
        if (ps == pe)
            line_->setCursorPosition(ps);
        else
            line_->setSelection(ps, pe - ps);
    } else if (multi_) {
        // The anchor goes at ps and the cursor at pe.
        QTextCursor c(multi_->document());
        c.setPosition(ps);
        c.setPosition(pe, QTextCursor::KeepAnchor);
        multi_->setTextCursor(c);
    }
}

void WidgetEdit::SetText(std::string_view text) {
    Show(std::string(text), 0, 0);
    // New text starts unmodified, with no undo step and no open run.
    modified_ = false;
    undo_.reset();
    run_ = false;
}

// Reads the widget's live selection and converts it to bytes against text_; with no widget the
// stored selection is returned.
void WidgetEdit::GetSel(size_t* start, size_t* end) const {
    int ps = 0, pe = 0;
    if (line_) {
        if (line_->hasSelectedText()) {
            ps = line_->selectionStart();
            pe = line_->selectionEnd();
        } else {
            ps = pe = line_->cursorPosition();
        }
    } else if (multi_) {
        QTextCursor c = multi_->textCursor();
        ps = c.selectionStart();
        pe = c.selectionEnd();
    } else {
        *start = selStart_;
        *end = selEnd_;
        return;
    }
    *start = ByteOffset(text_, ps);
    *end = ByteOffset(text_, pe);
}

void WidgetEdit::SetSel(size_t start, size_t end) {
    run_ = false;
    ShowSelection(start, end);
}

bool WidgetEdit::ReplaceSel(std::string_view ins) {
    size_t s = 0, e = 0;
    GetSel(&s, &e);
    // Room is the limit minus the bytes kept outside the selection: limit 10, text 8 and selection
    // 2 give kept 6 and room 4.
    const size_t kept = text_.size() - (e - s);
    const size_t room = limit_ > kept ? limit_ - kept : 0;
    size_t n = core::CutLength(ins, room);
    // A line break goes in whole or not at all.
    if (n > 0 && n < ins.size() && ins[n - 1] == '\r' && ins[n] == '\n') --n;
    // Nothing fits and nothing is selected, so nothing changes; the result is true only for an
    // empty insertion.
    if (n == 0 && s == e) return ins.empty();
    // The snapshot holds the old selection, so Undo restores it as well.
    undo_ = Snapshot{text_, s, e};
    run_ = false;
    std::string now = text_.substr(0, s);
    now.append(ins.substr(0, n));
    now.append(text_, e, std::string::npos);
    Show(now, s + n, s + n);
    modified_ = true;
    // True only when all of the inserted text fitted.
    return n == ins.size();
}

bool WidgetEdit::Undo() {
    if (!undo_) return false;
    size_t s = 0, e = 0;
    GetSel(&s, &e);
    Snapshot back = std::move(*undo_);
    // The current text becomes the undo step, so a second Undo redoes.
    undo_ = Snapshot{text_, s, e};
    Show(back.text, back.start, back.end);
    modified_ = true;
    run_ = false;
    return true;
}

bool WidgetEdit::WidgetChanged() {
    // Changes made through Show are ignored here.
    if (programmatic_) return false;
    std::string now = WidgetText();
    if (now == text_) return false;
    const std::string before = text_;
    const size_t common = std::min(before.size(), now.size());
    size_t p = 0;
    while (p < common && before[p] == now[p]) ++p;
    p = core::Boundary(now, p);
    if (now.size() > limit_ && now.size() > before.size()) {
        // Typing or pasting past the limit: keep what fits of the inserted
        // text, cut at a character boundary, as the limit of a Windows edit
        // does.
        size_t sfx = 0;
        // The suffix may not reach into the prefix. For before "abcd", now "abXYcd" and limit 5: p
        // 2, maxSfx 2, sfx 2, inserted "XY", kept 4, room 1.
        const size_t maxSfx = common - p;
        while (sfx < maxSfx && before[before.size() - 1 - sfx] == now[now.size() - 1 - sfx]) ++sfx;
        while (sfx > 0 && IsContinuation(now[now.size() - sfx])) --sfx;
        std::string_view inserted(now.data() + p, now.size() - sfx - p);
        const size_t kept = p + sfx;
        const size_t room = limit_ > kept ? limit_ - kept : 0;
        size_t n = core::CutLength(inserted, room);
        if (n > 0 && n < inserted.size() && inserted[n - 1] == '\r' && inserted[n] == '\n') --n;
        std::string fixed = now.substr(0, p);
        fixed.append(inserted.substr(0, n));
        fixed.append(now, now.size() - sfx, std::string::npos);
        Show(fixed, p + n, p + n);
        // If the cut gave back the old text, the core sees no change.
        if (text_ == before) return false;
    } else {
        text_ = std::move(now);
    }
    // Only the first change of a run records the text from before the run, with the caret at p, so
    // Undo goes back past the whole run.
    if (!run_) {
        undo_ = Snapshot{before, p, p};
        run_ = true;
    }
    modified_ = true;
    return true;
}

}  // namespace win::qt
