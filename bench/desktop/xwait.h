// What mapwait and damagewatch both do around their X events: read how long to wait and which
// window size counts, turn seconds into a deadline, and notice the watched process is gone.
#pragma once

#include <signal.h>
#include <sys/types.h>
#include <sys/wait.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace xwait {

using Clock = std::chrono::steady_clock;

struct Options {
    double timeout = 20;
    int width = 0; // 0: any size
    int height = 0;
};

enum class Option { taken, other, malformed };

// Reads --timeout s or --size WxH at argv[i], moving i onto its value; anything else is the
// caller's to read.
inline Option takeOption(int argc, char** argv, int& i, Options& options)
{
    const std::string arg = argv[i];
    if (arg == "--timeout" && i + 1 < argc) {
        options.timeout = std::atof(argv[++i]);
        return Option::taken;
    }
    if (arg == "--size" && i + 1 < argc)
        return std::sscanf(argv[++i], "%dx%d", &options.width, &options.height) == 2 ? Option::taken
                                                                                      : Option::malformed;
    return Option::other;
}

inline Clock::time_point after(Clock::time_point from, double seconds)
{
    return from + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(seconds));
}

// A child of ours must be reaped to be seen gone; another process is gone when it cannot be
// signalled.
inline bool processGone(pid_t pid, bool ourChild)
{
    if (ourChild) {
        int status = 0;
        return waitpid(pid, &status, WNOHANG) == pid;
    }
    return kill(pid, 0) != 0;
}

} // namespace xwait
