#pragma once

// What the game makes of its command line, read before the toolkit sees it. The game is played
// in its windows and takes nothing from the command line; it answers --help and --version as
// every program does, and lets through the two toolkit options that only choose where its
// windows appear (-platform, -display). "--" ends the options, as for every program; what follows
// it is an argument, and the game takes none. Any other toolkit option could move, size or restyle a
// window (-geometry, -qwindowgeometry, -reverse, -style), so it is refused like any unknown one.

#include <string>
#include <string_view>

namespace kelvarn {

struct CommandLine {
    enum class Action {
        Play, // start the game; every argument left is one the toolkit may have
        Help, // print helpText() on stdout, exit 0
        Version, // print versionText() on stdout, exit 0
        Refuse, // print refusal() and usageLine() on stderr, exit 2
    };
    Action action = Action::Play;
    // For Refuse: the one line that names the argument refused.
    std::string refusal;
    // For Play: the window system and the X display the command line chose (the last of each,
    // as the toolkit takes it), empty where it chose none.
    std::string platform;
    std::string display;
};

// The window systems -platform may name: those the game is made for. The toolkit's other
// platform plugins (a VNC server among them, which listens on the network) are not the
// command line's to start.
inline constexpr std::string_view platformNames[] { "xcb", "wayland", "offscreen" };

// The exit status of a refused command line, as for every program's usage error.
inline constexpr int usageExitStatus = 2;

// argv[0] is the program; the rest are read, never changed.
CommandLine readCommandLine(int argc, const char* const argv[]);

std::string usageLine();
std::string helpText();
std::string versionText(std::string_view version);

// Unless the game is to be played, prints the answer to a command line read (stdout) or its
// refusal (stderr). Returns the exit status then, or -1 for playing.
int answerCommandLine(const CommandLine& line, std::string_view version);

} // namespace kelvarn
