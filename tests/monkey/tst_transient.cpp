// The drink timer, the penalty and the rules are built anew at every showing and discarded when
// they are left. Ten thousand showings through the game's own moves leave nothing behind: no
// window, no widget, no object, no heap, no resident memory beyond a small allowance.
//
// The penalty follows only the 80th and the 160th turn. Before each completion of a turn the
// test puts the board's turn count back to 79 (Board::setState, which the board offers for tests),
// so that every click on "Ausgeführt" completes the 80th turn and the board itself asks for the
// penalty through the navigator, as in play.

#include "art/fatal.h"
#include "board/dice.h"
#include "support/manualclock.h"
#include "gamerules.h"

#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTest>

#include <malloc.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>

#if defined(__SANITIZE_ADDRESS__)
#define KELVARN_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define KELVARN_ASAN 1
#endif
#endif
#ifdef KELVARN_ASAN
// From the sanitizer runtime; GCC installs no header for it.
extern "C" std::size_t __sanitizer_get_current_allocated_bytes();
#endif

using namespace kelvarn;
using namespace kelvarn::test;

namespace {

constexpr int showings = 10000;
constexpr int baselineShowings = 1000;

// What the run leaves behind: counted after the posted deletions have been delivered.
struct Footprint {
    qsizetype topLevelWidgets = 0;
    qsizetype widgets = 0;
    qsizetype objects = 0; // every top-level widget with all its descendants, and the application's
    std::size_t heapBytes = 0;
    std::size_t residentBytes = 0;
};

std::size_t heapInUse()
{
#ifdef KELVARN_ASAN
    // Freed memory waits in AddressSanitizer's quarantine; this counts only what is allocated.
    return __sanitizer_get_current_allocated_bytes();
#else
    const struct mallinfo2 info = mallinfo2();
    return info.uordblks + info.hblkhd;
#endif
}

std::size_t residentBytes()
{
    std::ifstream statm("/proc/self/statm");
    std::size_t size = 0;
    std::size_t resident = 0;
    statm >> size >> resident;
    return resident * std::size_t(sysconf(_SC_PAGESIZE));
}

Footprint footprint()
{
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    Footprint f;
    const auto topLevels = QApplication::topLevelWidgets();
    f.topLevelWidgets = topLevels.size();
    f.widgets = QApplication::allWidgets().size();
    for (const QWidget* window : topLevels)
        f.objects += 1 + window->findChildren<QObject*>().size();
    f.objects += QCoreApplication::instance()->findChildren<QObject*>().size();
    f.heapBytes = heapInUse();
    f.residentBytes = residentBytes();
    return f;
}

QWidget* control(const QWidget* window, const char* name)
{
    return window ? window->findChild<QWidget*>(QString::fromUtf8(name)) : nullptr;
}

} // namespace

class TestTransient final : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void tenThousandShowings();

private:
    // Each step checks itself; the caller stops at the first failure (QTest::currentTestFailed).
    void click(QWidget* window, const char* name);
    void expectVisible(const QWidget* window, const char* name);
    void leave(QPointer<QWidget> window);
    void readRules();
    void throwDice();
    void timeDrink(bool keep);
    void completeTurnWithPenalty();

    Scoreboard m_scoreboard { QLocale(QStringLiteral("de_DE")) };
    ManualClock m_clock;
    DiceGenerator m_dice { 4711 };
    std::unique_ptr<Navigator> m_navigator;
    int m_showings = 0;
};

void TestTransient::initTestCase()
{
    quietOffscreenStacking();
    setRuntimeErrorHandler([](const QString& message) {
        std::fprintf(stderr, "run-time error: %s\n", qPrintable(message));
        std::abort();
    });
}

void TestTransient::click(QWidget* window, const char* name)
{
    QWidget* target = control(window, name);
    QVERIFY2(target && target->isVisible() && target->isEnabled(), name);
    QTest::mouseClick(target, Qt::LeftButton, {}, QPoint(target->width() / 2, target->height() / 2));
}

void TestTransient::expectVisible(const QWidget* window, const char* name)
{
    QVERIFY2(window && window->isVisible() && m_navigator->visibleWindow() == window, name);
}

// The window just left is discarded once the event loop comes round.
void TestTransient::leave(QPointer<QWidget> window)
{
    // The event loop comes round after each move; painting every tenth window is plenty, and
    // all of them would double the time under the sanitizers.
    if (m_showings % 10 == 0)
        settle(*m_navigator);
    else
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY2(window.isNull(), "a window that was left still exists");
    ++m_showings;
    const auto broken = brokenGameRule(*m_navigator);
    QVERIFY2(!broken, qPrintable(broken.value_or(QString())));
}

void TestTransient::readRules()
{
    click(m_navigator->spielfeld(), "Label3");
    QPointer<QWidget> rules = m_navigator->regeln();
    expectVisible(rules, "Regeln");
    click(rules, "Command1");
    expectVisible(m_navigator->spielfeld(), "Spielfeld");
    leave(rules);
}

void TestTransient::throwDice()
{
    for (int i = 0; i < 3; ++i)
        click(m_navigator->spielfeld(), "cmdWURF");
    for (int ticks = 0; diceRolling(*m_navigator); ++ticks) {
        QVERIFY2(ticks < 200, "the dice never stop");
        for (QTimer* timer : runningGameTimers(*m_navigator))
            tick(timer);
    }
}

void TestTransient::timeDrink(bool keep)
{
    click(m_navigator->spielfeld(), "Messen");
    QPointer<QWidget> drink = m_navigator->bierometer();
    expectVisible(drink, "Bierometer");
    click(drink, "Start");
    m_clock.advance(1000 + m_showings % 4000);
    for (QTimer* timer : runningGameTimers(*m_navigator))
        tick(timer);
    click(drink, "Stopp");
    click(drink, keep ? "Ok" : "Abbrechen");
    expectVisible(m_navigator->spielfeld(), "Spielfeld");
    leave(drink);
}

void TestTransient::completeTurnWithPenalty()
{
    Board& board = m_navigator->spielfeld()->board();
    BoardState state = board.state();
    state.Runde = 79;
    board.setState(state);
    click(m_navigator->spielfeld(), "Ausgeführt");
    QPointer<QWidget> penalty = m_navigator->strafe();
    expectVisible(penalty, "Strafe");
    QCOMPARE(board.state().Runde, std::int64_t { 80 });
    click(penalty, "Image6");
    expectVisible(m_navigator->spielfeld(), "Spielfeld");
    leave(penalty);
}

void TestTransient::tenThousandShowings()
{
    m_navigator = std::make_unique<Navigator>(m_scoreboard, m_clock, m_dice, NavigatorTimings { 1, 1 });
    m_navigator->start();
    QWidget* welcome = m_navigator->wilkommen();
    // The rules before the game, a few times, from the welcome window.
    for (int i = 0; i < 20; ++i) {
        click(welcome, "Label1");
        QPointer<QWidget> rules = m_navigator->regeln();
        expectVisible(rules, "Regeln");
        click(rules, "Command1");
        expectVisible(welcome, "Wilkommen");
        leave(rules);
        if (QTest::currentTestFailed())
            return;
    }
    qobject_cast<QLineEdit*>(control(welcome, "AnzSpieler"))->setText(QStringLiteral("6"));
    click(welcome, "Ok");
    settle(*m_navigator);
    expectVisible(m_navigator->spielfeld(), "Spielfeld");

    Footprint baseline;
    int drinks = 0;
    while (m_showings < showings) {
        if (baseline.objects == 0 && m_showings >= baselineShowings)
            baseline = footprint();
        readRules();
        if (!QTest::currentTestFailed())
            throwDice();
        if (!QTest::currentTestFailed() && m_navigator->spielfeld()->board().messenEnabled())
            timeDrink(++drinks % 2 == 0);
        if (!QTest::currentTestFailed())
            completeTurnWithPenalty();
        if (QTest::currentTestFailed())
            return;
    }
    const Footprint last = footprint();

    qInfo("%d showings, %d of them drinks timed; objects %lld -> %lld, widgets %lld -> %lld, heap %zu -> %zu KiB, "
          "resident %zu -> %zu KiB",
        m_showings, drinks, qlonglong(baseline.objects), qlonglong(last.objects), qlonglong(baseline.widgets),
        qlonglong(last.widgets), baseline.heapBytes / 1024, last.heapBytes / 1024, baseline.residentBytes / 1024,
        last.residentBytes / 1024);
    QVERIFY(drinks >= 500);
    QCOMPARE(last.topLevelWidgets, baseline.topLevelWidgets);
    QCOMPARE(last.widgets, baseline.widgets);
    QCOMPARE(last.objects, baseline.objects);
    // A window left behind at every showing would be megabytes, a string some hundred kilobytes;
    // caches that settle stay below.
    const auto growth = [](std::size_t from, std::size_t to) { return to > from ? to - from : 0; };
    QVERIFY2(growth(baseline.heapBytes, last.heapBytes) < std::size_t(256) << 10,
        qPrintable(QStringLiteral("the heap grew by %1 KiB").arg(growth(baseline.heapBytes, last.heapBytes) / 1024)));
#ifndef KELVARN_ASAN
    // AddressSanitizer keeps freed memory resident in its quarantine: only the heap counts there.
    QVERIFY2(growth(baseline.residentBytes, last.residentBytes) < std::size_t(8) << 20,
        qPrintable(QStringLiteral("resident memory grew by %1 KiB")
                       .arg(growth(baseline.residentBytes, last.residentBytes) / 1024)));
#endif
}

QTEST_MAIN(TestTransient)
#include "tst_transient.moc"
