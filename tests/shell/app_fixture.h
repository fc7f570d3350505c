// A fixture for application tests: a fresh start directory, WIN.INI and
// socket directory per test, the headless driver installed and the shared
// state reset. The program runs through WINMAIN; tests answer its dialogs
// and message boxes with scripts and act through main-loop steps.
#pragma once

#include <gtest/gtest.h>
#include <stdlib.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "shell/provision.h"
#include "shell/shell.h"
#include "shell/state.h"
#include "win/headless.h"
#include "win/input.h"
#include "win/profile.h"
#include "win/user.h"

namespace apptest {

namespace fs = std::filesystem;

inline std::string ReadFile(const fs::path& p) {
    std::ifstream in(p);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

class AppTest : public ::testing::Test {
  protected:
    void SetUp() override {
        char tmpl[] = "/tmp/quvrix-app-XXXXXX";
        root = mkdtemp(tmpl);
        start = root / "start";
        fs::create_directories(start);
        fs::create_directories(root / "run");
        setenv("QUV_WININI", (root / "win.ini").c_str(), 1);
        setenv("XDG_RUNTIME_DIR", (root / "run").c_str(), 1);
        setenv("ZUMHOST", ZUMHOST_PATH, 1);
        setenv("QUVRIX_DATA", QUVRIX_DATA_DIR, 1);
        fs::current_path(start);
        win::headless::Install();
        quv::ResetSharedState();
        win::headless::ScriptAnyMessageBox([](const win::headless::MessageBoxRecord& box) {
            return (box.type & 0x0F) == MB_YESNO ? IDNO : IDOK;
        });
        win::headless::ScriptDialog("ABOUT", [](HWND dlg) { win::input::Click(GetDlgItem(dlg, 100)); });
    }

    void TearDown() override {
        win::headless::Reset();
        quv::ResetSharedState();
        fs::current_path("/");
        std::error_code ec;
        fs::remove_all(root, ec);
    }

    // A catalogue that exists (not the first start) and a start directory
    // holding the tutorial database, which `quick` names.
    void UseTutorial() {
        WriteProfileString("QUV Gaxette", "Systems", "1");
        WriteProfileString("QUV Gaxette", "QUVGAX1", "Quick Start Company,/x/quick");
        ASSERT_TRUE(quv::ProvisionStartDirectory(start.string()));
        quick = start / "quick";
    }

    // Runs the program with `cmdLine` until File Exit, which a final step
    // chooses after `steps` have run in the message loop.
    int Run(const std::string& cmdLine = "", std::vector<std::function<void()>> steps = {}) {
        for (auto& step : steps) win::headless::AddMainLoopStep(std::move(step));
        win::headless::AddMainLoopStep([] { win::input::ChooseMenuItem(quv::S.hWndTOP, 114); });
        return quv::WINMAIN(reinterpret_cast<HINSTANCE>(1), nullptr, cmdLine.c_str(), SW_SHOWNORMAL);
    }

    // The message boxes shown, as "caption: text".
    std::vector<std::string> Boxes() const {
        std::vector<std::string> out;
        for (const auto& b : win::headless::MessageBoxes()) out.push_back(b.caption + ": " + b.text);
        return out;
    }

    std::string WinIni(const char* section, const char* key) const {
        char buf[256];
        GetProfileString(section, key, "<none>", buf, sizeof buf);
        return buf;
    }
    std::string Setting(const fs::path& ini, const char* key) const {
        char buf[256];
        GetPrivateProfileString("QUVrix", key, "<none>", buf, sizeof buf, ini.c_str());
        return buf;
    }

    static bool Checked(int id) {
        return (GetMenuState(GetMenu(quv::S.hWndTOP), id, MF_BYCOMMAND) & MF_CHECKED) != 0;
    }

    static std::string Text(HWND hwnd) {
        char buf[512] = {};
        GetWindowText(hwnd, buf, sizeof buf);
        return buf;
    }
    static std::vector<std::string> Lines(HWND list) {
        std::vector<std::string> out;
        const auto n = SendMessage(list, LB_GETCOUNT, 0, 0);
        for (LRESULT i = 0; i < n; ++i) {
            char buf[256] = {};
            SendMessage(list, LB_GETTEXT, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(buf));
            out.emplace_back(buf);
        }
        return out;
    }

    fs::path root, start, quick;
};

}  // namespace apptest
