// The headless driver: message box scripts and records, the main loop,
// and Reset.
#include <string>
#include <vector>

#include "fixture.h"

using namespace wintest;
namespace headless = win::headless;

namespace {

TEST_F(WinTest, MessageBoxesAreAnsweredByCaptionAndRecorded) {
    HWND main = MainWindow();
    // Scripts are matched by caption. The answer depends on the box text, so the two boxes below
    // with this caption get IDYES and IDNO.
    headless::ScriptMessageBox("Person Delete", [&](const headless::MessageBoxRecord& box) {
        // The owner takes no input while its box is up.
        EXPECT_FALSE(IsWindowEnabled(main));
        return box.text.find("Smith") != std::string::npos ? IDYES : IDNO;
    });
    EXPECT_EQ(MessageBox(main, "About to Delete Smith - Are you SURE ?", "Person Delete", MB_YESNO), IDYES);
    EXPECT_EQ(MessageBox(main, "About to Delete Jones - Are you SURE ?", "Person Delete", MB_YESNO), IDNO);
    // The catch-all script answers boxes whose caption has no script of its own, such as
    // "Selection Error" below.
    headless::ScriptAnyMessageBox([](const headless::MessageBoxRecord&) { return IDOK; });
    EXPECT_EQ(MessageBox(nullptr, "Dates have not been set", "Selection Error", MB_OK | MB_ICONHAND), IDOK);
    const auto& boxes = headless::MessageBoxes();
    ASSERT_EQ(boxes.size(), 3u);
    EXPECT_EQ(boxes[0].owner, main);
    EXPECT_EQ(boxes[0].type, MB_YESNO);
    EXPECT_EQ(boxes[2].text, "Dates have not been set");
    EXPECT_EQ(boxes[2].caption, "Selection Error");
    EXPECT_EQ(boxes[2].type, MB_OK | MB_ICONHAND);
    EXPECT_TRUE(IsWindowEnabled(main));
}

TEST_F(WinTest, UnansweredMessageBoxFailsAndGivesZero) {
    expectFailure = true;
    // An unanswered box returns 0 and reports a failure that names its caption, yet it is still
    // recorded.
    EXPECT_EQ(MessageBox(nullptr, "text", "Nobody", MB_OK), 0);
    ASSERT_EQ(failures.size(), 1u);
    EXPECT_NE(failures[0].find("Nobody"), std::string::npos);
    EXPECT_EQ(headless::MessageBoxes().size(), 1u);
}

TEST_F(WinTest, MainLoopRunsStepsUntilQuit) {
    HWND main = MainWindow();
    // The steps are expected to run one at a time once the queue is empty. The log shows message
    // 0, posted directly, dispatched before the first step's message 1.
    headless::AddMainLoopStep([&] { PostMessage(main, WM_USER + 100, 1, 0); });
    headless::AddMainLoopStep([&] { PostMessage(main, WM_CLOSE, 0, 0); });
    PostMessage(main, WM_USER + 100, 0, 0);
    // The window's end posts the quit, as the program's WM_DESTROY does.
    MSG m{};
    int dispatched = 0;
    while (GetMessage(&m, nullptr, 0, 0)) {
        TranslateMessage(&m);
        DispatchMessage(&m);
        // The counter makes sure the quit is posted only once, on the first message after the
        // window is destroyed. Its exit code 3 comes back in the WM_QUIT wParam.
        if (!IsWindow(main) && dispatched++ == 0) PostQuitMessage(3);
    }
    EXPECT_EQ(m.message, WM_QUIT);
    EXPECT_EQ(m.wParam, 3u);
    EXPECT_EQ(Log(), (std::vector<std::string>{"posted 0", "posted 1"}));
    // With no step left the loop fails loudly and ends instead of hanging.
    expectFailure = true;
    // With no step left and an empty queue, GetMessage returns FALSE and reports one failure
    // instead of blocking.
    EXPECT_FALSE(GetMessage(&m, nullptr, 0, 0));
    EXPECT_EQ(failures.size(), 1u);
}

TEST_F(WinTest, QuitComesAfterOlderMessages) {
    HWND main = MainWindow();
    // The quit is posted first but is expected to come out only after the user message, so WM_QUIT
    // waits until no other posted message is left.
    PostQuitMessage(0);
    PostMessage(main, WM_USER + 100, 5, 0);
    MSG m{};
    ASSERT_TRUE(PeekMessage(&m, nullptr, 0, 0, PM_REMOVE));
    EXPECT_EQ(m.message, WM_USER + 100);
    ASSERT_TRUE(PeekMessage(&m, nullptr, 0, 0, PM_REMOVE));
    EXPECT_EQ(m.message, WM_QUIT);
    EXPECT_FALSE(PeekMessage(&m, nullptr, 0, 0, PM_REMOVE));
}

TEST_F(WinTest, ResetClearsAllState) {
    HWND main = MainWindow();
    HWND edit = Child(main, "edit", "x", 0, 1);
    SetFocus(edit);
    PostMessage(main, WM_USER + 100, 1, 0);
    OpenClipboard(main);
    // GHND gives zeroed memory, so writing 'a' into the 2-byte block leaves a NUL-terminated
    // string.
    HGLOBAL h = GlobalAlloc(GHND, 2);
    static_cast<char*>(GlobalLock(h))[0] = 'a';
    GlobalUnlock(h);
    SetClipboardData(CF_TEXT, h);
    CloseClipboard();
    headless::ScriptAnyMessageBox([](const headless::MessageBoxRecord&) { return IDOK; });
    MessageBox(main, "t", "c", MB_OK);

    headless::Reset();
    EXPECT_FALSE(IsWindow(main));
    EXPECT_EQ(GetFocus(), nullptr);
    MSG m{};
    EXPECT_FALSE(PeekMessage(&m, nullptr, 0, 0, PM_NOREMOVE));
    EXPECT_FALSE(IsClipboardFormatAvailable(CF_TEXT));
    EXPECT_TRUE(headless::MessageBoxes().empty());
    // The program's class is gone, the built-in ones are back, scripts are
    // gone.
    WNDCLASS wc{};
    EXPECT_FALSE(GetClassInfo(nullptr, "TEST:MAIN", &wc));
    // A built-in class is still registered after Reset.
    EXPECT_TRUE(GetClassInfo(nullptr, "LISTBOX", &wc));
    expectFailure = true;
    // The catch-all script was cleared by Reset, so this box goes unanswered and reports a
    // failure.
    MessageBox(nullptr, "t", "c", MB_OK);
    EXPECT_EQ(failures.size(), 1u);
}

TEST_F(WinTest, DestroyTellsTheWindowBeforeItsChildrenAndDropsTheFocus) {
    static std::vector<std::string> order;
    order.clear();
    struct Proc {
        static LRESULT Call(HWND h, UINT msg, WPARAM w, LPARAM l) {
            if (msg == WM_DESTROY) {
                char buf[16];
                GetWindowText(h, buf, sizeof buf);
                // "+": its children still exist while it hears of its end.
                order.push_back(std::string(buf) + (GetWindow(h, GW_CHILD) ? "+" : ""));
            }
            return DefWindowProc(h, msg, w, l);
        }
    };
    WNDCLASS wc{};
    wc.lpfnWndProc = Proc::Call;
    wc.lpszClassName = "TEST:TREE";
    RegisterClass(&wc);
    HWND top = CreateWindow("TEST:TREE", "top", WS_OVERLAPPED | WS_VISIBLE, 0, 0, 10, 10, nullptr, nullptr,
                            nullptr, nullptr);
    HWND a =
        CreateWindow("TEST:TREE", "a", WS_CHILD | WS_VISIBLE, 0, 0, 5, 5, top, nullptr, nullptr, nullptr);
    CreateWindow("TEST:TREE", "a1", WS_CHILD | WS_VISIBLE, 0, 0, 5, 5, a, nullptr, nullptr, nullptr);
    CreateWindow("TEST:TREE", "b", WS_CHILD | WS_VISIBLE, 0, 0, 5, 5, top, nullptr, nullptr, nullptr);
    SetFocus(a);
    EXPECT_TRUE(DestroyWindow(top));
    // The expected order is parent before children, depth first: top, then a, then a's child a1,
    // then b.
    EXPECT_EQ(order, (std::vector<std::string>{"top+", "a+", "a1", "b"}));
    EXPECT_EQ(GetFocus(), nullptr);
    EXPECT_FALSE(IsWindow(a));
    // Destroying a handle that is already gone fails, and a message sent to it returns 0.
    EXPECT_FALSE(DestroyWindow(top));
    EXPECT_EQ(SendMessage(top, WM_GETTEXTLENGTH, 0, 0), 0);
}

TEST_F(WinTest, ShowAndPlacementStates) {
    HWND main = MainWindow();
    ShowWindow(main, SW_SHOWMAXIMIZED);
    EXPECT_TRUE(IsZoomed(main));
    ShowWindow(main, SW_SHOWMINIMIZED);
    EXPECT_TRUE(IsIconic(main));
    EXPECT_FALSE(IsZoomed(main));
    ShowWindow(main, SW_RESTORE);
    EXPECT_FALSE(IsIconic(main));
    HWND hidden = CreateWindow("static", "s", WS_CHILD, 0, 0, 5, 5, main, nullptr, nullptr, nullptr);
    EXPECT_FALSE(IsWindowVisible(hidden));
    // ShowWindow returns the previous visibility, which is FALSE because the child was created
    // without WS_VISIBLE.
    EXPECT_FALSE(ShowWindow(hidden, SW_SHOWNA));
    EXPECT_TRUE(IsWindowVisible(hidden));
    EXPECT_EQ(GetFocus(), main);  // SW_SHOWNA does not activate
    MoveWindow(hidden, 10, 20, 30, 40, TRUE);
    RECT r{};
    GetWindowRect(hidden, &r);
    EXPECT_EQ(r.right - r.left, 30);
    EXPECT_EQ(r.bottom - r.top, 40);
    // The user drags the main window.
    ASSERT_TRUE(win::input::Placed(main, 5, 6, 300, 200));
    GetWindowRect(main, &r);
    EXPECT_EQ(r.left, 5);
    EXPECT_EQ(r.bottom, 206);
    // The test expects Placed to refuse the child window.
    EXPECT_FALSE(win::input::Placed(hidden, 0, 0, 1, 1));
    EXPECT_EQ(GetSystemMetrics(SM_CYCAPTION), 20);
    headless::SetSystemMetric(SM_CXSCREEN, 640);
    EXPECT_EQ(GetSystemMetrics(SM_CXSCREEN), 640);
    HDC dc = GetDC(main);
    TEXTMETRIC tm{};
    ASSERT_TRUE(GetTextMetrics(dc, &tm));
    EXPECT_GT(tm.tmAveCharWidth, 0);
    EXPECT_GT(tm.tmHeight, 0);
    ReleaseDC(main, dc);
    // Once the DC is released it can no longer be used, and GetTextMetrics fails.
    EXPECT_FALSE(GetTextMetrics(dc, &tm));
}

}  // namespace
