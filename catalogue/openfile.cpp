// The database selection dialog: open or delete a catalogued database.
#include <cstdio>
#include <cstring>
#include <string>

#include "catalogue/catalogue.h"
#include "people/people.h"
#include "resources/ids.h"
#include "shell/commands.h"
#include "shell/settings.h"
#include "shell/shell.h"
#include "shell/state.h"
#include "win/kernel.h"
#include "win/profile.h"
#include "win/user.h"
#include "zumlink/zumlink.h"

namespace quv {

namespace {

// Control ids of the dialog template; the dialog also sends kOk to itself, from a double click and
// from the quick start.
constexpr int kList = 101;
constexpr int kOk = 102;
constexpr int kCancel = 103;

// A whole catalogue entry: a title of up to 39 bytes, a comma and a
// directory of up to 79. Entries are read whole so that moving one never
// cuts it.
constexpr int kEntrySize = 120;

struct Entry {
    std::string title;
    std::string dir;
};

// Reads catalogue entry n, split at commas: "Bench,/tmp/db/" gives title "Bench" and directory
// "/tmp/db/", and anything after a second comma is dropped. A missing entry yields the default
// "Winini Error", which has no comma, so its directory is empty.
Entry ReadEntry(int n) {
    char value[kEntrySize];
    GetProfileString(kCatalogueSection, CatalogueKey(n).c_str(), "Winini Error", value, sizeof value);
    const std::string text = value;
    const size_t comma = text.find(',');
    if (comma == std::string::npos) return {text, ""};
    const size_t next = text.find(',', comma + 1);
    return {text.substr(0, comma),
            text.substr(comma + 1, next == std::string::npos ? next : next - comma - 1)};
}

// `line` is the zero-based list selection and catalogue numbers are one-based, hence line + 1. The
// quick start (gReport 9) forces entry 1 even with nothing selected and may reopen the database
// already open.
void OpenRoute(HWND hDlg, int line) {
    const bool quickStart = S.gReport == 9;
    if (quickStart) line = 0;
    // LB_GETCURSEL gives -1 when nothing is selected.
    if (line < 0) return;
    if (line + 1 == S.gSystem && !quickStart) {
        MessageBox(hDlg, "Currently Open System has been Selected", "GAX Information", MB_OK);
        return;
    }
    const Entry entry = ReadEntry(line + 1);
    // An entry whose directory the program cannot hold changes nothing: a
    // half-made switch would leave gSystem naming another database than the
    // one open.
    if (entry.dir.empty() || entry.dir.front() != '/' || !DatabaseDirectoryFits(entry.dir)) {
        MessageBox(hDlg, entry.dir.c_str(), "Directory name not usable", MB_OK | MB_ICONHAND);
        return;
    }
    // gReport is cleared only after the entry has passed the checks, so a refused quick start
    // changes no state.
    S.gReport = 0;
    S.gSystem = static_cast<int16_t>(line + 1);

    // The comment box belongs to the database being closed.
    S.gSave = 0;
    S.lCommentOwner = 0;
    SetWindowText(S.hWndLB2, "");
    // The old database is closed before the directory moves; the settings, InitDatabase and the
    // list rebuild then run in this order with the new directory current.
    DbClose(S.hDb);
    SetDatabaseDirectory(entry.dir);
    SetCurrentDirectory(entry.dir.c_str());
    S.iReopen = static_cast<int16_t>(GetPrivateProfileInt(quvPr, "Reopen", 0, S.quvPrFile));
    GetSetting("InstallPath", S.InstallPath);
    ReadDatabaseSettings();

    InitDatabase(S.hWndTOP);
    LOADLISTBOX(S.hWndLB);
    RelabelAmountsItem(S.hWndTOP);
    // Sent as if the amounts item had been chosen, after it has been relabelled for the new
    // database.
    SendMessage(S.hWndTOP, WM_COMMAND, IDC_AMOUNTS, 0);
}

// `line` follows OpenRoute's numbering; the open database cannot be deleted.
void DeleteRoute(HWND hDlg, int line) {
    if (line < 0) return;
    const int number = line + 1;
    if (number == S.gSystem) {
        MessageBox(hDlg, "You cannot delete the currently open database", "Selection Error", MB_OK);
        return;
    }
    const Entry entry = ReadEntry(number);
    char text[256];
    std::snprintf(text, sizeof text, "About to DELETE %s !!  Are you Sure ?", entry.title.c_str());
    // A wrong Yes loses a whole database: No is the default.
    if (MessageBox(hDlg, text, "Delete Database", MB_YESNO | MB_DEFBUTTON2) != IDYES) return;

    // The database's own quv.ini must name the same system as the catalogue title (case ignored),
    // or nothing is deleted; this catches an entry whose directory holds another database.
    const std::string ini = entry.dir + "/quv.ini";
    char system[40] = {};
    GetPrivateProfileString(quvPr, "System", "", system, sizeof system, ini.c_str());
    if (strcasecmp(system, entry.title.c_str()) != 0) {
        std::snprintf(text, sizeof text, "%s not = %s", system, entry.title.c_str());
        MessageBox(hDlg, text, "Delete error", MB_OK);
        return;
    }
    // The database's files, and the log of its data file that a running or
    // crashed server leaves beside it.
    for (const char* name :
         {"/quv.ini", "/quvrix.dbd", "/quvr0000.dat", "/quvr0001.dat", "/quvr0001.key", "/quvr0002.dat",
          "/quvr0003.dat", "/quvr0003.key", "/quvr0004.dat", "/quvr0004.key", "/quvr0000.dat-wal"}) {
        DeleteFile((entry.dir + name).c_str());
    }

    const int systems = static_cast<int>(GetProfileInt(kCatalogueSection, "Systems", 0));
    char value[kEntrySize];
    // Entries after the deleted one move down a key: with 4 systems and number 2, entry 3 becomes
    // 2 and 4 becomes 3, then key 4 is removed and Systems becomes 3.
    for (int i = number; i < systems; ++i) {
        GetProfileString(kCatalogueSection, CatalogueKey(i + 1).c_str(), "Winini Error", value, sizeof value);
        WriteProfileString(kCatalogueSection, CatalogueKey(i).c_str(), value);
    }
    WriteProfileString(kCatalogueSection, CatalogueKey(systems).c_str(), nullptr);
    WriteProfileString(kCatalogueSection, "Systems", std::to_string(systems - 1).c_str());
    // Keeps gSystem naming the same database after the entries have moved down.
    if (S.gSystem > number) S.gSystem = static_cast<int16_t>(S.gSystem - 1);
}

}  // namespace

BOOL OPENFILEPROC(HWND hDlg, UINT msg, WPARAM wParam, LPARAM lParam) {
    switch (msg) {
        case WM_INITDIALOG: {
            const int systems = static_cast<int>(GetProfileInt(kCatalogueSection, "Systems", 0));
            if (S.gDelete == 1) SetDlgItemText(hDlg, kOk, "DELETE");
            for (int i = 1; i <= systems; ++i) {
                const std::string title = ReadEntry(i).title;
                SendDlgItemMessage(hDlg, kList, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(title.c_str()));
            }
            // Quick start presses OK at once, so the dialog closes while it is still being set up.
            if (S.gReport == 9) SendMessage(hDlg, WM_COMMAND, kOk, 0);
            return TRUE;
        }
        case WM_COMMAND: {
            // The low word of wParam is the control id; a double click on the list is handled as
            // OK.
            const int id = static_cast<int>(wParam & 0xFFFF);
            if (id == kList && HIWORD(static_cast<uintptr_t>(lParam)) == LBN_DBLCLK) {
                SendMessage(hDlg, WM_COMMAND, kOk, 0);
            } else if (id == kOk) {
                const int line = static_cast<int>(SendDlgItemMessage(hDlg, kList, LB_GETCURSEL, 0, 0));
                // Kept in the shared state, -1 included.
                S.sCurSel = line;
                if (S.gDelete == 0) {
                    OpenRoute(hDlg, line);
                } else if (S.gDelete == 1) {
                    DeleteRoute(hDlg, line);
                }
                // The dialog always ends with 1, whether the route acted or refused.
                EndDialog(hDlg, 1);
            } else if (id == kCancel || id == IDCANCEL) {
                EndDialog(hDlg, 1);
            }
            return TRUE;
        }
        default:
            // FALSE leaves every other message to the default dialog handling.
            return FALSE;
    }
}

}  // namespace quv
