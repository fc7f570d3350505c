// Dialogs: templates, the modal loop, focus and the dialog keys.
#include <string>
#include <vector>

#include "fixture.h"

using namespace wintest;
namespace headless = win::headless;
namespace input = win::input;

namespace {

// A small dialog: a multi-line edit, a list, two edits, a default OK, a
// Cancel, a scroll bar. Tab order: 501, 502, 503, 504 (the disabled 505 and
// the hidden 506 are skipped), 1, 2.
void RegisterTestDialog(const char* name, DWORD extraStyle = 0) {
    // The template's x, y, cx and cy are in dialog units, which MapDialogRect turns into pixels
    // from the template's font.
    win::DialogTemplate t;
    t.name = name;
    t.caption = "Test";
    t.style = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | extraStyle;
    t.x = 10;
    t.y = 10;
    t.cx = 200;
    t.cy = 100;
    t.font = "Helv";
    t.pointSize = 8;
    t.items = {
        {"Label", -1, "static", SS_LEFT, 4, 4, 40, 8},
        {"", 501, "edit", ES_LEFT | WS_BORDER | WS_TABSTOP, 50, 4, 40, 12},
        {"", 502, "listbox", LBS_NOTIFY | WS_BORDER | WS_TABSTOP, 50, 20, 40, 40},
        {"", 503, "edit", ES_MULTILINE | WS_BORDER | WS_TABSTOP, 100, 4, 60, 40},
        {"", 504, "edit", ES_LEFT | WS_BORDER | WS_TABSTOP, 100, 50, 40, 12},
        {"", 505, "edit", ES_LEFT | WS_BORDER | WS_TABSTOP | WS_DISABLED, 100, 64, 40, 12},
        {"", 506, "edit", ES_LEFT | WS_BORDER | WS_TABSTOP, 100, 78, 40, 12, WS_VISIBLE},
        {"OK", IDOK, "button", BS_DEFPUSHBUTTON | WS_TABSTOP, 150, 80, 40, 14},
        {"Cancel", IDCANCEL, "button", BS_PUSHBUTTON | WS_TABSTOP, 100, 80, 40, 14},
        {"", 509, "scrollbar", SBS_VERT, 190, 4, 8, 30},
    };
    // The dialog is registered under the given name, and DialogBox and CreateDialog look it up by
    // that name; the fixture's SetUp registers it before every test.
    win::RegisterDialog(t);
}

// The dialog procedure logs commands and notifications; OK and Cancel end
// the dialog with their ids. What WM_INITDIALOG does is set per test.
BOOL (*g_onInit)(HWND) = nullptr;

// It returns TRUE for each message it handles, and FALSE to leave the message to the dialog's
// default handling.
BOOL TestDlgProc(HWND hDlg, UINT msg, WPARAM wParam, LPARAM lParam) {
    switch (msg) {
        case WM_INITDIALOG:
            // With no per-test hook it returns TRUE, so the dialog itself gives the focus to the
            // first tab stop (501).
            return g_onInit ? g_onInit(hDlg) : TRUE;
        case WM_COMMAND:
            Log().push_back(Command(wParam, lParam));
            // LOWORD(wParam) is the control id, so OK ends the dialog with 1 and Cancel ends it
            // with 2; these become DialogBox's return value.
            if (LOWORD(wParam) == IDOK || LOWORD(wParam) == IDCANCEL) EndDialog(hDlg, LOWORD(wParam));
            return TRUE;
        case WM_VSCROLL:
            Log().push_back("WM_VSCROLL " + std::to_string(wParam) + " " +
                            std::to_string(HIWORD(static_cast<uintptr_t>(lParam)) ==
                                           reinterpret_cast<uintptr_t>(GetDlgItem(hDlg, 509))));
            return TRUE;
        case WM_SYSCOMMAND:
            // Only the custom item 570, which the system menu test appends, is logged and
            // consumed. Any other command, such as SC_CLOSE, returns FALSE and goes on to the
            // default handling.
            if (wParam == 570) {
                Log().push_back("WM_SYSCOMMAND 570");
                return TRUE;
            }
            return FALSE;
        case WM_USER + 100:
            Log().push_back("posted " + std::to_string(wParam));
            return TRUE;
        default:
            return FALSE;
    }
}

// The log without the notifications of the dialog's controls 501 to 509.
std::vector<std::string> WithoutNotifications() {
    std::vector<std::string> v;
    for (const auto& l : Log())
        if (l.rfind("WM_COMMAND 50", 0) != 0) v.push_back(l);
    return v;
}

class DialogTest : public WinTest {
  protected:
    void SetUp() override {
        WinTest::SetUp();
        // The hook is a global, so it is reset here so that one test's WM_INITDIALOG behaviour
        // cannot leak into the next.
        g_onInit = nullptr;
        RegisterTestDialog("TESTBOX");
        main = MainWindow();
    }
    // DialogBox runs the modal loop and only returns once the dialog ends. Each test queues its
    // ScriptDialog first, and that script then acts inside the loop.
    int Run() { return DialogBox(nullptr, "TESTBOX", main, TestDlgProc); }
    HWND main = nullptr;
};

TEST_F(DialogTest, FirstTabStopHasTheFocusAndTabFollowsTemplateOrder) {
    std::vector<int> order;
    // The script is queued under the lower-case "testbox", but the DialogsRun check at the end
    // expects "TESTBOX", so the test expects the name to match without regard to case.
    headless::ScriptDialog("testbox", [&](HWND d) {
        order.push_back(GetDlgCtrlID(GetFocus()));
        // Six Tabs from 501 give 502, 503, 504, 1 and 2, then wrap back to 501. The disabled 505,
        // the hidden 506, the static label and the scroll bar without WS_TABSTOP are all skipped.
        for (int i = 0; i < 6; ++i) {
            input::Key(d, VK_TAB);
            order.push_back(GetDlgCtrlID(GetFocus()));
        }
        // The true flag holds Shift down, so Shift+Tab from 501 wraps backwards to Cancel (2).
        input::Key(d, VK_TAB, true);
        order.push_back(GetDlgCtrlID(GetFocus()));
        EndDialog(d, 7);
    });
    EXPECT_EQ(Run(), 7);
    EXPECT_EQ(order, (std::vector<int>{501, 502, 503, 504, IDOK, IDCANCEL, 501, IDCANCEL}));
    // The owner was disabled while the dialog ran and has the focus again.
    EXPECT_TRUE(IsWindowEnabled(main));
    EXPECT_EQ(GetFocus(), main);
    EXPECT_EQ(headless::DialogsRun(), (std::vector<std::string>{"TESTBOX"}));
}

TEST_F(DialogTest, FocusStaysWhereInitDialogPutItWhenItReturnsFalse) {
    g_onInit = [](HWND d) -> BOOL {
        SetFocus(GetDlgItem(d, 504));
        // Returning FALSE from WM_INITDIALOG tells the dialog not to set the default focus, so 504
        // keeps it.
        return FALSE;
    };
    int focus = 0;
    headless::ScriptDialog("TESTBOX", [&](HWND d) {
        focus = GetDlgCtrlID(GetFocus());
        EXPECT_FALSE(IsWindowEnabled(main));
        EndDialog(d, 0);
    });
    Run();
    EXPECT_EQ(focus, 504);
}

TEST_F(DialogTest, EnterAndEscapeSendTheDefaultAndCancelIds) {
    struct Case {
        int focusId;  // 0: leave the first tab stop
        int key;
        std::vector<std::string> log;
        int result;
    } cases[] = {
        // Enter in a single-line edit: the default button's id.
        {0, VK_RETURN, {"WM_COMMAND 1 0"}, IDOK},
        // Enter on a focused push button: that button.
        {IDCANCEL, VK_RETURN, {"WM_COMMAND 2 0"}, IDCANCEL},
        // Escape: the dialog's own cancel id, wherever the focus is.
        {503, VK_ESCAPE, {"WM_COMMAND 2 0"}, IDCANCEL},
    };
    for (const auto& c : cases) {
        // This clears whatever the previous case left in the log before the dialog is created
        // again.
        Log().clear();
        headless::ScriptDialog("TESTBOX", [&](HWND d) {
            if (c.focusId) SetFocus(GetDlgItem(d, c.focusId));
            // The second clear drops the notifications caused by the SetFocus above, so only what
            // the key produced is kept.
            Log().clear();
            input::Key(d, c.key);
        });
        EXPECT_EQ(Run(), c.result) << c.focusId << " " << c.key;
        // Drop the focus notifications of the edits to keep the commands.
        std::vector<std::string> commands;
        for (const auto& l : Log())
            if (l == "WM_COMMAND 1 0" || l == "WM_COMMAND 2 0") commands.push_back(l);
        EXPECT_EQ(commands, c.log) << c.focusId << " " << c.key;
    }
}

TEST_F(DialogTest, EnterInAMultiLineEditStartsANewLine) {
    headless::ScriptDialog("TESTBOX", [&](HWND d) {
        HWND memo = GetDlgItem(d, 503);
        // Typing into the multi-line edit focuses it, so the Enter sent to the dialog goes to the
        // edit rather than to the default button.
        input::Type(memo, "one");
        input::Key(d, VK_RETURN);
        input::Type(memo, "two");
        char buf[32];
        GetWindowText(memo, buf, sizeof buf);
        // A line break in the edit's text is stored as the CR LF pair, so "one", Enter and "two"
        // read back as these eight characters.
        EXPECT_STREQ(buf, "one\r\ntwo");
        EXPECT_EQ(SendMessage(memo, EM_GETLINECOUNT, 0, 0), 2);
        input::Key(d, VK_ESCAPE);
    });
    EXPECT_EQ(Run(), IDCANCEL);
}

TEST_F(DialogTest, EndDialogDuringInitDialogEndsItAtOnce) {
    g_onInit = [](HWND d) -> BOOL {
        // The message box runs inside WM_INITDIALOG, before the dialog would show. It is answered
        // by the caption script registered below.
        MessageBox(d, "You have not selected a Person to update! ", "Selection Error", MB_OK | MB_ICONHAND);
        EndDialog(d, 1);
        return TRUE;
    };
    headless::ScriptMessageBox("Selection Error", [](const headless::MessageBoxRecord&) { return IDOK; });
    // No dialog script: the dialog never waits for the user.
    EXPECT_EQ(Run(), 1);
    // An empty DialogsRun shows that ending inside WM_INITDIALOG skips the dialog's message loop
    // altogether.
    EXPECT_TRUE(headless::DialogsRun().empty());
    ASSERT_EQ(headless::MessageBoxes().size(), 1u);
    EXPECT_EQ(headless::MessageBoxes()[0].caption, "Selection Error");
    EXPECT_TRUE(IsWindowEnabled(main));
}

TEST_F(DialogTest, LosingControlNotifiesBeforeTheClickedListActs) {
    headless::ScriptDialog("TESTBOX", [&](HWND d) {
        HWND list = GetDlgItem(d, 502);
        SendMessage(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>("line"));
        // Typing puts the focus on 501, so selecting in the list must first take the focus away
        // from it.
        input::Type(GetDlgItem(d, 501), "x");
        Log().clear();
        input::SelectLine(list, 0);
        EndDialog(d, 0);
    });
    Run();
    // The expected order is the edit's EN_KILLFOCUS, then the list's LBN_SETFOCUS, then
    // LBN_SELCHANGE.
    EXPECT_EQ(Log(), (std::vector<std::string>{"WM_COMMAND 501 " + std::to_string(EN_KILLFOCUS),
                                               "WM_COMMAND 502 " + std::to_string(LBN_SETFOCUS),
                                               "WM_COMMAND 502 " + std::to_string(LBN_SELCHANGE)}));
}

TEST_F(DialogTest, ModalLoopDispatchesQueuedMessagesInOrder) {
    // Posted before the dialog: the dialog's loop dispatches them, in the
    // order posted, before the user acts.
    PostMessage(main, WM_USER + 100, 1, 0);
    PostMessage(main, WM_USER + 100, 2, 0);
    g_onInit = [](HWND d) -> BOOL {
        PostMessage(d, WM_USER + 100, 3, 0);
        return TRUE;
    };
    headless::ScriptDialog("TESTBOX", [&](HWND d) {
        Log().push_back("script");
        // The command is posted, not sent, so the dialog ends only when its own loop dispatches
        // it, after the script and after every message queued earlier.
        PostMessage(d, WM_COMMAND, IDOK, 0);  // ends the dialog once dispatched
    });
    EXPECT_EQ(Run(), IDOK);
    // Messages 1 and 2 were posted to the owner but are logged by the dialog procedure as well,
    // since RecordingProc logs the same text. The expected order puts both ahead of message 3,
    // which was posted during WM_INITDIALOG.
    EXPECT_EQ(WithoutNotifications(),
              (std::vector<std::string>{"posted 1", "posted 2", "posted 3", "script", "WM_COMMAND 1 0"}));
}

TEST_F(DialogTest, ScrollBarAndSystemMenuReachTheDialog) {
    headless::ScriptDialog("TESTBOX", [&](HWND d) {
        AppendMenu(GetSystemMenu(d, FALSE), MF_STRING, 570, "C&opy Event");
        // Each scroll action is expected to log its line code (SB_LINEUP is 0, SB_LINEDOWN is 1),
        // followed by SB_ENDSCROLL (8).
        input::Scroll(GetDlgItem(d, 509), SB_LINEUP);
        input::Scroll(GetDlgItem(d, 509), SB_LINEDOWN);
        input::ChooseSystemMenuItem(d, 570);
        // The system menu's Close: WM_CLOSE, which posts IDCANCEL.
        input::ChooseSystemMenuItem(d, SC_CLOSE);
    });
    EXPECT_EQ(Run(), IDCANCEL);
    EXPECT_EQ(WithoutNotifications(),
              (std::vector<std::string>{"WM_VSCROLL 0 1", "WM_VSCROLL 8 1", "WM_VSCROLL 1 1",
                                        "WM_VSCROLL 8 1", "WM_SYSCOMMAND 570", "WM_COMMAND 2 0"}));
}

TEST_F(DialogTest, DialogItemHelpers) {
    headless::ScriptDialog("TESTBOX", [&](HWND d) {
        struct Case {
            const char* text;
            BOOL isSigned;
            UINT value;
            BOOL ok;
        } cases[] = {
            {"42", FALSE, 42, TRUE},
            {" 42 ", FALSE, 42, TRUE},
            {"-7", TRUE, static_cast<UINT>(-7), TRUE},
            {"-7", FALSE, 0, FALSE},
            {"4x", FALSE, 0, FALSE},
            {"", FALSE, 0, FALSE},
            {"99999999999", TRUE, 0, FALSE},
        };
        for (const auto& c : cases) {
            SetDlgItemText(d, 501, c.text);
            // ok starts at -1 so the check below proves that GetDlgItemInt wrote it in every case.
            BOOL ok = -1;
            EXPECT_EQ(GetDlgItemInt(d, 501, &ok, c.isSigned), c.value) << c.text;
            EXPECT_EQ(ok, c.ok) << c.text;
        }
        // With the signed flag the UINT bit pattern of -12 is written back as the text "-12",
        // which fits the 8-byte buffer with its terminator.
        SetDlgItemInt(d, 504, static_cast<UINT>(-12), TRUE);
        char buf[8];
        GetDlgItemText(d, 504, buf, sizeof buf);
        EXPECT_STREQ(buf, "-12");
        EXPECT_EQ(GetDlgItem(d, 999), nullptr);
        EXPECT_EQ(SendDlgItemMessage(d, 502, LB_GETCOUNT, 0, 0), 0);
        // Dialog units: Helv 8 gives base units wider than 4 pixels per 4.
        RECT r{0, 0, 4, 8};
        MapDialogRect(d, &r);
        EXPECT_GT(r.right, 0);
        EXPECT_GT(r.bottom, 0);
        EndDialog(d, 0);
    });
    Run();
}

TEST_F(DialogTest, UnansweredDialogFailsInsteadOfHanging) {
    // With expectFailure set, the fixture's failure handler stores the message in failures without
    // failing the test.
    expectFailure = true;
    EXPECT_EQ(Run(), -1);
    ASSERT_EQ(failures.size(), 1u);
    EXPECT_NE(failures[0].find("TESTBOX"), std::string::npos);
    // A script that leaves the dialog open fails the same way.
    failures.clear();
    // An empty script returns without ending the dialog, so the driver is expected to report it as
    // still open and make DialogBox return -1.
    headless::ScriptDialog("TESTBOX", [](HWND) {});
    EXPECT_EQ(Run(), -1);
    ASSERT_EQ(failures.size(), 1u);
    EXPECT_NE(failures[0].find("still open"), std::string::npos);
    // An unknown template gives -1 without a dialog.
    EXPECT_EQ(DialogBox(nullptr, "NOSUCH", main, TestDlgProc), -1);
}

TEST_F(DialogTest, ModelessDialogTakesItsKeysThroughIsDialogMessage) {
    HWND d = CreateDialog(nullptr, "TESTBOX", main, TestDlgProc);
    ASSERT_NE(d, nullptr);
    // SW_SHOWNA shows the modeless dialog without activating it; it has no modal loop of its own.
    ShowWindow(d, SW_SHOWNA);
    PostMessage(GetDlgItem(d, 504), WM_KEYDOWN, VK_ESCAPE, 0);
    MSG m{};
    // IsDialogMessage is asked first, so the Escape keydown posted to 504 becomes the dialog's
    // IDCANCEL command instead of reaching the edit.
    while (PeekMessage(&m, nullptr, 0, 0, PM_REMOVE))
        if (!IsDialogMessage(d, &m)) DispatchMessage(&m);
    EXPECT_EQ(Log().back(), "WM_COMMAND 2 0");
    DestroyWindow(d);
    EXPECT_FALSE(IsWindow(d));
}

}  // namespace
