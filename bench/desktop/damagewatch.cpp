// Watches a program's window reach the pixels it shows, as the player sees them, through the X
// Damage extension: every drawing into a window is reported, with the time it arrived.
//
//   damagewatch [--timeout s] [--settle s] [--size WxH] [--verbose] spawn program [arguments...]
//       Starts the program and prints, in milliseconds from just before the exec, the MapNotify
//       of its first top-level window and the first complete frame: the last drawing into that
//       window up to --settle seconds (default 1) after the map, when it had reached the pixels
//       it still showed --settle seconds later. Ends the program (SIGTERM).
//   damagewatch [--timeout s] [--settle s] --size WxH pid PID [--] command [arguments...]
//       For a running process: runs the command (xdotool clicking a button, say) and prints, in
//       milliseconds from just before the command starts, the map of the process's next
//       top-level window of that size and its first complete frame, measured as above.
//
// Output: "map MS" and "frame MS" on two lines, then "damages N" (the drawings counted up to the
// frame) and "shm yes|no": whether the server offers shared-memory images (MIT-SHM, from
// libXext), through which Qt puts its frames, or a slower copy through the socket. --verbose
// writes every drawing counted, with its time and rectangle, to stderr. The root window's SubstructureNotify is selected before anything starts, and every
// top-level window is watched for damage from its creation on, so that no drawing is missed
// however early it comes; a window is the program's when it carries the program's _NET_WM_PID.
// Exit status 1 on timeout or when the program dies first.

#include "xwait.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/extensions/XShm.h>
#include <X11/extensions/Xdamage.h>

#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <optional>
#include <string>

extern char** environ;

namespace {

using xwait::Clock;

struct Watch {
    Display* display = nullptr;
    Window root = 0;
    Atom wmPid = None;
    int damageEvent = 0;
    pid_t pid = 0;
    bool ourChild = false;
    int width = 0; // 0: any size
    int height = 0;
    // Every top-level window seen created, with its damage object.
    std::map<Window, Damage> damages;
    bool verbose = false;
    Clock::time_point start;
};

std::optional<unsigned long> windowPid(const Watch& watch, Window window)
{
    Atom type = None;
    int format = 0;
    unsigned long count = 0;
    unsigned long after = 0;
    unsigned char* data = nullptr;
    if (XGetWindowProperty(watch.display, window, watch.wmPid, 0, 1, False, XA_CARDINAL, &type, &format, &count,
            &after, &data) != Success || !data)
        return std::nullopt;
    std::optional<unsigned long> pid;
    if (format == 32 && count == 1)
        pid = *reinterpret_cast<unsigned long*>(data);
    XFree(data);
    return pid;
}

bool isWanted(const Watch& watch, Window window)
{
    const auto pid = windowPid(watch, window);
    if (!pid || *pid != static_cast<unsigned long>(watch.pid))
        return false;
    if (watch.width == 0)
        return true;
    XWindowAttributes attributes;
    return XGetWindowAttributes(watch.display, window, &attributes) && attributes.width == watch.width
        && attributes.height == watch.height;
}

int ignoreErrors(Display*, XErrorEvent*)
{
    // A window gone before it was looked at: nothing to watch there.
    return 0;
}

void watchWindow(Watch& watch, Window window)
{
    if (!watch.damages.count(window))
        watch.damages[window] = XDamageCreate(watch.display, window, XDamageReportRawRectangles);
}

struct Result {
    Clock::time_point map;
    Clock::time_point frame;
    int damages = 0;
};

// The map of the wanted window, then its damage until `settle` after the map.
std::optional<Result> run(Watch& watch, Clock::time_point deadline, double settle)
{
    const int fd = ConnectionNumber(watch.display);
    std::optional<Window> wanted;
    Result result;
    Clock::time_point settled = deadline;
    for (;;) {
        while (XPending(watch.display)) {
            XEvent event;
            XNextEvent(watch.display, &event);
            const Clock::time_point at = Clock::now();
            if (event.type == CreateNotify && event.xcreatewindow.parent == watch.root) {
                watchWindow(watch, event.xcreatewindow.window);
            } else if (event.type == MapNotify && event.xmap.event == watch.root && !wanted) {
                // The client window itself: where the window manager reparents it, its frame
                // is what is mapped on the root, and the client was created on the root before.
                for (const auto& [window, damage] : watch.damages) {
                    XWindowAttributes attributes;
                    if (XGetWindowAttributes(watch.display, window, &attributes) && attributes.map_state == IsViewable
                        && isWanted(watch, window)) {
                        wanted = window;
                        result.map = at;
                        result.frame = at;
                        settled = std::min(deadline, xwait::after(at, settle));
                        break;
                    }
                }
            } else if (event.type == watch.damageEvent + XDamageNotify) {
                const auto* damage = reinterpret_cast<const XDamageNotifyEvent*>(&event);
                if (wanted && damage->drawable == *wanted && at <= settled) {
                    result.frame = at;
                    ++result.damages;
                    if (watch.verbose)
                        std::fprintf(stderr, "damage %.2f: %dx%d+%d+%d\n",
                            std::chrono::duration<double, std::milli>(at - watch.start).count(), damage->area.width,
                            damage->area.height, damage->area.x, damage->area.y);
                }
            }
        }
        const Clock::time_point now = Clock::now();
        if (wanted && now >= settled)
            return result;
        if (!wanted && (now >= deadline || xwait::processGone(watch.pid, watch.ourChild)))
            return std::nullopt;
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>((wanted ? settled : deadline) - now);
        pollfd pfd { fd, POLLIN, 0 };
        poll(&pfd, 1, int(std::clamp<long long>(left.count(), 1, 50)));
    }
}

int usage(const char* self)
{
    std::fprintf(stderr,
        "usage: %s [--timeout s] [--settle s] [--size WxH] spawn program [args...]\n"
        "       %s [--timeout s] [--settle s] --size WxH pid PID [--] command [args...]\n",
        self, self);
    return 2;
}

double ms(Clock::time_point from, Clock::time_point to)
{
    return std::chrono::duration<double, std::milli>(to - from).count();
}

} // namespace

int main(int argc, char** argv)
{
    xwait::Options options;
    double settle = 1;
    Watch watch;
    int i = 1;
    for (; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--verbose") {
            watch.verbose = true;
            continue;
        }
        if (arg == "--settle" && i + 1 < argc) {
            settle = std::atof(argv[++i]);
            continue;
        }
        const xwait::Option option = xwait::takeOption(argc, argv, i, options);
        if (option == xwait::Option::malformed)
            return usage(argv[0]);
        if (option == xwait::Option::other)
            break;
    }
    watch.width = options.width;
    watch.height = options.height;
    if (i >= argc)
        return usage(argv[0]);
    const std::string mode = argv[i++];
    if (mode == "pid") {
        if (i >= argc || watch.width == 0)
            return usage(argv[0]);
        watch.pid = pid_t(std::atol(argv[i++]));
        if (i < argc && std::strcmp(argv[i], "--") == 0)
            ++i;
    } else if (mode != "spawn") {
        return usage(argv[0]);
    }
    if (i >= argc)
        return usage(argv[0]);

    watch.display = XOpenDisplay(nullptr);
    if (!watch.display) {
        std::fprintf(stderr, "damagewatch: cannot open the display\n");
        return 2;
    }
    int damageError = 0;
    if (!XDamageQueryExtension(watch.display, &watch.damageEvent, &damageError)) {
        std::fprintf(stderr, "damagewatch: the X server has no Damage extension\n");
        return 2;
    }
    const bool shm = XShmQueryExtension(watch.display);
    XSetErrorHandler(ignoreErrors);
    watch.root = DefaultRootWindow(watch.display);
    watch.wmPid = XInternAtom(watch.display, "_NET_WM_PID", False);
    XSelectInput(watch.display, watch.root, SubstructureNotifyMask);
    // The windows there already (the window manager's, the program's own in pid mode) are
    // watched too: a window can be mapped long after its creation, the hidden board, say.
    {
        Window rootReturn = 0;
        Window parent = 0;
        Window* children = nullptr;
        unsigned int count = 0;
        if (XQueryTree(watch.display, watch.root, &rootReturn, &parent, &children, &count)) {
            for (unsigned int c = 0; c < count; ++c)
                watchWindow(watch, children[c]);
            XFree(children);
        }
    }
    // A round trip: the selection is in force before anything can be created or mapped.
    XSync(watch.display, False);

    const Clock::time_point start = Clock::now();
    watch.start = start;
    const auto deadline = xwait::after(start, options.timeout);
    pid_t command = 0;
    if (posix_spawnp(&command, argv[i], nullptr, nullptr, argv + i, environ) != 0) {
        std::fprintf(stderr, "damagewatch: cannot start %s\n", argv[i]);
        return 2;
    }
    if (mode == "spawn") {
        watch.pid = command;
        watch.ourChild = true;
    }
    const std::optional<Result> result = run(watch, deadline, settle);
    if (mode == "spawn") {
        kill(command, SIGTERM);
    }
    int status = 0;
    waitpid(command, &status, 0);
    XCloseDisplay(watch.display);
    if (!result) {
        std::fprintf(stderr, "damagewatch: no window of process %d was mapped\n", int(watch.pid));
        return 1;
    }
    std::printf("map %.2f\nframe %.2f\ndamages %d\nshm %s\n", ms(start, result->map), ms(start, result->frame),
        result->damages, shm ? "yes" : "no");
    return 0;
}
