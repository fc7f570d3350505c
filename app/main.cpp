// The program's entry: the Qt application, the platform layer's Qt driver
// and the program's own start-up, WINMAIN.
#include <QApplication>

#include "shell/shell.h"
#include "win/qt/qtdriver.h"
#include "win/user.h"

int main(int argc, char** argv) {
    // QApplication takes its own options (-platform, ...) out of argv, so
    // what is left is the program's command line: the database directory.
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("quvrix"));
    win::qt::Install();
    const char* cmdLine = argc > 1 ? argv[1] : "";
    // Windows gives a program's instance a non-null handle.
    const int result = quv::WINMAIN(reinterpret_cast<HINSTANCE>(1), nullptr, cmdLine, SW_SHOWNORMAL);
    win::qt::Shutdown();
    return result;
}
