#include "program/display.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QtGlobal>

#include <cstdio>
#include <cstdlib>
#include <utility>

namespace kelvarn {

namespace {

// The game's look needs X11: a Wayland client can neither centre its window nor keep it out of
// the task bar. Wherever an X display is there (Xwayland on a Wayland desktop included) the game
// runs on it, unless the player chose a platform; without one it runs natively on Wayland, where
// the compositor places the windows.
void chooseWindowSystem(const CommandLine& line)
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

// Set while the toolkit starts with no runtime folder to find (RuntimeFolderWithheld).
bool runtimeFolderWithheld = false;

void duringStart(QtMsgType type, const QMessageLogContext& context, const QString& message)
{
    if (type == QtFatalMsg)
        cannotOpenDisplay();
    Q_UNUSED(context);
    if (runtimeFolderWithheld && RuntimeFolderWithheld::isToolkitNotice(message))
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

DisplayOpening::DisplayOpening(const CommandLine& line)
{
    // The platform is passed on through QT_QPA_PLATFORM, which the toolkit reads as it would
    // read -platform; the argument itself stays for it too.
    chooseWindowSystem(line);
    displayChosen = QByteArray::fromStdString(line.display);
    startNoBus();
    // Only for a toolkit that would make a runtime folder of its own as it starts.
    if (toolkitLooksForRuntimeFolder && !nameRuntimeFolder())
        m_withheld.emplace();
    runtimeFolderWithheld = m_withheld.has_value();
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
}

void DisplayOpening::opened()
{
    // Asked for once, as the toolkit started: the temporary folder is the session's again.
    m_withheld.reset();
    runtimeFolderWithheld = false;
    displayOpened();
}

} // namespace kelvarn
