/*
 * Implements the headless driver. All scripts, records and metric overrides live in one static
 * Scripts value that Reset replaces as a whole. The failure handler sits in a separate static, so
 * it survives Reset. The core calls Wait whenever it would block: with no modal window the next
 * main-loop step runs, and with one the dialog's script runs once. MessageBox and SystemMetric
 * answer from the same tables, and every unanswered case goes through Fail instead of blocking.
 */
#include "win/headless.h"

#include <cstdio>
#include <cstdlib>
#include <deque>
#include <map>
#include <set>

#include "win/core/state.h"
#include "win/core/text.h"
#include "win/driver.h"

namespace win::headless {
namespace {

void DefaultFailure(const std::string& message) {
    std::fprintf(stderr, "headless driver: %s\n", message.c_str());
    std::abort();
}

struct Scripts {
    std::vector<std::pair<std::string, DialogScript>> dialogs;
    std::map<std::string, MessageBoxScript> boxes;
    MessageBoxScript anyBox;
    std::deque<std::function<void()>> steps;
    std::vector<MessageBoxRecord> records;
    std::vector<std::string> dialogsRun;
    std::set<HWND> scripted;  // dialogs whose script has run
    std::map<int, int> metrics;
};

Scripts& Sc() {
    static Scripts s;
    return s;
}

FailureHandler& Failure() {
    static FailureHandler h = DefaultFailure;
    return h;
}

void Fail(const std::string& message) {
    Failure()(message);
}

class HeadlessDriver final : public Driver {
  public:
    void WindowDestroyed(HWND hwnd) override { Sc().scripted.erase(hwnd); }

    // A null modal means the main loop found its queue empty. Each such call consumes exactly one
    // step, in the order the steps were added.
    bool Wait(HWND modal) override {
        Scripts& s = Sc();
        if (modal == nullptr) {
            if (s.steps.empty()) {
                Fail("the message loop waits for input and no main-loop step is left");
                return false;
            }
            auto step = std::move(s.steps.front());
            s.steps.pop_front();
            step();
            return true;
        }
        std::string name = input::DialogName(modal);
        // A dialog already in scripted is being waited on a second time, so its script returned
        // without ending it; WindowDestroyed removes the handle, so a reused handle starts fresh.
        if (s.scripted.count(modal)) {
            Fail("dialog \"" + name + "\" is still open after its script ran");
            return false;
        }
        s.scripted.insert(modal);
        s.dialogsRun.push_back(name);
        // The first matching entry wins, and ScriptDialog keeps at most one entry per name.
        for (auto& [n, script] : s.dialogs) {
            if (core::EqualNoCase(n, name)) {
                DialogScript copy = script;  // the script may replace itself
                copy(modal);
                return true;
            }
        }
        Fail("dialog \"" + name + "\" opened and no script answers it");
        return false;
    }

    int MessageBox(HWND owner, const char* text, const char* caption, unsigned type) override {
        Scripts& s = Sc();
        MessageBoxRecord r{text, caption, type, owner};
        // The box is recorded before any script runs, so a box that the script itself shows lands
        // after it in the records.
        s.records.push_back(r);
        if (auto it = s.boxes.find(r.caption); it != s.boxes.end()) {
            // Copied for the same reason as dialog scripts: the script may register or remove its
            // own caption while it runs.
            MessageBoxScript copy = it->second;
            return copy(r);
        }
        if (s.anyBox) {
            MessageBoxScript copy = s.anyBox;
            return copy(r);
        }
        Fail("message box \"" + r.caption + "\" (\"" + r.text + "\") shown and no script answers it");
        return 0;
    }

    int SystemMetric(int index) override {
        auto& m = Sc().metrics;
        if (auto it = m.find(index); it != m.end()) return it->second;
        return Driver::SystemMetric(index);
    }
};

HeadlessDriver g_driver;

}  // namespace

void Install() {
    SetDriver(&g_driver);
    Reset();
}

void Reset() {
    // Assigning a fresh struct drops every script, step, record and metric override, and the
    // scripted set, in one go.
    Sc() = Scripts{};
    core::ResetState();
}

void ScriptDialog(const std::string& name, DialogScript script) {
    auto& d = Sc().dialogs;
    for (auto it = d.begin(); it != d.end(); ++it)
        if (core::EqualNoCase(it->first, name)) {
            d.erase(it);
            break;
        }
    if (script) d.emplace_back(name, std::move(script));
}

void ScriptMessageBox(const std::string& caption, MessageBoxScript script) {
    if (script)
        Sc().boxes[caption] = std::move(script);
    else
        Sc().boxes.erase(caption);
}

void ScriptAnyMessageBox(MessageBoxScript script) {
    Sc().anyBox = std::move(script);
}
void AddMainLoopStep(std::function<void()> step) {
    Sc().steps.push_back(std::move(step));
}
const std::vector<MessageBoxRecord>& MessageBoxes() {
    return Sc().records;
}
const std::vector<std::string>& DialogsRun() {
    return Sc().dialogsRun;
}
void SetFailureHandler(FailureHandler handler) {
    // A null handler brings back the print-and-abort default.
    Failure() = handler ? std::move(handler) : DefaultFailure;
}
void SetSystemMetric(int index, int value) {
    Sc().metrics[index] = value;
}

void PumpMessages() {
    MSG m{};
    // Peeking without removing first lets WM_QUIT stay queued. Only other messages are then taken
    // off the queue and dispatched.
    while (PeekMessage(&m, nullptr, 0, 0, PM_NOREMOVE)) {
        if (m.message == WM_QUIT) break;
        PeekMessage(&m, nullptr, 0, 0, PM_REMOVE);
        TranslateMessage(&m);
        DispatchMessage(&m);
    }
}

}  // namespace win::headless
