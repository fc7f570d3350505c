// An edit control's state kept by its widget: a QLineEdit for a single-line
// edit, a QPlainTextEdit for a multi-line one.
//
// The widget holds the text and the selection; this object adds what a
// Windows edit has and Qt's widgets do not: a byte-counted limit that never
// cuts a UTF-8 character, the modified flag and a single undo step. Text
// leaves with "\r\n" line breaks, as Windows gives it, and enters the widget
// with plain "\n".
//
// Qt's own undo is not used: Ctrl+Z is routed to WM_UNDO by the driver, so
// the keyboard and EM_UNDO undo the same step. Undo returns to the text as
// it was before the current run of typing (a run ends with any change made
// by the program, or when the edit loses the focus).
#pragma once

#include <QPointer>
#include <optional>
#include <string>

#include "win/driver.h"

class QLineEdit;
class QPlainTextEdit;
class QWidget;

namespace win::qt {

class WidgetEdit final : public EditState {
  public:
    // Backed by one of the two widgets, which this object does not own. When
    // the widget is gone the last known text stays readable.
    explicit WidgetEdit(QLineEdit* line);
    explicit WidgetEdit(QPlainTextEdit* multi);

    std::string Text() const override { return text_; }
    void SetText(std::string_view text) override;
    void GetSel(size_t* start, size_t* end) const override;
    void SetSel(size_t start, size_t end) override;
    bool ReplaceSel(std::string_view text) override;
    bool Modified() const override { return modified_; }
    void SetModified(bool modified) override { modified_ = modified; }
    bool CanUndo() const override { return undo_.has_value(); }
    bool Undo() override;
    void EmptyUndo() override { undo_.reset(); }
    size_t Limit() const override { return limit_; }
    void SetLimit(size_t bytes) override { limit_ = bytes; }

    // The widget's text changed. When the user changed it, applies the limit
    // (what does not fit of the inserted text is taken out again), records
    // the undo step and sets the modified flag. Returns true when the text
    // the core sees changed; changes made through this object return false.
    bool WidgetChanged();
    // Ends the current run of typing, so the next change starts a new undo
    // step.
    void EndTypingRun() { run_ = false; }

    // Conversions between byte offsets of Windows text and widget positions
    // (UTF-16 units, "\n" line breaks), exposed for tests.
    static size_t ByteOffset(const std::string& winText, int position);
    static int Position(const std::string& winText, size_t offset);

  private:
    std::string WidgetText() const;
    // Puts `text` into the widget with the selection start..end (bytes), as
    // a change of the program's, not the user's.
    void Show(const std::string& text, size_t start, size_t end);
    void ShowSelection(size_t start, size_t end);

    QPointer<QLineEdit> line_;
    QPointer<QPlainTextEdit> multi_;
    std::string text_;                  // the text in Windows form, kept in step with the widget
    size_t selStart_ = 0, selEnd_ = 0;  // used when the widget is gone
    bool modified_ = false;
    size_t limit_ = 30000;
    bool programmatic_ = false;  // a change of ours is being made
    bool run_ = false;           // a run of typing is open
    struct Snapshot {
        std::string text;
        size_t start;
        size_t end;
    };
    std::optional<Snapshot> undo_;
};

}  // namespace win::qt
