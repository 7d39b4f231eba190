/*
 * Checks how the time of a finished drink becomes the fastest and slowest records that a
 * scoreboard keeps as text. The tests are largely table driven: a _data function supplies locales,
 * texts and expected results, and its partner fills a Scoreboard, builds a Records over it and
 * compares the four record texts afterwards. The drinker reaches recordDrink through the Trinker
 * field, so that field has to be set before the call. One test times its drinks with a Stopwatch
 * on a hand-advanced clock and keeps its own minimum and maximum as numbers to compare with.
 */
#include "core/runtimeerror.h"
#include "drinktimer/records.h"
#include "drinktimer/stopwatch.h"
#include "scoreboard/scoreboard.h"
#include "support/manualclock.h"

#include <QTest>

#include <array>
#include <cstdint>
#include <random>
#include <stdexcept>

using kelvarn::Records;
using kelvarn::Scoreboard;
using kelvarn::Stopwatch;
using Field = kelvarn::Scoreboard::Field;

Q_DECLARE_METATYPE(kelvarn::Records::Change)

namespace {

// Fixed locales instead of the system's, so the expected texts don't depend on the machine.
// English writes a decimal point, German and French a comma, and German uses the point between
// groups of digits.
const QLocale english(QLocale::English, QLocale::UnitedStates);
const QLocale german(QLocale::German, QLocale::Germany);
const QLocale french(QLocale::French, QLocale::France);

// The four record fields in the order the statistics window shows them.
constexpr std::array<Field, 4> recordFields { Field::SchnellstesB, Field::SchnellstesBSpieler, Field::LangsamstesB,
                                              Field::LangsamstesBSpieler };

// Returns the texts in the order of recordFields, so one QCOMPARE against a list checks both times
// and both players together.
QStringList recordTexts(const Scoreboard& scoreboard)
{
    QStringList texts;
    for (const Field field : recordFields)
        texts << scoreboard.text(field);
    return texts;
}

void setRecordTexts(Scoreboard& scoreboard, const QStringList& texts)
{
    // A failed comparison leaves the helper before the loop, so a list that is too short is not
    // read past its end.
    QCOMPARE(texts.size(), qsizetype(recordFields.size()));
    for (std::size_t i = 0; i < recordFields.size(); ++i)
        scoreboard.setText(recordFields[i], texts[qsizetype(i)]);
}

// Fastest time and its player, then slowest time and its player. A table row that starts from
// these texts stands for a game in which no drink has been timed yet.
const QStringList initialRecords { "9.99", "0", "0", "0" };

// Turns a reported runtime error into a C++ exception for as long as the object lives. Installing
// the new handler returns the old one, which is kept in previous, so the object must be created
// before the call that is expected to fail.
struct ThrowingHandler {
    ThrowingHandler()
        : previous(kelvarn::setRuntimeErrorHandler([](const QString& message) {
            throw std::runtime_error(message.toStdString());
        }))
    {
    }
    // Runs also when a failed check leaves the test early, so the throwing handler doesn't leak
    // into later tests.
    ~ThrowingHandler() { kelvarn::setRuntimeErrorHandler(previous); }
    kelvarn::RuntimeErrorHandler previous;
};

} // namespace

// Qt Test runs each slot with a _data suffix before its namesake and then calls the namesake once
// per row. Every row thus builds its own scoreboard and records, and no record carries over.
class TestRecords final : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initialRecordsAreTheScoreboardsOwn();
    void readTime_data();
    void readTime();
    void recordDrink_data();
    void recordDrink();
    void firstDrinkMarksRecordsTimed_data();
    void firstDrinkMarksRecordsTimed();
    void seriesKeepsMinimumAndMaximum_data();
    void seriesKeepsMinimumAndMaximum();
    void unreadableTimeIsRuntimeError_data();
    void unreadableTimeIsRuntimeError();
};

// The records start from the scoreboard's initial texts; the test table below relies on them.
void TestRecords::initialRecordsAreTheScoreboardsOwn()
{
    // German shows best that the initial 9.99 is a fixed text: it has a point although the locale
    // writes a comma.
    Scoreboard scoreboard(german);
    QCOMPARE(recordTexts(scoreboard), initialRecords);
    QVERIFY(!Records(scoreboard).anyDrinkTimed());
}

// Each time is read in the locale it was written in: the stopwatch's initial text and the
// fastest record's initial text carry a point in every locale, all other times the locale's
// separator.
void TestRecords::readTime_data()
{
    QTest::addColumn<QLocale>("locale");
    QTest::addColumn<QString>("text");
    QTest::addColumn<double>("seconds");

    // The same text must give 9.99 in all three locales, even in German, where a point separates
    // groups, and in French, which has no use for it in numbers.
    QTest::newRow("initial fastest de") << german << "9.99" << 9.99;
    QTest::newRow("initial fastest fr") << french << "9.99" << 9.99;
    QTest::newRow("initial fastest en") << english << "9.99" << 9.99;
    QTest::newRow("stopped at once fr") << french << "0.00" << 0.0;
    QTest::newRow("stopped at once de") << german << "0.00" << 0.0;
    // Times in the locale's own form carry no group separator, hence 1234,56 without a gap, and a
    // whole number of seconds has no decimal separator at all.
    QTest::newRow("timed de") << german << "9,99" << 9.99;
    QTest::newRow("timed fr") << french << "1234,56" << 1234.56;
    QTest::newRow("timed en") << english << "10.5" << 10.5;
    QTest::newRow("whole de") << german << "12" << 12.0;
}

void TestRecords::readTime()
{
    QFETCH(QLocale, locale);
    QFETCH(QString, text);
    QFETCH(double, seconds);

    const auto value = Records::readTime(text, locale);
    // Must come before the dereference below, because reading an empty optional is undefined.
    QVERIFY(value.has_value());
    // For doubles QCOMPARE allows a tiny relative difference, so the value need not match to the
    // last bit. Where zero is expected, nothing but zero passes.
    QCOMPARE(*value, seconds);
}

void TestRecords::recordDrink_data()
{
    QTest::addColumn<QLocale>("locale");
    QTest::addColumn<QStringList>("before"); // fastest, its player, slowest, its player
    QTest::addColumn<QString>("drinker");
    QTest::addColumn<QString>("time");
    QTest::addColumn<QStringList>("after");
    QTest::addColumn<Records::Change>("change");

    using C = Records::Change;
    // These texts read as 9.99 and 0, yet must not be compared with as times. The rows below pick
    // times for which a plain comparison would keep one of them.
    const QStringList none = initialRecords;

    // The first timed drink of the game holds both records, whatever its time.
    QTest::newRow("first en") << english << none << "3" << "4.37" << QStringList { "4.37", "3", "4.37", "3" } << C::Both;
    QTest::newRow("first de") << german << none << "3" << "4,37" << QStringList { "4,37", "3", "4,37", "3" } << C::Both;
    // Not below the initial 9.99, so a strict comparison alone would leave the fastest record with
    // player 0.
    QTest::newRow("first exactly 9.99") << english << none << "5" << "9.99" << QStringList { "9.99", "5", "9.99", "5" }
                                        << C::Both;
    // Slower than the initial 9.99, yet it must become the fastest record too, since no drink was
    // timed before it.
    QTest::newRow("first slower than 9.99 en") << english << none << "7" << "12.5"
                                               << QStringList { "12.5", "7", "12.5", "7" } << C::Both;
    QTest::newRow("first slower than 9.99 de") << german << none << "7" << "12,5"
                                               << QStringList { "12,5", "7", "12,5", "7" } << C::Both;
    QTest::newRow("first 999 hundredths de") << german << none << "2" << "9,99"
                                             << QStringList { "9,99", "2", "9,99", "2" } << C::Both;
    // Not above the initial 0, so a comparison alone would leave the slowest record with player 0.
    QTest::newRow("first stopped before a tick en") << english << none << "1" << "0.00"
                                                    << QStringList { "0.00", "1", "0.00", "1" } << C::Both;
    QTest::newRow("first stopped before a tick de") << german << none << "20" << "0.00"
                                                    << QStringList { "0.00", "20", "0.00", "20" } << C::Both;
    QTest::newRow("first stopped before a tick fr") << french << none << "4" << "0.00"
                                                    << QStringList { "0.00", "4", "0.00", "4" } << C::Both;

    // Later drinks compare as numbers; as texts each of these would go the other way.
    const QStringList dePair { "2,5", "1", "9,8", "2" };
    // As text "10,5" sorts before "2,5" because 1 comes before 2. As numbers 10.5 is above 9.8, so
    // only the slowest record and its player change.
    QTest::newRow("de 10,5 is slower than 9,8, not faster than 2,5")
        << german << dePair << "4" << "10,5" << QStringList { "2,5", "1", "10,5", "4" } << C::Slowest;
    QTest::newRow("en 10.5 is slower than 9.8, not faster than 2.5")
        << english << QStringList { "2.5", "1", "9.8", "2" } << "4" << "10.5" << QStringList { "2.5", "1", "10.5", "4" }
        << C::Slowest;
    // As text "100" sorts before "99.99" and would miss the slowest record.
    QTest::newRow("en 100 is slower than 99.99") << english << QStringList { "1.5", "1", "99.99", "2" } << "6" << "100"
                                                 << QStringList { "1.5", "1", "100", "6" } << C::Slowest;
    QTest::newRow("de 0,99 is faster than a whole 1") << german << QStringList { "1", "3", "12", "2" } << "6" << "0,99"
                                                      << QStringList { "0,99", "6", "12", "2" } << C::Fastest;
    QTest::newRow("de 1,5 is faster than 2,5") << german << dePair << "9" << "1,5"
                                               << QStringList { "1,5", "9", "9,8", "2" } << C::Fastest;
    QTest::newRow("de in between") << german << dePair << "9" << "5" << dePair << C::None;
    // A tie changes neither the text nor the player: a record has to be beaten, so whoever held it
    // first keeps it.
    QTest::newRow("de equal to the fastest") << german << dePair << "9" << "2,5" << dePair << C::None;
    QTest::newRow("de equal to the slowest") << german << dePair << "9" << "9,8" << dePair << C::None;
    // The text equals the initial fastest one, but player 3 and the slowest time 12.5 show that
    // drinks were timed. So 9.98 takes the fastest record alone, not both.
    QTest::newRow("en a timed 9.99 is a time like any other")
        << english << QStringList { "9.99", "3", "12.5", "3" } << "8" << "9.98" << QStringList { "9.98", "8", "12.5", "3" }
        << C::Fastest;

    // A drink stopped before any tick left "0.00", which every locale reads as zero.
    const QStringList zeroFastest { "0.00", "1", "3", "2" };
    QTest::newRow("fr after 0.00: in between") << french << zeroFastest << "5" << "0,01" << zeroFastest << C::None;
    QTest::newRow("fr after 0.00: equal") << french << zeroFastest << "5" << "0.00" << zeroFastest << C::None;
    QTest::newRow("fr after 0.00: slower") << french << zeroFastest << "5" << "3,01"
                                           << QStringList { "0.00", "1", "3,01", "5" } << C::Slowest;
    // Both records are zero after a first drink of 0.00 by player 1. They still count as times, so
    // 0,01 raises the slowest and leaves the fastest.
    QTest::newRow("de both 0.00: slower") << german << QStringList { "0.00", "1", "0.00", "1" } << "5" << "0,01"
                                          << QStringList { "0.00", "1", "0,01", "5" } << C::Slowest;
}

void TestRecords::recordDrink()
{
    QFETCH(QLocale, locale);
    QFETCH(QStringList, before);
    QFETCH(QString, drinker);
    QFETCH(QString, time);
    QFETCH(QStringList, after);
    QFETCH(Records::Change, change);

    Scoreboard scoreboard(locale);
    setRecordTexts(scoreboard, before);
    scoreboard.setText(Field::Trinker, drinker);
    // Built over a scoreboard that already holds texts, so whether a drink was timed before has to
    // follow from those texts alone.
    Records records(scoreboard);
    QCOMPARE(records.recordDrink(time), change);
    QCOMPARE(recordTexts(scoreboard), after);
    // Holds for every row, also where the change is None: after recordDrink at least one drink has
    // been timed.
    QVERIFY(records.anyDrinkTimed());
    // The drinker is only read; recording must not alter it.
    QCOMPARE(scoreboard.text(Field::Trinker), drinker);
}

// Whatever the first drink was, from then on the records hold times, not placeholders: the next
// drink is compared with them instead of taking both again.
void TestRecords::firstDrinkMarksRecordsTimed_data()
{
    QTest::addColumn<QLocale>("locale");
    QTest::addColumn<QString>("drinker");
    QTest::addColumn<QString>("first");
    QTest::addColumn<QString>("second");
    QTest::addColumn<QStringList>("after");

    // The first drink writes the very text the fastest record started with. Player 3 and the
    // slowest time 9.99 are what tell it from the initial state.
    QTest::newRow("9.99 then 9.98") << english << "3" << "9.99" << "9.98" << QStringList { "9.98", "4", "9.99", "3" };
    QTest::newRow("0.00 then 0,01") << german << "3" << "0.00" << "0,01" << QStringList { "0.00", "3", "0,01", "4" };
    // With drinker 0 the fastest time and both players look as they did at the start; only the
    // slowest time, 9.99 instead of 0, shows that a drink was timed.
    QTest::newRow("drinker still 0") << english << "0" << "9.99" << "10" << QStringList { "9.99", "0", "10", "4" };
    // The reverse case: the slowest time and both players keep their initial look, and only the
    // fastest, 0 instead of 9.99, differs. The next time, 0.5, then takes the slowest record
    // alone.
    QTest::newRow("a bare 0 by drinker 0") << english << "0" << "0" << "0.5" << QStringList { "0", "0", "0.5", "4" };
}

void TestRecords::firstDrinkMarksRecordsTimed()
{
    QFETCH(QLocale, locale);
    QFETCH(QString, drinker);
    QFETCH(QString, first);
    QFETCH(QString, second);
    QFETCH(QStringList, after);

    Scoreboard scoreboard(locale);
    Records records(scoreboard);
    scoreboard.setText(Field::Trinker, drinker);
    QCOMPARE(records.recordDrink(first), Records::Change::Both);
    QVERIFY(records.anyDrinkTimed());
    // A different player for the second drink, so the expected texts show which record it took and
    // which stayed with the first drinker.
    scoreboard.setText(Field::Trinker, QStringLiteral("4"));
    QVERIFY(records.recordDrink(second) != Records::Change::Both);
    QCOMPARE(recordTexts(scoreboard), after);
}

// A game's worth of drinks timed by the stopwatch: the records end as the least and the greatest
// time, each held by the first player who drank it.
void TestRecords::seriesKeepsMinimumAndMaximum_data()
{
    QTest::addColumn<QLocale>("locale");
    QTest::addColumn<unsigned>("seed");

    // Fixed seeds make a failing row repeatable. The drawn numbers may still differ between
    // standard libraries, which does no harm because the expected records are worked out along the
    // way.
    QTest::newRow("en") << english << 1u;
    QTest::newRow("de") << german << 2u;
    QTest::newRow("fr") << french << 3u;
}

void TestRecords::seriesKeepsMinimumAndMaximum()
{
    QFETCH(QLocale, locale);
    QFETCH(unsigned, seed);

    std::mt19937 random(seed);
    // Mostly around ten seconds, where a comparison of texts goes wrong most often, and a few
    // drinks stopped before the first hundredth.
    std::uniform_int_distribution<int> hundredths(0, 2500);
    std::uniform_int_distribution<int> player(1, 20);

    Scoreboard scoreboard(locale);
    Records records(scoreboard);
    kelvarn::test::ManualClock clock;
    // The -1 is never compared with a time: drink 0 sets both values first.
    std::int64_t fastest = -1;
    std::int64_t slowest = -1;
    QString fastestPlayer;
    QString slowestPlayer;
    for (int drink = 0; drink < 300; ++drink) {
        // Drinks 7, 57 and so on up to 257 are forced to zero. From drink 7 on the fastest record
        // therefore stays at 0.00 with its first holder.
        const std::int64_t time = drink % 50 == 7 ? 0 : hundredths(random);
        const QString drinker = QString::number(player(random));
        scoreboard.setText(Field::Trinker, drinker);

        // A new stopwatch for each drink, since one that has stopped can't be started again. The
        // clock runs on, so later drinks start at ever later moments.
        Stopwatch watch(clock, locale);
        watch.start();
        // A hundredth is 10 ms, and the extra 3 ms must be dropped: for 437 the clock moves 4373
        // ms and the watch shows 437 ticks.
        clock.advance(time * 10 + 3);
        watch.onTimerEvent();
        watch.stop();
        // Makes sure the watch measured the intended time, so that a mismatch further down points
        // to the records.
        QCOMPARE(watch.ticks(), time);
        records.recordDrink(watch.text());

        // Two separate tests, because drink 0 has to set both ends. Both compare strictly, so a
        // later equal time leaves the first player in place.
        if (drink == 0 || time < fastest) {
            fastest = time;
            fastestPlayer = drinker;
        }
        if (drink == 0 || time > slowest) {
            slowest = time;
            slowestPlayer = drinker;
        }
        const QStringList expected { Stopwatch::textForTicks(fastest, locale), fastestPlayer,
                                     Stopwatch::textForTicks(slowest, locale), slowestPlayer };
        // Compared after each drink and not just at the end, so a failure shows up at the drink
        // that caused it.
        QCOMPARE(recordTexts(scoreboard), expected);
    }
}

void TestRecords::unreadableTimeIsRuntimeError_data()
{
    QTest::addColumn<QStringList>("before");
    QTest::addColumn<QString>("time");

    QTest::newRow("no number shown") << QStringList { "2,5", "1", "9,8", "2" } << "abc";
    // A first drink takes both records without a comparison, but its time must still be readable.
    QTest::newRow("no number shown, first drink") << initialRecords << "";
    // The new time is fine here; it is the recorded slowest one that can't be read.
    QTest::newRow("no number recorded") << QStringList { "2,5", "1", "x", "2" } << "3";
}

void TestRecords::unreadableTimeIsRuntimeError()
{
    QFETCH(QStringList, before);
    QFETCH(QString, time);

    const ThrowingHandler handler;
    Scoreboard scoreboard(german);
    setRecordTexts(scoreboard, before);
    scoreboard.setText(Field::Trinker, QStringLiteral("5"));
    Records records(scoreboard);
    QVERIFY_THROWS_EXCEPTION(std::runtime_error, records.recordDrink(time));
    // The error has to come before the first write, or one record would change and the other not.
    QCOMPARE(recordTexts(scoreboard), before);
}

QTEST_GUILESS_MAIN(TestRecords)
#include "tst_records.moc"
