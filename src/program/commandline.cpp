#include "program/commandline.h"

#include <array>
#include <cstdio>

namespace kelvarn {

namespace {

// The toolkit reads its options with one dash or two; both spellings are let through, each
// followed by its value as a separate argument, the only form the toolkit understands.
constexpr std::array<std::string_view, 4> toolkitOptions { "-platform", "--platform", "-display", "--display" };

bool isToolkitOption(std::string_view argument)
{
    for (const std::string_view option : toolkitOptions)
        if (argument == option)
            return true;
    return false;
}

bool isPlatformName(std::string_view value)
{
    for (const std::string_view name : platformNames)
        if (value == name)
            return true;
    return false;
}

// Appended piece by piece: GCC 12 at -O3 takes "'" + std::string for an overlapping copy and
// warns (-Wrestrict), which stops the optimised build of the benchmarks with warnings as errors.
std::string quoted(std::string_view argument)
{
    std::string text;
    text.reserve(argument.size() + 2);
    text += '\'';
    text += argument;
    text += '\'';
    return text;
}

} // namespace

CommandLine readCommandLine(int argc, const char* const argv[])
{
    CommandLine line;
    bool help = false;
    bool version = false;
    const auto refuse = [&line](std::string why) {
        line.action = CommandLine::Action::Refuse;
        line.refusal = "kelvarn: " + std::move(why);
        return line;
    };
    bool optionsEnded = false;
    for (int index = 1; index < argc; ++index) {
        const std::string_view argument = argv[index] != nullptr ? argv[index] : "";
        if (optionsEnded) {
            return refuse("unexpected argument " + quoted(argument) + ": the game takes no file or name");
        } else if (argument == "--") {
            optionsEnded = true;
        } else if (argument == "-h" || argument == "--help") {
            help = true;
        } else if (argument == "-v" || argument == "--version") {
            version = true;
        } else if (isToolkitOption(argument)) {
            // A value that looks like an option is a forgotten value, not a name.
            if (index + 1 >= argc || argv[index + 1] == nullptr || argv[index + 1][0] == '\0'
                || argv[index + 1][0] == '-')
                return refuse("option " + quoted(argument) + " needs a value");
            const std::string_view value = argv[++index];
            if (argument.ends_with("platform")) {
                if (!isPlatformName(value))
                    return refuse("option " + quoted(argument) + " takes xcb, wayland or offscreen, not " + quoted(value));
                line.platform = value;
            } else {
                line.display = value;
            }
        } else if (!argument.empty() && argument.front() == '-') {
            return refuse("unknown option " + quoted(argument));
        } else {
            return refuse("unexpected argument " + quoted(argument) + ": the game takes no file or name");
        }
    }
    if (help)
        line.action = CommandLine::Action::Help;
    else if (version)
        line.action = CommandLine::Action::Version;
    return line;
}

std::string usageLine()
{
    return "usage: kelvarn [-h|--help] [-v|--version] [-platform NAME] [-display DISPLAY]\n";
}

std::string helpText()
{
    return usageLine()
        + "Kelvarn, a dice drinking game for 1 to 20 players around one computer.\n"
          "The game is played in its windows and takes nothing from its command line but:\n"
          "\n"
          "  -h, --help          show this help and exit\n"
          "  -v, --version       show the version and exit\n"
          "  -platform NAME      the window system: xcb (X11), wayland or offscreen\n"
          "  -display DISPLAY    the X display to open instead of $DISPLAY\n"
          "\n"
          "Without -platform or QT_QPA_PLATFORM the game opens the X display wherever\n"
          "DISPLAY is set, and runs on Wayland where only WAYLAND_DISPLAY is.\n"
          "It writes no file.\n"
          "\n"
          "Exit status: 0 when the game is ended, 1 when no display could be opened\n"
          "or an error in the game ended it, 2 for an option it does not take.\n";
}

std::string versionText(std::string_view version)
{
    return "kelvarn " + std::string(version) + "\n";
}

int answerCommandLine(const CommandLine& line, std::string_view version)
{
    std::string text;
    FILE* stream = stdout;
    int status = 0;
    switch (line.action) {
    case CommandLine::Action::Play:
        return -1;
    case CommandLine::Action::Help:
        text = helpText();
        break;
    case CommandLine::Action::Version:
        text = versionText(version);
        break;
    case CommandLine::Action::Refuse:
        text = line.refusal + "\n" + usageLine();
        stream = stderr;
        status = usageExitStatus;
        break;
    }
    // A closed or full stdout (kelvarn --help >/dev/full) is a failure, not a silent success.
    if (std::fputs(text.c_str(), stream) < 0 || std::fflush(stream) != 0)
        return status == 0 ? 1 : status;
    return status;
}

} // namespace kelvarn
