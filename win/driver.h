// The interface between the platform core and the driver that renders it.
//
// The core owns every window's state (handles, tree, texts, styles, flags,
// focus, list contents, check states, menus) and runs all message logic. A
// driver shows that state and turns user input into calls of win/input.h.
// The one exception is what the user types into an edit control: its text,
// selection, modified flag and undo live in an EditState, which a driver
// may supply (a widget-backed one) or leave to the core's own.
//
// Application code never sees this header. A driver is installed once with
// SetDriver before the first window is created and outlives all windows.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "win/gdi.h"
#include "win/windef.h"

namespace win {

// The state of one edit control. Offsets count bytes of UTF-8 text and are
// kept on character boundaries. Line breaks are "\r\n" as on Windows.
class EditState {
  public:
    virtual ~EditState() = default;
    virtual std::string Text() const = 0;
    // Replaces the whole text (not limited), clears the modified flag and the
    // undo and puts the caret at the start.
    virtual void SetText(std::string_view text) = 0;
    virtual void GetSel(size_t* start, size_t* end) const = 0;
    // Clamped to the text and moved back to character boundaries.
    virtual void SetSel(size_t start, size_t end) = 0;
    // Replaces the selection as typing does: what exceeds the limit is cut
    // at a character boundary; the old text becomes the undo state and the
    // modified flag is set. Returns false when something was cut.
    virtual bool ReplaceSel(std::string_view text) = 0;
    virtual bool Modified() const = 0;
    virtual void SetModified(bool modified) = 0;
    virtual bool CanUndo() const = 0;
    // Swaps text and undo state (undoing an undo redoes). False if none.
    virtual bool Undo() = 0;
    virtual void EmptyUndo() = 0;
    // The most bytes typing may bring the text to.
    virtual size_t Limit() const = 0;
    virtual void SetLimit(size_t bytes) = 0;
};

// The core's own edit state, used when the driver supplies none.
std::unique_ptr<EditState> NewMemoryEditState();

// What changed in a window, for a driver to show again.
enum class Change {
    Text,
    Style,
    Visible,
    Enabled,
    Placement,  // rectangle, maximized, minimized
    Focus,
    Check,      // button check state
    Selection,  // list or combo box current line
    Scroll,     // scroll bar position or range
    Menu,       // the window's menu bar or one of its menus
};

class Driver {
  public:
    virtual ~Driver() = default;

    // A window has been created (its state complete, before WM_CREATE
    // returns to the creator) or is about to be freed.
    virtual void WindowCreated(HWND) {}
    virtual void WindowDestroyed(HWND) {}
    virtual void WindowChanged(HWND, Change) {}

    // List contents of a list box or combo box: lines inserted at
    // [index, index + count), one line removed, or everything replaced.
    virtual void ListInserted(HWND, int32_t /*index*/, int32_t /*count*/) {}
    virtual void ListRemoved(HWND, int32_t /*index*/) {}
    virtual void ListReset(HWND) {}

    // An edit control's state; null leaves it to the core. Called while the
    // edit is being created, before WindowCreated.
    virtual std::unique_ptr<EditState> CreateEditState(HWND, DWORD /*style*/) { return nullptr; }

    // Called when a loop finds the queue empty: the main loop (modal null)
    // or the loop of the modal dialog `modal`. Returns once input may have
    // arrived (a message was posted, or the dialog ended), or false when no
    // input can ever come; the core then ends the loop.
    virtual bool Wait(HWND modal) = 0;
    // A message was posted: a driver that sleeps in Wait wakes up.
    virtual void Wake() {}

    // Shows a message box and returns the button pressed, 0 on failure.
    virtual int MessageBox(HWND owner, const char* text, const char* caption, unsigned type) = 0;

    // Screen and frame sizes; see SM_* in win/user.h.
    virtual int SystemMetric(int index);
    // Metrics of the display font; see win/gdi.h.
    virtual TEXTMETRIC DisplayTextMetrics();
    // Dialog base units for a dialog font: face and point size, empty face
    // for the system font.
    virtual void DialogBaseUnits(const std::string& face, int points, int* cx, int* cy);

    // The desktop's clipboard, for a driver that shares it with other
    // programs. A driver that returns false from SharesClipboard leaves the
    // clipboard to the core. Texts have "\r\n" line breaks, as the core's.
    virtual bool SharesClipboard() { return false; }
    virtual bool ClipboardHasText() { return false; }
    virtual std::string ClipboardText() { return {}; }
    virtual void SetClipboardText(const std::string& /*text*/) {}
};

// Installs the driver (not owned; null uninstalls). Without a driver loops
// end at once and message boxes give 0.
void SetDriver(Driver* driver);
Driver* GetDriver();

}  // namespace win
