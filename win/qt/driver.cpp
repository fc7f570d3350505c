// The Qt driver: one widget per window of the core, kept in step with the
// core's state, and the user's actions passed to win/input.h.
#include "win/driver.h"

#include <QAbstractEventDispatcher>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QCloseEvent>
#include <QComboBox>
#include <QFontDatabase>
#include <QFontInfo>
#include <QFontMetrics>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QPointer>
#include <QProxyStyle>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QScrollBar>
#include <QShortcut>
#include <QStyleFactory>
#include <QTimer>
#include <QToolButton>
#include <functional>
#include <string>
#include <unordered_map>
#include <vector>

#include "win/core/text.h"
#include "win/input.h"
#include "win/qt/edit.h"
#include "win/qt/help.h"
#include "win/qt/listmodel.h"
#include "win/qt/qtdriver.h"
#include "win/resource.h"
#include "win/user.h"

namespace win::qt {

namespace {

// Dynamic property that stamps each window's widget, and a top-level window's client, with its
// handle. HandleOf reads it while walking up parents, and WindowDestroyed clears it so stale
// widgets map to nothing.
const char* const kHandleProperty = "quvrix.hwnd";

// Chosen once in Create from class name and style; it decides every later Apply and Sync step for
// the window.
enum class Kind { Top, Dialog, Button, Edit, Static, List, Combo, ScrollBar, Other };

DWORD StyleOf(HWND hwnd) {
    return static_cast<DWORD>(GetWindowLong(hwnd, GWL_STYLE));
}

std::string ClassOf(HWND hwnd) {
    char cls[64] = {};
    GetClassName(hwnd, cls, sizeof cls);
    return cls;
}

// Any window without WS_CHILD is top-level, and among those only class "#32770" is a dialog. Child
// classes compare without regard to case, so "Button" and "BUTTON" both give Kind::Button. An
// unknown class gives Kind::Other and a plain QWidget.
Kind KindOf(HWND hwnd) {
    const std::string cls = ClassOf(hwnd);
    auto is = [&](const char* name) { return core::EqualNoCase(cls, name); };
    if (!(StyleOf(hwnd) & WS_CHILD)) return is("#32770") ? Kind::Dialog : Kind::Top;
    if (is("button")) return Kind::Button;
    if (is("edit")) return Kind::Edit;
    if (is("static")) return Kind::Static;
    if (is("listbox")) return Kind::List;
    if (is("combobox")) return Kind::Combo;
    if (is("scrollbar")) return Kind::ScrollBar;
    return Kind::Other;
}

// Asks for the length first, sizes the buffer one byte larger for the terminator, then trims to
// the count actually copied; a negative length or count gives an empty string.
std::string TextOf(HWND hwnd) {
    const int len = GetWindowTextLength(hwnd);
    std::string text(static_cast<size_t>(len < 0 ? 0 : len) + 1, '\0');
    const int n = GetWindowText(hwnd, text.data(), len + 1);
    text.resize(static_cast<size_t>(n < 0 ? 0 : n));
    return text;
}

QString Q(const std::string& s) {
    return QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size()));
}

// A Windows mnemonic text as plain text: "&&" is an ampersand, a single
// '&' only marks the next letter.
QString WithoutMnemonic(const std::string& s) {
    std::string out;
    // Trace: "Save &As" gives "Save As". "R&&D" gives "R&D": the first '&' adds one ampersand, the
    // skip lands on the second, which is not added again. A trailing lone '&' is dropped.
    for (size_t i = 0; i < s.size(); ++i) {
        if (s[i] == '&') {
            if (i + 1 < s.size() && s[i + 1] == '&') out += '&';
            ++i;
            if (i < s.size() && s[i] != '&') out += s[i];
            continue;
        }
        out += s[i];
    }
    return Q(out);
}

// The template's image bytes go to QPixmap::loadFromData, which detects the format. A null
// template, an empty image or unreadable data gives a null pixmap, which callers test with isNull.
QPixmap IconPixmap(const IconTemplate* icon) {
    QPixmap pm;
    if (icon != nullptr && !icon->image.empty())
        pm.loadFromData(icon->image.data(), static_cast<uint>(icon->image.size()));
    return pm;
}

// The font a dialog template names: the face's nearest kind at the point
// size (fixed-pitch faces stay fixed), or the program's font for the system
// font.
QFont DialogFont(const std::string& face, int points) {
    QFont font = QApplication::font();
    // An empty face, a size of zero or less, or the face "System" keeps the application font
    // unchanged, size included.
    if (face.empty() || points <= 0 || core::EqualNoCase(face, "System")) return font;
    // Only Courier faces, Fixedsys and Terminal switch to the system fixed font. Every other face
    // keeps the application's family and takes only the point size.
    if (core::StartsWithNoCase(face, "Courier") || core::EqualNoCase(face, "Fixedsys") ||
        core::EqualNoCase(face, "Terminal"))
        font = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    font.setPointSize(points);
    return font;
}

// Windows' dialog base units: the average width of the letters and the
// height of the font.
void BaseUnitsOf(const QFont& font, int* cx, int* cy) {
    // Measures all 52 letters at once, so dividing by 26 gives twice the average width, and adding
    // one before halving rounds to nearest. Example: a width of 364 gives 364/26 = 14, then (14 +
    // 1)/2 = 7. Both units are at least 1.
    QFontMetrics fm(font);
    const int width =
        fm.horizontalAdvance(QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz"));
    *cx = std::max(1, (width / 26 + 1) / 2);
    *cy = std::max(1, fm.height());
}

// The look: a common style, with Alt alone reaching the menu bar and
// mnemonics always underlined, as the program's users expect.
class ProgramStyle final : public QProxyStyle {
  public:
    explicit ProgramStyle(QStyle* base) : QProxyStyle(base) {}
    int styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                  QStyleHintReturn* ret) const override {
        // Answering 1 turns both hints on whatever the base style says; all other hints pass
        // through.
        if (hint == SH_MenuBar_AltKeyNavigation || hint == SH_UnderlineShortcut) return 1;
        return QProxyStyle::styleHint(hint, option, widget, ret);
    }
};

class QtDriver;
// The single driver, set by Install and cleared by Shutdown. TopWindow's event handlers test it,
// so events that arrive without a driver are not reported.
QtDriver* g_driver = nullptr;

// A top-level window: the main window (with its menu bar) or a dialog
// (with the small button that opens its system menu). Children are placed
// in the central widget, the window's client area.
class TopWindow final : public QMainWindow {
  public:
    // Keeps its window's handle so close, move, resize and state events can be reported to the
    // driver by handle.
    TopWindow(HWND hwnd, QWidget* owner) : QMainWindow(owner), hwnd_(hwnd) {}

  protected:
    void closeEvent(QCloseEvent* event) override;
    void moveEvent(QMoveEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;

  private:
    HWND hwnd_;
};

// Everything the driver keeps for one core window, stored by handle in windows_. The QPointer
// fields turn null when Qt deletes the object, so code tests them before use.
struct Entry {
    Kind kind = Kind::Other;
    QPointer<QWidget> widget;
    QPointer<QWidget> client;  // top-level windows: where children go
    QPointer<ListModel> model;
    WidgetEdit* edit = nullptr;  // owned by the core's window
    QPointer<QToolButton> sysButton;
    bool fontSet = false;  // dialogs: the template's font is applied
    // The last string built by MenuSignature; RefreshMenuBar rebuilds the bar only when the new
    // one differs.
    std::string menuSignature;
    int32_t top = 0;  // list boxes: the top line last shown
};

// Both a QObject, for connections, queued calls and the application event filter, and the core's
// Driver. The core calls the Driver overrides, while widget signals reach the core only through
// Post.
class QtDriver final : public QObject, public Driver {
  public:
    // ---- Driver ----------------------------------------------------------

    std::unique_ptr<EditState> CreateEditState(HWND hwnd, DWORD style) override {
        // Edit widgets are made only here: Create has no edit case, so this must run before
        // WindowCreated for the window, which then finds e.widget set and skips Create. The
        // returned WidgetEdit passes to the caller, and e.edit keeps a plain pointer to it.
        QWidget* parent = ClientOf(GetParent(hwnd));
        Entry& e = windows_[hwnd];
        e.kind = Kind::Edit;
        std::unique_ptr<WidgetEdit> state;
        if (style & ES_MULTILINE) {
            auto* w = new QPlainTextEdit(parent);
            // Without horizontal scrolling a multi-line edit wraps its lines.
            w->setLineWrapMode((style & (ES_AUTOHSCROLL | WS_HSCROLL)) ? QPlainTextEdit::NoWrap
                                                                       : QPlainTextEdit::WidgetWidth);
            w->setVerticalScrollBarPolicy((style & WS_VSCROLL) ? Qt::ScrollBarAlwaysOn
                                                               : Qt::ScrollBarAlwaysOff);
            w->setHorizontalScrollBarPolicy((style & WS_HSCROLL) ? Qt::ScrollBarAlwaysOn
                                                                 : Qt::ScrollBarAlwaysOff);
            w->setTabChangesFocus(false);
            state = std::make_unique<WidgetEdit>(w);
            e.widget = w;
            // Every text change of the widget reaches EditTyped, which posts input::EditChanged
            // only when WidgetChanged returns true.
            QObject::connect(w, &QPlainTextEdit::textChanged, this, [this, hwnd] { EditTyped(hwnd); });
        } else {
            auto* w = new QLineEdit(parent);
            state = std::make_unique<WidgetEdit>(w);
            e.widget = w;
            QObject::connect(w, &QLineEdit::textChanged, this, [this, hwnd] { EditTyped(hwnd); });
        }
        e.widget->setContextMenuPolicy(Qt::NoContextMenu);  // its items would bypass the core
        e.edit = state.get();
        return state;
    }

    // Creates the widget on first sight, stamps the handle, then replays the core's state: text,
    // style, placement, and the check, selection or scroll values by kind. For a child, the dialog
    // font is set on the parent's client first, so the child inherits it before its geometry is
    // applied.
    void WindowCreated(HWND hwnd) override {
        Entry& e = windows_[hwnd];
        if (!e.widget) Create(hwnd, e);
        e.widget->setProperty(kHandleProperty, QVariant::fromValue(Number(hwnd)));
        if (e.client) e.client->setProperty(kHandleProperty, QVariant::fromValue(Number(hwnd)));
        if (e.kind != Kind::Top && e.kind != Kind::Dialog) {
            ApplyDialogFont(GetParent(hwnd));
            LinkMnemonicLabel(hwnd);
        }
        ApplyText(hwnd);
        ApplyStyle(hwnd);
        ApplyPlacement(hwnd);
        if (e.kind == Kind::List || e.kind == Kind::Combo) SyncSelection(hwnd);
        if (e.kind == Kind::Button) SyncCheck(hwnd);
        if (e.kind == Kind::ScrollBar) SyncScroll(hwnd);
    }

    // The entry is copied before erasing because the copy's pointers do the cleanup. The widget is
    // hidden, silenced and unstamped now but deleted only by Bury. When a parent goes first, Qt
    // deletes its children, and their QPointers in the graveyard turn null.
    void WindowDestroyed(HWND hwnd) override {
        auto it = windows_.find(hwnd);
        if (it == windows_.end()) return;
        Entry e = it->second;
        windows_.erase(it);
        if (e.model) e.model->Detach();
        if (e.widget) {
            e.widget->setProperty(kHandleProperty, QVariant());
            if (e.client) e.client->setProperty(kHandleProperty, QVariant());
            e.widget->blockSignals(true);
            e.widget->hide();
            // Deleted from the message loop, never from inside a widget's
            // own event handling.
            graveyard_.emplace_back(e.widget);
        }
    }

    // Focus comes first because SyncFocus does its own lookup and ignores a null handle. Style
    // changes re-run ApplyText because ApplyText reads SS_NOPREFIX and the SS_ICON type from the
    // style.
    void WindowChanged(HWND hwnd, Change what) override {
        if (what == Change::Focus) {
            SyncFocus(hwnd);
            return;
        }
        if (windows_.find(hwnd) == windows_.end()) return;
        switch (what) {
            case Change::Text:
                ApplyText(hwnd);
                break;
            case Change::Style:
                ApplyStyle(hwnd);
                ApplyText(hwnd);
                break;
            case Change::Visible:
            case Change::Enabled:
                ApplyStyle(hwnd);
                break;
            case Change::Placement:
                ApplyPlacement(hwnd);
                ApplyStyle(hwnd);
                break;
            case Change::Check:
                SyncCheck(hwnd);
                break;
            case Change::Selection:
                SyncSelection(hwnd);
                break;
            case Change::Scroll:
                SyncScroll(hwnd);
                break;
            case Change::Menu:
                RefreshMenuBar(hwnd);
                break;
            case Change::Focus:
                break;
        }
    }

    // List changes go to the window's model; a window without a model ignores them.
    void ListInserted(HWND hwnd, int32_t index, int32_t count) override {
        if (ListModel* m = ModelOf(hwnd)) m->Inserted(index, count);
    }
    void ListRemoved(HWND hwnd, int32_t index) override {
        if (ListModel* m = ModelOf(hwnd)) m->Removed(index);
    }
    void ListReset(HWND hwnd) override {
        if (ListModel* m = ModelOf(hwnd)) m->Reset();
    }

    // Returns false without waiting when the modal dialog no longer exists, or, for the main loop
    // (null), when no top-level window is left. Otherwise it deletes the widgets buried since the
    // last wait, then blocks in Qt until events arrive and are processed. Wake ends that block
    // early.
    bool Wait(HWND modal) override {
        if (modal != nullptr ? !IsWindow(modal) : !AnyTopLevel()) return false;
        Bury();
        QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
        return true;
    }

    void Wake() override {
        if (auto* d = QAbstractEventDispatcher::instance()) d->wakeUp();
    }

    // The desktop's clipboard, so the Edit menu and the edits' own keys
    // (and other programs) see the same text. The core speaks "\r\n".
    bool SharesClipboard() override { return true; }
    bool ClipboardHasText() override {
        const QMimeData* data = QGuiApplication::clipboard()->mimeData();
        return data != nullptr && data->hasText();
    }
    // Line ends are normalised both ways: "\r\n" first collapses to "\n", then every "\n" becomes
    // "\r\n". So "a\r\nb\nc" reaches the core as "a\r\nb\r\nc", with no doubled carriage returns.
    std::string ClipboardText() override {
        QString text = QGuiApplication::clipboard()->text();
        text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
        text.replace(QChar('\n'), QStringLiteral("\r\n"));
        return text.toStdString();
    }
    void SetClipboardText(const std::string& text) override {
        // The desktop gets "\n" line ends, and empty text clears the clipboard instead of setting
        // an empty string.
        QString desktop = QString::fromStdString(text);
        desktop.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
        if (desktop.isEmpty()) {
            QGuiApplication::clipboard()->clear();
        } else {
            QGuiApplication::clipboard()->setText(desktop);
        }
    }

    // A modal QMessageBox over the owner's top-level widget, with buttons by MB_TYPEMASK and an
    // icon by MB_ICONMASK (no icon for other values). It returns the clicked button's id. If the
    // box closes without a click, it returns the Escape choice's id, or 0 for sets without one.
    int MessageBox(HWND owner, const char* text, const char* caption, unsigned type) override {
        QMessageBox box(TopWidgetOf(owner));
        box.setWindowTitle(QString::fromUtf8(caption));
        box.setText(QString::fromUtf8(text));
        switch (type & MB_ICONMASK) {
            case MB_ICONHAND:
                box.setIcon(QMessageBox::Critical);
                break;
            case MB_ICONQUESTION:
                box.setIcon(QMessageBox::Question);
                break;
            case MB_ICONEXCLAMATION:
                box.setIcon(QMessageBox::Warning);
                break;
            case MB_ICONASTERISK:
                box.setIcon(QMessageBox::Information);
                break;
            default:
                break;
        }
        struct Choice {
            const char* text;
            int id;
            QMessageBox::ButtonRole role;
        };
        const Choice ok{"OK", IDOK, QMessageBox::AcceptRole},
            cancel{"Cancel", IDCANCEL, QMessageBox::RejectRole},
            abort{"&Abort", IDABORT, QMessageBox::RejectRole},
            retry{"&Retry", IDRETRY, QMessageBox::AcceptRole},
            ignore{"&Ignore", IDIGNORE, QMessageBox::AcceptRole}, yes{"&Yes", IDYES, QMessageBox::YesRole},
            no{"&No", IDNO, QMessageBox::NoRole};
        std::vector<Choice> choices;
        int escape = -1;  // the choice Escape gives; none for Yes/No and Abort/Retry/Ignore
        switch (type & MB_TYPEMASK) {
            case MB_OKCANCEL:
                choices = {ok, cancel};
                escape = 1;
                break;
            case MB_ABORTRETRYIGNORE:
                choices = {abort, retry, ignore};
                break;
            case MB_YESNOCANCEL:
                choices = {yes, no, cancel};
                escape = 2;
                break;
            case MB_YESNO:
                choices = {yes, no};
                break;
            case MB_RETRYCANCEL:
                choices = {retry, cancel};
                escape = 1;
                break;
            default:
                choices = {ok};
                escape = 0;
                break;
        }
        std::vector<QPushButton*> buttons;
        for (const Choice& c : choices) buttons.push_back(box.addButton(QString::fromUtf8(c.text), c.role));
        // The default-button bits shifted down by eight give a button index, clamped to the last
        // button: MB_DEFBUTTON3 on an OK/Cancel box (index 2) makes Cancel (index 1) the default.
        const size_t def = std::min<size_t>((type & MB_DEFMASK) >> 8, buttons.size() - 1);
        box.setDefaultButton(buttons[def]);
        if (escape >= 0) box.setEscapeButton(buttons[static_cast<size_t>(escape)]);
        box.exec();
        for (size_t i = 0; i < buttons.size(); ++i)
            if (box.clickedButton() == buttons[i]) return choices[i].id;
        return escape >= 0 ? choices[static_cast<size_t>(escape)].id : 0;
    }

    // Screen sizes come from the primary screen, and caption and scroll bar sizes from the style.
    // Without a screen or style, and for every other index, the base Driver answers. The
    // full-screen height is the available area less one caption. The menu height is the
    // application font's line height plus 8.
    int SystemMetric(int index) override {
        QScreen* screen = QGuiApplication::primaryScreen();
        QStyle* style = QApplication::style();
        switch (index) {
            case SM_CXSCREEN:
                return screen ? screen->geometry().width() : Driver::SystemMetric(index);
            case SM_CYSCREEN:
                return screen ? screen->geometry().height() : Driver::SystemMetric(index);
            case SM_CXFULLSCREEN:
                return screen ? screen->availableGeometry().width() : Driver::SystemMetric(index);
            case SM_CYFULLSCREEN:
                return screen ? screen->availableGeometry().height() - SystemMetric(SM_CYCAPTION)
                              : Driver::SystemMetric(index);
            case SM_CYCAPTION:
                return style ? style->pixelMetric(QStyle::PM_TitleBarHeight) : Driver::SystemMetric(index);
            case SM_CXVSCROLL:
            case SM_CYHSCROLL:
                return style ? style->pixelMetric(QStyle::PM_ScrollBarExtent) : Driver::SystemMetric(index);
            case SM_CYMENU:
                return QFontMetrics(QApplication::font()).height() + 8;
            default:
                return Driver::SystemMetric(index);
        }
    }

    // Starts from the base Driver's metrics, so fields not set here keep its values, and overrides
    // the sizes with the application font's. Internal leading is line height less pixel size,
    // never below zero: a 16-pixel line for a 13-pixel font gives 3.
    TEXTMETRIC DisplayTextMetrics() override {
        const QFont font = QApplication::font();
        QFontMetrics fm(font);
        TEXTMETRIC tm = Driver::DisplayTextMetrics();
        tm.tmHeight = fm.height();
        tm.tmAscent = fm.ascent();
        tm.tmDescent = fm.descent();
        tm.tmInternalLeading = std::max(0, fm.height() - QFontInfo(font).pixelSize());
        tm.tmExternalLeading = std::max(0, fm.leading());
        tm.tmAveCharWidth = std::max(1, fm.averageCharWidth());
        tm.tmMaxCharWidth = std::max(1, fm.maxWidth());
        tm.tmWeight = font.weight();
        tm.tmItalic = font.italic() ? 1 : 0;
        return tm;
    }

    // Uses the same font choice and measurement as ApplyDialogFont, so the core's dialog units
    // match the font the controls show.
    void DialogBaseUnits(const std::string& face, int points, int* cx, int* cy) override {
        BaseUnitsOf(DialogFont(face, points), cx, cy);
    }

    // ---- Called from widgets and the public functions --------------------

    // Runs fn from the event loop, after the widget that asked has finished
    // handling its event.
    void Post(std::function<void()> fn) {
        // Qt::QueuedConnection turns the call into a posted event on the driver object, so the
        // core and the program react on a later pass of the event loop, not inside the Qt handler
        // that reported the action.
        QMetaObject::invokeMethod(this, std::move(fn), Qt::QueuedConnection);
    }

    void UserClosed(HWND hwnd) {
        Post([hwnd] { input::Close(hwnd); });
    }

    // The user moved or resized a top-level window: the core's rectangle
    // follows (WM_MOVE, WM_SIZE), so the program saves where it was.
    void UserPlaced(HWND hwnd) {
        // placing_ is set while the driver itself moves or shows a window, so Qt's move and resize
        // events from that are not reported back to the core.
        if (placing_) return;
        Post([this, hwnd] {
            auto it = windows_.find(hwnd);
            if (it == windows_.end() || !it->second.widget) return;
            QWidget* w = it->second.widget;
            // Hidden, maximized and minimized windows are skipped, so the core's rectangle keeps
            // its last normal-state value meanwhile.
            if (!w->isVisible() || (w->windowState() & (Qt::WindowMaximized | Qt::WindowMinimized))) return;
            const QRect frame = w->frameGeometry();
            // The inverse of ApplyPlacement: a dialog reports only its client area, without the
            // system menu strip, and the main window its widget height plus one caption. A
            // 400-pixel main window with a 20-pixel caption is reported as 420 high.
            const int height = it->second.kind == Kind::Dialog ? ClientHeight(it->second)
                                                               : w->height() + SystemMetric(SM_CYCAPTION);
            RECT rc{};
            GetWindowRect(hwnd, &rc);
            // Nothing is sent when the core already has this rectangle, so repeated events for one
            // placement send WM_MOVE and WM_SIZE once.
            if (rc.left == frame.x() && rc.top == frame.y() && rc.right - rc.left == w->width() &&
                rc.bottom - rc.top == height)
                return;
            // With placing_ set, the Placement change that MoveWindow causes skips ApplyPlacement
            // and leaves the widget where the user put it.
            placing_ = true;
            MoveWindow(hwnd, frame.x(), frame.y(), w->width(), height, TRUE);
            placing_ = false;
        });
    }

    // The window manager maximized, minimized or restored a window: the
    // core's style bits follow, so IsZoomed and IsIconic answer right.
    void UserChangedState(HWND hwnd) {
        if (placing_) return;
        Post([this, hwnd] {
            auto it = windows_.find(hwnd);
            if (it == windows_.end() || !it->second.widget) return;
            const Qt::WindowStates state = it->second.widget->windowState();
            // Both state bits are cleared and at most one set again, with minimized taking
            // precedence. SetWindowLong is skipped when the style would not change.
            DWORD style = StyleOf(hwnd) & ~(WS_MAXIMIZE | WS_MINIMIZE);
            if (state & Qt::WindowMinimized)
                style |= WS_MINIMIZE;
            else if (state & Qt::WindowMaximized)
                style |= WS_MAXIMIZE;
            if (style == StyleOf(hwnd)) return;
            // While placing_ is set, the state and move events raised as the core applies this
            // style return early instead of posting another round.
            placing_ = true;
            SetWindowLong(hwnd, GWL_STYLE, static_cast<LONG>(style));
            placing_ = false;
        });
    }

    // Installed on the whole application by Install, so it sees every widget's events. It looks
    // only at key presses and focus changes of widgets that map to a known window. Focus-out ends
    // an edit's typing run, focus-in is passed on only for user-caused reasons, and KeyPressed's
    // true result swallows the key.
    bool eventFilter(QObject* obj, QEvent* event) override {
        const QEvent::Type type = event->type();
        if (type != QEvent::KeyPress && type != QEvent::FocusIn && type != QEvent::FocusOut) return false;
        auto* widget = qobject_cast<QWidget*>(obj);
        if (widget == nullptr) return false;
        const HWND hwnd = HandleOf(widget);
        if (hwnd == nullptr) return false;
        auto it = windows_.find(hwnd);
        if (it == windows_.end()) return false;
        if (type == QEvent::FocusOut) {
            if (it->second.edit != nullptr) it->second.edit->EndTypingRun();
            return false;
        }
        if (type == QEvent::FocusIn) {
            // The user moved the focus (a click, Tab in the main window, a
            // mnemonic); focus the core gave, or a window's activation, is
            // already known to it.
            const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
            if (reason == Qt::MouseFocusReason || reason == Qt::TabFocusReason ||
                reason == Qt::BacktabFocusReason || reason == Qt::ShortcutFocusReason) {
                Post([hwnd] {
                    // Checked again when the posted call runs: the window may be gone, or the core
                    // may already have put the focus there.
                    if (IsWindow(hwnd) && GetFocus() != hwnd) input::Focus(hwnd);
                });
            }
            return false;
        }
        return KeyPressed(hwnd, it->second, static_cast<QKeyEvent*>(event));
    }

    // ---- Public functions -------------------------------------------------

    QWidget* Widget(HWND hwnd) const {
        auto it = windows_.find(hwnd);
        return it == windows_.end() ? nullptr : it->second.widget.data();
    }

    // Used by Shutdown. Models are detached and entries dropped, then only window widgets are
    // deleted, which takes their child widgets with them; QPointer skips any already gone. Bury
    // then clears the widgets of earlier destroyed windows.
    void DeleteAll() {
        std::vector<QPointer<QWidget>> tops;
        for (auto& [h, e] : windows_) {
            if (e.model) e.model->Detach();
            if (e.widget && e.widget->isWindow()) tops.emplace_back(e.widget);
        }
        windows_.clear();
        for (auto& w : tops) delete w.data();
        Bury();
    }

  private:
    // Only the low 16 bits of the handle are stored, and HandleOf widens them back, so the round
    // trip gives the same handle only for handles below 65536.
    static uint16_t Number(HWND hwnd) { return static_cast<uint16_t>(reinterpret_cast<uintptr_t>(hwnd)); }

    // True while any main window or dialog has an entry; Wait for the main loop goes on only then.
    bool AnyTopLevel() const {
        for (const auto& [h, e] : windows_)
            if (e.kind == Kind::Top || e.kind == Kind::Dialog) return true;
        return false;
    }

    // The list is swapped out first, so any widget buried during these deletes goes into a fresh
    // list for the next Bury.
    void Bury() {
        std::vector<QPointer<QWidget>> dead;
        dead.swap(graveyard_);
        for (auto& w : dead) delete w.data();
    }

    // Where a child of this window goes: the client widget for top-level windows, otherwise the
    // widget itself. An unknown handle gives null, so the new widget has no parent.
    QWidget* ClientOf(HWND hwnd) const {
        auto it = windows_.find(hwnd);
        if (it == windows_.end()) return nullptr;
        return it->second.client ? it->second.client.data() : it->second.widget.data();
    }

    // The Qt window holding this window's widget, used as the owner of dialogs and message boxes;
    // null when unknown.
    QWidget* TopWidgetOf(HWND hwnd) const {
        auto it = windows_.find(hwnd);
        if (it == windows_.end() || !it->second.widget) return nullptr;
        return it->second.widget->window();
    }

    ListModel* ModelOf(HWND hwnd) const {
        auto it = windows_.find(hwnd);
        return it == windows_.end() ? nullptr : it->second.model.data();
    }

    // The height the core gives a dialog: its client area, without the
    // strip that holds the system menu button.
    static int ClientHeight(const Entry& e) { return e.client ? e.client->height() : 0; }

    // ---- Creating widgets -------------------------------------------------

    void Create(HWND hwnd, Entry& e) {
        // Top-level windows get a TopWindow. Children get a widget chosen by kind, parented to the
        // parent's client area. Kind::Edit has no case of its own because CreateEditState makes
        // its widget.
        e.kind = KindOf(hwnd);
        const DWORD style = StyleOf(hwnd);
        if (e.kind == Kind::Top || e.kind == Kind::Dialog) {
            CreateTop(hwnd, e, style);
            return;
        }
        QWidget* parent = ClientOf(GetParent(hwnd));
        switch (e.kind) {
            case Kind::Button:
                CreateButton(hwnd, e, style, parent);
                break;
            case Kind::Static: {
                auto* label = new QLabel(parent);
                label->setTextFormat(Qt::PlainText);
                e.widget = label;
                break;
            }
            case Kind::List: {
                auto* view = new QListView(parent);
                // The model is a Qt child of its view and is deleted with it, which is why
                // Entry.model is a QPointer.
                auto* model = new ListModel(hwnd, false, view);
                view->setModel(model);
                view->setUniformItemSizes(true);
                view->setSelectionMode(QAbstractItemView::SingleSelection);
                view->setEditTriggers(QAbstractItemView::NoEditTriggers);
                view->setTextElideMode(Qt::ElideNone);
                view->setHorizontalScrollBarPolicy((style & WS_HSCROLL) ? Qt::ScrollBarAsNeeded
                                                                        : Qt::ScrollBarAlwaysOff);
                view->setVerticalScrollBarPolicy((style & WS_VSCROLL) ? Qt::ScrollBarAsNeeded
                                                                      : Qt::ScrollBarAlwaysOff);
                if (!(style & WS_BORDER)) view->setFrameShape(QFrame::NoFrame);
                e.widget = view;
                e.model = model;
                // A Qt model reset clears the view's selection, so the core's selection is shown
                // again afterwards.
                model->SetAfterReset([this, hwnd] { SyncSelection(hwnd); });
                QObject::connect(view->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
                                 [this, hwnd](const QModelIndex& current) {
                                     // Moves made by SyncSelection set syncing_ and are not
                                     // reported, and an invalid index (a cleared selection) is
                                     // ignored. The user's row goes to the core later. If the core
                                     // refuses the click, the view goes back to the core's
                                     // selection.
                                     if (syncing_ || !current.isValid()) return;
                                     const int row = current.row();
                                     Post([this, hwnd, row] {
                                         if (!input::SelectLine(hwnd, row)) SyncSelection(hwnd);
                                     });
                                 });
                // A double click also goes through the core; if the core refuses it, the view
                // shows the core's selection again.
                QObject::connect(view, &QListView::doubleClicked, this,
                                 [this, hwnd](const QModelIndex& index) {
                                     const int row = index.row();
                                     Post([this, hwnd, row] {
                                         if (!input::DoubleClickLine(hwnd, row)) SyncSelection(hwnd);
                                     });
                                 });
                break;
            }
            case Kind::Combo: {
                auto* combo = new QComboBox(parent);
                auto* model = new ListModel(hwnd, true, combo);
                combo->setModel(model);
                e.widget = combo;
                e.model = model;
                model->SetAfterReset([this, hwnd] { SyncSelection(hwnd); });
                // activated fires only for the user's choice, not for setCurrentIndex, so combos
                // need no syncing_ guard.
                QObject::connect(combo, &QComboBox::activated, this, [this, hwnd](int row) {
                    Post([this, hwnd, row] {
                        if (!input::SelectComboLine(hwnd, row)) SyncSelection(hwnd);
                    });
                });
                break;
            }
            case Kind::ScrollBar: {
                auto* bar = new QScrollBar((style & SBS_VERT) ? Qt::Vertical : Qt::Horizontal, parent);
                // Without tracking, a drag does not change the value until release, and drag
                // actions fall to the default case below, so only arrow and page clicks reach the
                // core.
                bar->setTracking(false);
                e.widget = bar;
                QObject::connect(bar, &QAbstractSlider::actionTriggered, this, [this, hwnd, bar](int action) {
                    // The core owns the position: undo Qt's own move and
                    // tell the program, which sets the position it wants.
                    bar->setSliderPosition(bar->value());
                    WORD code = 0;
                    switch (action) {
                        case QAbstractSlider::SliderSingleStepAdd:
                            code = SB_LINEDOWN;
                            break;
                        case QAbstractSlider::SliderSingleStepSub:
                            code = SB_LINEUP;
                            break;
                        case QAbstractSlider::SliderPageStepAdd:
                            code = SB_PAGEDOWN;
                            break;
                        case QAbstractSlider::SliderPageStepSub:
                            code = SB_PAGEUP;
                            break;
                        case QAbstractSlider::SliderToMinimum:
                            code = SB_TOP;
                            break;
                        case QAbstractSlider::SliderToMaximum:
                            code = SB_BOTTOM;
                            break;
                        default:
                            return;  // dragging the thumb is not passed on
                    }
                    Post([hwnd, code] { input::Scroll(hwnd, code); });
                });
                break;
            }
            default:
                e.widget = new QWidget(parent);
                break;
        }
    }

    // Picks the widget by the button type in the style's low four bits; every other type, push
    // buttons included, becomes a QPushButton. Group boxes take no focus and get no click handler.
    void CreateButton(HWND hwnd, Entry& e, DWORD style, QWidget* parent) {
        const DWORD type = style & 0x0F;
        QAbstractButton* button = nullptr;
        switch (type) {
            case BS_CHECKBOX:
            case BS_AUTOCHECKBOX:
            case BS_3STATE:
            case BS_AUTO3STATE: {
                auto* box = new QCheckBox(parent);
                box->setTristate(type == BS_3STATE || type == BS_AUTO3STATE);
                button = box;
                break;
            }
            case BS_RADIOBUTTON:
            case BS_AUTORADIOBUTTON: {
                auto* radio = new QRadioButton(parent);
                radio->setAutoExclusive(false);  // the core keeps the group
                button = radio;
                break;
            }
            case BS_GROUPBOX: {
                auto* group = new QGroupBox(parent);
                group->setFocusPolicy(Qt::NoFocus);
                e.widget = group;
                return;
            }
            default: {
                auto* push = new QPushButton(parent);
                // Without autoDefault, Qt makes no button default as it gains focus; ApplyStyle
                // sets the default from BS_DEFPUSHBUTTON alone.
                push->setAutoDefault(false);
                button = push;
                break;
            }
        }
        e.widget = button;
        // Qt's own toggle is undone at once by showing the core's check again. The click reaches
        // the core later, and the check is synced once more to show what the core decided. A plain
        // BS_CHECKBOX therefore stays unchecked unless the program checks it in answer to
        // BN_CLICKED.
        QObject::connect(button, &QAbstractButton::clicked, this, [this, hwnd] {
            // Qt has toggled a check box already; the core decides.
            SyncCheck(hwnd);
            Post([this, hwnd] {
                input::Click(hwnd);
                SyncCheck(hwnd);
            });
        });
    }

    // The owner is the Qt window of the core's owner window. Dialogs get a title bar with only a
    // close button, plus a system menu strip when WS_SYSMENU is set. Main windows get the menu bar
    // and their class icon.
    void CreateTop(HWND hwnd, Entry& e, DWORD style) {
        QWidget* owner = TopWidgetOf(GetWindow(hwnd, GW_OWNER));
        auto* top = new TopWindow(hwnd, owner);
        auto* client = new QWidget(top);
        top->setCentralWidget(client);
        e.widget = top;
        e.client = client;
        if (e.kind == Kind::Dialog) {
            top->setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint |
                                Qt::CustomizeWindowHint);
            if (style & WS_SYSMENU) AddSystemMenuButton(hwnd, e, top);
        } else {
            // The main window's client area is the window colour, as the
            // program's class asks.
            client->setAutoFillBackground(true);
            client->setBackgroundRole(QPalette::Base);
            RefreshMenuBar(hwnd);
            WNDCLASS wc{};
            // The icon comes from the window's class registration; an image that does not decode
            // leaves Qt's default icon.
            if (GetClassInfo(nullptr, ClassOf(hwnd).c_str(), &wc) && wc.hIcon != nullptr) {
                // An icon handle is the registered icon's template.
                QPixmap pm = IconPixmap(reinterpret_cast<const IconTemplate*>(wc.hIcon));
                if (!pm.isNull()) top->setWindowIcon(QIcon(pm));
            }
        }
    }

    // The strip becomes the window's menu widget above the client area, and ApplyPlacement adds
    // its height to the dialog's. The popup is filled from the core's system menu each time it
    // opens, and Alt+Space opens the same popup.
    void AddSystemMenuButton(HWND hwnd, Entry& e, TopWindow* top) {
        auto* strip = new QWidget(top);
        auto* layout = new QHBoxLayout(strip);
        layout->setContentsMargins(2, 1, 2, 1);
        auto* button = new QToolButton(strip);
        button->setText(QStringLiteral("\u2261"));
        button->setToolTip(QStringLiteral("System menu (Alt+Space)"));
        button->setAutoRaise(true);
        button->setFocusPolicy(Qt::NoFocus);
        button->setPopupMode(QToolButton::InstantPopup);
        auto* menu = new QMenu(button);
        button->setMenu(menu);
        layout->addWidget(button);
        layout->addStretch(1);
        top->setMenuWidget(strip);
        e.sysButton = button;
        QObject::connect(menu, &QMenu::aboutToShow, this,
                         [this, hwnd, menu] { FillMenu(menu, hwnd, GetSystemMenu(hwnd, FALSE), true); });
        auto* shortcut = new QShortcut(QKeySequence(Qt::ALT | Qt::Key_Space), top);
        QObject::connect(shortcut, &QShortcut::activated, button, &QToolButton::showMenu);
    }

    // ---- Menus ------------------------------------------------------------

    // An item's MF_* flags; a popup's state holds its item count in the
    // high byte, which is no flag.
    static UINT ItemState(HMENU menu, int pos) {
        // A failed lookup (-1) is treated as a grayed separator, so callers skip the position.
        UINT state = GetMenuState(menu, static_cast<UINT>(pos), MF_BYPOSITION);
        if (state == static_cast<UINT>(-1)) return MF_SEPARATOR | MF_GRAYED;
        return GetSubMenu(menu, pos) != nullptr ? (state & 0xFF) : state;
    }

    // Clears the Qt menu and deletes its old submenus, since clear removes only actions. It then
    // adds a separator, a recursively filled submenu or an action per item. Actions post
    // ChooseMenuItem, or ChooseSystemMenuItem for the system menu. Checked items become checkable
    // actions, and grayed or disabled items disabled ones.
    void FillMenu(QMenu* qmenu, HWND owner, HMENU menu, bool system) {
        qmenu->clear();
        for (QMenu* old : qmenu->findChildren<QMenu*>(QString(), Qt::FindDirectChildrenOnly)) delete old;
        const int n = GetMenuItemCount(menu);
        for (int i = 0; i < n; ++i) {
            const auto pos = static_cast<UINT>(i);
            const UINT state = ItemState(menu, i);
            if (state & MF_SEPARATOR) {
                qmenu->addSeparator();
                continue;
            }
            char text[256] = {};
            GetMenuString(menu, pos, text, sizeof text, MF_BYPOSITION);
            const bool enabled = !(state & (MF_GRAYED | MF_DISABLED));
            // Nested popups are filled together with their parent, so the driver sends no
            // WM_INITMENUPOPUP of their own here.
            if (HMENU sub = GetSubMenu(menu, i)) {
                auto* submenu = new QMenu(QString::fromUtf8(text), qmenu);
                qmenu->addMenu(submenu);
                submenu->menuAction()->setEnabled(enabled);
                FillMenu(submenu, owner, sub, system);
                continue;
            }
            QAction* action = qmenu->addAction(QString::fromUtf8(text));
            const UINT id = GetMenuItemID(menu, i);
            action->setCheckable((state & MF_CHECKED) != 0);
            action->setChecked((state & MF_CHECKED) != 0);
            action->setEnabled(enabled);
            action->setData(id);
            QObject::connect(action, &QAction::triggered, this, [this, owner, id, system] {
                Post([owner, id, system] {
                    if (system)
                        input::ChooseSystemMenuItem(owner, id);
                    else
                        input::ChooseMenuItem(owner, id);
                });
            });
        }
    }

    // Joins each item's text, state and id with control-character separators, so a change in any
    // text, flag or id gives a different string.
    static std::string MenuSignature(HMENU bar) {
        std::string sig;
        const int n = GetMenuItemCount(bar);
        for (int i = 0; i < n; ++i) {
            char text[256] = {};
            GetMenuString(bar, static_cast<UINT>(i), text, sizeof text, MF_BYPOSITION);
            sig += text;
            sig += '\x1f' + std::to_string(ItemState(bar, i)) + '\x1f' +
                   std::to_string(GetMenuItemID(bar, i)) + '\x1e';
        }
        return sig;
    }

    // Builds the menu bar again when its own items changed. Popups fill
    // themselves from the core each time they open, so their items are
    // always current.
    void RefreshMenuBar(HWND hwnd) {
        auto it = windows_.find(hwnd);
        if (it == windows_.end() || it->second.kind != Kind::Top || !it->second.widget) return;
        auto* top = static_cast<TopWindow*>(it->second.widget.data());
        const HMENU bar = GetMenu(hwnd);
        std::string sig = bar ? MenuSignature(bar) : std::string();
        // Rebuilds only when the signature changed or no bar widget exists yet, so a window
        // without a menu still gets its bar hidden once. While a popup is open, the check repeats
        // every 50 ms until none is.
        if (sig == it->second.menuSignature && top->menuWidget() != nullptr) return;
        if (QApplication::activePopupWidget() != nullptr) {
            // A menu is open: look again shortly, once it has closed.
            QTimer::singleShot(50, this, [this, hwnd] { RefreshMenuBar(hwnd); });
            return;
        }
        // Stored before rebuilding, so a later call for the same bar returns early.
        it->second.menuSignature = sig;
        QMenuBar* menuBar = top->menuBar();
        menuBar->clear();
        // Old top-level menus and any corner holder from a help item are deleted explicitly, since
        // clear removes only actions.
        for (QMenu* old : menuBar->findChildren<QMenu*>(QString(), Qt::FindDirectChildrenOnly)) delete old;
        if (QWidget* corner = menuBar->cornerWidget(Qt::TopRightCorner)) {
            menuBar->setCornerWidget(nullptr, Qt::TopRightCorner);
            delete corner;
        }
        menuBar->setVisible(bar != nullptr);
        const int n = bar ? GetMenuItemCount(bar) : 0;
        for (int i = 0; i < n; ++i) {
            const auto pos = static_cast<UINT>(i);
            const UINT state = ItemState(bar, i);
            if (state & MF_SEPARATOR) continue;
            char text[256] = {};
            GetMenuString(bar, pos, text, sizeof text, MF_BYPOSITION);
            const bool enabled = !(state & (MF_GRAYED | MF_DISABLED));
            if (GetSubMenu(bar, i) != nullptr) {
                auto* menu = new QMenu(QString::fromUtf8(text), menuBar);
                menuBar->addMenu(menu);
                menu->menuAction()->setEnabled(enabled);
                // Opening a popup tells the program first (WM_INITMENUPOPUP),
                // which may gray or check items; then it shows them.
                QObject::connect(menu, &QMenu::aboutToShow, this, [this, hwnd, i, menu] {
                    input::OpenPopup(hwnd, i);
                    // The program's WM_INITMENUPOPUP handler may destroy the window or change its
                    // menu, so the window is checked and the popup looked up again before filling.
                    if (IsWindow(hwnd)) FillMenu(menu, hwnd, GetSubMenu(GetMenu(hwnd), i), false);
                });
                continue;
            }
            // A command on the bar itself; a help item stands at the right.
            QMenuBar* holder = menuBar;
            if (state & MF_HELP) {
                holder = new QMenuBar(menuBar);
                menuBar->setCornerWidget(holder, Qt::TopRightCorner);
            }
            QAction* action = holder->addAction(QString::fromUtf8(text));
            action->setEnabled(enabled);
            const UINT id = GetMenuItemID(bar, i);
            action->setData(id);
            QObject::connect(action, &QAction::triggered, this,
                             [this, hwnd, id] { Post([hwnd, id] { input::ChooseMenuItem(hwnd, id); }); });
        }
    }

    // ---- Showing the core's state -----------------------------------------

    // A dialog's controls use the font its template names.
    void ApplyDialogFont(HWND parent) {
        // Runs once per dialog (fontSet), when its first child is created. The font goes on the
        // client area, so every control inherits it. An unknown template leaves the application
        // font.
        auto it = windows_.find(parent);
        if (it == windows_.end() || it->second.kind != Kind::Dialog || it->second.fontSet) return;
        it->second.fontSet = true;
        const DialogTemplate* t = FindDialogTemplate(input::DialogName(parent).c_str());
        if (t != nullptr && it->second.client) it->second.client->setFont(DialogFont(t->font, t->pointSize));
    }

    // A static's mnemonic focuses the control after it, as in a dialog.
    void LinkMnemonicLabel(HWND hwnd) {
        // Only the sibling created just before this control counts, and only a static without
        // SS_NOPREFIX. With a buddy set, Qt handles the static's '&' mnemonic itself, so ApplyText
        // then gives the label the raw text instead of stripping the marks.
        HWND prev = GetWindow(hwnd, GW_HWNDPREV);
        auto it = windows_.find(prev);
        if (it == windows_.end() || it->second.kind != Kind::Static) return;
        if (StyleOf(prev) & SS_NOPREFIX) return;
        auto* label = qobject_cast<QLabel*>(it->second.widget.data());
        auto self = windows_.find(hwnd);
        if (label == nullptr || self == windows_.end() || !self->second.widget) return;
        label->setBuddy(self->second.widget);
        ApplyText(prev);
    }

    // Windows show the text as a title, and buttons and group boxes as a caption. A static shows
    // an icon named by the text, the raw text when it has a buddy, or the text without mnemonic
    // marks unless SS_NOPREFIX is set. Edits, lists and other kinds take no text here.
    void ApplyText(HWND hwnd) {
        auto it = windows_.find(hwnd);
        if (it == windows_.end() || !it->second.widget) return;
        Entry& e = it->second;
        const std::string text = TextOf(hwnd);
        switch (e.kind) {
            case Kind::Top:
            case Kind::Dialog:
                e.widget->setWindowTitle(Q(text));
                break;
            case Kind::Button:
                if (auto* group = qobject_cast<QGroupBox*>(e.widget.data()))
                    group->setTitle(Q(text));
                else if (auto* button = qobject_cast<QAbstractButton*>(e.widget.data()))
                    button->setText(Q(text));
                break;
            case Kind::Static: {
                auto* label = static_cast<QLabel*>(e.widget.data());
                const DWORD style = StyleOf(hwnd);
                if ((style & 0x0F) == SS_ICON) {
                    QPixmap pm = IconPixmap(FindIconTemplate(text.c_str()));
                    label->setPixmap(pm);
                    // An icon static takes the icon's size, as on Windows.
                    if (!pm.isNull()) label->resize(pm.size());
                } else if (label->buddy() != nullptr) {
                    label->setText(Q(text));
                } else {
                    label->setText((style & SS_NOPREFIX) ? Q(text) : WithoutMnemonic(text));
                }
                break;
            }
            default:
                break;
        }
    }

    // For top-level windows: hide, or show in the state the style asks for, with placing_ set so
    // the resulting window events are not reported back. For children: enabled state, then the
    // kind's look, then visibility.
    void ApplyStyle(HWND hwnd) {
        auto it = windows_.find(hwnd);
        if (it == windows_.end() || !it->second.widget) return;
        Entry& e = it->second;
        QWidget* w = e.widget;
        const DWORD style = StyleOf(hwnd);
        const bool visible = (style & WS_VISIBLE) != 0;
        if (e.kind == Kind::Top || e.kind == Kind::Dialog) {
            // A disabled owner of a modal dialog is not grayed: the dialog is
            // modal to it, and the core ignores input to it meanwhile.
            if (!visible) {
                w->hide();
                return;
            }
            placing_ = true;
            // Modality is decided only as a dialog is about to appear: if its owner is disabled
            // then, the dialog is application-modal in Qt.
            if (!w->isVisible() && e.kind == Kind::Dialog) {
                HWND owner = GetWindow(hwnd, GW_OWNER);
                w->setWindowModality(owner != nullptr && !IsWindowEnabled(owner) ? Qt::ApplicationModal
                                                                                 : Qt::NonModal);
            }
            // A window already visible in its normal state is left as it is.
            if (style & WS_MINIMIZE)
                w->showMinimized();
            else if (style & WS_MAXIMIZE)
                w->showMaximized();
            else if (w->isMinimized() || w->isMaximized() || !w->isVisible())
                w->showNormal();
            placing_ = false;
            return;
        }
        w->setEnabled(!(style & WS_DISABLED));
        switch (e.kind) {
            case Kind::Button:
                if (auto* push = qobject_cast<QPushButton*>(w))
                    push->setDefault((style & 0x0F) == BS_DEFPUSHBUTTON);
                break;
            case Kind::Edit:
                if (auto* line = qobject_cast<QLineEdit*>(w)) {
                    line->setReadOnly(style & ES_READONLY);
                    line->setEchoMode((style & ES_PASSWORD) ? QLineEdit::Password : QLineEdit::Normal);
                    line->setFrame(style & WS_BORDER);
                    line->setAlignment((style & ES_RIGHT)    ? Qt::AlignRight
                                       : (style & ES_CENTER) ? Qt::AlignHCenter
                                                             : Qt::AlignLeft);
                } else if (auto* multi = qobject_cast<QPlainTextEdit*>(w)) {
                    multi->setReadOnly(style & ES_READONLY);
                    multi->setFrameShape((style & WS_BORDER) ? QFrame::StyledPanel : QFrame::NoFrame);
                }
                break;
            case Kind::Static: {
                auto* label = static_cast<QLabel*>(w);
                const DWORD type = style & 0x0F;
                Qt::Alignment align = Qt::AlignTop | Qt::AlignLeft;
                if (type == SS_CENTER || type == SS_ICON) align = Qt::AlignTop | Qt::AlignHCenter;
                if (type == SS_RIGHT) align = Qt::AlignTop | Qt::AlignRight;
                label->setAlignment(align);
                // Only the text types wrap. Types from SS_BLACKRECT to SS_WHITEFRAME get a plain
                // box whatever WS_BORDER says.
                label->setWordWrap(type == SS_LEFT || type == SS_CENTER || type == SS_RIGHT);
                if (type >= SS_BLACKRECT && type <= SS_WHITEFRAME) {
                    label->setFrameStyle(QFrame::Box | QFrame::Plain);
                } else {
                    label->setFrameStyle((style & WS_BORDER) ? (QFrame::Box | QFrame::Plain)
                                                             : QFrame::NoFrame);
                }
                break;
            }
            default:
                break;
        }
        w->setVisible(visible);
    }

    // Turns the core's screen rectangle into Qt geometry, and is skipped while the driver itself
    // places, so placements the user started stay as they are. For the main window, a 640x480 core
    // rectangle with a 20-pixel caption resizes the widget to 640x460, which UserPlaced reports
    // back as 480.
    void ApplyPlacement(HWND hwnd) {
        if (placing_) return;
        auto it = windows_.find(hwnd);
        if (it == windows_.end() || !it->second.widget) return;
        Entry& e = it->second;
        RECT rc{};
        if (!GetWindowRect(hwnd, &rc)) return;
        const int cx = std::max(0, rc.right - rc.left), cy = std::max(0, rc.bottom - rc.top);
        placing_ = true;
        if (e.kind == Kind::Dialog) {
            // The template gives the client area; the system menu strip
            // comes on top of it.
            auto* top = static_cast<QMainWindow*>(e.widget.data());
            // setFixedSize also keeps the user from resizing a dialog. The height adds the strip's
            // preferred height to the template's client height.
            const int strip = top->menuWidget() ? top->menuWidget()->sizeHint().height() : 0;
            top->setFixedSize(cx, cy + strip);
            top->move(rc.left, rc.top);
        } else if (e.kind == Kind::Top) {
            e.widget->move(rc.left, rc.top);
            e.widget->resize(cx, std::max(1, cy - SystemMetric(SM_CYCAPTION)));
        } else {
            // The core keeps child rectangles in screen coordinates, and subtracting the parent's
            // screen origin gives Qt's position in the parent: a child at (120, 90) in a parent at
            // (100, 60) goes to (20, 30).
            RECT prc{};
            GetWindowRect(GetParent(hwnd), &prc);
            // An icon static with a loaded pixmap keeps the pixmap's size instead of the core's
            // rectangle.
            const bool icon = e.kind == Kind::Static && (StyleOf(hwnd) & 0x0F) == SS_ICON;
            const QSize size = icon && !static_cast<QLabel*>(e.widget.data())->pixmap().isNull()
                                   ? static_cast<QLabel*>(e.widget.data())->pixmap().size()
                                   : QSize(cx, cy);
            if (e.kind == Kind::Combo) {
                // The core's height includes the drop-down list; the box
                // itself is one line high.
                e.widget->setGeometry(rc.left - prc.left, rc.top - prc.top, cx,
                                      std::min(cy, e.widget->sizeHint().height()));
            } else {
                e.widget->setGeometry(rc.left - prc.left, rc.top - prc.top, size.width(), size.height());
            }
        }
        placing_ = false;
    }

    // Focus goes to a top-level window's client widget, otherwise to the widget. OtherFocusReason
    // keeps eventFilter from reporting this focus back to the core as the user's.
    void SyncFocus(HWND hwnd) {
        if (hwnd == nullptr) return;
        auto it = windows_.find(hwnd);
        if (it == windows_.end()) return;
        QWidget* target = it->second.client ? it->second.client.data() : it->second.widget.data();
        if (target == nullptr || target->hasFocus()) return;
        target->setFocus(Qt::OtherFocusReason);
    }

    // Reads the check from the core with BM_GETCHECK: 2 shows as partly checked on check boxes,
    // and any other nonzero value as checked. Widgets that are not checkable, push buttons and
    // group boxes among them, are skipped.
    void SyncCheck(HWND hwnd) {
        auto it = windows_.find(hwnd);
        if (it == windows_.end()) return;
        auto* button = qobject_cast<QAbstractButton*>(it->second.widget.data());
        if (button == nullptr || !button->isCheckable()) return;
        const auto check = static_cast<int>(SendMessage(hwnd, BM_GETCHECK, 0, 0));
        QSignalBlocker block(button);
        if (auto* box = qobject_cast<QCheckBox*>(button))
            box->setCheckState(check == 2 ? Qt::PartiallyChecked : check ? Qt::Checked : Qt::Unchecked);
        else
            button->setChecked(check != 0);
    }

    // Flush runs before rowCount and index are used. For a list box, the core's selection becomes
    // current and is scrolled into view, or the selection is cleared when out of range. The core's
    // top line is scrolled to the top only when it changed since the last sync.
    void SyncSelection(HWND hwnd) {
        auto it = windows_.find(hwnd);
        if (it == windows_.end() || !it->second.model) return;
        Entry& e = it->second;
        e.model->Flush();
        syncing_ = true;
        if (auto* view = qobject_cast<QListView*>(e.widget.data())) {
            const auto cur = static_cast<int32_t>(SendMessage(hwnd, LB_GETCURSEL, 0, 0));
            const auto top = static_cast<int32_t>(SendMessage(hwnd, LB_GETTOPINDEX, 0, 0));
            QItemSelectionModel* sel = view->selectionModel();
            if (cur >= 0 && cur < e.model->rowCount()) {
                const QModelIndex index = e.model->index(cur);
                sel->setCurrentIndex(index, QItemSelectionModel::ClearAndSelect);
                view->scrollTo(index);
            } else {
                sel->clear();
            }
            if (top != e.top && top >= 0 && top < e.model->rowCount()) {
                view->scrollTo(e.model->index(top), QAbstractItemView::PositionAtTop);
            }
            e.top = top;
        } else if (auto* combo = qobject_cast<QComboBox*>(e.widget.data())) {
            const auto cur = static_cast<int32_t>(SendMessage(hwnd, CB_GETCURSEL, 0, 0));
            // An out-of-range combo selection shows as no current item (-1).
            combo->setCurrentIndex(cur >= 0 && cur < e.model->rowCount() ? cur : -1);
        }
        syncing_ = false;
    }

    void SyncScroll(HWND hwnd) {
        auto it = windows_.find(hwnd);
        if (it == windows_.end()) return;
        auto* bar = qobject_cast<QScrollBar*>(it->second.widget.data());
        if (bar == nullptr) return;
        int lo = 0, hi = 0;
        GetScrollRange(hwnd, SB_CTL, &lo, &hi);
        QSignalBlocker block(bar);
        bar->setRange(lo, hi);
        bar->setValue(GetScrollPos(hwnd, SB_CTL));
    }

    // ---- Input ------------------------------------------------------------

    void EditTyped(HWND hwnd) {
        // Passed on only for edits with a WidgetEdit, and posted so the core runs after the Qt
        // signal returns.
        auto it = windows_.find(hwnd);
        if (it == windows_.end() || it->second.edit == nullptr) return;
        if (it->second.edit->WidgetChanged()) Post([hwnd] { input::EditChanged(hwnd); });
    }

    // The dialog manager's keys and the edit's own undo key.
    bool KeyPressed(HWND hwnd, const Entry& e, QKeyEvent* key) {
        // Undo becomes WM_UNDO to the core, and Redo is swallowed. Inside a dialog, plain Tab,
        // Shift+Tab, Enter and Escape (keypad allowed) are taken from Qt and posted to input::Key
        // for the dialog. Keys with Ctrl, Alt or Meta, and every key outside dialogs, go on to Qt.
        if (e.kind == Kind::Edit) {
            if (key->matches(QKeySequence::Undo)) {
                Post([hwnd] { SendMessage(hwnd, WM_UNDO, 0, 0); });
                return true;
            }
            if (key->matches(QKeySequence::Redo)) return true;  // one undo step, as on Windows
        }
        // Climbs parents while WS_CHILD is set, to reach the top-level window that holds the
        // control.
        HWND top = hwnd;
        while (GetWindowLong(top, GWL_STYLE) & WS_CHILD) top = GetParent(top);
        auto t = windows_.find(top);
        if (t == windows_.end() || t->second.kind != Kind::Dialog) return false;
        const Qt::KeyboardModifiers mods = key->modifiers() & ~Qt::KeypadModifier;
        if (mods & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier)) return false;
        int vk = 0;
        bool shift = false;
        switch (key->key()) {
            case Qt::Key_Tab:
                vk = VK_TAB;
                shift = (mods & Qt::ShiftModifier) != 0;
                break;
            // Qt reports Shift+Tab as Backtab, so it counts as a backward Tab whatever the
            // modifiers say.
            case Qt::Key_Backtab:
                vk = VK_TAB;
                shift = true;
                break;
            case Qt::Key_Return:
            case Qt::Key_Enter:
                vk = VK_RETURN;
                break;
            case Qt::Key_Escape:
                vk = VK_ESCAPE;
                break;
            default:
                return false;
        }
        Post([top, vk, shift] { input::Key(top, vk, shift); });
        return true;
    }

    // One entry per core window that has a widget, found by handle.
    std::unordered_map<HWND, Entry> windows_;
    // Widgets of destroyed windows, kept hidden until Bury deletes them.
    std::vector<QPointer<QWidget>> graveyard_;
    bool syncing_ = false;  // the driver itself moves a view's selection
    bool placing_ = false;  // the driver itself places a window
};

void TopWindow::closeEvent(QCloseEvent* event) {
    // The core decides: WM_SYSCOMMAND SC_CLOSE, then WM_CLOSE; the window
    // goes when the program destroys it.
    event->ignore();
    if (g_driver != nullptr) g_driver->UserClosed(hwnd_);
}

// Move and resize events both report through UserPlaced, which posts one check per event and sends
// nothing when the core already matches.
void TopWindow::moveEvent(QMoveEvent* event) {
    QMainWindow::moveEvent(event);
    if (g_driver != nullptr) g_driver->UserPlaced(hwnd_);
}

void TopWindow::resizeEvent(QResizeEvent* event) {
    QMainWindow::resizeEvent(event);
    if (g_driver != nullptr) g_driver->UserPlaced(hwnd_);
}

void TopWindow::changeEvent(QEvent* event) {
    QMainWindow::changeEvent(event);
    if (event->type() == QEvent::WindowStateChange && g_driver != nullptr) g_driver->UserChangedState(hwnd_);
}

}  // namespace

// Does nothing when already installed. The Fusion style is wrapped in ProgramStyle, and the driver
// filters every application event before it becomes the core's driver and help viewer.
void Install() {
    if (g_driver != nullptr) return;
    QApplication::setStyle(new ProgramStyle(QStyleFactory::create(QStringLiteral("Fusion"))));
    g_driver = new QtDriver;
    qApp->installEventFilter(g_driver);
    SetDriver(g_driver);
    InstallHelpViewer();
}

// Reverses Install: the core stops calling the driver before its widgets and the driver itself are
// deleted.
void Shutdown() {
    if (g_driver == nullptr) return;
    RemoveHelpViewer();
    SetDriver(nullptr);
    qApp->removeEventFilter(g_driver);
    g_driver->DeleteAll();
    delete g_driver;
    g_driver = nullptr;
}

// Null when no driver is installed or the handle has no widget.
QWidget* WidgetOf(HWND hwnd) {
    return g_driver ? g_driver->Widget(hwnd) : nullptr;
}

// Walks from the widget up its parents and returns the first handle found, stopping at the
// enclosing window. So a list view's viewport maps to the list's handle.
HWND HandleOf(const QWidget* widget) {
    for (const QWidget* w = widget; w != nullptr; w = w->parentWidget()) {
        const QVariant v = w->property(kHandleProperty);
        if (v.isValid()) return reinterpret_cast<HWND>(static_cast<uintptr_t>(v.value<uint16_t>()));
        if (w->isWindow()) break;
    }
    return nullptr;
}

}  // namespace win::qt
