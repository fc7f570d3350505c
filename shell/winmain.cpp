// Start-up: the database directory, the settings, the catalogue of
// databases, the main window and the message loop.
#include <cstring>
#include <filesystem>
#include <string>

#include "resources/resources.h"
#include "shell/provision.h"
#include "shell/settings.h"
#include "shell/shell.h"
#include "shell/state.h"
#include "win/kernel.h"
#include "win/profile.h"
#include "win/resource.h"
#include "win/user.h"

namespace quv {

namespace {

// The command line's directory, absolute and without a trailing '/'.
std::string AbsoluteDirectory(const std::string& arg, const std::string& cwd) {
    std::filesystem::path dir(arg);
    if (dir.is_relative()) dir = std::filesystem::path(cwd) / dir;
    std::string text = dir.lexically_normal().string();
    while (text.size() > 1 && text.back() == '/') text.pop_back();
    return text;
}

// Finds the open database in the catalogue, adding it when it is missing.
void RegisterInCatalogue() {
    S.gSystem = static_cast<int16_t>(GetProfileInt(kCatalogueSection, "Systems", 0));
    if (S.gSystem == 0) {
        S.gFirstTime = 1;
        S.gSystem = 1;
        WriteProfileString(kCatalogueSection, "Systems", "1");
        const std::string quick =
            CatalogueEntry("Quick Start Company", SubDirectory(S.TempPath, "quick").c_str());
        WriteProfileString(kCatalogueSection, CatalogueKey(1).c_str(), quick.c_str());
    } else {
        S.gFirstTime = 0;
    }

    const std::string wanted = CatalogueEntry(S.quvPrSystem, S.TempPath);
    char entry[120];
    for (int n = 1; n <= S.gSystem; ++n) {
        GetProfileString(kCatalogueSection, CatalogueKey(n).c_str(), "", entry, sizeof entry);
        if (strcasecmp(entry, wanted.c_str()) == 0) {
            S.gSystem = static_cast<int16_t>(n);
            return;
        }
    }
    S.gSystem = static_cast<int16_t>(S.gSystem + 1);
    WriteProfileString(kCatalogueSection, "Systems", std::to_string(S.gSystem).c_str());
    WriteProfileString(kCatalogueSection, CatalogueKey(S.gSystem).c_str(), wanted.c_str());
}

}  // namespace

int WINMAIN(HINSTANCE hInstance, HINSTANCE hPrevInstance, LPCSTR cmdLine, int nCmdShow) {
    S.hInst = hInstance;
    RegisterResources();

    // 1-2. The start directory and the database directory.
    const DWORD got = GetCurrentDirectory(sizeof S.InstallPath, S.InstallPath);
    if (got == 0 || got >= sizeof S.InstallPath) {
        MessageBox(nullptr, "The start directory's name is too long.", "Directory name too long",
                   MB_OK | MB_ICONHAND);
        return 1;
    }
    ProvisionStartDirectory(S.InstallPath);
    std::string dir = S.InstallPath;
    if (cmdLine != nullptr && *cmdLine != '\0') {
        dir = AbsoluteDirectory(cmdLine, S.InstallPath);
        SetCurrentDirectory(dir.c_str());
    }
    if (!SetDatabaseDirectory(dir)) {
        MessageBox(nullptr, dir.c_str(), "Directory name too long", MB_OK | MB_ICONHAND);
        return 1;
    }

    // 3. The main window class.
    if (hPrevInstance == nullptr) {
        WNDCLASS wc{};
        wc.style = 0;
        wc.lpfnWndProc = QUVWNDPROC;
        wc.hInstance = hInstance;
        wc.hIcon = LoadIcon(hInstance, "RIX_ICON");
        wc.hbrBackground = reinterpret_cast<HBRUSH>(static_cast<uintptr_t>(COLOR_WINDOW + 1));
        wc.lpszMenuName = "IDM_MENU";
        wc.lpszClassName = "QUV:MAIN";
        RegisterClass(&wc);
    }

    // 4. The default size and the layout values derived from it.
    const int width = GetSystemMetrics(SM_CXSCREEN);
    const int height =
        GetSystemMetrics(SM_CYSCREEN) - GetSystemMetrics(SM_CYICON) - 2 * GetSystemMetrics(SM_CYCAPTION);
    S.cx1 = static_cast<int16_t>(width / 3);
    S.cy1 = static_cast<int16_t>((height - 40) / 2);
    S.cxo1 = 10;
    S.cyo1 = 10;

    // 5. Position, reopen state, paths and title.
    S.x = static_cast<int>(GetPrivateProfileInt(quvPr, "x", 0, S.quvPrFile));
    S.y = static_cast<int>(GetPrivateProfileInt(quvPr, "y", 0, S.quvPrFile));
    S.iReopen = static_cast<int16_t>(GetPrivateProfileInt(quvPr, "Reopen", 1, S.quvPrFile));
    GetSetting("InstallPath", S.InstallPath);
    GetSetting("dbdPath", S.dbdPath);
    GetSetting("System", S.quvPrSystem);

    // 6-7. The catalogue.
    RegisterInCatalogue();

    // 8. The rest of the settings: the keys a database change reads (those
    // of step 5 among them, read again with the same defaults) and the modem
    // prefix.
    ReadDatabaseSettings();
    GetSetting("AtPrefix", S.quvPrAtPrefix);

    // 9. Placement.
    int x = S.x;
    int cx = width;
    int show = nCmdShow;
    if (S.iReopen == 2) {
        x = CW_USEDEFAULT;
        cx = CW_USEDEFAULT;
    } else if (S.iReopen == 1) {
        show = SW_SHOWMAXIMIZED;
    }

    // 10. The main window; its creation opens the database and fills the lists.
    HWND hWnd = CreateWindow("QUV:MAIN", S.quvPrSystem, WS_OVERLAPPEDWINDOW, x, S.y, cx, height, nullptr,
                             nullptr, hInstance, nullptr);
    S.hWndTOP = hWnd;
    if (hWnd == nullptr) return 1;

    // 11. The message loop.
    ShowWindow(hWnd, show);
    UpdateWindow(hWnd);
    MSG msg;
    while (GetMessage(&msg, nullptr, 0, 0)) {
        TranslateMessage(&msg);
        DispatchMessage(&msg);
    }
    return static_cast<int>(msg.wParam);
}

}  // namespace quv
