#include "kit/x11.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWindow>
// By its lower-case name: Qt 6.4 installs no <QApplicationStatic>.
#include <QtCore/qapplicationstatic.h>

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

namespace kelvarn::kit::x11 {

#if defined(KELVARN_HAVE_XCB) && QT_CONFIG(xcb)

namespace {

// How long i3 may take to say where it frames a new window. On a busy machine it may say
// nothing in that time; it is asked again for the next window.
constexpr int kFrameAnswerWaitMs = 200;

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

// The X connection of the application and the few atoms the game sets; null off X11.
struct X11 {
    xcb_connection_t* connection = nullptr;
    std::array<xcb_atom_t, AtomCount> atoms {};
};

X11 internAtoms(xcb_connection_t* connection)
{
    constexpr std::array<const char*, AtomCount> names { "_NET_WM_STATE", "_NET_WM_STATE_SKIP_TASKBAR",
        "_NET_WM_STATE_SKIP_PAGER", "_MOTIF_WM_HINTS", "_NET_SUPPORTING_WM_CHECK", "_NET_WM_NAME", "UTF8_STRING",
        "_NET_REQUEST_FRAME_EXTENTS", "_NET_FRAME_EXTENTS", "WM_STATE" };
    std::array<xcb_intern_atom_cookie_t, AtomCount> cookies {};
    for (std::size_t i = 0; i < names.size(); ++i)
        cookies[i] = xcb_intern_atom(connection, 0, static_cast<std::uint16_t>(std::strlen(names[i])), names[i]);
    X11 result { connection, {} };
    for (std::size_t i = 0; i < names.size(); ++i) {
        std::unique_ptr<xcb_intern_atom_reply_t, FreeReply> reply(xcb_intern_atom_reply(connection, cookies[i], nullptr));
        result.atoms[i] = reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
    }
    if (std::find(result.atoms.begin(), result.atoms.end(), xcb_atom_t(XCB_ATOM_NONE)) != result.atoms.end())
        result.connection = nullptr;
    return result;
}

// The names are interned once per connection, and the application keeps one for its whole
// run: they go with it. Asked for only while an application runs (see x11()).
struct Interned {
    bool asked = false;
    X11 x;
};

Q_APPLICATION_STATIC(Interned, internedOfApplication)

const X11* x11()
{
    if (!qGuiApp)
        return nullptr;
    auto* native = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    if (!native || !native->connection())
        return nullptr;
    Interned& interned = *internedOfApplication;
    if (!interned.asked) {
        interned.asked = true;
        interned.x = internAtoms(native->connection());
    }
    return interned.x.connection ? &interned.x : nullptr;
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
// the one it names) corrects the answer for the windows after it. Silence is no answer: a window
// asked before i3 said anything asks for its place as it is, and where it lands, or i3's answer
// to the next window, gives the shift.
struct Shift {
    xcb_window_t askedOf = XCB_WINDOW_NONE;
    bool known = false;
    QPoint shift;
};

// The answer goes with the application, whose connection named the window manager; only a game
// window's placing asks for it, so always while an application runs.
Q_APPLICATION_STATIC(Shift, shiftOfApplication)

Shift& knownShift()
{
    return *shiftOfApplication;
}

} // namespace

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

void mapAgain(QWindow* window)
{
    const X11* x = x11();
    if (!x || !window)
        return;
    xcb_map_window(x->connection, static_cast<xcb_window_t>(window->winId()));
    xcb_flush(x->connection);
}

bool buttonsHeld()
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

std::optional<QPoint> newWindowShift()
{
    const X11* x = x11();
    if (!x)
        return std::nullopt;
    Shift& known = knownShift();
    xcb_window_t check = XCB_WINDOW_NONE;
    if (windowManagerName(*x, &check) != "i3" || check == XCB_WINDOW_NONE)
        return std::nullopt;
    if (check == known.askedOf && known.known)
        return known.shift;
    // Another run of i3 may frame windows otherwise than the last.
    if (check != known.askedOf)
        known.shift = {};
    known.askedOf = check;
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
            if (sides[0] <= 64 && sides[2] <= 128) {
                // In the X server's pixels; the windows ask for their places in their own.
                const qreal ratio = qGuiApp->devicePixelRatio();
                known.shift = QPoint(qRound(sides[0] / ratio), qRound(sides[2] / ratio));
                known.known = true;
            }
            break;
        }
        if (std::chrono::steady_clock::now() >= end)
            break;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    xcb_destroy_window(x->connection, probe);
    xcb_flush(x->connection);
    return known.shift;
}

void learnNewWindowShift(QPoint landedFromAsked)
{
    Shift& known = knownShift();
    if (known.askedOf != XCB_WINDOW_NONE && std::abs(landedFromAsked.x()) <= 64
        && std::abs(landedFromAsked.y()) <= 128) {
        known.shift = landedFromAsked;
        known.known = true;
    }
}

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
namespace {

// Between the X server's pixels and the window's own.
QPoint screenOrigin(const QWindow* window)
{
    const QScreen* screen = window->screen();
    return screen ? screen->geometry().topLeft() : QPoint();
}

QRect fromServer(const QWindow* window, const QRect& pixels)
{
    return fromDevicePixels(pixels, window->devicePixelRatio(), screenOrigin(window));
}

QRect toServer(const QWindow* window, const QRect& geometry)
{
    return toDevicePixels(geometry, window->devicePixelRatio(), screenOrigin(window));
}

} // namespace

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
    return fromServer(window, QRect(place->dst_x, place->dst_y, size->width, size->height));
}

void configure(QWindow* window, const QRect& geometry)
{
    const X11* x = x11();
    if (!x || !window)
        return;
    const QRect pixels = toServer(window, geometry);
    const std::array<std::uint32_t, 4> values { static_cast<std::uint32_t>(pixels.x()),
        static_cast<std::uint32_t>(pixels.y()), static_cast<std::uint32_t>(pixels.width()),
        static_cast<std::uint32_t>(pixels.height()) };
    xcb_configure_window(x->connection, static_cast<xcb_window_t>(window->winId()),
        XCB_CONFIG_WINDOW_X | XCB_CONFIG_WINDOW_Y | XCB_CONFIG_WINDOW_WIDTH | XCB_CONFIG_WINDOW_HEIGHT, values.data());
    xcb_flush(x->connection);
}

// It has let go once the window's WM_STATE is gone or says withdrawn.
bool letGo(QWindow* window)
{
    const X11* x = x11();
    if (!x || !window)
        return true;
    const auto state = property(*x, static_cast<xcb_window_t>(window->winId()), x->atoms[WmState], x->atoms[WmState], 2);
    return !state || xcb_get_property_value_length(state.get()) < 4
        || *static_cast<const std::uint32_t*>(xcb_get_property_value(state.get())) == 0;
}

Seen seen(const QByteArray& eventType, void* message, const QWindow* window)
{
    if (eventType != "xcb_generic_event_t" || !window)
        return Seen::Nothing;
    const auto id = static_cast<xcb_window_t>(window->winId());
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
bool buttonsHeld() { return false; }
std::optional<QPoint> newWindowShift() { return std::nullopt; }
void learnNewWindowShift(QPoint) { }
void withdraw(QWindow*) { }
bool letGo(QWindow*) { return true; }
std::optional<QRect> serverGeometry(QWindow*) { return std::nullopt; }
void configure(QWindow*, const QRect&) { }
Seen seen(const QByteArray&, void*, const QWindow*) { return Seen::Nothing; }
#endif

// As Qt scales a point and a size each: from the screen's corner, rounded to the nearest pixel.
QRect fromDevicePixels(const QRect& pixels, qreal ratio, QPoint screenOrigin)
{
    if (ratio == 1.0)
        return pixels;
    const qreal factor = 1.0 / ratio;
    return { (pixels.topLeft() - screenOrigin) * factor + screenOrigin, pixels.size() * factor };
}

QRect toDevicePixels(const QRect& geometry, qreal ratio, QPoint screenOrigin)
{
    if (ratio == 1.0)
        return geometry;
    return { (geometry.topLeft() - screenOrigin) * ratio + screenOrigin, geometry.size() * ratio };
}

} // namespace kelvarn::kit::x11
