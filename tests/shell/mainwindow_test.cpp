// The main window: options restored from the settings, the amount and status
// lines, the Edit menu state and counts past 16 bits.
#include <cstdio>
#include <cstring>

#include "app_fixture.h"
#include "db/records.h"
#include "resources/ids.h"
#include "zumlink/zumlink.h"

using namespace apptest;

namespace {

// Drives the program's main window through the test fixture: each test queues a lambda that runs
// inside the program, copies window, menu and shared-state values into locals, and is checked
// after Run returns. MainWindowTest calls UseTutorial after the base set-up, and Grayed reads one
// command's grayed flag from the top window's menu. The tests cover options read from quv.ini and
// written back at exit, the formatted amount lines and all eight status strings, which Edit items
// are grayed as the comment box and clipboard change, and a database holding more people than a
// 16-bit count can.
class MainWindowTest : public AppTest {
  protected:
    void SetUp() override {
        AppTest::SetUp();
        UseTutorial();
    }
    static bool Grayed(int id) {
        // Only the MF_GRAYED bit is kept, so a checked or otherwise flagged item still reads as
        // not grayed unless it is also grayed.
        return (GetMenuState(GetMenu(quv::S.hWndTOP), id, MF_BYCOMMAND) & MF_GRAYED) != 0;
    }
};

TEST_F(MainWindowTest, OptionsAreRestoredByTheirCommands) {
    const fs::path ini = quick / "quv.ini";
    // The values vary in case on purpose: "ON", "on" and "On" all count as on, while "yes" and
    // "OFF" count as off.
    WritePrivateProfileString("QUVrix", "Option Company", "ON", ini.c_str());
    WritePrivateProfileString("QUVrix", "Option Zip", "on", ini.c_str());
    WritePrivateProfileString("QUVrix", "Option Stats", "On", ini.c_str());
    WritePrivateProfileString("QUVrix", "Option Events", "yes", ini.c_str());
    WritePrivateProfileString("QUVrix", "Option Report", "OFF", ini.c_str());
    // Each local starts at the opposite of what the checks expect, so a step that never ran fails
    // instead of passing by default.
    bool company = true, zip = false, amounts = false, events = true, captionsEnabled = true,
         linesVisible = false;
    int32_t type = -1;
    std::string firstLine, amountsText;
    // The checks run only after Run returns, so the lambda copies every value it needs while the
    // program's windows and state are live.
    Run(quick.string(), {[&] {
            company = Checked(quv::IDM_COMPANY);
            zip = Checked(quv::IDM_ZIP);
            amounts = Checked(quv::IDM_AMOUNTS);
            events = Checked(quv::IDM_SHOWEVENTS);
            type = quv::S.gType;
            firstLine = Lines(quv::S.hWndLB).front();
            // Static control 3's enabled state and static 6's visibility are read here so the
            // checks below can tie them to the options just read.
            captionsEnabled = IsWindowEnabled(quv::S.hWndStatic[3]) != 0;
            linesVisible = IsWindowVisible(quv::S.hWndStatic[6]) != 0;
            char text[64] = {};
            GetMenuString(GetMenu(quv::S.hWndTOP), quv::IDM_AMOUNTS, text, sizeof text, MF_BYCOMMAND);
            amountsText = text;
        }});
    // Company then Zip ran: the list ends showing zip codes.
    EXPECT_FALSE(company);
    EXPECT_TRUE(zip);
    EXPECT_EQ(type, 2);
    EXPECT_EQ(firstLine, "02110, Carter");
    EXPECT_TRUE(amounts);
    EXPECT_FALSE(events);  // only "ON" without regard to case counts
    EXPECT_FALSE(captionsEnabled);
    EXPECT_TRUE(linesVisible);
    // The tutorial calls its amount "Sales".
    EXPECT_EQ(amountsText, "Display Sales");
    // Written back as the menu shows them.
    EXPECT_EQ(Setting(ini, "Option Zip"), "ON");
    // Company reads ON but is written back OFF because Zip, applied after it, replaced it in the
    // menu.
    EXPECT_EQ(Setting(ini, "Option Company"), "OFF");
    EXPECT_EQ(Setting(ini, "Option Stats"), "ON");
    EXPECT_EQ(Setting(ini, "Option Events"), "OFF");
}

TEST_F(MainWindowTest, AmountLinesAndStatusLine) {
    std::vector<std::string> amounts;
    std::vector<std::string> status;
    Run("", {[&] {
            // The four amounts cover a fraction, a negative needing rounding, zero and a
            // seven-digit value; each is shown right-aligned with two decimals, so -1234.567
            // becomes -1234.57.
            quv::S.dPeople = 25.5;
            quv::S.dEvents = -1234.567;
            quv::S.dPerson = 0;
            quv::S.dEvent = 1234567.5;
            // IDC_AMOUNTS rewrites static controls 6 to 9 from the four amounts set above.
            SendMessage(quv::S.hWndTOP, WM_COMMAND, quv::IDC_AMOUNTS, 0);
            for (int i = 6; i <= 9; ++i) amounts.push_back(Text(quv::S.hWndStatic[i]));
            // The three low bits of i select gPartial (4), gDate (2) and gShow (1), so the loop
            // visits all eight combinations in order; i = 5, for example, gives "Subset-Selected
            // Events".
            for (int i = 0; i < 8; ++i) {
                quv::S.gPartial = (i & 4) != 0;
                quv::S.gDate = (i & 2) != 0;
                quv::S.gShow = (i & 1) != 0;
                SendMessage(quv::S.hWndTOP, WM_COMMAND, quv::IDC_STATUS, 0);
                status.push_back(Text(quv::S.hWndStatic[2]));
            }
            quv::S.gPartial = quv::S.gDate = quv::S.gShow = 0;
        }});
    EXPECT_EQ(amounts,
              (std::vector<std::string>{
                  "Total Amount-People List =      25.50", "Total Amount-Event List   =   -1234.57",
                  "Amount-Selected Person   =       0.00", "Amount-Selected Event     =  1234567.50"}));
    EXPECT_EQ(status,
              (std::vector<std::string>{"Full DataBase", "Selected Events", "Date Set",
                                        "Date Set-Selected Events", "Subset", "Subset-Selected Events",
                                        "Subset-Date Set", "Subset-Date Set-Selected Events"}));
}

TEST_F(MainWindowTest, EditMenuFollowsTheCommentBox) {
    // Each field is true when that Edit item is grayed.
    struct State {
        bool undo, cut, copy, paste;
    };
    std::vector<State> seen;
    auto look = [&] {
        // The state is read after popup 1 is opened, the point at which the program brings the
        // Edit items up to date.
        win::input::OpenPopup(quv::S.hWndTOP, 1);
        seen.push_back(
            {Grayed(quv::IDM_UNDO), Grayed(quv::IDM_CUT), Grayed(quv::IDM_COPY), Grayed(quv::IDM_PASTE)});
    };
    Run("", {[&] {
            // Emptying the clipboard first makes the starting Paste state independent of earlier
            // tests.
            OpenClipboard(nullptr);
            EmptyClipboard();
            CloseClipboard();
            look();  // empty box, empty clipboard
            win::input::Type(quv::S.hWndLB2, "hello");
            // Selects "hel", the first three characters, so Cut and Copy have something to act on.
            SendMessage(quv::S.hWndLB2, EM_SETSEL, 0, MAKELONG(0, 3));
            look();  // typed and selected
            SendMessage(quv::S.hWndTOP, WM_COMMAND, quv::IDM_COPY, 0);
            // The caret collapses at 5, the end of "hello": nothing is selected, but the clipboard
            // now holds text, which the third look records.
            SendMessage(quv::S.hWndLB2, EM_SETSEL, 0, MAKELONG(5, 5));
            look();  // copied, nothing selected
        }});
    ASSERT_EQ(seen.size(), 3u);
    EXPECT_TRUE(seen[0].undo && seen[0].cut && seen[0].copy && seen[0].paste);
    EXPECT_FALSE(seen[1].undo || seen[1].cut || seen[1].copy);
    EXPECT_TRUE(seen[1].paste);
    EXPECT_TRUE(seen[2].cut && seen[2].copy);
    EXPECT_FALSE(seen[2].paste);
}

TEST_F(MainWindowTest, CountsPastSixteenBits) {
    // More people than a 16-bit count holds.
    constexpr int kPeople = 33000;
    {
        const fs::path dir = root / "big";
        fs::create_directories(dir);
        fs::copy_file(QUVRIX_DATA_DIR "/quvrix.dbd", dir / "quvrix.dbd");
        HDB h = 0;
        ASSERT_EQ(DbOpen(nullptr, (dir.string() + "/").c_str(), "quvrix.dbd", &h), 0);
        // The setup record gets the number just past the last person added below.
        db::Setup setup{db::kFirstPersonNumber + kPeople};
        ASSERT_EQ(XDbRecordAdd(h, "setup", &setup, sizeof setup), 0);
        db::NameFile p{};
        // Every person has an amount of 1, so the people total must equal the count.
        p.dAmount = 1;
        std::memset(p.szChecks, 'N', 20);
        for (int i = 0; i < kPeople; ++i) {
            p.lNbr = db::kFirstPersonNumber + i;
            // Names are numbered and zero-padded to five digits, so each of the 33000 records has
            // a distinct name.
            std::snprintf(p.szlName, sizeof p.szlName, "Name%05d", i);
            ASSERT_EQ(XDbRecordAdd(h, "namefile", &p, sizeof p), 0);
        }
        ASSERT_EQ(DbClose(h), 0);
    }
    int32_t r = 0, s = 0;
    double total = 0;
    std::string count;
    Run((root / "big").string(), {[&] {
            r = quv::S.r;
            s = quv::S.s;
            total = quv::S.dPeople;
            count = Text(quv::S.hWndStatic[1]);
        }});
    // 33000 exceeds 32767, the largest signed 16-bit value, so any count kept in 16 bits would
    // fail these checks.
    EXPECT_EQ(r, kPeople);
    EXPECT_EQ(s, kPeople);
    EXPECT_EQ(total, kPeople);
    EXPECT_EQ(count, "33000 of 33000 Records Selected");
}

}  // namespace
