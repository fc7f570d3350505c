// Menus from templates: check marks, graying, renaming, popups.
#include <string>
#include <vector>

#include "fixture.h"

using namespace wintest;

namespace {

// Registers a template named "TEST_MENU" and a window class whose menu name "test_menu" differs
// only in case, so the window built in SetUp gets its menu from the template; tests then read the
// messages the window receives through Log().
class MenuTest : public WinTest {
  protected:
    void SetUp() override {
        WinTest::SetUp();
        win::MenuTemplate m;
        m.name = "TEST_MENU";
        // Commands used below: 116 Exit, 121 Undo, 124 grayed Paste, 234 checked Display Amounts,
        // and 300 Deep inside the nested More popup; popups and the separator carry id 0.
        m.items = {
            {"&File", 0, MF_POPUP, {{"&Open", 112}, {"", 0, MF_SEPARATOR}, {"E&xit", 116}}},
            {"&Edit", 0, MF_POPUP, {{"&Undo", 121}, {"&Paste", 124, MF_GRAYED}}},
            {"&Options",
             0,
             MF_POPUP,
             {{"Display &Amounts", 234, MF_CHECKED}, {"&More", 0, MF_POPUP, {{"&Deep", 300}}}}},
        };
        win::RegisterMenu(m);
        WNDCLASS wc{};
        wc.lpfnWndProc = RecordingProc;
        wc.lpszClassName = "TEST:MENU";
        wc.lpszMenuName = "test_menu";
        RegisterClass(&wc);
        main = CreateWindow("TEST:MENU", "Main", WS_OVERLAPPEDWINDOW, 0, 0, 600, 400, nullptr, nullptr,
                            nullptr, nullptr);
        ShowWindow(main, SW_SHOWNORMAL);
        menu = GetMenu(main);
    }
    // Looks an item up by command id across nested popups as well, as Label(300) finding Deep
    // shows.
    std::string Label(UINT id) {
        char buf[64];
        GetMenuString(menu, id, buf, sizeof buf, MF_BYCOMMAND);
        return buf;
    }
    HWND main = nullptr;
    HMENU menu = nullptr;
};

TEST_F(MenuTest, ClassMenuComesFromItsTemplate) {
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(GetMenuItemCount(menu), 3);
    // The File popup counts its separator, giving 3 items, and Exit sits at position 2 with
    // command 116.
    EXPECT_EQ(GetMenuItemCount(GetSubMenu(menu, 0)), 3);
    EXPECT_EQ(GetMenuItemID(GetSubMenu(menu, 0), 2), 116u);
    EXPECT_EQ(Label(300), "&Deep");
    // A popup's state holds its item count in the high byte.
    EXPECT_EQ(GetMenuState(menu, 1, MF_BYPOSITION) >> 8, 2u);
    // An unknown command gives (UINT)-1 rather than any flag combination.
    EXPECT_EQ(GetMenuState(menu, 999, MF_BYCOMMAND), static_cast<UINT>(-1));
    EXPECT_EQ(LoadMenu(nullptr, "NOSUCH"), nullptr);
}

TEST_F(MenuTest, CheckGrayAndRenameByCommand) {
    // CheckMenuItem returns the previous check state: MF_CHECKED for 234, 0 for the unchecked 300,
    // and -1 for an unknown command.
    EXPECT_EQ(CheckMenuItem(menu, 234, MF_BYCOMMAND | MF_UNCHECKED), static_cast<DWORD>(MF_CHECKED));
    EXPECT_EQ(GetMenuState(menu, 234, MF_BYCOMMAND) & MF_CHECKED, 0u);
    EXPECT_EQ(CheckMenuItem(menu, 300, MF_BYCOMMAND | MF_CHECKED), 0u);
    EXPECT_EQ(GetMenuState(menu, 300, MF_BYCOMMAND) & MF_CHECKED, static_cast<UINT>(MF_CHECKED));
    // EnableMenuItem likewise returns the old state, MF_GRAYED for Paste.
    EXPECT_EQ(EnableMenuItem(menu, 124, MF_BYCOMMAND | MF_ENABLED), static_cast<BOOL>(MF_GRAYED));
    EnableMenuItem(menu, 121, MF_BYCOMMAND | MF_GRAYED);
    EXPECT_EQ(GetMenuState(menu, 121, MF_BYCOMMAND) & MF_GRAYED, static_cast<UINT>(MF_GRAYED));
    EXPECT_EQ(CheckMenuItem(menu, 999, MF_BYCOMMAND | MF_CHECKED), static_cast<DWORD>(-1));
    // Renaming keeps the command; the check mark is what the flags say.
    ModifyMenu(menu, 234, MF_BYCOMMAND | MF_STRING | MF_CHECKED, 234, "Display Dollars");
    EXPECT_EQ(Label(234), "Display Dollars");
    EXPECT_EQ(GetMenuState(menu, 234, MF_BYCOMMAND) & MF_CHECKED, static_cast<UINT>(MF_CHECKED));
    // MF_CHANGE by command replaces Exit with "&Quit" under the new id 117, so id 116 no longer
    // exists afterwards.
    ChangeMenu(menu, 116, "&Quit", 117, MF_CHANGE | MF_BYCOMMAND);
    EXPECT_EQ(Label(117), "&Quit");
    EXPECT_EQ(GetMenuState(menu, 116, MF_BYCOMMAND), static_cast<UINT>(-1));
}

TEST_F(MenuTest, ChoosingAnItemOpensItsPopupAndRefusesGrayedItems) {
    // Choosing Deep opens each popup on the way from the top before the command is sent: the
    // logged numbers follow the positions, Options at 2, then More at 1 inside it.
    EXPECT_TRUE(win::input::ChooseMenuItem(main, 300));
    EXPECT_EQ(Log(),
              (std::vector<std::string>{"WM_INITMENUPOPUP 2 0", "WM_INITMENUPOPUP 1 0", "WM_COMMAND 300 0"}));
    Log().clear();
    // A grayed item still opens its popup, Edit at position 1, but sends no command; an unknown id
    // logs nothing at all.
    EXPECT_FALSE(win::input::ChooseMenuItem(main, 124));
    EXPECT_FALSE(win::input::ChooseMenuItem(main, 999));
    EXPECT_EQ(Log(), (std::vector<std::string>{"WM_INITMENUPOPUP 1 0"}));
    // The system menu reports itself as such.
    Log().clear();
    EXPECT_TRUE(win::input::ChooseSystemMenuItem(main, SC_MINIMIZE));
    EXPECT_EQ(Log().front(), "WM_INITMENUPOPUP 0 1");
    EXPECT_TRUE(IsIconic(main));
}

// Destroying the window frees the menu and its submenus, so both handles then report -1 items.
TEST_F(MenuTest, DestroyingTheWindowFreesItsMenu) {
    HMENU sub = GetSubMenu(menu, 0);
    DestroyWindow(main);
    EXPECT_EQ(GetMenuItemCount(menu), -1);
    EXPECT_EQ(GetMenuItemCount(sub), -1);
}

}  // namespace

namespace {

// Unlike ChooseMenuItem, these report one step each: MenuOpening logs WM_INITMENUPOPUP for a popup
// of the window's menu or its system menu and refuses a popup the window does not own; MenuPicked
// sends WM_COMMAND for an enabled item, refuses a grayed one, and sends WM_SYSCOMMAND for a system
// command.
TEST_F(MenuTest, DriverShownMenusReportOpeningAndPicks) {
    HMENU more = GetSubMenu(GetSubMenu(menu, 2), 1);
    EXPECT_TRUE(win::input::MenuOpening(main, more));
    EXPECT_TRUE(win::input::MenuOpening(main, GetSystemMenu(main, FALSE)));
    EXPECT_FALSE(win::input::MenuOpening(main, CreatePopupMenu()));
    EXPECT_TRUE(win::input::MenuPicked(main, 300));
    EXPECT_FALSE(win::input::MenuPicked(main, 124));  // grayed
    EXPECT_TRUE(win::input::MenuPicked(main, SC_MAXIMIZE));
    EXPECT_EQ(Log(),
              (std::vector<std::string>{"WM_INITMENUPOPUP 1 0", "WM_INITMENUPOPUP 0 1", "WM_COMMAND 300 0",
                                        "WM_SYSCOMMAND " + std::to_string(SC_MAXIMIZE)}));
    EXPECT_TRUE(IsZoomed(main));
}

}  // namespace
