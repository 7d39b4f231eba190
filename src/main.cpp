#include "kit/accessibility.h"
#include "kit/errorbox.h"
#include "core/clock.h"
#include "core/randomsource.h"
#include "program/application.h"
#include "program/commandline.h"
#include "program/display.h"
#include "program/startwarmup.h"
#include "scoreboard/scoreboard.h"
#include "windows/navigator.h"

#include <QApplication>
#include <QLocale>

int main(int argc, char* argv[])
{
    // Answered before the toolkit starts: --help and --version need no display and open none.
    const kelvarn::CommandLine line = kelvarn::readCommandLine(argc, argv);
    if (const int status = kelvarn::answerCommandLine(line, KELVARN_VERSION); status >= 0)
        return status;
    // The window system and the environment the toolkit starts in; what it says meanwhile waits.
    kelvarn::DisplayOpening opening(line);
    QApplication app(argc, argv);
    // The display is open: the temporary folder is the session's again, the toolkit's words go out.
    opening.opened();
    // From here on a run-time error in the logic is shown to the player in a box.
    kelvarn::kit::installErrorBox();
    // Before the first window: what a screen reader first learns of a window, it keeps.
    kelvarn::kit::installAccessibility();
    // The application's names, quitting, cursor and threads, its face and the pictures' ratio.
    kelvarn::settleApplication(app, KELVARN_VERSION);

    // The models the windows are built on, for the whole run.
    kelvarn::Scoreboard scoreboard { QLocale() };
    kelvarn::DiceGenerator dice;
    kelvarn::Navigator navigator(scoreboard, kelvarn::SystemClock::instance(), dice);
    // " x", "x" or a close request ends the game.
    QObject::connect(&navigator, &kelvarn::Navigator::endRequested, &app, [] { QCoreApplication::exit(0); },
        Qt::DirectConnection);
    // The welcome window goes to the screen, its controls built while it is mapped.
    navigator.start();
    // Once its first frame is whole: the faces still to come, then the board ahead of the Ok.
    const kelvarn::StartWarmUp warmUp(navigator);
    return QApplication::exec();
}
