#include "art/fonts.h"
#include "art/pictures.h"
#include "board/dice.h"
#include "scoreboard/clock.h"
#include "scoreboard/scoreboard.h"
#include "windows/navigator.h"

#include <QApplication>
#include <QLocale>
#include <QTimer>

namespace {

// A Wayland client can neither centre its windows nor keep them out of the task bar; where
// XWayland is there, the game runs through it, unless the player chose a platform.
void preferX11UnderWayland()
{
    if (qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        return;
    if (qEnvironmentVariableIsEmpty("DISPLAY"))
        return;
    if (qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY") && qgetenv("XDG_SESSION_TYPE") != "wayland")
        return;
    qputenv("QT_QPA_PLATFORM", "xcb");
}

} // namespace

int main(int argc, char* argv[])
{
    preferX11UnderWayland();
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Kelvarn"));
    QApplication::setApplicationVersion(QStringLiteral(KELVARN_VERSION));
    QApplication::setDesktopFileName(QStringLiteral("de.kelvarn.Kelvarn"));
    // Every window is a tool window; the game ends only by its own labels or a close request.
    QApplication::setQuitOnLastWindowClosed(false);
    // A steady text cursor: the game wakes only when a player does something or a die rolls.
    QApplication::setCursorFlashTime(0);

    kelvarn::art::registerFonts();
    // The windows' own face from the start, so that no other font is ever loaded.
    QApplication::setFont(kelvarn::art::sans(8.25, false));
    kelvarn::art::setDevicePixelRatio(app.devicePixelRatio());

    kelvarn::Scoreboard scoreboard { QLocale() };
    kelvarn::DiceGenerator dice;
    kelvarn::Navigator navigator(scoreboard, kelvarn::SystemClock::instance(), dice);
    QObject::connect(&navigator, &kelvarn::Navigator::endRequested, &app, [] { QCoreApplication::exit(0); },
        Qt::DirectConnection);
    navigator.start();
    // The welcome window paints the few pictures it shows; the rest are painted as soon as it is
    // on the screen, long before a die can roll, so that nothing is painted during play.
    QTimer::singleShot(0, &app, [] { kelvarn::art::prepareAll(); });
    return QApplication::exec();
}
