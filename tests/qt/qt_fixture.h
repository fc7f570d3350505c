// The Qt driver's test fixture: one QApplication on the offscreen platform
// for the whole run, the driver installed per test and the platform core
// cleared after it.
#pragma once

#include <gtest/gtest.h>
#include <stdlib.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QTimer>
#include <functional>

#include "win/core/state.h"
#include "win/qt/qtdriver.h"
#include "win/user.h"

namespace qttest {

inline QApplication* App() {
    static int argc = 1;
    static char arg0[] = "qt_tests";
    static char* argv[] = {arg0, nullptr};
    static QApplication* app = [] {
        // No display in CI: draw into memory.
        setenv("QT_QPA_PLATFORM", "offscreen", 1);
        return new QApplication(argc, argv);
    }();
    return app;
}

// Runs `action` from the event loop as soon as `ready` holds, checking every
// few milliseconds; so a test acts while the core waits inside a modal
// dialog or the message loop. Gives up (and fails) after 30 seconds.
inline void When(std::function<bool()> ready, std::function<void()> action) {
    auto* timer = new QTimer(qApp);
    auto* clock = new QElapsedTimer;
    clock->start();
    QObject::connect(timer, &QTimer::timeout, qApp, [timer, clock, ready, action] {
        if (ready()) {
            timer->stop();
            timer->deleteLater();
            delete clock;
            action();
        } else if (clock->elapsed() > 30000) {
            timer->stop();
            timer->deleteLater();
            delete clock;
            ADD_FAILURE() << "waited 30 s for the program to get ready";
        }
    });
    timer->start(5);
}

// Types text into a widget key by key, as the keyboard does (any letters,
// not only the ones QTest knows keys for).
inline void TypeText(QWidget* widget, const QString& text) {
    for (QChar ch : text) {
        QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(ch));
        QApplication::sendEvent(widget, &press);
        QKeyEvent release(QEvent::KeyRelease, Qt::Key_unknown, Qt::NoModifier, QString(ch));
        QApplication::sendEvent(widget, &release);
    }
}

// Dispatches Qt's pending events (and so the driver's queued input).
inline void Settle() {
    for (int i = 0; i < 5; ++i) QCoreApplication::processEvents(QEventLoop::AllEvents);
}

class QtTest : public ::testing::Test {
  protected:
    void SetUp() override {
        App();
        win::qt::Install();
    }
    void TearDown() override {
        win::qt::Shutdown();
        win::core::ResetState();
        Settle();
    }
};

}  // namespace qttest
