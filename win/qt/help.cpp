/*
 * Shows HTML help in one QTextBrowser that is reused for each request. InstallHelpViewer registers
 * Show with SetHelpViewer, and Show creates the window when none exists. Closing the window
 * deletes it and clears the QPointer, so the next request creates a new one. RemoveHelpViewer
 * unregisters Show and deletes any window.
 */
#include "win/qt/help.h"

#include <QFileInfo>
#include <QPointer>
#include <QTextBrowser>
#include <QUrl>

#include "win/help.h"

namespace win::qt {

namespace {

QPointer<QTextBrowser> g_window;

bool Show(const std::string& path, const std::string& html) {
    if (g_window == nullptr) {
        g_window = new QTextBrowser;
        // Deleting the window on close clears g_window, so Show knows to create it again.
        g_window->setAttribute(Qt::WA_DeleteOnClose);
        g_window->setOpenExternalLinks(false);
        g_window->resize(640, 720);
    }
    const QFileInfo file(QString::fromStdString(path));
    g_window->setWindowTitle(file.fileName());
    // Links within the file (its contents list) resolve against it.
    g_window->document()->setBaseUrl(QUrl::fromLocalFile(file.absoluteFilePath()));
    g_window->setHtml(QString::fromUtf8(html.data(), static_cast<qsizetype>(html.size())));
    g_window->show();
    g_window->raise();
    g_window->activateWindow();
    return true;
}

}  // namespace

void InstallHelpViewer() {
    // The HWND is ignored, and every request reports success.
    SetHelpViewer([](HWND, const std::string& path, const std::string& html) { return Show(path, html); });
}

void RemoveHelpViewer() {
    SetHelpViewer(nullptr);
    // When the window was already closed, g_window is null and the delete does nothing.
    delete g_window;
}

}  // namespace win::qt
