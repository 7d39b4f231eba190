#include "kit/accessibility.h"
#include "kit/errorbox.h"
#include "art/fonts.h"
#include "art/pictures.h"
#include "core/commandline.h"
#include "core/clock.h"
#include "core/randomsource.h"
#include "core/runtimefolder.h"
#include "scoreboard/scoreboard.h"
#include "windows/navigator.h"

#include <QApplication>
#include <QList>
#include <QLocale>
#include <QThreadPool>

#include <cstdio>
#include <cstdlib>
#include <optional>
#include <utility>

namespace {

// The game's look needs X11: a Wayland client can neither centre its window nor keep it out of
// the task bar. Wherever an X display is there (Xwayland on a Wayland desktop included) the game
// runs on it, unless the player chose a platform; without one it runs natively on Wayland, where
// the compositor places the windows.
void chooseWindowSystem(const kelvarn::CommandLine& line)
{
    if (!line.platform.empty()) {
        qputenv("QT_QPA_PLATFORM", QByteArray::fromStdString(line.platform));
        return;
    }
    if (!qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        return;
    if (!line.display.empty() || !qEnvironmentVariableIsEmpty("DISPLAY"))
        qputenv("QT_QPA_PLATFORM", "xcb");
    else if (!qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY"))
        qputenv("QT_QPA_PLATFORM", "wayland");
}

// Without a session bus, the toolkit's accessibility would ask D-Bus for one, and D-Bus would
// start a bus daemon that outlives the game and writes under the home folder. The game starts
// nothing: with no bus there is simply no screen reader to talk to. A session that has a bus
// keeps it.
void startNoBus()
{
    if (qEnvironmentVariableIsEmpty("DBUS_SESSION_BUS_ADDRESS"))
        qputenv("DBUS_SESSION_BUS_ADDRESS", "disabled:");
}

// What the toolkit says while it opens the display. If it cannot, it gives up with a fatal
// message and an abort; the player gets one line of ours and exit status 1 instead.
QtMessageHandler toolkitHandler = nullptr;
QList<std::pair<QtMsgType, QString>> startMessages;
// The X display named by -display, which the toolkit opens instead of DISPLAY's.
QByteArray displayChosen;

[[noreturn]] void cannotOpenDisplay()
{
    const QByteArray platform = qgetenv("QT_QPA_PLATFORM");
    const QByteArray display = displayChosen.isEmpty() ? qgetenv("DISPLAY") : displayChosen;
    const QByteArray wayland = qgetenv("WAYLAND_DISPLAY");
    QByteArray why;
    if (platform == "xcb" && !display.isEmpty())
        why = "\"" + display + "\" (is the X server running, and may this user reach it?)";
    else if (platform == "wayland" && !wayland.isEmpty())
        why = "\"" + wayland + "\" (is the Wayland session running, and is Qt's Wayland platform, qt6-wayland, installed?)";
    else if (display.isEmpty() && wayland.isEmpty() && (platform.isEmpty() || platform == "xcb"))
        why = "(neither DISPLAY nor WAYLAND_DISPLAY is set: start the game from a desktop session)";
    else
        why = "(the window system \"" + platform + "\" could not be started)";
    std::fprintf(stderr, "kelvarn: cannot open the display %s\n", why.constData());
    std::fflush(stderr);
    std::_Exit(1);
}

// Set while the toolkit starts with no runtime folder to find (kelvarn::RuntimeFolderWithheld).
bool runtimeFolderWithheld = false;

void duringStart(QtMsgType type, const QMessageLogContext& context, const QString& message)
{
    if (type == QtFatalMsg)
        cannotOpenDisplay();
    Q_UNUSED(context);
    if (runtimeFolderWithheld && kelvarn::RuntimeFolderWithheld::isToolkitNotice(message))
        return;
    startMessages.append({ type, message });
}

// Once the display is open, what the toolkit said on the way goes where it would have gone.
void displayOpened()
{
    qInstallMessageHandler(toolkitHandler);
    const QMessageLogContext context;
    for (const auto& [type, message] : std::as_const(startMessages))
        qt_message_output(type, context, message);
    startMessages.clear();
}

} // namespace

int main(int argc, char* argv[])
{
    // Answered before the toolkit starts: --help and --version need no display and open none.
    const kelvarn::CommandLine line = kelvarn::readCommandLine(argc, argv);
    if (const int status = kelvarn::answerCommandLine(line, KELVARN_VERSION); status >= 0)
        return status;
    // The platform is passed on through QT_QPA_PLATFORM, which the toolkit reads as it would
    // read -platform; the argument itself stays for it too.
    chooseWindowSystem(line);
    displayChosen = QByteArray::fromStdString(line.display);
    startNoBus();
    // Only for a toolkit that would make a runtime folder of its own as it starts.
    std::optional<kelvarn::RuntimeFolderWithheld> withheld;
    if (kelvarn::toolkitLooksForRuntimeFolder && !kelvarn::nameRuntimeFolder())
        withheld.emplace();
    runtimeFolderWithheld = withheld.has_value();
#if QT_VERSION >= QT_VERSION_CHECK(6, 8, 0)
    // The game runs on one thread. Qt 6.8's raster engine hands the rows of a large fill to a
    // thread pool of Qt Gui's own, out of the application's reach, whose helpers then idle for
    // half a minute after every throw. The game's fills are small, and on its own thread they are
    // quicker than handed over (a board repaint 0.29 ms against 0.38 ms, the mean of 670 over 16
    // throws, Qt 6.8.2), so that pool is left unmade, unless the environment already says.
    if (!qEnvironmentVariableIsSet("QT_NO_GUI_THREADPOOL"))
        qputenv("QT_NO_GUI_THREADPOOL", "1");
#endif
    toolkitHandler = qInstallMessageHandler(duringStart);
    QApplication app(argc, argv);
    // Asked for once, as the toolkit started: the temporary folder is the session's again.
    withheld.reset();
    runtimeFolderWithheld = false;
    displayOpened();
    // From here on a run-time error in the logic is shown to the player in a box.
    kelvarn::kit::installErrorBox();
    // Before the first window: what a screen reader first learns of a window, it keeps.
    kelvarn::kit::installAccessibility();
    QApplication::setApplicationName(QStringLiteral("Kelvarn"));
    QApplication::setApplicationVersion(QStringLiteral(KELVARN_VERSION));
    QApplication::setDesktopFileName(QStringLiteral("de.kelvarn.Kelvarn"));
    // Every window is a tool window; the game ends only by its own labels or a close request.
    QApplication::setQuitOnLastWindowClosed(false);
    // A steady text cursor: the game wakes only when a player does something or a die rolls.
    QApplication::setCursorFlashTime(0);
#if QT_VERSION < QT_VERSION_CHECK(6, 8, 0)
    // The game runs on one thread. Qt 6.4's raster engine hands the rows of a large fill (the
    // bevel of the board's big buttons, a die face) to the global thread pool; those helpers end
    // a second after their last fill instead of idling for half a minute, and still serve every
    // tick of a throw without being started anew.
    QThreadPool::globalInstance()->setExpiryTimeout(1000);
#endif

    // The windows' own face from the start, so that no other font is ever loaded. The embedded
    // faces are registered by the first window's controls, after the window is on its way.
    QApplication::setFont(kelvarn::art::font(kelvarn::art::fonts::small));
    kelvarn::art::setDevicePixelRatio(app.devicePixelRatio());

    kelvarn::Scoreboard scoreboard { QLocale() };
    kelvarn::DiceGenerator dice;
    kelvarn::Navigator navigator(scoreboard, kelvarn::SystemClock::instance(), dice);
    QObject::connect(&navigator, &kelvarn::Navigator::endRequested, &app, [] { QCoreApplication::exit(0); },
        Qt::DirectConnection);
    navigator.start();
    // Each window paints its pictures as it is built; the faces of the windows still to come and
    // the board are made ready once the welcome window's first frame is whole on the screen.
    navigator.prepareAhead();
    return QApplication::exec();
}
