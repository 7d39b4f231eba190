/*
 * Drives a Stopwatch through a clock that the tests move by hand, and checks its text, tick count,
 * states and signals. A test builds the clock and a stopwatch on it, starts it, advances the clock
 * and then calls onTimerEvent() itself; the advance has to come first, because the event shows the
 * time it finds. Most expected texts are written out in the rows. The two long runs compare
 * against hundredthsText() instead, a second way of writing the same count.
 */
#include "drinktimer/stopwatch.h"
#include "support/manualclock.h"
#include "support/require.h"

#include <QSignalSpy>
#include <QTest>

#include <cstdint>

using kelvarn::Stopwatch;
using kelvarn::test::ManualClock;

namespace {

// The locales live at file scope because the rows of tickSequence_data() hold references to them.
const QLocale english(QLocale::English, QLocale::UnitedStates);
const QLocale german(QLocale::German, QLocale::Germany);
// Decimal comma and a narrow no-break space between groups: the point means nothing here.
const QLocale french(QLocale::French, QLocale::France);

// k hundredths as the players should see them, built from whole numbers alone so that it shares
// no arithmetic with the stopwatch.
QString hundredthsText(std::int64_t k, QChar separator)
{
    // Zero is the one text that keeps two decimals, and it has a point whatever the separator:
    // "0.00" in German too, while the first hundredth is "0,01".
    if (k == 0)
        return QStringLiteral("0.00");
    // QString::number() writes plain digits without grouping, so 123456 gives "1234" here and
    // never "1.234". The digit arithmetic below expects k not to be negative.
    QString text = QString::number(k / 100);
    const int fraction = int(k % 100);
    // Whole seconds carry no separator: 100 gives "1", not "1.00".
    if (fraction != 0) {
        text += separator;
        text += QChar(u'0' + fraction / 10);
        // A trailing zero is dropped but a leading one stays: 110 has fraction 10 and becomes
        // "1.1", 101 has fraction 1 and becomes "1.01".
        if (fraction % 10 != 0)
            text += QChar(u'0' + fraction % 10);
    }
    return text;
}

// The clock only moves forward; tests name the moments as milliseconds since the origin. A moment
// before the clock's ends the test there, instead of winding the clock back under the stopwatch.
[[nodiscard]] bool advanceTo(ManualClock& clock, std::int64_t ms)
{
    // Ending this helper alone would let the caller run on, so callers wrap the result in QVERIFY,
    // which ends the test function as well.
    KELVARN_REQUIRE(ms >= clock.monotonicMs());
    // A moment equal to the clock's own is allowed and advances by 0; the bunched events, several
    // at 10 ms, need that.
    clock.advance(ms - clock.monotonicMs());
    return true;
}

// It is also no multiple of 10, so the start has to be subtracted before dividing. Rounding the
// readings down first would turn 9 ms after the start into 98766 - 98765 = 1 hundredth instead of
// 0.
constexpr std::int64_t origin = 987'654; // the start is not at the clock's zero

} // namespace

// Qt Test runs the private slots as tests, and a slot ending in _data first fills the table for
// the slot of the same name. The test functions build their own clock and stopwatch, so no row
// depends on an earlier one.
class TestStopwatch final : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void tickSequence_data();
    void tickSequence();
    void longRun_data();
    void longRun();
    void directTextMatchesTicks_data();
    void directTextMatchesTicks();
    void pacedDisplay_data();
    void pacedDisplay();
    void stopFreezes_data();
    void stopFreezes();
    void stateMachine();
    void noRestart();
    void disabledClickChangesNothing_data();
    void disabledClickChangesNothing();
};

void TestStopwatch::tickSequence_data()
{
    // Column names and types must match the QFETCH lines of the test function, which look the
    // values up by name at run time.
    QTest::addColumn<QLocale>("locale");
    QTest::addColumn<int>("ticks");
    QTest::addColumn<QString>("expected");

    struct Row {
        const char* name;
        const QLocale& locale;
        int ticks;
        const char* expected;
    };
    // The counts sit where the text changes shape: 9 to 10 drops the trailing zero, 99 to 100
    // drops the separator, and 123456 would show a group separator if the locale's grouping were
    // applied.
    const Row rows[] = {
        { "en none", english, 0, "0.00" },
        { "en 1", english, 1, "0.01" },
        { "en 9", english, 9, "0.09" },
        { "en 10", english, 10, "0.1" },
        { "en 11", english, 11, "0.11" },
        { "en 99", english, 99, "0.99" },
        { "en 100", english, 100, "1" },
        { "en 101", english, 101, "1.01" },
        { "en 110", english, 110, "1.1" },
        { "en 1000", english, 1000, "10" },
        { "en 12345", english, 12345, "123.45" },
        { "de none", german, 0, "0.00" },
        { "de 1", german, 1, "0,01" },
        { "de 10", german, 10, "0,1" },
        { "de 100", german, 100, "1" },
        { "de 101", german, 101, "1,01" },
        { "de 123456", german, 123456, "1234,56" },
        { "fr 1", french, 1, "0,01" },
        { "fr 101", french, 101, "1,01" },
        { "fr 123456", french, 123456, "1234,56" },
    };
    for (const Row& row : rows)
        QTest::newRow(row.name) << row.locale << row.ticks << QString::fromUtf8(row.expected);
}

void TestStopwatch::tickSequence()
{
    QFETCH(QLocale, locale);
    QFETCH(int, ticks);
    QFETCH(QString, expected);

    ManualClock clock(0, origin);
    Stopwatch watch(clock, locale);
    QCOMPARE(watch.text(), QStringLiteral("0.00"));
    watch.start();
    // One event per 10 ms, so no event has more than a single hundredth to add; longer gaps are
    // left to directTextMatchesTicks() and pacedDisplay().
    for (int i = 0; i < ticks; ++i) {
        clock.advance(10);
        watch.onTimerEvent();
    }
    QCOMPARE(watch.text(), expected);
    QCOMPARE(watch.ticks(), std::int64_t(ticks));
}

// An hour of ticks one by one: reading, adding and writing the text never drifts from the count.
void TestStopwatch::longRun_data()
{
    QTest::addColumn<QLocale>("locale");
    QTest::newRow("en") << english;
    QTest::newRow("de") << german;
}

void TestStopwatch::longRun()
{
    QFETCH(QLocale, locale);
    // Counted in hundredths of a second: 3600 s times 100.
    constexpr std::int64_t hour = 360'000;

    ManualClock clock(0, origin);
    Stopwatch watch(clock, locale);
    QSignalSpy changes(&watch, &Stopwatch::textChanged);
    watch.start();
    for (std::int64_t k = 1; k <= hour; ++k) {
        clock.advance(10);
        watch.onTimerEvent();
        // A plain comparison with QFAIL names the tick at which the text first went wrong, and the
        // message is built only on failure.
        if (watch.text() != hundredthsText(k, locale.decimalPoint().front()))
            QFAIL(qPrintable(QStringLiteral("after %1 ticks: %2").arg(k).arg(watch.text())));
    }
    QCOMPARE(watch.text(), QStringLiteral("3600"));
    // Neighbouring hundredths never share a text, so there must be exactly one signal per tick; a
    // repeated or swallowed signal shows up in the count.
    QCOMPARE(changes.count(), int(hour));
    QCOMPARE(changes.last().at(0).toString(), QStringLiteral("3600"));
}

// A long gap jumps to the text of the count; the ticks after it go on from there exactly as if
// every tick had been applied.
void TestStopwatch::directTextMatchesTicks_data()
{
    QTest::addColumn<QLocale>("locale");
    QTest::addColumn<qint64>("gapMs");

    // The limit counts ticks of 10 ms, so this gap is one tick more than the limit.
    QTest::newRow("just beyond catch-up") << english << qint64(Stopwatch::catchUpLimit * 10 + 10);
    QTest::newRow("an hour suspended") << german << qint64(3'600'000);
    QTest::newRow("a hundred days") << german << qint64(8'640'000'000);
    // The gap ends at 999999.9 s. Ten of the ticks that follow bring it to 1000000, so the whole
    // part grows a digit while counting one by one.
    QTest::newRow("just below a million seconds") << english << qint64(999'999'900);
}

void TestStopwatch::directTextMatchesTicks()
{
    QFETCH(QLocale, locale);
    QFETCH(qint64, gapMs);

    ManualClock clock(0, origin);
    Stopwatch watch(clock, locale);
    watch.start();
    clock.advance(gapMs);
    // A single event covers the whole gap.
    watch.onTimerEvent();
    const std::int64_t jumped = gapMs / 10;
    QCOMPARE(watch.text(), hundredthsText(jumped, locale.decimalPoint().front()));
    QCOMPARE(Stopwatch::textForTicks(jumped, locale), watch.text());

    // 2000 ticks are 20 seconds, enough to carry from hundredths into tenths and whole seconds
    // many times after the jump.
    for (std::int64_t k = jumped + 1; k <= jumped + 2000; ++k) {
        clock.advance(10);
        watch.onTimerEvent();
        if (watch.text() != hundredthsText(k, locale.decimalPoint().front()))
            QFAIL(qPrintable(QStringLiteral("after %1 ticks: %2").arg(k).arg(watch.text())));
    }
}

// Timer events come late, early, bunched or not at all; the display is always the hundredths
// elapsed at the last event.
void TestStopwatch::pacedDisplay_data()
{
    QTest::addColumn<QLocale>("locale");
    QTest::addColumn<QList<qint64>>("events"); // ms after the start
    QTest::addColumn<QStringList>("expected"); // the display after each event

    QTest::newRow("on time") << english << QList<qint64> { 10, 20, 30 } << QStringList { "0.01", "0.02", "0.03" };
    // Time is rounded down to whole hundredths: 9 ms still shows "0.00", 29 ms shows "0.02", and
    // 30 ms, one millisecond later, "0.03".
    QTest::newRow("early and late") << english << QList<qint64> { 9, 15, 29, 30, 44 }
                                    << QStringList { "0.00", "0.01", "0.02", "0.03", "0.04" };
    QTest::newRow("bunched") << english << QList<qint64> { 10, 10, 10, 19, 20 }
                             << QStringList { "0.01", "0.01", "0.01", "0.01", "0.02" };
    QTest::newRow("missing") << english << QList<qint64> { 10, 500, 510, 1009 }
                             << QStringList { "0.01", "0.5", "0.51", "1" };
    QTest::newRow("missing de") << german << QList<qint64> { 10, 500, 510, 1019 }
                                << QStringList { "0,01", "0,5", "0,51", "1,01" };
    // The gaps between these events are 1000, 1001 and 1 ticks, then 357997 ticks at once.
    QTest::newRow("around the catch-up limit")
        << english << QList<qint64> { 10, 10010, 20020, 20030, 3'600'000 }
        << QStringList { "0.01", "10.01", "20.02", "20.03", "3600" };
    QTest::newRow("first event after a long wait") << french << QList<qint64> { 61'239, 61'240 }
                                                   << QStringList { "61,23", "61,24" };
}

void TestStopwatch::pacedDisplay()
{
    QFETCH(QLocale, locale);
    QFETCH(QList<qint64>, events);
    QFETCH(QStringList, expected);
    // The two lists are read with one index below, so they must be equally long.
    QCOMPARE(events.size(), expected.size());

    ManualClock clock(0, origin);
    Stopwatch watch(clock, locale);
    QSignalSpy changes(&watch, &Stopwatch::textChanged);
    watch.start();
    QString shown = watch.text();
    int changesExpected = 0;
    for (qsizetype i = 0; i < events.size(); ++i) {
        QVERIFY(advanceTo(clock, origin + events[i]));
        watch.onTimerEvent();
        QCOMPARE(watch.text(), expected[i]);
        // An event within the hundredth already shown must not signal. In the bunched row the
        // events at 10, 10, 10 and 19 ms together make one change.
        if (expected[i] != shown)
            ++changesExpected;
        shown = expected[i];
        QCOMPARE(changes.count(), changesExpected);
        // The spy is still empty while the display stays at "0.00", and last() needs at least one
        // entry.
        if (changesExpected > 0)
            QCOMPARE(changes.last().at(0).toString(), shown);
    }
}

void TestStopwatch::stopFreezes_data()
{
    QTest::addColumn<QLocale>("locale");
    QTest::addColumn<QList<qint64>>("events");
    QTest::addColumn<qint64>("stopAt");
    QTest::addColumn<QString>("frozen");

    QTest::newRow("before any tick") << english << QList<qint64> {} << qint64(9) << "0.00";
    QTest::newRow("at once") << german << QList<qint64> {} << qint64(0) << "0.00";
    QTest::newRow("right after an event") << english << QList<qint64> { 10, 20 } << qint64(20) << "0.02";
    QTest::newRow("between events") << english << QList<qint64> { 10, 20 } << qint64(27) << "0.02";
    // The last event showed 0,01, so stop() has to read the clock itself: 4375 ms are 437 whole
    // hundredths, and the remaining 5 ms are dropped.
    QTest::newRow("events missed before stop") << german << QList<qint64> { 10 } << qint64(4375) << "4,37";
    QTest::newRow("no event at all") << french << QList<qint64> {} << qint64(12'345) << "12,34";
    QTest::newRow("long after the last event") << english << QList<qint64> { 10 } << qint64(7'200'005) << "7200";
}

void TestStopwatch::stopFreezes()
{
    QFETCH(QLocale, locale);
    QFETCH(QList<qint64>, events);
    QFETCH(qint64, stopAt);
    QFETCH(QString, frozen);

    ManualClock clock(0, origin);
    Stopwatch watch(clock, locale);
    watch.start();
    for (const qint64 at : events) {
        QVERIFY(advanceTo(clock, origin + at));
        watch.onTimerEvent();
    }
    QVERIFY(advanceTo(clock, origin + stopAt));
    watch.stop();
    QCOMPARE(watch.text(), frozen);
    QCOMPARE(watch.state(), Stopwatch::State::Stopped);

    // A tick still queued behind the click, and any later one, leaves the time alone.
    QSignalSpy changes(&watch, &Stopwatch::textChanged);
    // Five more seconds would add 500 hundredths if anything were still counting. The spy was set
    // up after the stop, so it sees none of the earlier changes.
    clock.advance(5000);
    watch.onTimerEvent();
    watch.stop();
    QCOMPARE(watch.text(), frozen);
    QCOMPARE(changes.count(), 0);
}

void TestStopwatch::stateMachine()
{
    struct Flags {
        Stopwatch::State state;
        bool timer, start, stop, ok, cancel;
    };
    auto check = [](const Stopwatch& watch, const Flags& flags) {
        QCOMPARE(watch.state(), flags.state);
        QCOMPARE(watch.timerShouldRun(), flags.timer);
        QCOMPARE(watch.startEnabled(), flags.start);
        QCOMPARE(watch.stopEnabled(), flags.stop);
        QCOMPARE(watch.okEnabled(), flags.ok);
        QCOMPARE(watch.cancelEnabled(), flags.cancel);
    };
    // The flags follow the member order: timer, start, stop, ok, cancel. Ready offers Start,
    // Running offers Stop and needs the timer, Stopped offers OK and Cancel.
    const Flags ready { Stopwatch::State::Ready, false, true, false, false, false };
    const Flags running { Stopwatch::State::Running, true, false, true, false, false };
    const Flags stopped { Stopwatch::State::Stopped, false, false, false, true, true };

    ManualClock clock(0, origin);
    Stopwatch watch(clock, german);
    QSignalSpy states(&watch, &Stopwatch::stateChanged);
    check(watch, ready);

    // Before Start nothing counts: neither a stray event nor a stop.
    clock.advance(500);
    watch.onTimerEvent();
    watch.stop();
    check(watch, ready);
    QCOMPARE(watch.text(), QStringLiteral("0.00"));
    QCOMPARE(states.count(), 0);

    watch.start();
    check(watch, running);
    QCOMPARE(states.count(), 1);
    QCOMPARE(states.last().at(0).value<Stopwatch::State>(), Stopwatch::State::Running);

    // The 500 ms before Start must not count: measured from the stopwatch's creation, the text
    // below would be "0,75" instead of "0,25".
    clock.advance(250);
    watch.onTimerEvent();
    check(watch, running);
    QCOMPARE(watch.text(), QStringLiteral("0,25"));

    watch.stop();
    check(watch, stopped);
    // Two signals over the whole test, one for Start and one for Stop; the timer event in between
    // announced no state.
    QCOMPARE(states.count(), 2);
    QCOMPARE(states.last().at(0).value<Stopwatch::State>(), Stopwatch::State::Stopped);
}

// Each opening of the window times one drink: a second Start neither restarts nor moves the
// start, and there is no way from Stopped back to Running.
void TestStopwatch::noRestart()
{
    ManualClock clock(0, origin);
    Stopwatch watch(clock, english);
    watch.start();
    clock.advance(300);
    watch.start();
    // The event comes 500 ms after the first Start and 200 ms after the second, so a moved start
    // would show "0.2".
    clock.advance(200);
    watch.onTimerEvent();
    QCOMPARE(watch.text(), QStringLiteral("0.5"));

    watch.stop();
    // Set up after stop(), so that the change to Stopped is not counted.
    QSignalSpy states(&watch, &Stopwatch::stateChanged);
    watch.start();
    clock.advance(1000);
    watch.onTimerEvent();
    QCOMPARE(watch.state(), Stopwatch::State::Stopped);
    QCOMPARE(watch.text(), QStringLiteral("0.5"));
    QCOMPARE(states.count(), 0);
}

// A click whose button the state disables changes nothing, then or later: two stopwatches on one
// clock, one of them clicked, show the same from then on.
void TestStopwatch::disabledClickChangesNothing_data()
{
    QTest::addColumn<Stopwatch::State>("state");
    QTest::addColumn<bool>("stop"); // the click: Stopp, else Start
    // These four rows are all the pairs of state and click, out of six, in which stateMachine()
    // expects the button to be disabled.
    QTest::newRow("ready: Stopp") << Stopwatch::State::Ready << true;
    QTest::newRow("running: Start") << Stopwatch::State::Running << false;
    QTest::newRow("stopped: Start") << Stopwatch::State::Stopped << false;
    QTest::newRow("stopped: Stopp") << Stopwatch::State::Stopped << true;
}

void TestStopwatch::disabledClickChangesNothing()
{
    QFETCH(Stopwatch::State, state);
    QFETCH(bool, stop);
    ManualClock clock(0, origin);
    Stopwatch clicked(clock, german);
    Stopwatch untouched(clock, german);
    // Both stopwatches take the step with no clock movement in between, so they see the same
    // moment and can differ only through the click.
    auto both = [&](auto step) {
        step(clicked);
        step(untouched);
    };
    // Running and Stopped share this path: 1234 ms show "1,23", and the stop 56 ms later, at 1290
    // ms, "1,29".
    if (state != Stopwatch::State::Ready) {
        both([](Stopwatch& watch) { watch.start(); });
        clock.advance(1234);
        both([](Stopwatch& watch) { watch.onTimerEvent(); });
    }
    if (state == Stopwatch::State::Stopped) {
        clock.advance(56);
        both([](Stopwatch& watch) { watch.stop(); });
    }
    QCOMPARE(clicked.state(), state);
    // Makes sure the row really clicks a disabled button; otherwise the comparison below would
    // prove nothing.
    QVERIFY(stop ? !clicked.stopEnabled() : !clicked.startEnabled());
    QSignalSpy states(&clicked, &Stopwatch::stateChanged);
    QSignalSpy texts(&clicked, &Stopwatch::textChanged);

    // Time passes without an event, so a click that wrongly read the clock or moved the start
    // would have something to change. In the running row a moved start would show "0,42" at the
    // next event instead of "1,96".
    clock.advance(310);
    if (stop)
        clicked.stop();
    else
        clicked.start();
    QCOMPARE(states.count(), 0);
    QCOMPARE(texts.count(), 0);

    for (int later = 0; later < 3; ++later) {
        clock.advance(420);
        both([](Stopwatch& watch) { watch.onTimerEvent(); });
        QCOMPARE(clicked.state(), untouched.state());
        QCOMPARE(clicked.text(), untouched.text());
        QCOMPARE(clicked.ticks(), untouched.ticks());
    }
    // Only the state signals are checked again, since in the running row the later events rightly
    // change the text.
    QCOMPARE(states.count(), 0);
}

// Supplies a main() with a QCoreApplication and no GUI. The moc output is included below because
// the Q_OBJECT class is defined in a source file rather than a header.
QTEST_GUILESS_MAIN(TestStopwatch)
#include "tst_stopwatch.moc"
