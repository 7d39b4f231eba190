// A whole evening of play leaves nothing behind. Every round trip through the windows goes by
// the game's own moves, clicked on the windows the navigator shows: the rules from the welcome
// window and from the board, the statistics, the drink timer (left by Ok and by Abbrechen in
// turn), the penalty, and whole turns with every drink timed and recorded. After a warm-up, ten
// thousand more of each leave the same windows, widgets and objects, and the heap and the
// resident memory where they were, within a small allowance.
//
// The windows shown are painted, as on a screen, on every tenth round trip: the style's pixmaps
// and the pictures are made there, and a cache that fills with pixmaps nobody asks for again
// shows only when they are.
//
// The penalty follows only the 80th and the 160th turn. For its round trips the test puts the
// board's turn count back to 79 (TestAccess::setState, the tests' door to the board) before each
// completion of a turn, so that every click on "Ausgeführt" completes the 80th turn and the board
// itself asks for the penalty through the navigator, as in play. A drink is due on about one
// throw in four; for the drink timer's round trips the dice always fall on three sixes, which the
// next player drinks.

#include "kit/textbox.h"
#include "windows/spielfeldnames.h"
#include "core/randomsource.h"
#include "core/runtimeerror.h"
#include "windows/bierometernames.h"
#include "windows/eigenschaftennames.h"
#include "support/control.h"
#include "support/manualclock.h"
#include "support/require.h"
#include "support/testaccess.h"
#include "windows/regelnnames.h"
#include "windows/strafenames.h"
#include "windows/wilkommennames.h"
#include "gamerules.h"

#include <QLabel>
#include <QPixmapCache>
#include <QPointer>
#include <QPushButton>
#include <QTest>

#include <malloc.h>
#include <unistd.h>

#include <array>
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

constexpr int roundTrips = 10000;
// Enough for every picture, font and first-use allocation of the toolkit to be made (the glyph
// caches go on filling for a thousand turns or so, as new numbers come up: a row alone in a fresh
// process grows by some 260 KiB over its first ten thousand turns, then stays flat), and far too
// few for a pixmap cache of some megabytes to fill.
constexpr int warmUp = 2000;
// Every tenth round trip the event loop runs and paints the windows shown, and the game's rules
// are checked. Doing so on every one would double the time under the sanitizers; a thousand
// paints after the warm-up fill any cache that keeps a pixmap for every window painted, and the
// monkey test checks the rules after every event.
constexpr int paintEvery = 10;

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
    // Freed memory waits in AddressSanitizer's quarantine; the allocator's own count of what is
    // allocated leaves it out.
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

std::size_t growth(std::size_t from, std::size_t to)
{
    return to > from ? to - from : 0;
}

// Dice that always fall on six: every throw is three sixes, and the next player drinks.
class SixesOnly final : public RandomSource {
public:
    float next() override { return 11.0f / 12.0f; }
    void mixTime(double) override { }
};

enum class Trip {
    RulesFromWelcome,
    RulesFromBoard,
    Statistics,
    DrinkTimer,
    Penalty,
    WholeTurn,
};

} // namespace

Q_DECLARE_METATYPE(Trip)

class TestTransient final : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void init();
    void cleanup();
    void flatOverRoundTrips_data();
    void flatOverRoundTrips();

private:
    // Each step checks itself and returns whether it got through; its caller ends there too.
    [[nodiscard]] bool click(QWidget* window, const char16_t* name);
    [[nodiscard]] bool expectVisible(const QWidget* window, const char* name);
    [[nodiscard]] bool settleAndCheck();
    [[nodiscard]] bool leave(QPointer<QWidget> window);
    [[nodiscard]] bool roundTrip(Trip trip);
    [[nodiscard]] bool readRules(QWidget* from, const char16_t* label);
    [[nodiscard]] bool readStatistics();
    [[nodiscard]] bool throwDice();
    [[nodiscard]] bool timeDrink(bool confirm);
    [[nodiscard]] bool completeTurn(bool penalty);
    [[nodiscard]] bool startGame();

    // Each row plays a game of its own, with a record of its own.
    std::unique_ptr<Scoreboard> m_scoreboard;
    ManualClock m_clock;
    DiceGenerator m_dice { 4711 };
    SixesOnly m_sixes;
    std::unique_ptr<Navigator> m_navigator;
    std::array<QTimer*, 3> m_dieTimers {}; // Wurf1 to Wurf3 of the board
    int m_trip = 0;
    int m_moves = 0;
    int m_drinks = 0;
    int m_penalties = 0;
};

void TestTransient::initTestCase()
{
    quietOffscreenStacking();
    setRuntimeErrorHandler([](const QString& message) {
        std::fprintf(stderr, "run-time error: %s\n", qPrintable(message));
        std::abort();
    });
}

void TestTransient::init()
{
    QFETCH(Trip, trip);
    m_scoreboard = std::make_unique<Scoreboard>(QLocale(QStringLiteral("de_DE")));
    // The die and drink timers at interval 0; the test ticks them itself, one tick at a time.
    m_navigator = std::make_unique<Navigator>(
        *m_scoreboard, m_clock, trip == Trip::DrinkTimer ? static_cast<RandomSource&>(m_sixes) : m_dice);
    test::setTimings(*m_navigator, NavigatorTimings { 0, 0 });
    m_navigator->start();
    // Each row fills the style's pixmap cache by itself, so that what it leaves there shows.
    QPixmapCache::clear();
    m_trip = 0;
    m_moves = 0;
    m_drinks = 0;
    m_penalties = 0;
}

void TestTransient::cleanup()
{
    m_navigator.reset();
    m_scoreboard.reset();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

bool TestTransient::click(QWidget* window, const char16_t* name)
{
    QWidget* target = control(window, name);
    KELVARN_REQUIRE2(target && target->isVisible() && target->isEnabled(), qPrintable(QString::fromUtf16(name)));
    QTest::mouseClick(target, Qt::LeftButton, {}, QPoint(target->width() / 2, target->height() / 2));
    return true;
}

bool TestTransient::expectVisible(const QWidget* window, const char* name)
{
    KELVARN_REQUIRE2(window && window->isVisible() && test::visibleWindow(*m_navigator) == window, name);
    return true;
}

// After every move the window left is discarded. On every tenth round trip the event loop comes
// round and paints the window shown, and the game's rules still hold.
bool TestTransient::settleAndCheck()
{
    ++m_moves;
    if (m_trip % paintEvery != 0) {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        return true;
    }
    settle(*m_navigator);
    const auto broken = brokenGameRule(*m_navigator);
    KELVARN_REQUIRE2(!broken, qPrintable(broken.value_or(QString())));
    return true;
}

bool TestTransient::leave(QPointer<QWidget> window)
{
    KELVARN_REQUIRE(settleAndCheck());
    KELVARN_REQUIRE2(window.isNull(), "a window that was left still exists");
    return true;
}

bool TestTransient::startGame()
{
    auto* entry = control<kit::TextBox>(m_navigator->wilkommen(), WilkommenNames::AnzSpieler);
    KELVARN_REQUIRE(entry);
    entry->setText(QStringLiteral("6"));
    KELVARN_REQUIRE(click(m_navigator->wilkommen(), WilkommenNames::Ok));
    KELVARN_REQUIRE(settleAndCheck());
    KELVARN_REQUIRE(expectVisible(m_navigator->spielfeld(), "Spielfeld"));
    Spielfeld* board = m_navigator->spielfeld();
    for (int die = 1; die <= 3; ++die)
        m_dieTimers[die - 1] = &TestAccess::dieTimer(*board, die);
    return true;
}

bool TestTransient::readRules(QWidget* from, const char16_t* label)
{
    KELVARN_REQUIRE(click(from, label));
    QPointer<QWidget> rules = m_navigator->window<Regeln>();
    KELVARN_REQUIRE(expectVisible(rules, "Regeln"));
    KELVARN_REQUIRE(settleAndCheck());
    KELVARN_REQUIRE(click(rules, RegelnNames::Command1));
    KELVARN_REQUIRE(expectVisible(from, "back from the rules"));
    return leave(rules);
}

bool TestTransient::readStatistics()
{
    KELVARN_REQUIRE(click(m_navigator->spielfeld(), SpielfeldNames::Label1));
    KELVARN_REQUIRE(expectVisible(m_navigator->eigenschaften(), "Eigenschaften"));
    KELVARN_REQUIRE(settleAndCheck());
    KELVARN_REQUIRE(click(m_navigator->eigenschaften(), EigenschaftenNames::Ok));
    KELVARN_REQUIRE(expectVisible(m_navigator->spielfeld(), "Spielfeld"));
    return settleAndCheck();
}

bool TestTransient::throwDice()
{
    for (int i = 0; i < 3; ++i)
        KELVARN_REQUIRE(click(m_navigator->spielfeld(), SpielfeldNames::cmdWURF));
    for (int ticks = 0; diceRolling(*m_navigator); ++ticks) {
        KELVARN_REQUIRE2(ticks < 200, "the dice never stop");
        for (QTimer* timer : m_dieTimers)
            tick(timer); // a timer that has stopped is left alone
    }
    return settleAndCheck();
}

// Start, a drink of 0.3 to 1.2 seconds with the counter ticking through it, Stopp, and Ok, which
// puts the time into the records, or Abbrechen. (The counter steps through every hundredth of a
// drink; longer drinks would only cost more time.)
bool TestTransient::timeDrink(bool confirm)
{
    KELVARN_REQUIRE(click(m_navigator->spielfeld(), SpielfeldNames::Messen));
    QPointer<QWidget> drink = m_navigator->window<Bierometer>();
    KELVARN_REQUIRE(expectVisible(drink, "Bierometer"));
    KELVARN_REQUIRE(settleAndCheck());
    KELVARN_REQUIRE(click(drink, BierometerNames::Start));
    QTimer* counter = m_navigator->window<Bierometer>() ? &TestAccess::zaehler(*m_navigator->window<Bierometer>()) : nullptr;
    // A tick every tenth of a second: the game's counter ticks every millisecond, but what it
    // shows changes only with the hundredths, and every tick here shows a new time.
    const int tenths = 3 + (m_drinks * 7) % 10;
    for (int i = 0; i < tenths; ++i) {
        m_clock.advance(100);
        KELVARN_REQUIRE2(counter && counter->isActive(), "the drink timer's counter does not run");
        tick(counter);
        if (i == tenths / 2)
            KELVARN_REQUIRE(settleAndCheck()); // the running time painted
    }
    auto* zeit = control<QLabel>(drink, BierometerNames::Zeit);
    KELVARN_REQUIRE(zeit);
    KELVARN_REQUIRE_COMPARE(zeit->text(), Stopwatch::textForTicks(10 * tenths, m_scoreboard->locale()));
    KELVARN_REQUIRE(click(drink, BierometerNames::Stopp));
    KELVARN_REQUIRE(click(drink, confirm ? BierometerNames::Ok : BierometerNames::Abbrechen));
    KELVARN_REQUIRE(expectVisible(m_navigator->spielfeld(), "Spielfeld"));
    ++m_drinks;
    return leave(drink);
}

bool TestTransient::completeTurn(bool penalty)
{
    Board& board = TestAccess::board(*m_navigator->spielfeld());
    if (penalty) {
        BoardState state = board.state();
        state.Runde = 79;
        TestAccess::setState(board, state);
    }
    const std::int64_t turns = board.state().Runde;
    KELVARN_REQUIRE(click(m_navigator->spielfeld(), SpielfeldNames::Ausgefuehrt));
    KELVARN_REQUIRE_COMPARE(board.state().Runde, turns + 1);
    QPointer<QWidget> shown = m_navigator->window<Strafe>();
    // The 80th and the 160th turn bring the penalty, in play as in the penalty's round trips.
    KELVARN_REQUIRE_COMPARE(bool(shown), turns + 1 == 80 || turns + 1 == 160);
    if (!shown)
        return settleAndCheck();
    KELVARN_REQUIRE(expectVisible(shown, "Strafe"));
    KELVARN_REQUIRE(settleAndCheck());
    KELVARN_REQUIRE(click(shown, StrafeNames::Image6));
    KELVARN_REQUIRE(expectVisible(m_navigator->spielfeld(), "Spielfeld"));
    ++m_penalties;
    return leave(shown);
}

bool TestTransient::roundTrip(Trip trip)
{
    switch (trip) {
    case Trip::RulesFromWelcome:
        return readRules(m_navigator->wilkommen(), WilkommenNames::Label1);
    case Trip::RulesFromBoard:
        return readRules(m_navigator->spielfeld(), SpielfeldNames::Label3);
    case Trip::Statistics:
        return readStatistics();
    case Trip::DrinkTimer:
    case Trip::Penalty:
    case Trip::WholeTurn:
        break;
    }
    KELVARN_REQUIRE(throwDice());
    // In whole turns every drink is recorded; the drink timer's round trips leave it by either way.
    if (TestAccess::board(*m_navigator->spielfeld()).messenEnabled())
        KELVARN_REQUIRE(timeDrink(trip != Trip::DrinkTimer || m_drinks % 2 == 0));
    else
        KELVARN_REQUIRE2(trip != Trip::DrinkTimer, "three sixes and nobody drinks");
    return completeTurn(trip == Trip::Penalty);
}

void TestTransient::flatOverRoundTrips_data()
{
    QTest::addColumn<Trip>("trip");
    QTest::newRow("rules from the welcome window") << Trip::RulesFromWelcome;
    QTest::newRow("rules from the board") << Trip::RulesFromBoard;
    QTest::newRow("statistics") << Trip::Statistics;
    QTest::newRow("drink timer") << Trip::DrinkTimer;
    QTest::newRow("penalty") << Trip::Penalty;
    QTest::newRow("whole turns") << Trip::WholeTurn;
}

void TestTransient::flatOverRoundTrips()
{
    QFETCH(Trip, trip);
    if (trip != Trip::RulesFromWelcome)
        QVERIFY(startGame());

    Footprint baseline;
    for (m_trip = 0; m_trip < warmUp + roundTrips; ++m_trip) {
        if (m_trip == warmUp)
            baseline = footprint();
        if (!roundTrip(trip)) {
            qWarning("round trip %d failed", m_trip);
            return;
        }
    }
    const Footprint last = footprint();

    qInfo("%d round trips after %d of warm-up, %d moves, %d drinks timed, %d penalties; objects %lld -> %lld, "
          "widgets %lld -> %lld, heap %zu -> %zu KiB, resident %zu -> %zu KiB",
        roundTrips, warmUp, m_moves, m_drinks, m_penalties, qlonglong(baseline.objects), qlonglong(last.objects),
        qlonglong(baseline.widgets), qlonglong(last.widgets), baseline.heapBytes / 1024, last.heapBytes / 1024,
        baseline.residentBytes / 1024, last.residentBytes / 1024);

    // The round trips went where they should: every drink timed and the penalty shown.
    switch (trip) {
    case Trip::DrinkTimer:
        QCOMPARE(m_drinks, warmUp + roundTrips);
        break;
    case Trip::Penalty:
        QCOMPARE(m_penalties, warmUp + roundTrips);
        break;
    case Trip::WholeTurn:
        QCOMPARE(TestAccess::board(*m_navigator->spielfeld()).state().Runde, std::int64_t(warmUp + roundTrips));
        QCOMPARE(m_penalties, 2);
        // About one throw in four asks for a drink (die 3 ends on 1 or 6 more often than not).
        QVERIFY2(m_drinks > roundTrips / 10 && m_drinks < roundTrips / 2, qPrintable(QString::number(m_drinks)));
        break;
    default:
        QCOMPARE(m_drinks, 0);
        break;
    }
    // A drink timed and confirmed is in the records.
    const bool timed = trip == Trip::DrinkTimer || trip == Trip::Penalty || trip == Trip::WholeTurn;
    QCOMPARE(m_scoreboard->text(Scoreboard::Field::LangsamstesB) != Scoreboard::initialText(Scoreboard::Field::LangsamstesB),
        timed && m_drinks > 0);

    QCOMPARE(last.topLevelWidgets, baseline.topLevelWidgets);
    QCOMPARE(last.widgets, baseline.widgets);
    QCOMPARE(last.objects, baseline.objects);
    // A window left behind at every round trip would be megabytes, a string or a connection some
    // hundred kilobytes, a pixmap cache filling up megabytes; what settles stays below.
    const std::size_t heap = growth(baseline.heapBytes, last.heapBytes);
    QVERIFY2(heap < std::size_t(256) << 10, qPrintable(QStringLiteral("the heap grew by %1 KiB").arg(heap / 1024)));
#ifndef KELVARN_ASAN
    // AddressSanitizer keeps freed memory resident in its quarantine: there only the heap counts.
    const std::size_t resident = growth(baseline.residentBytes, last.residentBytes);
    QVERIFY2(resident < std::size_t(2) << 20,
        qPrintable(QStringLiteral("resident memory grew by %1 KiB").arg(resident / 1024)));
#endif
}

QTEST_MAIN(TestTransient)
#include "tst_transient.moc"
