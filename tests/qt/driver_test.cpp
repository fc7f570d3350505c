// The Qt driver against a small window of the test's own: typing, lists,
// dialog keys, the system menu and the menu bar, acted out on the widgets.
#include <unistd.h>

#include <QClipboard>
#include <QComboBox>
#include <QLineEdit>
#include <QListView>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QStyle>
#include <QStyleOptionSlider>
#include <QTest>
#include <QTextBrowser>
#include <QToolButton>
#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "qt_fixture.h"
#include "win/help.h"
#include "win/input.h"
#include "win/qt/edit.h"
#include "win/resource.h"

namespace {

using namespace qttest;

struct Notification {
    int id;
    WORD code;
};

std::vector<Notification> g_commands;
std::vector<std::pair<UINT, WPARAM>> g_messages;  // WM_INITMENUPOPUP and WM_COMMAND of menus

LRESULT TestProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    if (msg == WM_COMMAND) {
        g_commands.push_back({static_cast<int>(wParam & 0xFFFF), HIWORD(static_cast<uintptr_t>(lParam))});
        if (lParam == 0) g_messages.emplace_back(msg, wParam);
        return 0;
    }
    if (msg == WM_INITMENUPOPUP || msg == WM_VSCROLL) g_messages.emplace_back(msg, wParam);
    return DefWindowProc(hwnd, msg, wParam, lParam);
}

constexpr int kLine = 10, kMulti = 11, kList = 12, kButton = 13, kCombo = 14, kArrows = 15;

class DriverTest : public QtTest {
  protected:
    void SetUp() override {
        QtTest::SetUp();
        g_commands.clear();
        g_messages.clear();
        win::RegisterMenu({"QTTESTMENU",
                           {{"&File",
                             0,
                             MF_POPUP,
                             {{"&Do It", 501}, {"&Gray", 503}, {"", 0, MF_SEPARATOR}, {"E&xit", 504}}},
                            {"&Help", 502, MF_STRING | MF_HELP}}});
        WNDCLASS wc{};
        wc.lpfnWndProc = TestProc;
        wc.lpszClassName = "QT:TEST";
        wc.lpszMenuName = "QTTESTMENU";
        RegisterClass(&wc);
        main = CreateWindow("QT:TEST", "Driver test", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 640, 480,
                            nullptr, nullptr, nullptr, nullptr);
        ASSERT_NE(main, nullptr);
        line = Child("edit", WS_BORDER | WS_TABSTOP, kLine, 10, 10, 200, 24);
        multi = Child("edit", WS_BORDER | WS_VSCROLL | ES_MULTILINE, kMulti, 10, 40, 200, 100);
        list = Child("listbox", WS_BORDER | WS_VSCROLL | LBS_NOTIFY | LBS_SORT, kList, 220, 10, 200, 300);
        button = Child("button", BS_PUSHBUTTON, kButton, 10, 150, 80, 28);
        combo = Child("combobox", CBS_DROPDOWNLIST, kCombo, 10, 190, 150, 200);
        // The size of the arrows beside a date in the program's dialogs.
        arrows = Child("scrollbar", SBS_VERT, kArrows, 450, 10, 14, 28);
        Settle();
    }

    HWND Child(const char* cls, DWORD style, int id, int x, int y, int cx, int cy) {
        return CreateWindow(cls, "", WS_CHILD | WS_VISIBLE | style, x, y, cx, cy, main,
                            reinterpret_cast<HMENU>(static_cast<uintptr_t>(id)), nullptr, nullptr);
    }

    static std::string Text(HWND hwnd) {
        char buf[512] = {};
        GetWindowText(hwnd, buf, sizeof buf);
        return buf;
    }

    bool Notified(int id, WORD code) const {
        return std::any_of(g_commands.begin(), g_commands.end(),
                           [&](const Notification& n) { return n.id == id && n.code == code; });
    }

    HWND main = nullptr, line = nullptr, multi = nullptr, list = nullptr, button = nullptr, combo = nullptr,
         arrows = nullptr;
};

TEST_F(DriverTest, TypedTextReachesTheCoreWithWindowsLineBreaks) {
    TypeText(win::qt::WidgetOf(line), QString::fromUtf8("Grüße"));
    Settle();
    EXPECT_EQ(Text(line), "Grüße");
    EXPECT_EQ(SendMessage(line, EM_GETMODIFY, 0, 0), TRUE);
    EXPECT_TRUE(Notified(kLine, EN_CHANGE));
    // The caret stands after the text, counted in bytes.
    EXPECT_EQ(SendMessage(line, EM_GETSEL, 0, 0), MAKELONG(7, 7));

    QWidget* box = win::qt::WidgetOf(multi);
    QTest::keyClicks(box, "ab");
    QTest::keyClick(box, Qt::Key_Return);  // outside a dialog the edit takes Enter itself
    QTest::keyClicks(box, "cd");
    Settle();
    EXPECT_EQ(Text(multi), "ab\r\ncd");
    EXPECT_EQ(SendMessage(multi, WM_GETTEXTLENGTH, 0, 0), 6);
    EXPECT_EQ(SendMessage(multi, EM_GETLINECOUNT, 0, 0), 2);
}

TEST_F(DriverTest, ProgramTextShowsInTheWidgetAndClearsTheModifiedFlag) {
    QTest::keyClicks(win::qt::WidgetOf(multi), "typed");
    Settle();
    ASSERT_EQ(SendMessage(multi, EM_GETMODIFY, 0, 0), TRUE);
    SetWindowText(multi, "one\r\ntwo");
    auto* box = static_cast<QPlainTextEdit*>(win::qt::WidgetOf(multi));
    EXPECT_EQ(box->toPlainText(), QString("one\ntwo"));
    EXPECT_EQ(SendMessage(multi, EM_GETMODIFY, 0, 0), FALSE);
    EXPECT_EQ(SendMessage(multi, EM_CANUNDO, 0, 0), FALSE);
    // Selecting "two" by bytes selects it in the widget.
    SendMessage(multi, EM_SETSEL, 0, MAKELONG(5, 8));
    EXPECT_EQ(box->textCursor().selectedText(), QString("two"));
}

TEST_F(DriverTest, LimitCountsBytesAndNeverCutsACharacter) {
    SendMessage(line, EM_LIMITTEXT, 5, 0);
    QWidget* w = win::qt::WidgetOf(line);
    // "é" takes two bytes: after "abcd" it no longer fits, "f" still does.
    TypeText(w, QString::fromUtf8("abcdéf"));
    Settle();
    EXPECT_EQ(Text(line), "abcdf");
    EXPECT_EQ(static_cast<QLineEdit*>(w)->text(), QString("abcdf"));

    // A paste keeps what fits of it.
    SetWindowText(line, "ab");
    static_cast<QLineEdit*>(w)->end(false);
    static_cast<QLineEdit*>(w)->insert(QString::fromUtf8("ñññ"));
    Settle();
    EXPECT_EQ(Text(line), "abñ");
}

TEST_F(DriverTest, UndoKeyAndEmUndoReturnToTheTextBeforeTyping) {
    SetWindowText(line, "start");
    QWidget* w = win::qt::WidgetOf(line);
    static_cast<QLineEdit*>(w)->end(false);
    QTest::keyClicks(w, " more");
    Settle();
    ASSERT_EQ(Text(line), "start more");
    EXPECT_EQ(SendMessage(line, EM_CANUNDO, 0, 0), TRUE);
    QTest::keyClick(w, Qt::Key_Z, Qt::ControlModifier);
    Settle();
    EXPECT_EQ(Text(line), "start");
    // Undoing the undo brings the typing back.
    SendMessage(line, EM_UNDO, 0, 0);
    EXPECT_EQ(Text(line), "start more");
    EXPECT_EQ(static_cast<QLineEdit*>(w)->text(), QString("start more"));
}

TEST_F(DriverTest, EditOffsetsConvertBetweenBytesAndWidgetPositions) {
    struct Case {
        std::string text;
        int position;
        size_t offset;
    } cases[] = {
        {"abc", 2, 2},
        {"a\r\nb", 2, 3},             // a line break is one position and two bytes
        {"\xC3\xA9x", 1, 2},          // é: one position, two bytes
        {"\xF0\x9F\x98\x80x", 2, 4},  // a character beyond the BMP: two positions, four bytes
    };
    for (const Case& c : cases) {
        EXPECT_EQ(win::qt::WidgetEdit::ByteOffset(c.text, c.position), c.offset) << c.text;
        EXPECT_EQ(win::qt::WidgetEdit::Position(c.text, c.offset), c.position) << c.text;
    }
}

TEST_F(DriverTest, AHundredThousandLinesShowThroughTheModel) {
    constexpr int kCount = 100000;
    char text[32];
    // A scrambled order, so every line is a sorted insert somewhere.
    for (int i = 0; i < kCount; ++i) {
        std::snprintf(text, sizeof text, "Person %06d", (i * 7919) % kCount);
        SendMessage(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text));
    }
    Settle();
    auto* view = static_cast<QListView*>(win::qt::WidgetOf(list));
    QAbstractItemModel* model = view->model();
    ASSERT_EQ(model->rowCount(), kCount);
    for (int row : {0, 1, 54321, kCount - 1}) {
        std::snprintf(text, sizeof text, "Person %06d", row);
        EXPECT_EQ(model->data(model->index(row, 0)).toString().toStdString(), text);
    }

    // The program's selection shows; a click on a line is the user's.
    SendMessage(list, LB_SETCURSEL, 76543, 0);
    EXPECT_EQ(view->currentIndex().row(), 76543);
    const QModelIndex next = model->index(76544, 0);
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, view->visualRect(next).center());
    Settle();
    EXPECT_EQ(SendMessage(list, LB_GETCURSEL, 0, 0), 76544);
    EXPECT_TRUE(Notified(kList, LBN_SELCHANGE));
    EXPECT_EQ(GetFocus(), list);

    // Single deletions and a reset keep the model in step.
    SendMessage(list, LB_DELETESTRING, 0, 0);
    Settle();
    EXPECT_EQ(model->rowCount(), kCount - 1);
    EXPECT_EQ(model->data(model->index(0, 0)).toString(), QString("Person 000001"));
    SendMessage(list, LB_RESETCONTENT, 0, 0);
    EXPECT_EQ(model->rowCount(), 0);
}

TEST_F(DriverTest, ButtonClickAndComboChoiceSendTheirNotifications) {
    SetWindowText(button, "&Press");
    QTest::mouseClick(win::qt::WidgetOf(button), Qt::LeftButton);
    Settle();
    EXPECT_TRUE(Notified(kButton, BN_CLICKED));

    for (const char* s : {"one", "two", "three"})
        SendMessage(combo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(s));
    SendMessage(combo, CB_SETCURSEL, 1, 0);
    auto* box = static_cast<QComboBox*>(win::qt::WidgetOf(combo));
    EXPECT_EQ(box->currentText(), QString("two"));
    box->activated(2);  // what choosing the third line emits
    Settle();
    EXPECT_EQ(SendMessage(combo, CB_GETCURSEL, 0, 0), 2);
    EXPECT_TRUE(Notified(kCombo, CBN_SELCHANGE));
}

TEST_F(DriverTest, ScrollBarArrowsSendLineUpAndLineDown) {
    auto* bar = static_cast<QScrollBar*>(win::qt::WidgetOf(arrows));
    QStyleOptionSlider opt;
    opt.initFrom(bar);
    opt.orientation = Qt::Vertical;
    opt.minimum = bar->minimum();
    opt.maximum = bar->maximum();
    opt.sliderPosition = opt.sliderValue = bar->value();
    opt.singleStep = bar->singleStep();
    opt.pageStep = bar->pageStep();
    opt.subControls = QStyle::SC_All;
    for (auto [control, code] : {std::pair{QStyle::SC_ScrollBarSubLine, SB_LINEUP},
                                 std::pair{QStyle::SC_ScrollBarAddLine, SB_LINEDOWN}}) {
        g_messages.clear();
        const QRect r = bar->style()->subControlRect(QStyle::CC_ScrollBar, &opt, control, bar);
        ASSERT_FALSE(r.isEmpty());
        QTest::mouseClick(bar, Qt::LeftButton, {}, r.center());
        Settle();
        ASSERT_FALSE(g_messages.empty()) << code;
        EXPECT_EQ(g_messages.front(), std::make_pair(WM_VSCROLL, WPARAM{code}));
        // The position is the program's to move; it did not.
        EXPECT_EQ(bar->value(), GetScrollPos(arrows, SB_CTL));
    }
}

// ---- Message boxes ----------------------------------------------------------

struct BoxCase {
    const char* name;
    UINT type;
    int key;  // pressed in the box; 0: click the button `button`
    const char* button;
    int result;
    QMessageBox::Icon icon;
};

class MessageBoxTest : public DriverTest, public ::testing::WithParamInterface<BoxCase> {};

TEST_P(MessageBoxTest, ButtonsKeysAndIconFollowTheType) {
    const BoxCase c = GetParam();
    std::string seen;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    std::string* seenOut = &seen;
    QMessageBox::Icon* iconOut = &icon;
    When([] { return qobject_cast<QMessageBox*>(QApplication::activeModalWidget()) != nullptr; },
         [c, seenOut, iconOut] {
             auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
             *seenOut = box->windowTitle().toStdString() + ": " + box->text().toStdString();
             *iconOut = box->icon();
             if (c.key != 0) {
                 QTest::keyClick(box, static_cast<Qt::Key>(c.key));
                 return;
             }
             for (QAbstractButton* b : box->buttons())
                 if (b->text() == QString(c.button)) b->click();
         });
    EXPECT_EQ(MessageBox(main, "Some text", "Caption", c.type), c.result);
    EXPECT_EQ(seen, "Caption: Some text");
    EXPECT_EQ(icon, c.icon);
    EXPECT_TRUE(IsWindowEnabled(main));
}

INSTANTIATE_TEST_SUITE_P(
    Types, MessageBoxTest,
    ::testing::Values(
        BoxCase{"OkEscape", MB_OK | MB_ICONHAND, Qt::Key_Escape, "", IDOK, QMessageBox::Critical},
        BoxCase{"OkCancelEscape", MB_OKCANCEL, Qt::Key_Escape, "", IDCANCEL, QMessageBox::NoIcon},
        BoxCase{"YesNoEnterOnSecond", MB_YESNO | MB_DEFBUTTON2 | MB_ICONQUESTION, Qt::Key_Return, "", IDNO,
                QMessageBox::Question},
        BoxCase{"YesNoCancelYes", MB_YESNOCANCEL | MB_ICONEXCLAMATION, 0, "&Yes", IDYES,
                QMessageBox::Warning},
        BoxCase{"AbortRetryIgnoreEnter", MB_ABORTRETRYIGNORE | MB_DEFBUTTON2, Qt::Key_Return, "", IDRETRY,
                QMessageBox::NoIcon},
        BoxCase{"RetryCancelRetry", MB_RETRYCANCEL | MB_ICONASTERISK, 0, "&Retry", IDRETRY,
                QMessageBox::Information}),
    [](const ::testing::TestParamInfo<BoxCase>& param_info) { return std::string(param_info.param.name); });

// ---- Menus ------------------------------------------------------------------

QAction* ActionWithId(QMenu* menu, UINT id) {
    for (QAction* a : menu->actions())
        if (!a->menu() && !a->isSeparator() && a->data().toUInt() == id) return a;
    return nullptr;
}

TEST_F(DriverTest, MenuFollowsTheCoreAndAChosenItemSendsItsCommand) {
    auto* top = static_cast<QMainWindow*>(win::qt::WidgetOf(main));
    QList<QAction*> bar = top->menuBar()->actions();
    ASSERT_GE(bar.size(), 1);
    EXPECT_EQ(bar[0]->text(), QString("&File"));
    QMenu* file = bar[0]->menu();
    ASSERT_NE(file, nullptr);

    HMENU menu = GetMenu(main);
    CheckMenuItem(menu, 501, MF_BYCOMMAND | MF_CHECKED);
    EnableMenuItem(menu, 503, MF_BYCOMMAND | MF_GRAYED);
    ModifyMenu(menu, 504, MF_BYCOMMAND | MF_STRING, 504, "&Quit");
    emit file->aboutToShow();  // what opening the popup does
    QAction* doIt = ActionWithId(file, 501);
    ASSERT_NE(doIt, nullptr);
    EXPECT_TRUE(doIt->isChecked());
    EXPECT_FALSE(ActionWithId(file, 503)->isEnabled());
    EXPECT_EQ(ActionWithId(file, 504)->text(), QString("&Quit"));
    // Opening the popup told the program.
    ASSERT_FALSE(g_messages.empty());
    EXPECT_EQ(g_messages.front().first, WM_INITMENUPOPUP);

    g_messages.clear();
    doIt->trigger();
    Settle();
    ASSERT_FALSE(g_messages.empty());
    EXPECT_EQ(g_messages.back(), std::make_pair(WM_COMMAND, WPARAM{501}));

    // Alt and the mnemonic open a popup.
    g_messages.clear();
    top->activateWindow();
    QTest::keyClick(top, Qt::Key_F, Qt::AltModifier);
    EXPECT_EQ(QApplication::activePopupWidget(), file);
    if (QWidget* popup = QApplication::activePopupWidget()) popup->close();
    ASSERT_FALSE(g_messages.empty());
    EXPECT_EQ(g_messages.front().first, WM_INITMENUPOPUP);

    // The help command stands at the right of the bar and is renamed with it.
    ModifyMenu(menu, 502, MF_BYCOMMAND | MF_STRING | MF_HELP, 502, "&Info");
    Settle();
    auto* corner = qobject_cast<QMenuBar*>(top->menuBar()->cornerWidget(Qt::TopRightCorner));
    ASSERT_NE(corner, nullptr);
    ASSERT_EQ(corner->actions().size(), 1);
    EXPECT_EQ(corner->actions()[0]->text(), QString("&Info"));
    corner->actions()[0]->trigger();
    Settle();
    EXPECT_EQ(g_messages.back(), std::make_pair(WM_COMMAND, WPARAM{502}));
}

// ---- Dialogs ----------------------------------------------------------------

std::string g_multiText;
int g_case = 0;  // tells a late action of an earlier case from the current one

BOOL TestDlgProc(HWND dlg, UINT msg, WPARAM wParam, LPARAM) {
    if (msg == WM_INITDIALOG) return TRUE;
    if (msg == WM_COMMAND) {
        const int id = static_cast<int>(wParam & 0xFFFF);
        if (id == IDOK || id == IDCANCEL) {
            char buf[64] = {};
            GetDlgItemText(dlg, 101, buf, sizeof buf);
            g_multiText = buf;
            EndDialog(dlg, id == IDOK ? 10 : 20);
        }
        return TRUE;
    }
    return FALSE;
}

void RegisterTestDialog() {
    win::DialogTemplate t;
    t.name = "QTDLG";
    t.caption = "Keys";
    t.style = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME;
    t.x = 20, t.y = 20, t.cx = 200, t.cy = 120;
    t.font = "Helv";
    t.pointSize = 8;
    t.items = {
        {"&Name:", 99, "static", SS_LEFT, 5, 5, 40, 10},
        {"", 100, "edit", WS_BORDER | WS_TABSTOP, 50, 5, 100, 12},
        {"", 101, "edit", WS_BORDER | WS_TABSTOP | ES_MULTILINE, 50, 20, 100, 40},
        {"OK", IDOK, "button", BS_DEFPUSHBUTTON | WS_TABSTOP, 20, 90, 50, 14},
        {"Cancel", IDCANCEL, "button", BS_PUSHBUTTON | WS_TABSTOP, 100, 90, 50, 14},
    };
    win::RegisterDialog(std::move(t));
}

HWND OpenDialog() {
    for (QWidget* w : QApplication::topLevelWidgets()) {
        if (!w->isVisible()) continue;
        HWND h = win::qt::HandleOf(w);
        if (h != nullptr && win::input::DialogName(h) == "QTDLG") return h;
    }
    return nullptr;
}

struct KeyCase {
    const char* name;
    int focusId;  // the control that has the focus when the key comes
    int key;
    int result;             // the dialog's result after the key (and Escape if it stays)
    const char* multiText;  // the multi-line edit's text when it ended
};

class DialogKeyTest : public DriverTest, public ::testing::WithParamInterface<KeyCase> {};

TEST_P(DialogKeyTest, EnterAndEscapeActAsInAWindowsDialog) {
    const KeyCase c = GetParam();
    RegisterTestDialog();
    g_multiText.clear();
    const int thisCase = ++g_case;
    When([] { return OpenDialog() != nullptr; },
         [c, thisCase] {
             HWND dlg = OpenDialog();
             SetFocus(GetDlgItem(dlg, c.focusId));
             QTest::keyClick(win::qt::WidgetOf(GetFocus()), static_cast<Qt::Key>(c.key));
             // A key that does not end the dialog is followed by Escape.
             When([] { return true; },
                  [dlg, thisCase] {
                      if (g_case == thisCase && OpenDialog() == dlg)
                          QTest::keyClick(win::qt::WidgetOf(GetFocus()), Qt::Key_Escape);
                  });
         });
    const int result = DialogBox(nullptr, "QTDLG", main, TestDlgProc);
    EXPECT_EQ(result, c.result);
    EXPECT_EQ(g_multiText, c.multiText);
    EXPECT_TRUE(IsWindowEnabled(main));
}

INSTANTIATE_TEST_SUITE_P(Keys, DialogKeyTest,
                         ::testing::Values(KeyCase{"EnterInEdit", 100, Qt::Key_Return, 10, ""},
                                           KeyCase{"EscapeInEdit", 100, Qt::Key_Escape, 20, ""},
                                           KeyCase{"EnterOnCancel", IDCANCEL, Qt::Key_Return, 20, ""},
                                           KeyCase{"EnterInMultiLineEdit", 101, Qt::Key_Return, 20, "\r\n"}),
                         [](const ::testing::TestParamInfo<KeyCase>& param_info) {
                             return std::string(param_info.param.name);
                         });

TEST_F(DriverTest, DialogFocusFollowsTabAndItsSystemMenuCloses) {
    RegisterTestDialog();
    int focusAtStart = 0, focusAfterTab = 0, focusAfterBacktab = 0;
    bool menuShown = false;
    int* focus = &focusAtStart;
    int* afterTab = &focusAfterTab;
    int* afterBacktab = &focusAfterBacktab;
    bool* shown = &menuShown;
    When([] { return OpenDialog() != nullptr; },
         [focus, afterTab, afterBacktab, shown] {
             HWND dlg = OpenDialog();
             auto focusId = [dlg] { return GetParent(GetFocus()) == dlg ? GetDlgCtrlID(GetFocus()) : -1; };
             *focus = focusId();
             // Tab follows the template's order of tab stops (the static
             // is none); Shift+Tab goes back.
             QTest::keyClick(win::qt::WidgetOf(GetFocus()), Qt::Key_Tab);
             Settle();
             *afterTab = focusId();
             QTest::keyClick(win::qt::WidgetOf(GetFocus()), Qt::Key_Backtab, Qt::ShiftModifier);
             Settle();
             *afterBacktab = focusId();
             auto* top = static_cast<QMainWindow*>(win::qt::WidgetOf(dlg));
             ASSERT_NE(top->menuWidget()->findChild<QToolButton*>(), nullptr);
             // The menu runs modally; choose Close once it is up.
             When([] { return QApplication::activePopupWidget() != nullptr; },
                  [shown] {
                      auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
                      ASSERT_NE(menu, nullptr);
                      *shown = true;
                      QAction* close = ActionWithId(menu, SC_CLOSE);
                      ASSERT_NE(close, nullptr);
                      close->trigger();
                      menu->close();
                  });
             // Alt+Space opens the system menu, as on Windows.
             QTest::keyClick(win::qt::WidgetOf(GetFocus()), Qt::Key_Space, Qt::AltModifier);
         });
    const int result = DialogBox(nullptr, "QTDLG", main, TestDlgProc);
    EXPECT_TRUE(menuShown);
    EXPECT_EQ(focusAtStart, 100);
    EXPECT_EQ(focusAfterTab, 101);
    EXPECT_EQ(focusAfterBacktab, 100);
    EXPECT_EQ(result, 20);  // Close sends the dialog's cancel
}

}  // namespace

namespace {

TEST_F(DriverTest, HelpFileShowsInTheHelpWindow) {
    char dir[] = "/tmp/quvrix-help-XXXXXX";
    ASSERT_NE(mkdtemp(dir), nullptr);
    const std::string file = std::string(dir) + "/quvgax.hlp";
    FILE* f = std::fopen(file.c_str(), "w");
    ASSERT_NE(f, nullptr);
    std::fputs("<html><body><h1>Contents</h1><p>People and events.</p></body></html>", f);
    std::fclose(f);

    EXPECT_TRUE(WinHelp(main, file.c_str(), HELP_INDEX, 0));
    QTextBrowser* shown = nullptr;
    for (QWidget* w : QApplication::topLevelWidgets()) {
        if (auto* browser = qobject_cast<QTextBrowser*>(w); browser != nullptr && browser->isVisible())
            shown = browser;
    }
    ASSERT_NE(shown, nullptr);
    EXPECT_EQ(shown->windowTitle(), QStringLiteral("quvgax.hlp"));
    EXPECT_TRUE(shown->toPlainText().contains(QStringLiteral("People and events.")));
    // A file that cannot be read is a failure the program reports.
    EXPECT_FALSE(WinHelp(main, (std::string(dir) + "/missing.hlp").c_str(), HELP_INDEX, 0));
    shown->close();
    std::remove(file.c_str());
    rmdir(dir);
}

}  // namespace

namespace {

TEST_F(DriverTest, EditCommandsShareTheDesktopClipboard) {
    HWND edit = CreateWindow("edit", "", WS_CHILD | WS_VISIBLE | ES_MULTILINE, 10, 10, 200, 80, main,
                             reinterpret_cast<HMENU>(static_cast<uintptr_t>(398)), nullptr, nullptr);
    ASSERT_NE(edit, nullptr);
    // Text another program copied arrives with the core's line breaks.
    QGuiApplication::clipboard()->setText(QStringLiteral("from elsewhere\nsecond line"));
    EXPECT_TRUE(IsClipboardFormatAvailable(CF_TEXT));
    SendMessage(edit, WM_PASTE, 0, 0);
    char text[64] = {};
    GetWindowText(edit, text, sizeof text);
    EXPECT_STREQ(text, "from elsewhere\r\nsecond line");
    // What the program copies is there for other programs.
    SendMessage(edit, EM_SETSEL, 0, MAKELONG(0, 4));
    SendMessage(edit, WM_COPY, 0, 0);
    EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("from"));
    QGuiApplication::clipboard()->clear();
    EXPECT_FALSE(IsClipboardFormatAvailable(CF_TEXT));
}

}  // namespace
