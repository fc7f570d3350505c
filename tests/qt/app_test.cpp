// The program through WINMAIN with the Qt driver: the About box, the
// quick-start prompt and the main window on the tutorial database, with
// screenshots of each for a person to look at.
#include <QListView>
#include <QMainWindow>
#include <QMenuBar>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "qt_fixture.h"
#include "shell/shell.h"
#include "shell/state.h"
#include "win/input.h"
#include "win/profile.h"

namespace {

using namespace qttest;
namespace fs = std::filesystem;

std::string ReadFile(const fs::path& p) {
    std::ifstream in(p);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

// The visible dialog built from template `name`, or null.
HWND OpenDialog(const char* name) {
    for (QWidget* w : QApplication::topLevelWidgets()) {
        if (!w->isVisible()) continue;
        HWND h = win::qt::HandleOf(w);
        if (h != nullptr && win::input::DialogName(h) == name) return h;
    }
    return nullptr;
}

void Screenshot(HWND hwnd, const char* file) {
    fs::create_directories(QUVRIX_SCREENSHOT_DIR);
    QWidget* w = win::qt::WidgetOf(hwnd);
    ASSERT_NE(w, nullptr);
    const std::string path = std::string(QUVRIX_SCREENSHOT_DIR) + "/" + file;
    EXPECT_TRUE(w->grab().save(QString::fromStdString(path))) << path;
}

class AppTest : public QtTest {
  protected:
    void SetUp() override {
        QtTest::SetUp();
        char tmpl[] = "/tmp/quvrix-qt-XXXXXX";
        root = mkdtemp(tmpl);
        start = root / "start";
        fs::create_directories(start);
        fs::create_directories(root / "run");
        fs::permissions(root / "run", fs::perms::owner_all);
        setenv("QUV_WININI", (root / "win.ini").c_str(), 1);
        setenv("XDG_RUNTIME_DIR", (root / "run").c_str(), 1);
        setenv("ZUMHOST", ZUMHOST_PATH, 1);
        setenv("QUVRIX_DATA", QUVRIX_DATA_DIR, 1);
        fs::current_path(start);
        quv::ResetSharedState();
        // Any message box is answered with its default button and noted.
        auto* boxes = &messageBoxes;
        answerBoxes = new QTimer(qApp);
        QObject::connect(answerBoxes, &QTimer::timeout, qApp, [boxes] {
            if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
                boxes->push_back(box->windowTitle().toStdString() + ": " + box->text().toStdString());
                box->defaultButton()->click();
            }
        });
        answerBoxes->start(20);
    }

    void TearDown() override {
        delete answerBoxes;
        QtTest::TearDown();
        quv::ResetSharedState();
        fs::current_path("/");
        std::error_code ec;
        fs::remove_all(root, ec);
    }

    int Run(const std::string& cmdLine) {
        return quv::WINMAIN(reinterpret_cast<HINSTANCE>(1), nullptr, cmdLine.c_str(), SW_SHOWNORMAL);
    }

    fs::path root, start;
    QTimer* answerBoxes = nullptr;
    std::vector<std::string> messageBoxes;
};

// The main window is up and takes input: no dialog runs and the people list
// has been filled.
bool MainWindowReady() {
    HWND top = quv::S.hWndTOP;
    return top != nullptr && IsWindowVisible(top) && IsWindowEnabled(top) && quv::S.hWndLB != nullptr &&
           SendMessage(quv::S.hWndLB, LB_GETCOUNT, 0, 0) > 0 && win::qt::WidgetOf(top) != nullptr &&
           win::qt::WidgetOf(top)->isVisible();
}

TEST_F(AppTest, FirstRunShowsAboutQuickStartAndTheTutorialPeople) {
    std::vector<std::string> seen;
    auto* dialogs = &seen;
    std::string title, comment;
    int32_t events = -1;
    auto* titleOut = &title;
    auto* commentOut = &comment;
    auto* eventsOut = &events;
    bool amounts = false;
    auto* amountsOut = &amounts;

    When([] { return OpenDialog("ABOUT") != nullptr; },
         [dialogs] {
             HWND about = OpenDialog("ABOUT");
             dialogs->push_back("ABOUT");
             Screenshot(about, "about.png");
             // Enter presses the default button, "&Ok".
             QTest::keyClick(win::qt::WidgetOf(GetFocus()), Qt::Key_Return);
         });
    When([] { return OpenDialog("QUICK_START_DLG") != nullptr; },
         [dialogs] {
             HWND quick = OpenDialog("QUICK_START_DLG");
             dialogs->push_back("QUICK_START_DLG");
             Screenshot(quick, "quickstart.png");
             // Escape chooses "Open &New Database": the database of the
             // command line stays open.
             QTest::keyClick(win::qt::WidgetOf(GetFocus()), Qt::Key_Escape);
         });
    When(MainWindowReady, [titleOut, commentOut, eventsOut, amountsOut] {
        HWND top = quv::S.hWndTOP;
        auto* people = static_cast<QListView*>(win::qt::WidgetOf(quv::S.hWndLB));
        const QModelIndex first = people->model()->index(0, 0);
        QTest::mouseClick(people->viewport(), Qt::LeftButton, {}, people->visualRect(first).center());
        // Once the selection has loaded the person, take the picture.
        When([] { return SendMessage(quv::S.hWndLB, LB_GETCURSEL, 0, 0) == 0; },
             [top, titleOut, commentOut, eventsOut, amountsOut] {
                 char buf[256] = {};
                 GetWindowText(top, buf, sizeof buf);
                 *titleOut = buf;
                 *eventsOut = static_cast<int32_t>(SendMessage(quv::S.hWndLB1, LB_GETCOUNT, 0, 0));
                 auto* box = static_cast<QPlainTextEdit*>(win::qt::WidgetOf(quv::S.hWndLB2));
                 *commentOut = box->toPlainText().toStdString();
                 // The tutorial's settings show the amounts.
                 *amountsOut = win::qt::WidgetOf(quv::S.hWndStatic[6])->isVisible();
                 Screenshot(top, "mainwindow.png");
                 // The event dialog, with its date and time arrows.
                 When([] { return OpenDialog("EVENTBOX") != nullptr; },
                      [] {
                          Screenshot(OpenDialog("EVENTBOX"), "eventbox.png");
                          QTest::keyClick(win::qt::WidgetOf(GetFocus()), Qt::Key_Escape);
                      });
                 win::input::ChooseMenuItem(top, 161);  // Add Event
                 // The window manager's close button ends the program.
                 win::qt::WidgetOf(top)->close();
             });
    });

    EXPECT_EQ(Run("quick"), 0);
    EXPECT_EQ(seen, (std::vector<std::string>{"ABOUT", "QUICK_START_DLG"}));
    EXPECT_EQ(title, "Quick Start Company");
    EXPECT_GT(events, 0);
    EXPECT_TRUE(amounts);
    EXPECT_TRUE(messageBoxes.empty()) << messageBoxes.front();
    // Closing from the window manager ended the program the orderly way,
    // which saves the settings.
    const std::string ini = ReadFile(start / "quick" / "quv.ini");
    EXPECT_NE(ini.find("Option Stats=ON"), std::string::npos) << ini;
    EXPECT_NE(ini.find("Reopen=1"), std::string::npos) << ini;
    (void)comment;
}

}  // namespace
