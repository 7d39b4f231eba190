// Waits for a program's window to appear on the X display, as the player sees it appear.
//
//   mapwait [--timeout seconds] [--size WxH] spawn program [arguments...]
//       Starts the program, waits until the window manager maps a top-level window of it,
//       prints the milliseconds from just before the exec to that MapNotify, and ends the
//       program (SIGTERM).
//   mapwait [--timeout seconds] [--size WxH] pid PID
//       Waits until a top-level window of that running process is mapped (one that is mapped
//       already counts) and prints the milliseconds waited.
//
// The root window's SubstructureNotify is selected before the program starts, so no map can be
// missed; a window is the program's when it, or a window the window manager reparented into
// it, carries the program's _NET_WM_PID (and, with --size, has that size). Exit status 1 on
// timeout or when the program dies first.

#include "xwait.h"

#include <xcb/xcb.h>

#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <optional>
#include <string>

extern char** environ;

namespace {

using xwait::Clock;

struct FreeReply {
    void operator()(void* reply) const { std::free(reply); }
};
template<typename T>
using Reply = std::unique_ptr<T, FreeReply>;

struct Display {
    xcb_connection_t* connection = nullptr;
    xcb_window_t root = 0;
    xcb_atom_t wmPid = XCB_ATOM_NONE;
};

struct Want {
    pid_t pid = 0;
    int width = 0; // 0: any size
    int height = 0;
};

std::optional<std::uint32_t> windowPid(const Display& display, xcb_window_t window)
{
    const auto cookie = xcb_get_property(display.connection, 0, window, display.wmPid, XCB_ATOM_CARDINAL, 0, 1);
    Reply<xcb_get_property_reply_t> reply(xcb_get_property_reply(display.connection, cookie, nullptr));
    if (!reply || reply->format != 32 || xcb_get_property_value_length(reply.get()) < 4)
        return std::nullopt;
    return *static_cast<const std::uint32_t*>(xcb_get_property_value(reply.get()));
}

bool sizeMatches(const Display& display, xcb_window_t window, const Want& want)
{
    if (want.width == 0)
        return true;
    Reply<xcb_get_geometry_reply_t> geometry(
        xcb_get_geometry_reply(display.connection, xcb_get_geometry(display.connection, window), nullptr));
    return geometry && geometry->width == want.width && geometry->height == want.height;
}

// The client window sits in the window manager's frame, one or two levels down.
bool owns(const Display& display, xcb_window_t window, const Want& want, int depth = 0)
{
    if (const auto pid = windowPid(display, window); pid && *pid == std::uint32_t(want.pid))
        return sizeMatches(display, window, want);
    if (depth >= 2)
        return false;
    Reply<xcb_query_tree_reply_t> tree(
        xcb_query_tree_reply(display.connection, xcb_query_tree(display.connection, window), nullptr));
    if (!tree)
        return false;
    const xcb_window_t* children = xcb_query_tree_children(tree.get());
    for (int i = 0; i < xcb_query_tree_children_length(tree.get()); ++i)
        if (owns(display, children[i], want, depth + 1))
            return true;
    return false;
}

bool alreadyMapped(const Display& display, const Want& want)
{
    Reply<xcb_query_tree_reply_t> tree(
        xcb_query_tree_reply(display.connection, xcb_query_tree(display.connection, display.root), nullptr));
    if (!tree)
        return false;
    const xcb_window_t* children = xcb_query_tree_children(tree.get());
    for (int i = 0; i < xcb_query_tree_children_length(tree.get()); ++i) {
        Reply<xcb_get_window_attributes_reply_t> attributes(xcb_get_window_attributes_reply(
            display.connection, xcb_get_window_attributes(display.connection, children[i]), nullptr));
        if (attributes && attributes->map_state == XCB_MAP_STATE_VIEWABLE && owns(display, children[i], want))
            return true;
    }
    return false;
}

// The time of the MapNotify of the wanted window, or nothing on timeout or when the program died.
std::optional<Clock::time_point> waitForMap(const Display& display, const Want& want, bool ourChild,
                                            Clock::time_point deadline)
{
    const int fd = xcb_get_file_descriptor(display.connection);
    for (;;) {
        while (xcb_generic_event_t* raw = xcb_poll_for_event(display.connection)) {
            const Clock::time_point at = Clock::now();
            Reply<xcb_generic_event_t> event(raw);
            if ((event->response_type & 0x7f) != XCB_MAP_NOTIFY)
                continue;
            const auto* map = reinterpret_cast<const xcb_map_notify_event_t*>(event.get());
            if (map->event == display.root && owns(display, map->window, want))
                return at;
        }
        if (xcb_connection_has_error(display.connection))
            return std::nullopt;
        if (xwait::processGone(want.pid, ourChild))
            return std::nullopt;
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
        if (left <= 0)
            return std::nullopt;
        pollfd pfd { fd, POLLIN, 0 };
        poll(&pfd, 1, int(std::min<long long>(left, 50)));
    }
}

int usage(const char* self)
{
    std::fprintf(stderr, "usage: %s [--timeout s] [--size WxH] spawn program [args...]\n"
                         "       %s [--timeout s] [--size WxH] pid PID\n", self, self);
    return 2;
}

} // namespace

int main(int argc, char** argv)
{
    xwait::Options options;
    int i = 1;
    for (; i < argc; ++i) {
        const xwait::Option option = xwait::takeOption(argc, argv, i, options);
        if (option == xwait::Option::malformed)
            return usage(argv[0]);
        if (option == xwait::Option::other)
            break;
    }
    Want want;
    want.width = options.width;
    want.height = options.height;
    if (i >= argc)
        return usage(argv[0]);
    const std::string mode = argv[i++];
    if ((mode != "spawn" && mode != "pid") || i >= argc)
        return usage(argv[0]);

    Display display;
    int screenNumber = 0;
    display.connection = xcb_connect(nullptr, &screenNumber);
    if (xcb_connection_has_error(display.connection)) {
        std::fprintf(stderr, "mapwait: cannot open the display\n");
        return 2;
    }
    xcb_screen_iterator_t screens = xcb_setup_roots_iterator(xcb_get_setup(display.connection));
    for (int s = 0; s < screenNumber; ++s)
        xcb_screen_next(&screens);
    display.root = screens.data->root;
    {
        const char* name = "_NET_WM_PID";
        Reply<xcb_intern_atom_reply_t> atom(xcb_intern_atom_reply(
            display.connection, xcb_intern_atom(display.connection, 0, std::uint16_t(std::strlen(name)), name), nullptr));
        display.wmPid = atom ? atom->atom : xcb_atom_t(XCB_ATOM_NONE);
    }
    const std::uint32_t mask = XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
    xcb_change_window_attributes(display.connection, display.root, XCB_CW_EVENT_MASK, &mask);
    // A round trip: the selection is in force before the program can map anything.
    std::free(xcb_get_input_focus_reply(display.connection, xcb_get_input_focus(display.connection), nullptr));

    const Clock::time_point start = Clock::now();
    const auto deadline = xwait::after(start, options.timeout);
    std::optional<Clock::time_point> mapped;
    if (mode == "spawn") {
        if (posix_spawnp(&want.pid, argv[i], nullptr, nullptr, argv + i, environ) != 0) {
            std::fprintf(stderr, "mapwait: cannot start %s\n", argv[i]);
            return 2;
        }
        mapped = waitForMap(display, want, true, deadline);
        kill(want.pid, SIGTERM);
        int status = 0;
        waitpid(want.pid, &status, 0);
    } else {
        want.pid = pid_t(std::atol(argv[i]));
        if (alreadyMapped(display, want))
            mapped = start;
        else
            mapped = waitForMap(display, want, false, deadline);
    }
    xcb_disconnect(display.connection);
    if (!mapped) {
        std::fprintf(stderr, "mapwait: no window of process %d was mapped\n", int(want.pid));
        return 1;
    }
    std::printf("%.2f\n", std::chrono::duration<double, std::milli>(*mapped - start).count());
    return 0;
}
