#include "kit/gamewindow.h"

#include "kit/controls.h"
#include "kit/sync.h"
#include "art/fonts.h"
#include "art/pictures.h"

#include <QCloseEvent>
#include <QGuiApplication>
#include <QMoveEvent>
#include <QResizeEvent>
#include <QScreen>
#include <QShowEvent>
#include <QWindow>

#include <optional>

#if defined(KELVARN_HAVE_XCB) && QT_CONFIG(xcb)
#include <QtGui/qguiapplication_platform.h>

#include <xcb/xcb.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <thread>
#include <vector>
#endif

namespace kelvarn::kit {

namespace {

// A window manager that moves, stretches or minimises a game window gets it put back at once,
// for the first events of a burst. Beyond that it is evidently still busy with the window (a
// tiling layout that insists), so the game waits until it lets go, and after a few tries in
// one burst gives in rather than fight: a burst ends after a second of quiet, or when the
// player works one of the window manager's own keys or buttons.
constexpr int kImmediatePutBacks = 2;
constexpr int kSettleMs = 250;
constexpr int kPutBacksPerBurst = 6;
constexpr qint64 kBurstGapMs = 1000;
// A window the player holds (a drag, with pauses or without) is put back when the button goes
// up, however long the drag and whatever the tries before: the release is the player's own
// word that the window manager has let go. The buttons are looked at this often meanwhile.
constexpr int kReleaseLookMs = 40;
// How long a withdrawn window waits for the window manager to let go of it before it maps again.
constexpr int kRejoinWaitMs = 1000;
// How long i3 may take to say where it frames a new window, asked once per window manager.
constexpr int kFrameAnswerWaitMs = 100;

// The screen the game is played on: the one the first window appeared on. Every window of the
// game appears there, whatever screen a window manager moves one of them to.
QPointer<QScreen>& gameScreen()
{
    static QPointer<QScreen> screen;
    return screen;
}

#if defined(KELVARN_HAVE_XCB) && QT_CONFIG(xcb)
struct FreeReply {
    void operator()(void* reply) const { std::free(reply); }
};

enum Atom : std::size_t {
    State,
    SkipTaskbar,
    SkipPager,
    MotifHints,
    SupportingWmCheck,
    WmName,
    Utf8String,
    RequestFrameExtents,
    FrameExtents,
    WmState,
    AtomCount
};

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
            "_NET_WM_STATE_SKIP_PAGER", "_MOTIF_WM_HINTS", "_NET_SUPPORTING_WM_CHECK", "_NET_WM_NAME", "UTF8_STRING",
            "_NET_REQUEST_FRAME_EXTENTS", "_NET_FRAME_EXTENTS", "WM_STATE" };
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

xcb_window_t rootWindow(const X11& x)
{
    const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(x.connection)).data;
    return screen ? screen->root : xcb_window_t(XCB_WINDOW_NONE);
}

std::unique_ptr<xcb_get_property_reply_t, FreeReply> property(
    const X11& x, xcb_window_t id, xcb_atom_t name, xcb_atom_t type, std::uint32_t longs)
{
    const auto cookie = xcb_get_property(x.connection, 0, id, name, type, 0, longs);
    std::unique_ptr<xcb_get_property_reply_t, FreeReply> reply(xcb_get_property_reply(x.connection, cookie, nullptr));
    if (reply && (reply->type != type || reply->format != (type == x.atoms[Utf8String] ? 8 : 32)))
        reply.reset();
    return reply;
}

bool buttonsHeldOnX11()
{
    const X11* x = x11();
    if (!x)
        return false;
    const auto cookie = xcb_query_pointer(x->connection, rootWindow(*x));
    std::unique_ptr<xcb_query_pointer_reply_t, FreeReply> reply(xcb_query_pointer_reply(x->connection, cookie, nullptr));
    // The wheel's buttons are down for an instant only; the three others are what a drag holds.
    constexpr std::uint16_t dragButtons = XCB_BUTTON_MASK_1 | XCB_BUTTON_MASK_2 | XCB_BUTTON_MASK_3;
    return reply && (reply->mask & dragButtons) != 0;
}

// The window manager's name, as it gives it on its check window; empty where none says.
std::string windowManagerName(const X11& x, xcb_window_t* check)
{
    *check = XCB_WINDOW_NONE;
    const auto found = property(x, rootWindow(x), x.atoms[SupportingWmCheck], XCB_ATOM_WINDOW, 1);
    if (!found || xcb_get_property_value_length(found.get()) != 4)
        return {};
    *check = *static_cast<const xcb_window_t*>(xcb_get_property_value(found.get()));
    const auto name = property(x, *check, x.atoms[WmName], x.atoms[Utf8String], 64);
    if (!name)
        return {};
    return { static_cast<const char*>(xcb_get_property_value(name.get())),
        static_cast<std::size_t>(xcb_get_property_value_length(name.get())) };
}

// i3 frames a new floating window with its own decoration first and takes the decoration off
// only then, as the hints ask, keeping the window's content where it was: the window appears
// that far right of and below the place it asked for, and would move to its place only when
// put back. Asked beforehand, i3 names the decoration it frames a window with, so the window
// asks for its place less that. Other window managers map the undecorated window where it
// asks, some of them naming a decoration they then do not draw, so only i3 is asked. The
// answer is kept for the window manager's run; asking takes a round trip or two. A window
// that then lands elsewhere (i3 configured with another decoration for floating windows than
// the one it names) corrects the answer for the windows after it.
struct Shift {
    xcb_window_t askedOf = XCB_WINDOW_NONE;
    QPoint shift;
};

Shift& knownShift()
{
    static Shift known;
    return known;
}

void learnNewWindowShift(QPoint landedFromAsked)
{
    if (knownShift().askedOf != XCB_WINDOW_NONE && std::abs(landedFromAsked.x()) <= 64
        && std::abs(landedFromAsked.y()) <= 128)
        knownShift().shift = landedFromAsked;
}

QPoint newWindowShift()
{
    const X11* x = x11();
    if (!x)
        return {};
    xcb_window_t& askedOf = knownShift().askedOf;
    QPoint& shift = knownShift().shift;
    xcb_window_t check = XCB_WINDOW_NONE;
    if (windowManagerName(*x, &check) != "i3" || check == XCB_WINDOW_NONE)
        return {};
    if (check == askedOf)
        return shift;
    askedOf = check;
    shift = {};
    // A window of its own, never mapped, is the one asked about, so that the answer lands on no
    // window of the game's.
    const xcb_window_t root = rootWindow(*x);
    const xcb_window_t probe = xcb_generate_id(x->connection);
    xcb_create_window(x->connection, 0, probe, root, -1, -1, 1, 1, 0, XCB_WINDOW_CLASS_INPUT_ONLY,
        XCB_COPY_FROM_PARENT, 0, nullptr);
    std::array<char, 32> message {};
    xcb_client_message_event_t request {};
    request.response_type = XCB_CLIENT_MESSAGE;
    request.format = 32;
    request.window = probe;
    request.type = x->atoms[RequestFrameExtents];
    std::memcpy(message.data(), &request, sizeof request);
    xcb_send_event(x->connection, 0, root, XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY,
        message.data());
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(kFrameAnswerWaitMs);
    while (true) {
        const auto extents = property(*x, probe, x->atoms[FrameExtents], XCB_ATOM_CARDINAL, 4);
        if (extents && xcb_get_property_value_length(extents.get()) == 16) {
            const auto* sides = static_cast<const std::uint32_t*>(xcb_get_property_value(extents.get()));
            // Left, right, top, bottom; a window manager's answer is believed within reason only.
            if (sides[0] <= 64 && sides[2] <= 128)
                shift = QPoint(static_cast<int>(sides[0]), static_cast<int>(sides[2]));
            break;
        }
        if (std::chrono::steady_clock::now() >= end)
            break;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    xcb_destroy_window(x->connection, probe);
    xcb_flush(x->connection);
    return shift;
}

// Withdraws the window as a client does (ICCCM 4.1.4): the window manager lets go of it and
// takes it on anew when it is mapped again.
void withdraw(QWindow* window)
{
    const X11* x = x11();
    if (!x || !window)
        return;
    const auto id = static_cast<xcb_window_t>(window->winId());
    const xcb_window_t root = rootWindow(*x);
    xcb_unmap_window(x->connection, id);
    std::array<char, 32> message {};
    xcb_unmap_notify_event_t unmapped {};
    unmapped.response_type = XCB_UNMAP_NOTIFY;
    unmapped.event = root;
    unmapped.window = id;
    std::memcpy(message.data(), &unmapped, sizeof unmapped);
    xcb_send_event(x->connection, 0, root, XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY,
        message.data());
    xcb_flush(x->connection);
}

// Where the X server has the window: Qt's own idea of it follows the window manager's answers,
// and a window manager that refuses a request may send none, leaving Qt with what it asked for.
std::optional<QRect> serverGeometry(QWindow* window)
{
    const X11* x = x11();
    if (!x || !window)
        return std::nullopt;
    const auto id = static_cast<xcb_window_t>(window->winId());
    const auto sizeCookie = xcb_get_geometry(x->connection, id);
    const auto placeCookie = xcb_translate_coordinates(x->connection, id, rootWindow(*x), 0, 0);
    std::unique_ptr<xcb_get_geometry_reply_t, FreeReply> size(xcb_get_geometry_reply(x->connection, sizeCookie, nullptr));
    std::unique_ptr<xcb_translate_coordinates_reply_t, FreeReply> place(
        xcb_translate_coordinates_reply(x->connection, placeCookie, nullptr));
    if (!size || !place)
        return std::nullopt;
    return QRect(place->dst_x, place->dst_y, size->width, size->height);
}

// Asks for the geometry at the X server itself, past Qt, which asks for nothing it believes done.
void configure(QWindow* window, const QRect& geometry)
{
    const X11* x = x11();
    if (!x || !window)
        return;
    const std::array<std::uint32_t, 4> values { static_cast<std::uint32_t>(geometry.x()),
        static_cast<std::uint32_t>(geometry.y()), static_cast<std::uint32_t>(geometry.width()),
        static_cast<std::uint32_t>(geometry.height()) };
    xcb_configure_window(x->connection, static_cast<xcb_window_t>(window->winId()),
        XCB_CONFIG_WINDOW_X | XCB_CONFIG_WINDOW_Y | XCB_CONFIG_WINDOW_WIDTH | XCB_CONFIG_WINDOW_HEIGHT, values.data());
    xcb_flush(x->connection);
}

// Whether the window manager has let go of the window: its WM_STATE is gone or says withdrawn.
bool letGo(QWindow* window)
{
    const X11* x = x11();
    if (!x || !window)
        return true;
    const auto state = property(*x, static_cast<xcb_window_t>(window->winId()), x->atoms[WmState], x->atoms[WmState], 2);
    return !state || xcb_get_property_value_length(state.get()) < 4
        || *static_cast<const std::uint32_t*>(xcb_get_property_value(state.get())) == 0;
}

enum class Seen { Nothing, Mapped, Unmapped, WmStateChanged, GrabbedByOthers };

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
    // The keyboard or the pointer taken from the window and given back: a key or a button of the
    // window manager's own, pressed by the player.
    case XCB_FOCUS_IN:
    case XCB_FOCUS_OUT: {
        const auto* focus = reinterpret_cast<const xcb_focus_in_event_t*>(event);
        if (focus->event == id && (focus->mode == XCB_NOTIFY_MODE_GRAB || focus->mode == XCB_NOTIFY_MODE_UNGRAB))
            return Seen::GrabbedByOthers;
        break;
    }
    case XCB_ENTER_NOTIFY:
    case XCB_LEAVE_NOTIFY: {
        const auto* crossing = reinterpret_cast<const xcb_enter_notify_event_t*>(event);
        if (crossing->event == id && (crossing->mode == XCB_NOTIFY_MODE_GRAB || crossing->mode == XCB_NOTIFY_MODE_UNGRAB))
            return Seen::GrabbedByOthers;
        break;
    }
    case XCB_PROPERTY_NOTIFY: {
        const auto* changed = reinterpret_cast<const xcb_property_notify_event_t*>(event);
        const X11* x = x11();
        if (x && changed->window == id && changed->atom == x->atoms[WmState])
            return Seen::WmStateChanged;
        break;
    }
    default:
        break;
    }
    return Seen::Nothing;
}
#else
void prepareForMapping(QWindow*) { }
void mapAgain(QWindow*) { }
bool buttonsHeldOnX11() { return false; }
QPoint newWindowShift() { return {}; }
void learnNewWindowShift(QPoint) { }
void withdraw(QWindow*) { }
bool letGo(QWindow*) { return true; }
std::optional<QRect> serverGeometry(QWindow*) { return std::nullopt; }
void configure(QWindow*, const QRect&) { }
#endif

GameWindow::ButtonsHeld& buttonsHeldProbe()
{
    static GameWindow::ButtonsHeld probe = nullptr;
    return probe;
}

bool buttonsHeld()
{
    const GameWindow::ButtonsHeld probe = buttonsHeldProbe();
    return probe ? probe() : buttonsHeldOnX11();
}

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
    setFont(art::sans(8.25, false));
    // Tool windows keep the game out of the task bar, but the last one closing would not end it.
    setAttribute(Qt::WA_QuitOnClose, false);
    QTimer::singleShot(0, this, [this] { m_metWhileHidden = true; });
    m_putBack.setParent(this);
    m_putBack.setSingleShot(true);
    connect(&m_putBack, &QTimer::timeout, this, &GameWindow::putBack);
    m_release.setParent(this);
    m_release.setInterval(kReleaseLookMs);
    connect(&m_release, &QTimer::timeout, this, &GameWindow::noticeRelease);
    m_rejoin.setParent(this);
    m_rejoin.setSingleShot(true);
    m_rejoin.setInterval(kRejoinWaitMs);
    connect(&m_rejoin, &QTimer::timeout, this, &GameWindow::mapAtPlace);
}

namespace {

int startAlong(int screenStart, int screenLength, int length)
{
    return length > screenLength ? screenStart : screenStart + (screenLength - length) / 2;
}

} // namespace

QRect GameWindow::placeOn(const QRect& screen, QSize size)
{
    return { startAlong(screen.x(), screen.width(), size.width()), startAlong(screen.y(), screen.height(), size.height()),
        size.width(), size.height() };
}

void GameWindow::setButtonsHeldProbe(ButtonsHeld probe)
{
    buttonsHeldProbe() = probe;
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
        m_release.stop();
        m_rejoin.stop();
        startBurst();
        m_rejoining = false;
        m_unmappedByOthers = false;
        if (windowState() & kDisplacedStates)
            setWindowState(windowState() & ~kDisplacedStates);
        // Moving it before it is shown gives the native window this place from its creation on,
        // and Qt passes it to the window manager as the position asked for.
        askForPlace();
        // What a screen reader met while the window was hidden is met anew, now shown.
        renewAccessibility(this);
    }
    if (!visible) {
        m_release.stop();
        m_rejoin.stop();
        m_rejoining = false;
    }
    QWidget::setVisible(visible);
}

void GameWindow::askForPlace()
{
    m_asked = place().topLeft() - newWindowShift();
    m_awaitingMap = m_asked != place().topLeft();
    move(m_asked);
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
    // Until the window manager maps it, the window is where it asked to be.
    const QPoint at = frameGeometry().topLeft();
    const bool moved = at != place().topLeft() && !(m_awaitingMap && at == m_asked);
    return m_unmappedByOthers || (windowState() & kDisplacedStates) || moved || size() != m_size;
}

void GameWindow::noticeDisplacement()
{
    if (!isVisible() || m_rejoining || !displaced())
        return;
    if (buttonsHeld()) {
        // The player holds the window (a drag under way): nothing is undone under their hand.
        m_putBack.stop();
        if (!m_release.isActive())
            m_release.start();
        return;
    }
    if (!m_sinceDisplaced.isValid() || m_sinceDisplaced.elapsed() > kBurstGapMs)
        startBurst();
    m_sinceDisplaced.start();
    if (m_putBacksInBurst >= kPutBacksPerBurst)
        return;
    // Restarting the timer on every event of a burst waits for the window manager to let go.
    m_putBack.start(m_putBacksInBurst < kImmediatePutBacks ? 0 : kSettleMs);
}

void GameWindow::noticeRelease()
{
    if (!isVisible() || m_rejoining || !displaced()) {
        m_release.stop();
        return;
    }
    if (buttonsHeld())
        return;
    m_release.stop();
    // The drag is over: the window goes back once more, with the tries of a burst of its own.
    startBurst();
    m_sinceDisplaced.start();
    putBack();
}

void GameWindow::startBurst()
{
    m_putBacksInBurst = 0;
    m_sinceSizeAsked.invalidate();
    m_rejoinedInBurst = false;
    m_sinceDisplaced.invalidate();
}

void GameWindow::putBack()
{
    if (m_rejoining || !isVisible())
        return;
    const QRect wanted = place();
    // Qt follows the window's moves faithfully; a refused size is what it may not hear of.
    const QSize realSize = serverGeometry(windowHandle()).value_or(geometry()).size();
    if (!displaced() && realSize == m_size)
        return;
    if (buttonsHeld()) {
        m_release.start();
        return;
    }
    // A window manager that keeps the window at another size although asked for its own (i3,
    // which resizes no window it tiles) gets it withdrawn and mapped again, once a burst, and
    // takes it on as a new window: floating at its place, as at the start.
    if (realSize != m_size && m_sinceSizeAsked.isValid() && m_sinceSizeAsked.elapsed() >= kSettleMs
        && !m_rejoinedInBurst && !m_unmappedByOthers && !(windowState() & kDisplacedStates)) {
        rejoin();
        return;
    }
    ++m_putBacksInBurst;
    ++m_putBacksTotal;
    if (windowState() & kDisplacedStates)
        setWindowState(windowState() & ~kDisplacedStates);
    if (m_unmappedByOthers)
        mapAgain(windowHandle());
    if (realSize != m_size && !m_sinceSizeAsked.isValid())
        m_sinceSizeAsked.start();
    // Where Qt believes the window already at its size, it asks for nothing: the X server is asked.
    if (realSize != m_size && size() == m_size && !m_unmappedByOthers)
        configure(windowHandle(), wanted);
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

void GameWindow::rejoin()
{
    m_rejoinedInBurst = true;
    m_rejoining = true;
    m_putBack.stop();
    ++m_putBacksTotal;
    withdraw(windowHandle());
    // The window manager says it let go by withdrawing the window's WM_STATE; one that never
    // says so gets the window mapped again after a while all the same.
    m_rejoin.start();
}

void GameWindow::mapAtPlace()
{
    // Called once per withdrawal: when the window manager lets go, or when the wait is over.
    m_rejoin.stop();
    if (!m_rejoining)
        return;
    // Placed and sized while unmapped, the window is taken on where a new one would be.
    resize(m_size);
    askForPlace();
    configure(windowHandle(), QRect(m_asked, m_size));
    // A window manager drops the states of a window it lets go of.
    prepareForMapping(windowHandle());
    mapAgain(windowHandle());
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
    focusFirstControl(this);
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
            // The game itself unmaps a window only by hiding or withdrawing it, and when hidden it
            // is no longer visible.
            if (m_rejoining)
                break;
            m_unmappedByOthers = isVisible();
            noticeDisplacement();
            break;
        case Seen::Mapped:
            m_unmappedByOthers = false;
            if (m_awaitingMap) {
                // Where the window manager showed the window it was asked to shift: what it
                // did, the next window asks for.
                m_awaitingMap = false;
                if (const auto real = serverGeometry(windowHandle()))
                    learnNewWindowShift(real->topLeft() - m_asked);
            }
            if (m_rejoining) {
                m_rejoining = false;
                raise();
                activateWindow();
            }
            noticeDisplacement();
            break;
        case Seen::GrabbedByOthers:
            // What the window manager does with the window now, the player asked for: it is
            // undone with the tries of a burst of its own.
            startBurst();
            noticeDisplacement();
            break;
        case Seen::WmStateChanged:
            if (m_rejoin.isActive() && letGo(windowHandle()))
                mapAtPlace();
            break;
        case Seen::Nothing:
            break;
        }
    }
#endif
    return QWidget::nativeEvent(eventType, message, result);
}

} // namespace kelvarn::kit
