// The Qt 6 Widgets driver of the platform layer: real windows for the
// core's windows, and the user's actions on them turned into the calls of
// win/input.h.
//
// The core stays the owner of every window's state; the driver shows it and
// hears of every change through win::Driver. What the user types into an
// edit control lives in its widget (the driver supplies a widget-backed
// EditState). List contents stay in the core and are shown through a model
// that reads them on demand, so a list of 100,000 lines costs no copy.
//
// Everything runs on the thread that owns the QApplication. User input is
// handed to the core from the event loop (queued), never from inside a
// widget's own event handling, so a command that opens a modal dialog or
// destroys the window it came from runs on a clean stack.
#pragma once

#include "win/windef.h"

class QWidget;

namespace win::qt {

// Installs the driver as the platform layer's driver. A QApplication must
// exist and outlive every window; call once, before the first window is
// created. Also sets the application style the windows are drawn with.
void Install();

// Deletes every widget the driver still holds and uninstalls it. Call after
// the program's message loop has ended, before the QApplication goes away.
// Windows the core still keeps are no longer shown.
void Shutdown();

// The widget that shows a window (for a top-level window, the window
// itself); null when the window has none. For tests and screenshots.
QWidget* WidgetOf(HWND hwnd);
// The window a widget shows, searching up through its parents within its
// window; null when none.
HWND HandleOf(const QWidget* widget);

}  // namespace win::qt
