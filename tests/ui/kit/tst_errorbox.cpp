// A run-time error in a game whose die timers fail on every 10 ms tick, shown by the game's own
// handler. The box runs an event loop of its own: a timer does not fire again while its own tick
// is still running, but the other dice would, each opening a box over the last. One fault must
// show one box, and end the program with a failure once the player has closed it. The program
// really ends, so each case runs in a child process: this executable again, told which game to
// play by the environment.

#include "kit/errorbox.h"
#include "kit/gamewindow.h"
#include "core/runtimeerror.h"
#include "support/require.h"

#include <QApplication>
#include <QMessageBox>
#include <QProcess>
#include <QTest>
#include <QTimer>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <utility>
#include <vector>

namespace {

constexpr char caseVariable[] = "KELVARN_ERRORBOX_CASE";

// The player reads the box for this long before closing it: time for many ticks of a timer that
// went on running.
constexpr int readingMs = 300;

// Counts the boxes shown; the player closes each one after reading it.
class Player final : public QObject {
public:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        auto* box = qobject_cast<QMessageBox*>(watched);
        if (box && event->type() == QEvent::Show) {
            std::fprintf(stderr, "box shown: %s\n", qPrintable(box->text()));
            QTimer::singleShot(readingMs, box, [box] {
                std::fprintf(stderr, "box closed by the player\n");
                box->accept();
            });
        }
        return QObject::eventFilter(watched, event);
    }
};

// The child: a game window whose three die timers fail at every tick, and for "outside" a timer
// that belongs to no window of the game, which the handler cannot stop, and which fails once a
// box is open.
int playFailingGame(int argc, char* argv[], const QByteArray& which)
{
    QApplication application(argc, argv);
    kelvarn::kit::installErrorBox();
    Player player;
    application.installEventFilter(&player);

    kelvarn::kit::GameWindow window(QStringLiteral("Spielfeld"), QStringLiteral("Form1"), QSize(200, 100));
    QObject outside;
    int ticks = 0;
    const auto fail = [&ticks] {
        ++ticks;
        std::fprintf(stderr, "tick %d\n", ticks);
        kelvarn::runtimeError(QStringLiteral("Zeit holds no number: \"x\""));
    };
    const auto startTimer = [](QObject* owner, const std::function<void()>& tick) {
        auto* timer = new QTimer(owner);
        timer->setTimerType(Qt::PreciseTimer);
        timer->setInterval(10);
        QObject::connect(timer, &QTimer::timeout, owner, tick);
        timer->start();
    };
    window.show();
    for (int die = 1; die <= 3; ++die)
        startTimer(&window, fail);
    if (which == "outside") {
        startTimer(&outside, [&fail] {
            if (QApplication::activeModalWidget())
                fail();
        });
    }
    QApplication::exec();
    std::fprintf(stderr, "the game went on after its run-time error\n");
    return 0;
}

struct Outcome {
    int exitCode = -1;
    QProcess::ExitStatus exitStatus = QProcess::CrashExit;
    QStringList lines;

    qsizetype count(const QString& line) const { return lines.count(line); }
    qsizetype countStarting(const QString& start) const
    {
        return std::count_if(lines.begin(), lines.end(), [&start](const QString& l) { return l.startsWith(start); });
    }
    QString seen() const { return lines.join(u"\n"); }
};

// The child ended as the handler ends a game after a fault: normally, with status 1.
[[nodiscard]] bool endedByTheHandler(const Outcome& outcome)
{
    KELVARN_REQUIRE_COMPARE(outcome.exitStatus, QProcess::NormalExit);
    KELVARN_REQUIRE_COMPARE(outcome.exitCode, 1);
    return true;
}

// How many lines begin with each start.
[[nodiscard]] bool linesStarting(const Outcome& outcome, const std::vector<std::pair<QString, qsizetype>>& counts)
{
    for (const auto& [start, count] : counts)
        KELVARN_REQUIRE2(outcome.countStarting(start) == count, qPrintable(u'"' + start + u"\" in\n" + outcome.seen()));
    return true;
}

} // namespace

class TestErrorBox final : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void oneFaultOneBox();
    void aSecondFaultUnderTheBoxEndsTheGame();

private:
    static Outcome play(const QByteArray& which);
};

Outcome TestErrorBox::play(const QByteArray& which)
{
    QProcess child;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QString::fromLatin1(caseVariable), QString::fromLatin1(which));
    child.setProcessEnvironment(environment);
    child.setProcessChannelMode(QProcess::SeparateChannels);
    child.start(QCoreApplication::applicationFilePath(), {});
    Outcome outcome;
    if (!child.waitForFinished(60000)) {
        child.kill();
        child.waitForFinished();
        return outcome;
    }
    outcome.exitCode = child.exitCode();
    outcome.exitStatus = child.exitStatus();
    const QString errors = QString::fromLocal8Bit(child.readAllStandardError());
    // What the toolkit says about the offscreen platform is no part of the game's output.
    for (const QString& line : errors.split(u'\n', Qt::SkipEmptyParts))
        if (line.startsWith(u"tick ") || line.startsWith(u"box ") || line.startsWith(u"kelvarn: ")
            || line.startsWith(u"the game "))
            outcome.lines.append(line);
    return outcome;
}

void TestErrorBox::oneFaultOneBox()
{
    const Outcome outcome = play("window");
    QVERIFY(endedByTheHandler(outcome));
    // The timers stopped before the box opened: one tick, while the player read for thirty.
    QVERIFY(linesStarting(outcome, { { QStringLiteral("tick "), 1 }, { QStringLiteral("box shown"), 1 } }));
    QVERIFY2(outcome.count(QStringLiteral("box shown: Laufzeitfehler: Zeit holds no number: \"x\"")) == 1,
        qPrintable(outcome.seen()));
    // The player closed it; only then did the game end, with the message on stderr.
    QCOMPARE(outcome.lines,
        QStringList({ QStringLiteral("tick 1"),
            QStringLiteral("box shown: Laufzeitfehler: Zeit holds no number: \"x\""),
            QStringLiteral("box closed by the player"), QStringLiteral("kelvarn: Zeit holds no number: \"x\"") }));
}

void TestErrorBox::aSecondFaultUnderTheBoxEndsTheGame()
{
    // A failing timer the handler cannot reach ticks again under the box: no second box, the
    // game ends at the second fault.
    const Outcome outcome = play("outside");
    QVERIFY(endedByTheHandler(outcome));
    QVERIFY2(outcome.count(QStringLiteral("box closed by the player")) == 0, qPrintable(outcome.seen()));
    QVERIFY(linesStarting(outcome, { { QStringLiteral("box shown"), 1 }, { QStringLiteral("tick "), 2 },
        { QStringLiteral("kelvarn: "), 1 }, { QStringLiteral("the game "), 0 } }));
}

int main(int argc, char* argv[])
{
    const QByteArray which = qgetenv(caseVariable);
    if (!which.isEmpty())
        return playFailingGame(argc, argv, which);
    QCoreApplication application(argc, argv);
    TestErrorBox test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}

#include "tst_errorbox.moc"
