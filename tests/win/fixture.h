// A clean headless platform layer per test, with failures reported to
// GoogleTest, and the recording window procedures the tests share.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "win/headless.h"
#include "win/windows.h"

namespace wintest {

// Notifications and messages seen by the recording procedures, as text:
// "WM_COMMAND id code" and so on, in order.
inline std::vector<std::string>& Log() {
    static std::vector<std::string> log;
    return log;
}

inline std::string Command(WPARAM wParam, LPARAM lParam) {
    return "WM_COMMAND " + std::to_string(LOWORD(wParam)) + " " +
           std::to_string(HIWORD(static_cast<uintptr_t>(lParam)));
}

// A top-level window procedure that logs commands and focus.
inline LRESULT RecordingProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    switch (msg) {
        case WM_COMMAND:
            Log().push_back(Command(wParam, lParam));
            return 0;
        case WM_SYSCOMMAND:
            Log().push_back("WM_SYSCOMMAND " + std::to_string(wParam));
            break;
        case WM_INITMENUPOPUP:
            Log().push_back("WM_INITMENUPOPUP " + std::to_string(LOWORD(static_cast<uintptr_t>(lParam))) +
                            " " + std::to_string(HIWORD(static_cast<uintptr_t>(lParam))));
            return 0;
        case WM_USER + 100:
            Log().push_back("posted " + std::to_string(wParam));
            return 0;
        default:
            break;
    }
    return DefWindowProc(hwnd, msg, wParam, lParam);
}

class WinTest : public ::testing::Test {
  protected:
    void SetUp() override {
        win::headless::Install();
        win::headless::SetFailureHandler([this](const std::string& m) {
            failures.push_back(m);
            if (!expectFailure) ADD_FAILURE() << m;
        });
        Log().clear();
    }
    void TearDown() override { win::headless::Reset(); }

    // A shown top-level window of a recording class.
    HWND MainWindow() {
        WNDCLASS wc{};
        wc.lpfnWndProc = RecordingProc;
        wc.lpszClassName = "TEST:MAIN";
        RegisterClass(&wc);
        HWND h = CreateWindow("TEST:MAIN", "Main", WS_OVERLAPPEDWINDOW, 0, 0, 600, 400, nullptr, nullptr,
                              nullptr, nullptr);
        ShowWindow(h, SW_SHOWNORMAL);
        return h;
    }
    HWND Child(HWND parent, const char* cls, const char* text, DWORD style, int id) {
        return CreateWindow(cls, text, WS_CHILD | WS_VISIBLE | style, 0, 0, 100, 20, parent,
                            reinterpret_cast<HMENU>(static_cast<uintptr_t>(id)), nullptr, nullptr);
    }

    std::vector<std::string> failures;
    bool expectFailure = false;
};

}  // namespace wintest
