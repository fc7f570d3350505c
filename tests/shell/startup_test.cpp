// Start-up, the catalogue, the settings written at exit and the quick-start
// route, driven through WINMAIN with the headless driver.
#include <cstring>

#include "app_fixture.h"
#include "db/records.h"
#include "db/requests.h"
#include "shell/provision.h"
#include "shell/settings.h"
#include "zumlink/zumlink.h"

using namespace apptest;

namespace {

// Runs the whole program through WINMAIN with the headless driver, scripting the quick-start and
// About dialogs and the message boxes, then checks what start-up and exit leave in the "QUV
// Gaxette" catalogue of win.ini, in each directory's quv.ini, and in the shared state. A test that
// starts the program twice first calls win::headless::Reset and quv::ResetSharedState and then
// gives its box and About scripts again before the second Run. The tests cover a first start,
// choosing the tutorial, a second start, case-blind catalogue matching, a directory named on the
// command line, a database that cannot open, the Reopen setting, saving a pending comment on
// close, a position past the old screen and DbError's message layout.
TEST_F(AppTest, FirstStartCreatesCatalogueAndKeepsNewDatabaseWhenAsked) {
    win::headless::ScriptDialog("QUICK_START_DLG", [](HWND dlg) { win::input::Click(GetDlgItem(dlg, 2)); });
    int16_t systemSeen = 0;
    HWND owner = nullptr;
    Run("", {[&] {
            systemSeen = quv::S.gSystem;
            owner = quv::S.hWndTOP;
        }});

    const std::string dir = start.string();
    // About comes first, then the quick-start prompt.
    EXPECT_EQ(win::headless::DialogsRun(), (std::vector<std::string>{"ABOUT", "QUICK_START_DLG"}));
    // Declining the tutorial creates a new database in the start directory, whose file is then
    // reported empty.
    EXPECT_EQ(Boxes(),
              (std::vector<std::string>{"Creating New Database: " + dir + "/", "DBMessage: File is empty"}));
    // Boxes shown while the main window is being created belong to it.
    EXPECT_EQ(win::headless::MessageBoxes().front().owner, owner);
    // The catalogue now holds two entries, the tutorial under "quick" and an unnamed system for
    // the start directory, and the program runs with the second.
    EXPECT_EQ(WinIni("QUV Gaxette", "Systems"), "2");
    EXPECT_EQ(WinIni("QUV Gaxette", "QUVGAX1"), "Quick Start Company," + dir + "/quick");
    EXPECT_EQ(WinIni("QUV Gaxette", "QUVGAX2"), "No System Name," + dir);
    EXPECT_EQ(systemSeen, 2);
    EXPECT_TRUE(fs::exists(start / "quvrix.dbd"));
    EXPECT_TRUE(fs::exists(start / "quick" / "quvr0000.dat"));

    const fs::path ini = start / "quv.ini";
    EXPECT_EQ(Setting(ini, "Reopen"), "1");  // the default opens maximized
    EXPECT_EQ(Setting(ini, "InstallPath"), dir);
    EXPECT_EQ(Setting(ini, "dbdPath"), dir + "/");
    EXPECT_EQ(Setting(ini, "Numeric"), "Amount");
    for (const char* key :
         {"Option Events", "Option Company", "Option Stats", "Option Zip", "Option Report"}) {
        EXPECT_EQ(Setting(ini, key), "OFF") << key;
    }
    for (const char* key : {"x", "y", "cx", "cy"}) EXPECT_NE(Setting(ini, key), "<none>") << key;
}

TEST_F(AppTest, ChoosingTheTutorialOpensItAtOnce) {
    // Button 1 of the quick-start dialog opens the tutorial, where button 2 in the other tests
    // declines it.
    win::headless::ScriptDialog("QUICK_START_DLG", [](HWND dlg) { win::input::Click(GetDlgItem(dlg, 1)); });
    std::string caption, count;
    std::vector<std::string> people;
    int16_t system = 0;
    std::string dbdPath;
    Run("", {[&] {
            caption = Text(quv::S.hWndTOP);
            count = Text(quv::S.hWndStatic[1]);
            people = Lines(quv::S.hWndLB);
            system = quv::S.gSystem;
            dbdPath = quv::S.dbdPath;
        }});
    EXPECT_EQ(caption, "Quick Start Company");
    EXPECT_EQ(system, 1);
    // dbdPath always ends with a slash after the directory.
    EXPECT_EQ(dbdPath, (start / "quick").string() + "/");
    EXPECT_EQ(count, "5 of 5 Records Selected");
    ASSERT_EQ(people.size(), 5u);
    EXPECT_EQ(people.front(), "Adams, Diane, R");
    EXPECT_EQ(quv::S.gReport, 0);
    // What the program keeps at exit goes to the tutorial's own settings.
    EXPECT_EQ(Setting(start / "quick" / "quv.ini", "dbdPath"), (start / "quick").string() + "/");
}

TEST_F(AppTest, SecondStartShowsNoPromptAndLeavesTheCatalogue) {
    win::headless::ScriptDialog("QUICK_START_DLG", [](HWND dlg) { win::input::Click(GetDlgItem(dlg, 2)); });
    Run();
    // win.ini is snapshotted after the first run so the second can be shown to leave it unchanged
    // byte for byte.
    const std::string before = ReadFile(root / "win.ini");
    win::headless::Reset();
    quv::ResetSharedState();
    win::headless::ScriptAnyMessageBox([](const win::headless::MessageBoxRecord&) { return IDOK; });
    // Control 100 dismisses the About dialog.
    win::headless::ScriptDialog("ABOUT", [](HWND dlg) { win::input::Click(GetDlgItem(dlg, 100)); });
    int16_t system = 0;
    Run("", {[&] { system = quv::S.gSystem; }});
    EXPECT_EQ(win::headless::DialogsRun(), (std::vector<std::string>{"ABOUT"}));
    // No "Creating New Database" box: the database made by the first run is found and opened.
    EXPECT_EQ(Boxes(), (std::vector<std::string>{"DBMessage: File is empty"}));
    EXPECT_EQ(ReadFile(root / "win.ini"), before);
    EXPECT_EQ(system, 2);
}

TEST_F(AppTest, CatalogueEntriesMatchWithoutRegardToCase) {
    const std::string dir = start.string();
    // Entry 1 points elsewhere, entry 2 has the right directory but another title, and entry 3 has
    // the default title in capitals; only entry 3 matches, so title and directory must both match
    // with case ignored.
    WriteProfileString("QUV Gaxette", "Systems", "3");
    WriteProfileString("QUV Gaxette", "QUVGAX1", "Quick Start Company,/elsewhere/quick");
    WriteProfileString("QUV Gaxette", "QUVGAX2", ("Clients," + dir).c_str());
    WriteProfileString("QUV Gaxette", "QUVGAX3", ("NO SYSTEM NAME," + dir).c_str());
    int16_t system = 0;
    Run("", {[&] { system = quv::S.gSystem; }});
    EXPECT_EQ(system, 3);
    EXPECT_EQ(WinIni("QUV Gaxette", "Systems"), "3");

    // A title changed by hand no longer matches: a new entry is appended.
    WritePrivateProfileString("QUVrix", "System", "Renamed By Hand", (start / "quv.ini").c_str());
    win::headless::Reset();
    quv::ResetSharedState();
    win::headless::ScriptAnyMessageBox([](const win::headless::MessageBoxRecord&) { return IDOK; });
    win::headless::ScriptDialog("ABOUT", [](HWND dlg) { win::input::Click(GetDlgItem(dlg, 100)); });
    Run("", {[&] { system = quv::S.gSystem; }});
    EXPECT_EQ(system, 4);
    EXPECT_EQ(WinIni("QUV Gaxette", "Systems"), "4");
    EXPECT_EQ(WinIni("QUV Gaxette", "QUVGAX4"), "Renamed By Hand," + dir);
}

TEST_F(AppTest, CommandLineNamesTheDatabaseDirectory) {
    WriteProfileString("QUV Gaxette", "Systems", "1");
    WriteProfileString("QUV Gaxette", "QUVGAX1", "Quick Start Company,/x/quick");
    fs::create_directories(root / "clients");
    fs::copy_file(QUVRIX_DATA_DIR "/quvrix.dbd", root / "clients" / "quvrix.dbd");
    std::string cwd, dbdPath, file;
    // A relative directory is taken from the start directory; trailing
    // slashes go.
    Run("../clients//", {[&] {
            cwd = fs::current_path().string();
            dbdPath = quv::S.dbdPath;
            file = quv::S.quvPrFile;
        }});
    const std::string clients = (root / "clients").string();
    EXPECT_EQ(cwd, clients);
    EXPECT_EQ(dbdPath, clients + "/");
    EXPECT_EQ(file, clients + "/quv.ini");
    // Entry 1 points to /x/quick, so the clients directory has no match and is appended as entry
    // 2.
    EXPECT_EQ(WinIni("QUV Gaxette", "QUVGAX2"), "No System Name," + clients);
    EXPECT_TRUE(fs::exists(root / "clients" / "quv.ini"));
}

TEST_F(AppTest, DatabaseThatCannotOpenIsReportedAndTheProgramGoesOn) {
    WriteProfileString("QUV Gaxette", "Systems", "1");
    // The directory exists but holds no quvrix.dbd, so opening the database fails.
    fs::create_directories(root / "empty");
    bool ran = false;
    Run((root / "empty").string(), {[&] { ran = true; }});
    EXPECT_TRUE(ran);
    const auto& boxes = win::headless::MessageBoxes();
    ASSERT_GE(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].caption, "Database Error");
    // The box uses DbError's layout, shown in the last test, with padded labels before each value.
    EXPECT_NE(boxes[0].text.find("Source File Name:  quvrix2\nLine Number:       67\n"), std::string::npos)
        << boxes[0].text;
}

TEST_F(AppTest, ReopenFollowsTheWindowAtExit) {
    const fs::path ini = start / "quv.ini";
    // Reopen follows the window's state at exit: a minimized window writes 2, a restored one 0,
    // and the first-start default 1 means maximized.
    WritePrivateProfileString("QUVrix", "Reopen", "0", ini.c_str());
    WriteProfileString("QUV Gaxette", "Systems", "1");
    Run("", {[] { ShowWindow(quv::S.hWndTOP, SW_MINIMIZE); }});
    EXPECT_EQ(Setting(ini, "Reopen"), "2");
    win::headless::Reset();
    quv::ResetSharedState();
    win::headless::ScriptAnyMessageBox([](const win::headless::MessageBoxRecord&) { return IDOK; });
    win::headless::ScriptDialog("ABOUT", [](HWND dlg) { win::input::Click(GetDlgItem(dlg, 100)); });
    Run("", {[] { ShowWindow(quv::S.hWndTOP, SW_RESTORE); }});
    EXPECT_EQ(Setting(ini, "Reopen"), "0");
}

TEST_F(AppTest, ClosingTheWindowStoresThePendingCommentAndSaves) {
    UseTutorial();
    int32_t number = 0;
    // A main-loop step is added and WINMAIN called directly, with the quick directory as the
    // command line, so the close happens inside the program's own loop and its exit path runs
    // before WINMAIN returns.
    win::headless::AddMainLoopStep([&] {
        win::input::SelectLine(quv::S.hWndLB, 0);
        // The selected person's number is kept so the database can be read back for that person
        // after exit.
        number = quv::S.namefile.lNbr;
        win::input::Type(quv::S.hWndLB2, "Closed with the window.");
        win::input::Close(quv::S.hWndTOP);
    });
    EXPECT_EQ(quv::WINMAIN(reinterpret_cast<HINSTANCE>(1), nullptr, quick.c_str(), SW_SHOWNORMAL), 0);
    EXPECT_EQ(Setting(quick / "quv.ini", "Option Stats"), "ON");

    HDB h = 0;
    ASSERT_EQ(DbOpen(nullptr, (quick.string() + "/").c_str(), "quvrix.dbd", &h), 0);
    db::NameFile person{};
    // The database is reopened after exit to find the person and the first member of its message
    // set, which must hold the typed comment.
    ASSERT_EQ(XDbRecordGetByKey(h, "namefile", "lNbr", &person, sizeof person, &number, sizeof number), 0);
    db::Message chunk{};
    ASSERT_EQ(XDbSetGetFirst(h, "namefile", "message", &chunk, sizeof chunk), 0);
    EXPECT_NE(std::string(chunk.szText).find("Closed with the window."), std::string::npos) << chunk.szText;
    DbClose(h);
}

TEST_F(AppTest, PositionPastTheOldScreenIsWrittenAsZero) {
    const fs::path ini = start / "quv.ini";
    WriteProfileString("QUV Gaxette", "Systems", "1");
    WritePrivateProfileString("QUVrix", "Reopen", "0", ini.c_str());
    // An x of 700 is past the old screen and comes back as 0, while y of 20 is kept.
    WritePrivateProfileString("QUVrix", "x", "700", ini.c_str());
    WritePrivateProfileString("QUVrix", "y", "20", ini.c_str());
    Run();
    EXPECT_EQ(Setting(ini, "x"), "0");
    EXPECT_EQ(Setting(ini, "y"), "20");
}

TEST(DbError, ShowsTheStatusHalvesUnitAndLine) {
    // No fixture here: the headless driver is installed by hand and reset at the end.
    win::headless::Install();
    win::headless::ScriptAnyMessageBox([](const win::headless::MessageBoxRecord&) { return IDOK; });
    // MakeResult(20, -3) is shown as error code 20 and extended code -3; kLibNoMemory shows as -4
    // and -1.
    quv::DbError(nullptr, db::MakeResult(20, -3), "loadlist", 299);
    quv::DbError(nullptr, db::kLibNoMemory, "msgsave", 96);
    const auto& boxes = win::headless::MessageBoxes();
    ASSERT_EQ(boxes.size(), 2u);
    EXPECT_EQ(boxes[0].caption, "Database Error");
    EXPECT_EQ(boxes[0].type, MB_OK | MB_ICONEXCLAMATION);
    EXPECT_EQ(boxes[0].text,
              "Error Code:        20\nExtended Code:     -3\n\nSource File Name:  loadlist\nLine Number:     "
              "  299\n\n"
              "Contact Technical Support\n");
    EXPECT_NE(boxes[1].text.find("Error Code:        -4\nExtended Code:     -1\n"), std::string::npos);
    win::headless::Reset();
}

}  // namespace
