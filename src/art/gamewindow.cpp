#include "art/gamewindow.h"

#include "art/controls.h"
#include "art/fonts.h"
#include "art/pictures.h"

#include <QCloseEvent>
#include <QGuiApplication>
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

#if defined(KELVARN_HAVE_XCB) && QT_CONFIG(xcb)
struct FreeReply {
    void operator()(void* reply) const { std::free(reply); }
};

// Qt marks a tool window as a utility window but leaves its _NET_WM_STATE without the two
// skip states, and task bars and pagers that go by the state alone would still list the game.
// The states must be on the window while it is unmapped: a window manager reads them when it
// takes the window on, and Qt merges its own states into what it finds there before mapping.
void keepOutOfTaskBarAndPager(QWindow* window)
{
    auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    if (!x11 || !window)
        return;
    xcb_connection_t* connection = x11->connection();
    if (!connection)
        return;

    // The names are interned once: the application keeps one connection for its whole run.
    enum { State, SkipTaskbar, SkipPager };
    static const std::array<xcb_atom_t, 3> atoms = [connection] {
        constexpr std::array<const char*, 3> names { "_NET_WM_STATE", "_NET_WM_STATE_SKIP_TASKBAR",
            "_NET_WM_STATE_SKIP_PAGER" };
        std::array<xcb_intern_atom_cookie_t, 3> cookies {};
        for (std::size_t i = 0; i < names.size(); ++i)
            cookies[i] = xcb_intern_atom(connection, 0, static_cast<std::uint16_t>(std::strlen(names[i])), names[i]);
        std::array<xcb_atom_t, 3> result {};
        for (std::size_t i = 0; i < names.size(); ++i) {
            std::unique_ptr<xcb_intern_atom_reply_t, FreeReply> reply(
                xcb_intern_atom_reply(connection, cookies[i], nullptr));
            result[i] = reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
        }
        return result;
    }();
    if (std::find(atoms.begin(), atoms.end(), xcb_atom_t(XCB_ATOM_NONE)) != atoms.end())
        return;

    const auto id = static_cast<xcb_window_t>(window->winId());
    std::vector<xcb_atom_t> states;
    {
        const auto cookie = xcb_get_property(connection, 0, id, atoms[State], XCB_ATOM_ATOM, 0, 1024);
        std::unique_ptr<xcb_get_property_reply_t, FreeReply> reply(
            xcb_get_property_reply(connection, cookie, nullptr));
        if (reply && reply->type == XCB_ATOM_ATOM && reply->format == 32) {
            const auto* first = static_cast<const xcb_atom_t*>(xcb_get_property_value(reply.get()));
            states.assign(first, first + xcb_get_property_value_length(reply.get()) / 4);
        }
    }
    for (const xcb_atom_t skip : { atoms[SkipTaskbar], atoms[SkipPager] })
        if (std::find(states.begin(), states.end(), skip) == states.end())
            states.push_back(skip);
    xcb_change_property(connection, XCB_PROP_MODE_REPLACE, id, atoms[State], XCB_ATOM_ATOM, 32,
        static_cast<std::uint32_t>(states.size()), states.data());
    xcb_flush(connection);
}
#else
void keepOutOfTaskBarAndPager(QWindow*) { }
#endif

} // namespace

GameWindow::GameWindow(const QString& objectName, const QString& title, QSize size)
    : QWidget(nullptr, Qt::Tool | Qt::FramelessWindowHint)
{
    setObjectName(objectName);
    setWindowTitle(title);
    setFixedSize(size);
    setPalette(blackOnGrey(palette()));
    setAutoFillBackground(true);
    setFont(sans(8.25, false));
    // Tool windows keep the game out of the task bar, but the last one closing would not end it.
    setAttribute(Qt::WA_QuitOnClose, false);
}

void GameWindow::present()
{
    if (const QScreen* screen = this->screen() ? this->screen() : QGuiApplication::primaryScreen()) {
        const QRect available = screen->geometry();
        move(available.center() - QPoint(width() / 2, height() / 2));
    }
    raise();
    activateWindow();
}

void GameWindow::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // A spontaneous show comes from the window system for a window already mapped; a hidden
    // window that is shown again was withdrawn, and the window manager dropped its states.
    if (!event->spontaneous())
        keepOutOfTaskBarAndPager(windowHandle());
}

void GameWindow::closeEvent(QCloseEvent* event)
{
    // The windows offer no close box: a close request from outside ends the whole game, so no
    // invisible game is ever left running.
    event->ignore();
    Q_EMIT closeRequested();
}

} // namespace kelvarn::art
