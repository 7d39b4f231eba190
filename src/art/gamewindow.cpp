#include "art/gamewindow.h"

#include "art/controls.h"
#include "art/fonts.h"
#include "art/pictures.h"

#include <QCloseEvent>
#include <QGuiApplication>
#include <QMoveEvent>
#include <QResizeEvent>
#include <QScreen>
#include <QShowEvent>
#include <QWindow>

#if defined(KELVARN_HAVE_XCB) && QT_CONFIG(xcb)
#include <QtGui/qguiapplication_platform.h>

#include <xcb/xcb.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>
#endif

namespace kelvarn::art {

namespace {

// A window manager that moves, stretches or minimises a game window gets it put back at once,
// for the first events of a burst. Beyond that it is evidently still busy with the window (a
// drag under way, a tiling layout that insists), so the game waits until it lets go, and after
// a few tries in one burst gives in rather than fight: a burst ends after a second of quiet.
constexpr int kImmediatePutBacks = 2;
constexpr int kSettleMs = 250;
constexpr int kPutBacksPerBurst = 6;
constexpr qint64 kBurstGapMs = 1000;

// The screen the game is played on: the window shown next appears where the last one was.
QPointer<QScreen>& gameScreen()
{
    static QPointer<QScreen> screen;
    return screen;
}

#if defined(KELVARN_HAVE_XCB) && QT_CONFIG(xcb)
struct FreeReply {
    void operator()(void* reply) const { std::free(reply); }
};

enum Atom : std::size_t { State, SkipTaskbar, SkipPager, MotifHints, AtomCount };

// The X connection of the application and the few atoms the game sets; null off X11. The
// names are interned once: the application keeps one connection for its whole run.
struct X11 {
    xcb_connection_t* connection = nullptr;
    std::array<xcb_atom_t, AtomCount> atoms {};
};

const X11* x11()
{
    auto* native = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    if (!native || !native->connection())
        return nullptr;
    static const X11 found = [connection = native->connection()] {
        constexpr std::array<const char*, AtomCount> names { "_NET_WM_STATE", "_NET_WM_STATE_SKIP_TASKBAR",
            "_NET_WM_STATE_SKIP_PAGER", "_MOTIF_WM_HINTS" };
        std::array<xcb_intern_atom_cookie_t, AtomCount> cookies {};
        for (std::size_t i = 0; i < names.size(); ++i)
            cookies[i] = xcb_intern_atom(connection, 0, static_cast<std::uint16_t>(std::strlen(names[i])), names[i]);
        X11 result { connection, {} };
        for (std::size_t i = 0; i < names.size(); ++i) {
            std::unique_ptr<xcb_intern_atom_reply_t, FreeReply> reply(
                xcb_intern_atom_reply(connection, cookies[i], nullptr));
            result.atoms[i] = reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
        }
        if (std::find(result.atoms.begin(), result.atoms.end(), xcb_atom_t(XCB_ATOM_NONE)) != result.atoms.end())
            result.connection = nullptr;
        return result;
    }();
    return found.connection ? &found : nullptr;
}

// Qt marks a tool window as a utility window but leaves its _NET_WM_STATE without the two
// skip states, and task bars and pagers that go by the state alone would still list the game.
// The states must be on the window while it is unmapped: a window manager reads them when it
// takes the window on, and Qt merges its own states into what it finds there before mapping.
void keepOutOfTaskBarAndPager(const X11& x, xcb_window_t id)
{
    std::vector<xcb_atom_t> states;
    {
        const auto cookie = xcb_get_property(x.connection, 0, id, x.atoms[State], XCB_ATOM_ATOM, 0, 1024);
        std::unique_ptr<xcb_get_property_reply_t, FreeReply> reply(
            xcb_get_property_reply(x.connection, cookie, nullptr));
        if (reply && reply->type == XCB_ATOM_ATOM && reply->format == 32) {
            const auto* first = static_cast<const xcb_atom_t*>(xcb_get_property_value(reply.get()));
            states.assign(first, first + xcb_get_property_value_length(reply.get()) / 4);
        }
    }
    for (const xcb_atom_t skip : { x.atoms[SkipTaskbar], x.atoms[SkipPager] })
        if (std::find(states.begin(), states.end(), skip) == states.end())
            states.push_back(skip);
    xcb_change_property(x.connection, XCB_PROP_MODE_REPLACE, id, x.atoms[State], XCB_ATOM_ATOM, 32,
        static_cast<std::uint32_t>(states.size()), states.data());
}

// For a frameless window Qt asks for no decorations and leaves every function to the window
// manager, so its keys and menus still move, resize, minimise and maximise the window. The
// game allows only closing, which ends it. Qt writes its own hints when it creates the native
// window (and again whenever the window flags change), so these are written after it, before
// each mapping.
void allowOnlyClosing(const X11& x, xcb_window_t id)
{
    constexpr std::uint32_t functionsGiven = 1U << 0;
    constexpr std::uint32_t decorationsGiven = 1U << 1;
    constexpr std::uint32_t closeOnly = 1U << 5;
    const std::array<std::uint32_t, 5> hints { functionsGiven | decorationsGiven, closeOnly, 0, 0, 0 };
    xcb_change_property(x.connection, XCB_PROP_MODE_REPLACE, id, x.atoms[MotifHints], x.atoms[MotifHints], 32,
        static_cast<std::uint32_t>(hints.size()), hints.data());
}

void prepareForMapping(QWindow* window)
{
    const X11* x = x11();
    if (!x || !window)
        return;
    const auto id = static_cast<xcb_window_t>(window->winId());
    keepOutOfTaskBarAndPager(*x, id);
    allowOnlyClosing(*x, id);
    xcb_flush(x->connection);
}

// A window that is unmapped while the game shows it was iconified (by a window manager that
// may have crashed since): mapping it asks to have it back in its normal state.
void mapAgain(QWindow* window)
{
    const X11* x = x11();
    if (!x || !window)
        return;
    xcb_map_window(x->connection, static_cast<xcb_window_t>(window->winId()));
    xcb_flush(x->connection);
}

enum class Seen { Nothing, Mapped, Unmapped };

// What the X server says happened to the window itself.
Seen seenOn(const QByteArray& eventType, void* message, xcb_window_t id)
{
    if (eventType != "xcb_generic_event_t")
        return Seen::Nothing;
    const auto* event = static_cast<const xcb_generic_event_t*>(message);
    switch (event->response_type & ~0x80) {
    case XCB_MAP_NOTIFY:
        if (reinterpret_cast<const xcb_map_notify_event_t*>(event)->window == id)
            return Seen::Mapped;
        break;
    case XCB_UNMAP_NOTIFY:
        if (reinterpret_cast<const xcb_unmap_notify_event_t*>(event)->window == id)
            return Seen::Unmapped;
        break;
    default:
        break;
    }
    return Seen::Nothing;
}
#else
void prepareForMapping(QWindow*) { }
void mapAgain(QWindow*) { }
#endif

constexpr Qt::WindowStates kDisplacedStates = Qt::WindowMinimized | Qt::WindowMaximized | Qt::WindowFullScreen;

} // namespace

GameWindow::GameWindow(const QString& objectName, const QString& title, QSize size)
    : QWidget(nullptr, Qt::Tool | Qt::FramelessWindowHint)
    , m_size(size)
{
    setObjectName(objectName);
    setWindowTitle(title);
    setFixedSize(size);
    setPalette(blackOnGrey(palette()));
    setAutoFillBackground(true);
    setFont(sans(8.25, false));
    // Tool windows keep the game out of the task bar, but the last one closing would not end it.
    setAttribute(Qt::WA_QuitOnClose, false);
    QTimer::singleShot(0, this, [this] { m_metWhileHidden = true; });
    m_putBack.setParent(this);
    m_putBack.setSingleShot(true);
    connect(&m_putBack, &QTimer::timeout, this, &GameWindow::putBack);
}

QRect GameWindow::placeOn(const QRect& screen, QSize size)
{
    return { screen.x() + (screen.width() - size.width()) / 2, screen.y() + (screen.height() - size.height()) / 2,
        size.width(), size.height() };
}

QScreen* GameWindow::homeScreen() const
{
    if (QScreen* screen = gameScreen())
        return screen;
    return QGuiApplication::primaryScreen();
}

QRect GameWindow::place() const
{
    const QScreen* screen = homeScreen();
    return screen ? placeOn(screen->geometry(), m_size) : QRect(QPoint(0, 0), m_size);
}

void GameWindow::setVisible(bool visible)
{
    if (visible && !isVisible()) {
        // Whatever happened to the window while it was hidden, it comes back as it was made.
        m_putBack.stop();
        m_putBacksInBurst = 0;
        m_unmappedByOthers = false;
        if (windowState() & kDisplacedStates)
            setWindowState(windowState() & ~kDisplacedStates);
        // Moving it before it is shown gives the native window this place from its creation on,
        // and Qt passes it to the window manager as the position asked for.
        move(place().topLeft());
        // What a screen reader met while the window was hidden is met anew, now shown.
        renewAccessibility(this);
    }
    QWidget::setVisible(visible);
}

void GameWindow::present()
{
    if (displaced())
        putBack();
    raise();
    activateWindow();
}

bool GameWindow::displaced() const
{
    if (!isVisible())
        return false;
    return m_unmappedByOthers || (windowState() & kDisplacedStates) || frameGeometry().topLeft() != place().topLeft()
        || size() != m_size;
}

void GameWindow::noticeDisplacement()
{
    if (!isVisible() || !displaced())
        return;
    if (!m_sinceDisplaced.isValid() || m_sinceDisplaced.elapsed() > kBurstGapMs)
        m_putBacksInBurst = 0;
    m_sinceDisplaced.start();
    if (m_putBacksInBurst >= kPutBacksPerBurst)
        return;
    // Restarting the timer on every event of a burst waits for the window manager to let go.
    m_putBack.start(m_putBacksInBurst < kImmediatePutBacks ? 0 : kSettleMs);
}

void GameWindow::putBack()
{
    if (!displaced())
        return;
    ++m_putBacksInBurst;
    ++m_putBacksTotal;
    // The screen the window manager put the window on is where the game is played from now on.
    if (QScreen* now = screen(); now && now != homeScreen() && !(windowState() & Qt::WindowMinimized))
        gameScreen() = now;
    if (windowState() & kDisplacedStates)
        setWindowState(windowState() & ~kDisplacedStates);
    if (m_unmappedByOthers)
        mapAgain(windowHandle());
    const QRect wanted = place();
    if (size() != m_size)
        resize(m_size);
    if (frameGeometry().topLeft() != wanted.topLeft())
        move(wanted.topLeft());
    raise();
    activateWindow();
    // A refusal need not come with an event: look again in a moment, within the burst's tries.
    if (m_putBacksInBurst < kPutBacksPerBurst)
        m_putBack.start(kSettleMs);
}

void GameWindow::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // A spontaneous show comes from the window system for a window already mapped; a hidden
    // window that is shown again was withdrawn, and the window manager dropped its states.
    if (!event->spontaneous()) {
        prepareForMapping(windowHandle());
        if (!gameScreen())
            gameScreen() = homeScreen();
        // A screen that changes its size moves the centre with it.
        if (QScreen* home = homeScreen())
            connect(home, &QScreen::geometryChanged, this, &GameWindow::noticeDisplacement, Qt::UniqueConnection);
    }
}

void GameWindow::closeEvent(QCloseEvent* event)
{
    // The windows offer no close box: a close request from outside ends the whole game, so no
    // invisible game is ever left running.
    event->ignore();
    Q_EMIT closeRequested();
}

void GameWindow::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    if (event->type() == QEvent::WindowStateChange)
        noticeDisplacement();
}

void GameWindow::moveEvent(QMoveEvent* event)
{
    QWidget::moveEvent(event);
    noticeDisplacement();
}

void GameWindow::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    noticeDisplacement();
}

bool GameWindow::nativeEvent(const QByteArray& eventType, void* message, qintptr* result)
{
#if defined(KELVARN_HAVE_XCB) && QT_CONFIG(xcb)
    if (const QWindow* handle = windowHandle()) {
        switch (seenOn(eventType, message, static_cast<xcb_window_t>(handle->winId()))) {
        case Seen::Unmapped:
            // The game itself unmaps a window only by hiding it, and then it is no longer visible.
            m_unmappedByOthers = isVisible();
            noticeDisplacement();
            break;
        case Seen::Mapped:
            m_unmappedByOthers = false;
            noticeDisplacement();
            break;
        case Seen::Nothing:
            break;
        }
    }
#endif
    return QWidget::nativeEvent(eventType, message, result);
}

} // namespace kelvarn::art
