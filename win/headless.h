// The headless driver: the platform layer without widgets, for tests.
//
// Modal dialogs and message boxes are answered by scripts that a test
// registers: a dialog script by template name, a message box script by
// caption. A dialog script runs once the dialog is up (after WM_INITDIALOG
// and after queued messages were dispatched); it plays the user with the
// calls of win/input.h or sends messages, and must end the dialog, directly
// or through what it triggers. A message box script returns the button
// pressed. Something unanswered fails loudly through the failure handler
// (by default: print and abort) instead of hanging: a dialog with no
// script, a dialog still open after its script, a message box with no
// script, a message loop waiting for input with no main-loop step left.
// Every message box shown is recorded.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "win/input.h"
#include "win/windef.h"

namespace win::headless {

struct MessageBoxRecord {
    std::string text;
    std::string caption;
    unsigned type = 0;  // MB_* flags
    HWND owner = nullptr;
};

using DialogScript = std::function<void(HWND dialog)>;
using MessageBoxScript = std::function<int(const MessageBoxRecord& box)>;
using FailureHandler = std::function<void(const std::string& message)>;

// Installs the headless driver and clears all state (see Reset).
void Install();
// Clears all global state of the layer: windows (without messages), classes
// registered by the program, the queue, the focus, the clipboard, menus,
// scripts, records, metric overrides. Registered resources stay, like the
// resources of a program file. The failure handler stays.
void Reset();

// Answers every run of dialog `name` (compared without regard to case) with
// `script`, until replaced or Reset. A null script removes it.
void ScriptDialog(const std::string& name, DialogScript script);
// Answers message boxes with this caption (exact), or any box that no
// caption script answers.
void ScriptMessageBox(const std::string& caption, MessageBoxScript script);
void ScriptAnyMessageBox(MessageBoxScript script);
// Steps the main message loop runs, one each time it finds the queue empty.
void AddMainLoopStep(std::function<void()> step);

// Message boxes shown since Reset, in order.
const std::vector<MessageBoxRecord>& MessageBoxes();
// Names of the modal dialogs that waited for the user, in order.
const std::vector<std::string>& DialogsRun();

void SetFailureHandler(FailureHandler handler);
// Screen metrics for GetSystemMetrics (until Reset).
void SetSystemMetric(int index, int value);

// Dispatches queued messages until the queue is empty (WM_QUIT stays).
void PumpMessages();

}  // namespace win::headless
