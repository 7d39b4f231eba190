// The command line is read before the toolkit starts. Each row is a whole command line and what
// the game makes of it: play, answer, or refuse with the one line that names the argument.

#include "program/commandline.h"

#include <QTest>

#include <string>
#include <vector>

using namespace kelvarn;

// Feeds made-up command lines to readCommandLine and compares what comes back with the values in
// the row. One table fixes the action and the exact refusal text, a second the platform and
// display picked from lines that are accepted, and a last test checks the usage, help and version
// texts. Both tables go through readArguments, which builds the argument array a started program
// would get. The tests share no state, so they can run alone or in another order.
Q_DECLARE_METATYPE(kelvarn::CommandLine::Action)

namespace {

// The strings and the pointer array live only until the return, so the CommandLine handed back
// must not point into them.
CommandLine readArguments(const QStringList& arguments)
{
    // Stands in the program name's place, so the rows list only what follows it.
    std::vector<std::string> storage { "kelvarn" };
    for (const QString& argument : arguments)
        storage.push_back(argument.toStdString());
    // Pointers are taken only once storage has stopped growing: a later push_back could move the
    // strings and leave earlier c_str() pointers dangling.
    std::vector<const char*> argv;
    for (const std::string& argument : storage)
        argv.push_back(argument.c_str());
    argv.push_back(nullptr); // as the system hands it over
    // The count comes from storage and so leaves out the closing null: "-platform xcb" gives a
    // count of 3 with four pointers in argv.
    return readCommandLine(int(storage.size()), argv.data());
}

} // namespace

class TestCommandLine final : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // Qt Test finds a table by the _data suffix, so a test and its table must be renamed together.
    void read_data();
    void read();
    void chosen_data();
    void chosen();
    void texts();
};

void TestCommandLine::read_data()
{
    using Action = CommandLine::Action;
    // QFETCH looks columns up by name and type at run time, so a change here must be made in
    // read() too.
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<Action>("action");
    QTest::addColumn<QString>("refusal");

    // A null QString compares equal to the empty one made from an empty refusal.
    QTest::newRow("nothing") << QStringList {} << Action::Play << QString();
    QTest::newRow("-platform") << QStringList { "-platform", "xcb" } << Action::Play << QString();
    QTest::newRow("--platform") << QStringList { "--platform", "wayland" } << Action::Play << QString();
    QTest::newRow("-display") << QStringList { "-display", ":1" } << Action::Play << QString();
    QTest::newRow("both") << QStringList { "-display", ":1", "-platform", "xcb" } << Action::Play << QString();

    QTest::newRow("-h") << QStringList { "-h" } << Action::Help << QString();
    QTest::newRow("--help") << QStringList { "--help" } << Action::Help << QString();
    QTest::newRow("-v") << QStringList { "-v" } << Action::Version << QString();
    QTest::newRow("--version") << QStringList { "--version" } << Action::Version << QString();
    // Help comes second here, so a reader that stopped at the first answer would return Version.
    QTest::newRow("help beats version") << QStringList { "--version", "--help" } << Action::Help << QString();
    QTest::newRow("help with a platform") << QStringList { "-platform", "xcb", "-h" } << Action::Help << QString();

    const auto unknown = [](const char* option) { return QStringLiteral("kelvarn: unknown option '%1'").arg(QLatin1String(option)); };
    QTest::newRow("unknown") << QStringList { "--frobnicate" } << Action::Refuse << unknown("--frobnicate");
    // Help does not end the scan: a bad argument after it still turns the answer into a refusal.
    QTest::newRow("unknown after help") << QStringList { "--help", "-x" } << Action::Refuse << unknown("-x");
    QTest::newRow("help as a value") << QStringList { "--help=yes" } << Action::Refuse << unknown("--help=yes");
    QTest::newRow("a lone dash") << QStringList { "-" } << Action::Refuse << unknown("-");
    QTest::newRow("end of options") << QStringList { "--" } << Action::Play << QString();
    QTest::newRow("end of options, then nothing more") << QStringList { "-platform", "xcb", "--" } << Action::Play << QString();
    // After "--" even a known option is a plain argument, refused with the other wording.
    QTest::newRow("help after the end of options") << QStringList { "--", "--help" } << Action::Refuse
                                                   << QStringLiteral("kelvarn: unexpected argument '--help': the game takes no file or name");
    QTest::newRow("a platform after the end of options") << QStringList { "--", "-platform", "vnc" } << Action::Refuse
                                                         << QStringLiteral("kelvarn: unexpected argument '-platform': the game takes no file or name");
    // The first "--" is the marker, the second already an argument.
    QTest::newRow("end of options twice") << QStringList { "--", "--" } << Action::Refuse
                                          << QStringLiteral("kelvarn: unexpected argument '--': the game takes no file or name");
    QTest::newRow("joined value") << QStringList { "-platform=xcb" } << Action::Refuse << unknown("-platform=xcb");
    // The toolkit's options that place, size or restyle a window.
    for (const char* option : { "-geometry", "-qwindowgeometry", "-reverse", "-style", "--style", "-stylesheet",
             "-qwindowtitle", "-qwindowicon", "-title", "-session", "-platformtheme", "-plugin", "-widgetcount",
             "-nograb", "-qmljsdebugger" })
        QTest::addRow("toolkit %s", option) << QStringList { option, "1" } << Action::Refuse << unknown(option);
    // The scan goes on after xcb is taken as the value, and the refusal names the option rather
    // than its geometry.
    QTest::newRow("geometry behind a platform")
        << QStringList { "-platform", "xcb", "-geometry", "10x10+0+0" } << Action::Refuse << unknown("-geometry");

    const auto needsValue = [](const char* option) { return QStringLiteral("kelvarn: option '%1' needs a value").arg(QLatin1String(option)); };
    QTest::newRow("platform without a value") << QStringList { "-platform" } << Action::Refuse << needsValue("-platform");
    QTest::newRow("display without a value") << QStringList { "--display" } << Action::Refuse << needsValue("--display");
    QTest::newRow("empty value") << QStringList { "-display", "" } << Action::Refuse << needsValue("-display");
    // A word starting with a dash is not taken as the value, so the refusal names -platform and
    // not -geometry.
    QTest::newRow("option as the value") << QStringList { "-platform", "-geometry", "1x1" } << Action::Refuse
                                         << needsValue("-platform");

    // Only the window systems the game is made for: the toolkit's VNC plugin, say, would open a
    // server on the network, and a plugin's options could do the same through a known name.
    const auto notPlatform = [](const char* option, const char* value) {
        // The two-argument form of arg() fills both places in one pass, so a percent sign in the
        // value is not expanded.
        return QStringLiteral("kelvarn: option '%1' takes xcb, wayland or offscreen, not '%2'")
            .arg(QLatin1String(option), QLatin1String(value));
    };
    // Names match whole and in lower case: "XCB", "wayland-egl" and "xcb:foo=1" are refused
    // although each resembles an accepted one.
    for (const char* value : { "vnc", "vnc:port=5977", "xcb:foo=1", "eglfs", "linuxfb", "minimal", "XCB", "wayland-egl" })
        QTest::addRow("platform %s", value) << QStringList { "-platform", value } << Action::Refuse << notPlatform("-platform", value);
    // An accepted first platform does not excuse a later one.
    QTest::newRow("the last platform counts, each is checked")
        << QStringList { "--platform", "xcb", "--platform", "vnc" } << Action::Refuse << notPlatform("--platform", "vnc");

    QTest::newRow("a file") << QStringList { "game.sav" } << Action::Refuse
                            << QStringLiteral("kelvarn: unexpected argument 'game.sav': the game takes no file or name");
}

void TestCommandLine::read()
{
    QFETCH(QStringList, arguments);
    QFETCH(CommandLine::Action, action);
    QFETCH(QString, refusal);
    const CommandLine line = readArguments(arguments);
    QCOMPARE(line.action, action);
    QCOMPARE(QString::fromStdString(line.refusal), refusal);
    // After the comparison above this fails only if a row itself expects a line break, which holds
    // new rows to one-line refusals.
    QVERIFY(line.refusal.find('\n') == std::string::npos);
}

// What the command line chose is what main() hands the toolkit and names when the display fails:
// the last of each option, as the toolkit reads them.
void TestCommandLine::chosen_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("platform");
    QTest::addColumn<QString>("display");

    QTest::newRow("nothing") << QStringList {} << QString() << QString();
    QTest::newRow("platform") << QStringList { "-platform", "wayland" } << QStringLiteral("wayland") << QString();
    QTest::newRow("display") << QStringList { "--display", ":7" } << QString() << QStringLiteral(":7");
    // One dash or two name the same option: "--display other:2.0" replaces "-display :1".
    QTest::newRow("both, the last of each")
        << QStringList { "-display", ":1", "-platform", "xcb", "--display", "other:2.0", "-platform", "offscreen" }
        << QStringLiteral("offscreen") << QStringLiteral("other:2.0");
}

void TestCommandLine::chosen()
{
    QFETCH(QStringList, arguments);
    QFETCH(QString, platform);
    QFETCH(QString, display);
    const CommandLine line = readArguments(arguments);
    // Checked first, because the platform and display are compared only for lines that lead to
    // play.
    QCOMPARE(line.action, CommandLine::Action::Play);
    QCOMPARE(QString::fromStdString(line.platform), platform);
    QCOMPARE(QString::fromStdString(line.display), display);
}

// The help begins with the usage line a refusal ends with, and names every option it takes.
void TestCommandLine::texts()
{
    const QString usage = QString::fromStdString(usageLine());
    const QString help = QString::fromStdString(helpText());
    QVERIFY(usage.endsWith(u'\n'));
    // With the line break at the end this makes the usage exactly one line, so the next check
    // covers the whole first line of the help.
    QCOMPARE(usage.count(u'\n'), 1);
    QVERIFY(help.startsWith(usage));
    for (const char* option : { "-h, --help", "-v, --version", "-platform NAME", "-display DISPLAY" })
        QVERIFY2(help.contains(QLatin1String(option)), option);
    // Splitting drops the line breaks, so a line of 80 characters passes and one of 81 fails.
    for (const QString& line : help.split(u'\n'))
        QVERIFY2(line.size() <= 80, qPrintable(line));
    QCOMPARE(QString::fromStdString(versionText("1.2.3")), QStringLiteral("kelvarn 1.2.3\n"));
}

// Runs the tests without an application object, so nothing added here may depend on one.
QTEST_APPLESS_MAIN(TestCommandLine)
#include "tst_commandline.moc"
