/*
 * Drives a Board click by click and tick by tick, with a scripted random source and a clock moved
 * by hand, and compares its state, its buttons and the scoreboard's fields with worked-out
 * results. Most tests go through BoardGame, which starts a game with a chosen first player and
 * then plays whole throws or turns; TestAccess puts a board into states that would take many turns
 * to reach. A throw needs its faces in the script before the dice tick, since the ticks draw them
 * in order. The tests build their own boards and share just the runtime error handler that
 * initTestCase installs.
 */
#include "board/board.h"
#include "core/randomsource.h"

#include "boardgame.h"
#include "core/runtimeerror.h"
#include "support/testaccess.h"

#include <QSignalSpy>
#include <QTest>

#include <array>
#include <numeric>

using namespace kelvarn;
using kelvarn::test::BoardGame;
using Field = Scoreboard::Field;

Q_DECLARE_METATYPE(QList<qint64>)

namespace {
// Thrown by the handler that initTestCase installs, so that a runtime error raised inside a board
// call reaches the test as a C++ exception and QVERIFY_THROWS_EXCEPTION can catch it by type.
struct RuntimeErrorRaised {
    QString message;
};

// Decodes an expected German text from UTF-8, so that a letter such as "ü", two bytes in the
// literal, becomes one character before it is compared with what the board shows.
QString umlauts(const char* utf8)
{
    return QString::fromUtf8(utf8);
}

// -1 for no icon.
int iconNumber(std::optional<RuleIcon> icon)
{
    // The icons become plain ints so that an absent one can stand in the same test column as the
    // others. The -1 has to agree with noIcon below, which the tables use.
    return icon ? static_cast<int>(*icon) : -1;
}

constexpr int noIcon = -1;
constexpr int gerecht = static_cast<int>(RuleIcon::Gerecht);
constexpr int pasch = static_cast<int>(RuleIcon::Pasch);
constexpr int bier = static_cast<int>(RuleIcon::Bier);
constexpr int kurzen = static_cast<int>(RuleIcon::Kurzen);
constexpr int richtungswechsel = static_cast<int>(RuleIcon::Richtungswechsel);

// The directions as ints, for the test columns. Some later tables and calls write a bare 1 for
// ascending and 2 for descending, so those rows depend on these enum values too.
constexpr int ascending = static_cast<int>(Direction::Ascending);
constexpr int descending = static_cast<int>(Direction::Descending);
constexpr int nobody = 0; // as the scoreboard's Trinker has it when nobody drinks

// One throw judged: the faces and the table before the throw, then what the board shows and
// where the turn goes.
struct Judging {
    std::array<int, 3> dice; // die 1, die 2, die 3
    int players;
    int amZug; // the thrower
    int richtung; // the direction of play before the throw
    QList<qint64> tallies; // players 1 to N
    // The whole text of the board's message, compared character by character, including the player
    // number put into it.
    QString message;
    int drinker; // nobody, or the player whose tally grows
    int units; // in 0.1 l
    int icon;
    // True when the thrower keeps the turn. The throw just records it; completing the turn acts on
    // it and clears it.
    bool nochmal;
    int richtungAfter;
    // The neighbour in the direction that holds after the throw, even when the thrower throws
    // again: player 3 of 4 with 2 2 2 ascending has nochmal true and still 4 here.
    int naechster;
};

// Whose turn follows a seat: the next seat in the direction of play, round the table. The board
// works it out on every tick of die 3 and again when a turn is completed, and both must agree.
struct SeatWrap {
    const char* name;
    int players;
    int amZug;
    int richtung;
    int next;
};
// Inside the table the turn moves by one seat; a step past either end comes in at the other. With
// 5 players, 5 ascending gives 1 and 1 descending gives 5. A lone player sits at both ends, so
// both directions lead back to 1. Twenty is the largest table here, and its two rows reach the
// last tally.
constexpr SeatWrap seatWraps[] = {
    { "one player ascending", 1, 1, ascending, 1 },
    { "one player descending", 1, 1, descending, 1 },
    { "2 players, 2 to 1 descending", 2, 2, descending, 1 },
    { "5 players, 2 to 3 ascending", 5, 2, ascending, 3 },
    { "5 players, 3 to 4 ascending", 5, 3, ascending, 4 },
    { "5 players, 3 to 2 descending", 5, 3, descending, 2 },
    { "5 players, 4 to 3 descending", 5, 4, descending, 3 },
    { "5 players, 5 to 1 ascending", 5, 5, ascending, 1 },
    { "5 players, 1 to 5 descending", 5, 1, descending, 5 },
    { "20 players, 20 to 1 ascending", 20, 20, ascending, 1 },
    { "20 players, 1 to 20 descending", 20, 1, descending, 20 },
};

// Says at the call whether the rows carry the extra column. Its value has to match what the test
// function fetches, as QFETCH of a column that was not added fails.
enum class NochmalColumn { No, Yes };

// The seat wraps as rows of players, amZug, richtung and next, and with a nochmal column, false
// in each of them, for a test that adds rows of its own where the thrower throws again.
void addSeatWraps(NochmalColumn nochmalColumn)
{
    QTest::addColumn<int>("players");
    QTest::addColumn<int>("amZug");
    QTest::addColumn<int>("richtung");
    QTest::addColumn<int>("next");
    // Columns have to be added before the first row, and a row must fill them in the same order.
    // The condition is therefore repeated below, where the value is appended.
    if (nochmalColumn == NochmalColumn::Yes)
        QTest::addColumn<bool>("nochmal");
    for (const SeatWrap& wrap : seatWraps) {
        // The stream operator returns the row itself, which Qt Test owns; keeping the reference
        // lets the optional fifth value be appended to the same row.
        QTestData& row = QTest::newRow(wrap.name) << wrap.players << wrap.amZug << wrap.richtung << wrap.next;
        if (nochmalColumn == NochmalColumn::Yes)
            row << false;
    }
}

// Gives the first players these tallies and sets the direction, leaving the rest of the state as
// it is. The total is kept equal to the sum, because the standings publish it and the tests check
// how much a throw adds to it. For { 1, 0, 2, 0 } players 1 to 4 get these values and GesamtBier
// becomes 3.
void setTallies(BoardGame& game, const QList<qint64>& tallies, std::int16_t richtung)
{
    // A copy: state() shows the board's state for reading, and the edited copy goes back as a
    // whole through setState. Whatever a caller wants to change besides must be based on a state
    // read after this call, or the tallies are overwritten again.
    BoardState state = game.board.state();
    for (int i = 0; i < tallies.size(); ++i)
        state.Getrunken[static_cast<std::size_t>(i + 1)] = tallies[i];
    // The start value is a qint64 because std::accumulate sums in the type of its start value; a
    // plain 0 would add up in int.
    state.GesamtBier = std::accumulate(tallies.begin(), tallies.end(), qint64 { 0 });
    state.Richtung = Direction(richtung);
    TestAccess::setState(game.board, state);
}

// Everything a click could change: the game's state, what the board shows, its timers, the
// scoreboard's fields.
struct Snapshot {
    // Held by value, so that it keeps the moment of the snapshot while the board goes on.
    BoardState state;
    QString aktion;
    std::array<std::int16_t, 3> slots;
    int icon;
    std::array<bool, 3> enabled;
    std::array<bool, 3> dieTimers;
    QStringList fields;

    explicit Snapshot(const BoardGame& game)
        : state(game.board.state())
        , aktion(game.board.aktion())
        , slots { game.board.slotFace(1), game.board.slotFace(2), game.board.slotFace(3) }
        , icon(iconNumber(game.board.visibleIcon()))
        , enabled { game.board.cmdWURFEnabled(), game.board.ausgefuehrtEnabled(), game.board.messenEnabled() }
        , dieTimers { game.board.dieTimerRunning(1), game.board.dieTimerRunning(2), game.board.dieTimerRunning(3) }
    {
        // Goes through the scoreboard's own list of fields, so a field added to that list is
        // compared without a change here.
        for (const auto& info : Scoreboard::fields)
            fields.append(game.scoreboard.text(info.field));
    }
    // Compares the members one after another, so a member added to Snapshot takes part in the
    // comparison as soon as the constructor fills it.
    friend bool operator==(const Snapshot&, const Snapshot&) = default;
};

// The board's buttons, in the order of Snapshot::enabled.
enum class BoardClick { Wurf, Ausgefuehrt, Messen };

// Where a game stands when a click comes.
enum class Moment { NewGame, DieOneRolling, DiceRolling, DrinkDue, DrinkBeingTimed, DrinkTimed, TurnJudged, TurnCompleted };

// Brings a four-player game to `moment`; false when a die never stops.
[[nodiscard]] bool playTo(BoardGame& game, Moment moment)
{
    // No default case, so that a compiler that warns about unhandled enum values points here when
    // a Moment is added. The faces used below matter for the buttons they leave enabled, not for
    // the message.
    switch (moment) {
    case Moment::NewGame:
        return true;
    case Moment::DieOneRolling:
        // One click starts die 1 and no tick follows: its timer runs, no face has been drawn, and
        // the throw button stays enabled for die 2.
        game.random.pushFace(4, 100);
        game.board.clickWurf();
        return true;
    case Moment::DiceRolling:
        // The third click disables the throw button, and as no tick follows, all three timers are
        // still running. With the other two buttons closed as well, the board accepts no click at
        // this moment.
        game.random.pushFace(4, 100);
        for (int i = 0; i < 3; ++i)
            game.board.clickWurf();
        return true;
    case Moment::DrinkDue:
        // A pair of sixes makes the next player drink, so the throw ends with Messen enabled and
        // Ausgeführt still closed.
        return game.throwDice(6, 6, 3) >= 0;
    case Moment::DrinkBeingTimed:
        if (game.throwDice(6, 6, 3) < 0)
            return false;
        // Stops between opening the drink timer and its end, when all three buttons are disabled.
        game.board.clickMessen();
        return true;
    case Moment::DrinkTimed:
        if (game.throwDice(6, 6, 3) < 0)
            return false;
        // The timing is over, so Ausgeführt is now the one enabled button.
        game.timeDrink();
        return true;
    case Moment::TurnJudged:
        // Three ones put no drink on any tally, so there is nothing to time and Ausgeführt opens
        // with the judgement.
        return game.throwDice(1, 1, 1) >= 0;
    case Moment::TurnCompleted:
        return game.playTurn(1, 1, 1);
    }
    // Reached just for a value outside the enumeration; the cases above all return.
    return false;
}
} // namespace

// The macro specialises a Qt template and so has to stand at global scope, after the unnamed
// namespace is closed and before the first addColumn or QFETCH of these types.
Q_DECLARE_METATYPE(Moment)
Q_DECLARE_METATYPE(BoardClick)

Q_DECLARE_METATYPE(Judging)

class TestBoard final : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // Qt Test runs this slot once before the others. A slot whose name ends in _data is not a test
    // itself but fills the table for the test of the same name.
    void initTestCase();

    void beforeTheGame();
    void noSlotOrDieBeyondThree();
    void newGame_data();
    void newGame();
    void newGameMixesTheTimeBeforeDrawing();
    void newGameClearsOnlyThePlayersTallies();

    void throwIsJudged_data();
    void throwIsJudged();
    void throwButtonStagesTheDice();
    void dieThreeExtraRoll_data();
    void dieThreeExtraRoll();
    void everyTickMixesTheTime();
    void naechsterOnEveryDieThreeTick_data();
    void naechsterOnEveryDieThreeTick();

    void drinkMustBeTimedBeforeCompletion();
    void disabledClickChangesNothing_data();
    void disabledClickChangesNothing();
    void completionAnnouncesTheNextPlayer_data();
    void completionAnnouncesTheNextPlayer();
    void turnsPassAroundTheTable();
    void penaltyOnlyAfterTurns80And160_data();
    void penaltyOnlyAfterTurns80And160();

    void standings_data();
    void standings();
    void standingsClickedTwiceStayTheSame();
    void justiceNamesTheLeastBeforeThisThrow();

    void playerCountIsReadAfresh_data();
    void playerCountIsReadAfresh();

    void runtimeErrors_data();
    void runtimeErrors();
};

void TestBoard::initTestCase()
{
    // The exception leaves the handler and passes through the board call that raised the error, so
    // that call does not go on with the bad value.
    setRuntimeErrorHandler([](const QString& message) { throw RuntimeErrorRaised { message }; });
}

// What a board shows between its construction and newGame: a placeholder message, blank slots, no
// icon, and the throw button already enabled.
void TestBoard::beforeTheGame()
{
    // The parts are put together by hand because BoardGame calls newGame in its constructor, which
    // would be too late for this test.
    Scoreboard scoreboard(QLocale::c());
    test::ManualClock clock;
    test::ScriptedRandom random;
    Board board(scoreboard, clock, random);
    QCOMPARE(board.aktion(), QStringLiteral("???"));
    QVERIFY(board.cmdWURFEnabled());
    QVERIFY(!board.ausgefuehrtEnabled());
    QVERIFY(!board.messenEnabled());
    QVERIFY(!board.visibleIcon());
    for (int i = 1; i <= 3; ++i) {
        QCOMPARE(board.slotFace(i), std::int16_t { 0 });
        QVERIFY(!board.dieTimerRunning(i));
    }
    // No part of the state may differ from a default one: building a board must not already draw a
    // first player or count anything.
    QVERIFY(board.state() == BoardState {});
}

void TestBoard::noSlotOrDieBeyondThree()
{
    // With all three dice rolling and showing faces, a number that is no slot or die shows no face
    // and no running timer in the release build too, instead of reading past the arrays.
    Scoreboard scoreboard(QLocale::c());
    scoreboard.setInteger(Scoreboard::Field::AnzSpieler, 4);
    test::ManualClock clock;
    // Here the faces come from the real generator instead of a script, so the test can ask for no
    // more than a face from 1 to 6.
    DiceGenerator random(5);
    Board board(scoreboard, clock, random);
    board.newGame();
    for (int click = 0; click < 3; ++click)
        board.clickWurf();
    // One tick gives each slot a face and stops no die, which takes 16 ticks. Both arrays thus
    // hold something that a wrong index could show.
    for (int die = 1; die <= 3; ++die)
        board.tickWurf(die);
    for (int i = 1; i <= 3; ++i) {
        QVERIFY(board.dieTimerRunning(i));
        QVERIFY(board.slotFace(i) >= 1 && board.slotFace(i) <= 6);
    }
    // The two numbers next to the valid range 1 to 3, one further below and one far above.
    for (int outside : { -1, 0, 4, 1000 }) {
        QCOMPARE(board.slotFace(outside), std::int16_t { 0 });
        QVERIFY(!board.dieTimerRunning(outside));
    }
}

// The rows follow from the first player being the whole part of r times players, plus 1. With 20
// players, r = 0.3 gives 6 and so player 7; with 4 players, 0.5 gives 2 and so player 3. A new
// game runs ascending, so naechster is the seat after that, with 20 wrapping to 1.
void TestBoard::newGame_data()
{
    QTest::addColumn<int>("players");
    QTest::addColumn<float>("r");
    QTest::addColumn<int>("amZug");
    QTest::addColumn<int>("naechster");

    QTest::newRow("one player") << 1 << 0.7f << 1 << 1;
    QTest::newRow("20 players, last first") << 20 << 0.999f << 20 << 1;
    // The largest float below 1. Times 20 it comes to just under 20, so the first player must be
    // 20; a product rounded up to 20 would name a player 21.
    QTest::newRow("20 players, r just below 1") << 20 << (1.0f - 0x1p-24f) << 20 << 1;
    QTest::newRow("20 players, 7 first") << 20 << 0.3f << 7 << 8;
    QTest::newRow("r = 0 gives player 1") << 4 << 0.0f << 1 << 2;
    QTest::newRow("4 players, r = 0.5") << 4 << 0.5f << 3 << 4;
    QTest::newRow("4 players, r = 0.75") << 4 << 0.75f << 4 << 1;
}

void TestBoard::newGame()
{
    QFETCH(int, players);
    QFETCH(float, r);
    QFETCH(int, amZug);
    QFETCH(int, naechster);

    Scoreboard scoreboard(QLocale::c());
    scoreboard.setInteger(Field::AnzSpieler, players);
    test::ManualClock clock;
    test::ScriptedRandom random;
    // The draw has to be in the script before newGame asks for it.
    random.push(r);
    Board board(scoreboard, clock, random);
    QSignalSpy changed(&board, &Board::changed);
    board.newGame();

    // One signal for the whole new game, however many parts of the state it sets.
    QCOMPARE(changed.count(), 1);
    const BoardState& s = board.state();
    QCOMPARE(s.AmZug, amZug);
    QCOMPARE(s.Naechster, naechster);
    // WurfNr is the number of the die that the next click starts, so a new game stands at 1.
    QCOMPARE(s.WurfNr, 1);
    QCOMPARE(s.Richtung, Direction::Ascending);
    QCOMPARE(s.Runde, 0);
    QCOMPARE(s.GesamtBier, 0);
    QVERIFY(!s.Nochmal);
    QVERIFY(!s.Zusatztakt);
    QCOMPARE(board.aktion(),
        umlauts("Wilkommen! Spieler ") + QString::number(amZug) + umlauts(" wurde für den ersten Zug erwählt!"));
    QVERIFY(board.cmdWURFEnabled());
    QVERIFY(!board.ausgefuehrtEnabled());
    QVERIFY(!board.messenEnabled());
    QVERIFY(!board.visibleIcon());
    for (int i = 1; i <= 3; ++i)
        QCOMPARE(board.slotFace(i), std::int16_t { 0 });
    // The script held a single number, so exhaustion would mean that newGame drew a second one.
    QVERIFY(!random.exhausted());
}

void TestBoard::newGameMixesTheTimeBeforeDrawing()
{
    Scoreboard scoreboard(QLocale::c());
    scoreboard.setInteger(Field::AnzSpieler, 5);
    test::ManualClock clock(12345.678);
    test::ScriptedRandom random;
    random.push(0.1f);
    Board board(scoreboard, clock, random);
    board.newGame();
    // The clock's seconds since midnight are handed to the random source exactly once for a new
    // game, unrounded, and a single number is drawn for the first player.
    QCOMPARE(random.mixedTimes(), QList<double> { 12345.678 });
    QCOMPARE(random.draws(), 1);
}

void TestBoard::newGameClearsOnlyThePlayersTallies()
{
    Scoreboard scoreboard(QLocale::c());
    scoreboard.setInteger(Field::AnzSpieler, 3);
    test::ManualClock clock;
    test::ScriptedRandom random;
    random.push(0.1f);
    Board board(scoreboard, clock, random);
    BoardState state;
    // All the tallies, even those of seats not in play, start with a value that a reset would
    // visibly change.
    state.Getrunken.fill(9);
    TestAccess::setState(board, state);
    board.newGame();
    // Index 0 belongs to no player, as player n has index n, so the reset must begin at 1. With
    // three players it ends at 3 and leaves index 4 alone as well.
    QCOMPARE(board.state().Getrunken[0], 9);
    for (std::size_t i = 1; i <= 3; ++i)
        QCOMPARE(board.state().Getrunken[i], 0);
    QCOMPARE(board.state().Getrunken[4], 9);
}

// Each row gives the faces in the order of the dice, and several combinations come in more than
// one order, because a pair or a 1 2 4 counts wherever its dice lie. The other rows set the
// thrower at an end of the table, play backwards, or miss a rule by one die.
void TestBoard::throwIsJudged_data()
{
    QTest::addColumn<Judging>("judging");

    // The fixed parts of the messages, with the player's number put between them. The final
    // comparison covers the whole text, so blanks and punctuation at the seams count too.
    const QString nextPils = umlauts("Der nächste Spieler (Spieler ");
    const QString sixesEnd = umlauts(") muss 0.1l Pils trinken, und anschließend Würfeln.");
    const QString onesBegin = umlauts("0.1l Bier selber trinken, und den nächsten (Spieler ");
    const QString onesEnd = umlauts(") Würfeln lassen!");
    // The return type is written out so that the sum becomes a QString inside the lambda. With
    // Qt's string builder switched on, a deduced type could be a builder that refers to pieces
    // already gone.
    const auto nothing = [](int n) -> QString { return umlauts("Den nächsten Spieler (Spieler ") + QString::number(n) + umlauts(") würfeln lassen..."); };
    const auto reversal = [](int n) -> QString {
        return umlauts("Richtungswechsel - Der nächste Spieler (Spieler ") + QString::number(n) + umlauts(") muss würfeln.");
    };
    const auto triple = [](int n) -> QString {
        return umlauts("Ein Dreierpasch! Du (Spieler ") + QString::number(n) + umlauts(") musst nochmal Würfeln!");
    };
    const auto justice = [](int n) -> QString {
        return umlauts("Gerechtigkeitswurf! Der am wenigsten getrunkene Spieler (Spieler ") + QString::number(n)
            + umlauts(") muss 0.1l Bier trinken!");
    };
    const QList<qint64> none4 { 0, 0, 0, 0 };

    // Player 2 throws ascending, so player 3 drinks two units: the tally goes from 2 to 4 and the
    // total from 3 to 5.
    QTest::newRow("6 6 6: next drinks 0.2 l") << Judging {
        .dice = { 6, 6, 6 }, .players = 4, .amZug = 2, .richtung = ascending, .tallies = { 1, 0, 2, 0 },
        .message = nextPils + "3" + umlauts(") muss 0.2l Pils trinken"),
        .drinker = 3, .units = 2, .icon = bier, .nochmal = false, .richtungAfter = ascending, .naechster = 3 };
    QTest::newRow("6 6 1: pair of sixes, wraps to 1") << Judging {
        .dice = { 6, 6, 1 }, .players = 4, .amZug = 4, .richtung = ascending, .tallies = none4,
        .message = nextPils + "1" + sixesEnd,
        .drinker = 1, .units = 1, .icon = bier, .nochmal = false, .richtungAfter = ascending, .naechster = 1 };
    QTest::newRow("6 3 6 descending wraps to N") << Judging {
        .dice = { 6, 3, 6 }, .players = 4, .amZug = 1, .richtung = descending, .tallies = none4,
        .message = nextPils + "4" + sixesEnd,
        .drinker = 4, .units = 1, .icon = bier, .nochmal = false, .richtungAfter = descending, .naechster = 4 };
    QTest::newRow("1 6 6") << Judging {
        .dice = { 1, 6, 6 }, .players = 4, .amZug = 2, .richtung = descending, .tallies = none4,
        .message = nextPils + "1" + sixesEnd,
        .drinker = 1, .units = 1, .icon = bier, .nochmal = false, .richtungAfter = descending, .naechster = 1 };
    // Shots are not counted in 0.1 l: the icon shows, but no tally grows, so nothing has to be
    // timed.
    QTest::newRow("1 1 1: shots, nobody tallied") << Judging {
        .dice = { 1, 1, 1 }, .players = 4, .amZug = 2, .richtung = ascending, .tallies = none4,
        .message = umlauts("Ok, das ist eine Runde Kurzen für alle"),
        .drinker = nobody, .units = 0, .icon = kurzen, .nochmal = false, .richtungAfter = ascending, .naechster = 3 };
    // With two ones the drinker and the player in the message differ: thrower 2 drinks and goes
    // from 4 to 5, while the text names player 3, who throws next.
    QTest::newRow("1 1 6: thrower drinks, names next") << Judging {
        .dice = { 1, 1, 6 }, .players = 3, .amZug = 2, .richtung = ascending, .tallies = { 0, 4, 0 },
        .message = onesBegin + "3" + onesEnd,
        .drinker = 2, .units = 1, .icon = bier, .nochmal = false, .richtungAfter = ascending, .naechster = 3 };
    QTest::newRow("1 5 1") << Judging {
        .dice = { 1, 5, 1 }, .players = 3, .amZug = 3, .richtung = ascending, .tallies = { 0, 0, 0 },
        .message = onesBegin + "1" + onesEnd,
        .drinker = 3, .units = 1, .icon = bier, .nochmal = false, .richtungAfter = ascending, .naechster = 1 };
    QTest::newRow("4 1 1") << Judging {
        .dice = { 4, 1, 1 }, .players = 3, .amZug = 1, .richtung = descending, .tallies = { 0, 0, 0 },
        .message = onesBegin + "3" + onesEnd,
        .drinker = 1, .units = 1, .icon = bier, .nochmal = false, .richtungAfter = descending, .naechster = 3 };
    // The direction turns before the next seat is worked out. Player 1 ascending would pass to 2;
    // after the reversal the step goes down from 1 and wraps to 5.
    QTest::newRow("3 3 3 ascending from 1") << Judging {
        .dice = { 3, 3, 3 }, .players = 5, .amZug = 1, .richtung = ascending, .tallies = { 0, 0, 0, 0, 0 },
        .message = reversal(5),
        .drinker = nobody, .units = 0, .icon = richtungswechsel, .nochmal = false, .richtungAfter = descending, .naechster = 5 };
    QTest::newRow("3 3 3 descending from N") << Judging {
        .dice = { 3, 3, 3 }, .players = 5, .amZug = 5, .richtung = descending, .tallies = { 0, 0, 0, 0, 0 },
        .message = reversal(1),
        .drinker = nobody, .units = 0, .icon = richtungswechsel, .nochmal = false, .richtungAfter = ascending, .naechster = 1 };
    QTest::newRow("3 3 3 in the middle") << Judging {
        .dice = { 3, 3, 3 }, .players = 5, .amZug = 3, .richtung = ascending, .tallies = { 0, 0, 0, 0, 0 },
        .message = reversal(2),
        .drinker = nobody, .units = 0, .icon = richtungswechsel, .nochmal = false, .richtungAfter = descending, .naechster = 2 };
    QTest::newRow("3 3 3 one player") << Judging {
        .dice = { 3, 3, 3 }, .players = 1, .amZug = 1, .richtung = ascending, .tallies = { 0 },
        .message = reversal(1),
        .drinker = nobody, .units = 0, .icon = richtungswechsel, .nochmal = false, .richtungAfter = descending, .naechster = 1 };
    // A triple of 2, 4 or 5 leaves the turn with player 3, whom the message names, while naechster
    // still holds the neighbour, 4.
    QTest::newRow("2 2 2 throw again") << Judging {
        .dice = { 2, 2, 2 }, .players = 4, .amZug = 3, .richtung = ascending, .tallies = none4,
        .message = triple(3),
        .drinker = nobody, .units = 0, .icon = pasch, .nochmal = true, .richtungAfter = ascending, .naechster = 4 };
    QTest::newRow("4 4 4 descending") << Judging {
        .dice = { 4, 4, 4 }, .players = 4, .amZug = 3, .richtung = descending, .tallies = none4,
        .message = triple(3),
        .drinker = nobody, .units = 0, .icon = pasch, .nochmal = true, .richtungAfter = descending, .naechster = 2 };
    QTest::newRow("5 5 5") << Judging {
        .dice = { 5, 5, 5 }, .players = 4, .amZug = 4, .richtung = ascending, .tallies = none4,
        .message = triple(4),
        .drinker = nobody, .units = 0, .icon = pasch, .nochmal = true, .richtungAfter = ascending, .naechster = 1 };
    // Players 2 and 3 are level with 1, and the lower number is named. That naechster is also 2
    // comes from the seat after thrower 1, not from the drink; the next row has drinker 1 and
    // naechster 3.
    QTest::newRow("1 2 4: least is player 2") << Judging {
        .dice = { 1, 2, 4 }, .players = 3, .amZug = 1, .richtung = ascending, .tallies = { 3, 1, 1 },
        .message = justice(2),
        .drinker = 2, .units = 1, .icon = gerecht, .nochmal = false, .richtungAfter = ascending, .naechster = 2 };
    QTest::newRow("4 2 1: nobody drank, player 1") << Judging {
        .dice = { 4, 2, 1 }, .players = 3, .amZug = 2, .richtung = ascending, .tallies = { 0, 0, 0 },
        .message = justice(1),
        .drinker = 1, .units = 1, .icon = gerecht, .nochmal = false, .richtungAfter = ascending, .naechster = 3 };
    QTest::newRow("2 4 1: the thrower is the least") << Judging {
        .dice = { 2, 4, 1 }, .players = 3, .amZug = 3, .richtung = ascending, .tallies = { 2, 2, 1 },
        .message = justice(3),
        .drinker = 3, .units = 1, .icon = gerecht, .nochmal = false, .richtungAfter = ascending, .naechster = 1 };
    // From here to the single-player rows come throws that just miss a rule: pairs of 3, 2 or 5,
    // and throws such as 1 4 6 with two of the three justice faces. They show no icon, add no
    // drink and let the next player throw.
    QTest::newRow("3 3 1 nothing") << Judging {
        .dice = { 3, 3, 1 }, .players = 4, .amZug = 2, .richtung = ascending, .tallies = none4,
        .message = nothing(3),
        .drinker = nobody, .units = 0, .icon = noIcon, .nochmal = false, .richtungAfter = ascending, .naechster = 3 };
    QTest::newRow("2 2 4 nothing") << Judging {
        .dice = { 2, 2, 4 }, .players = 4, .amZug = 4, .richtung = ascending, .tallies = none4,
        .message = nothing(1),
        .drinker = nobody, .units = 0, .icon = noIcon, .nochmal = false, .richtungAfter = ascending, .naechster = 1 };
    QTest::newRow("5 5 6 nothing") << Judging {
        .dice = { 5, 5, 6 }, .players = 4, .amZug = 1, .richtung = descending, .tallies = none4,
        .message = nothing(4),
        .drinker = nobody, .units = 0, .icon = noIcon, .nochmal = false, .richtungAfter = descending, .naechster = 4 };
    QTest::newRow("1 2 3 nothing") << Judging {
        .dice = { 1, 2, 3 }, .players = 4, .amZug = 2, .richtung = descending, .tallies = none4,
        .message = nothing(1),
        .drinker = nobody, .units = 0, .icon = noIcon, .nochmal = false, .richtungAfter = descending, .naechster = 1 };
    QTest::newRow("6 5 4 nothing") << Judging {
        .dice = { 6, 5, 4 }, .players = 4, .amZug = 2, .richtung = ascending, .tallies = none4,
        .message = nothing(3),
        .drinker = nobody, .units = 0, .icon = noIcon, .nochmal = false, .richtungAfter = ascending, .naechster = 3 };
    QTest::newRow("1 4 6 nothing") << Judging {
        .dice = { 1, 4, 6 }, .players = 4, .amZug = 2, .richtung = ascending, .tallies = none4,
        .message = nothing(3),
        .drinker = nobody, .units = 0, .icon = noIcon, .nochmal = false, .richtungAfter = ascending, .naechster = 3 };
    // With one player the next player is the thrower, so the pair of sixes makes the thrower
    // drink: the tally goes from 5 to 6.
    QTest::newRow("one player, 6 6 2") << Judging {
        .dice = { 6, 6, 2 }, .players = 1, .amZug = 1, .richtung = ascending, .tallies = { 5 },
        .message = nextPils + "1" + sixesEnd,
        .drinker = 1, .units = 1, .icon = bier, .nochmal = false, .richtungAfter = ascending, .naechster = 1 };
    QTest::newRow("one player, 6 6 6 descending") << Judging {
        .dice = { 6, 6, 6 }, .players = 1, .amZug = 1, .richtung = descending, .tallies = { 0 },
        .message = nextPils + "1" + umlauts(") muss 0.2l Pils trinken"),
        .drinker = 1, .units = 2, .icon = bier, .nochmal = false, .richtungAfter = descending, .naechster = 1 };
    QTest::newRow("20 players, from 20 to 1") << Judging {
        .dice = { 6, 6, 6 }, .players = 20, .amZug = 20, .richtung = ascending, .tallies = QList<qint64>(20, 0),
        .message = nextPils + "1" + umlauts(") muss 0.2l Pils trinken"),
        .drinker = 1, .units = 2, .icon = bier, .nochmal = false, .richtungAfter = ascending, .naechster = 1 };
    QTest::newRow("20 players, 1 1 3 by player 20") << Judging {
        .dice = { 1, 1, 3 }, .players = 20, .amZug = 20, .richtung = descending, .tallies = QList<qint64>(20, 1),
        .message = onesBegin + "19" + onesEnd,
        .drinker = 20, .units = 1, .icon = bier, .nochmal = false, .richtungAfter = descending, .naechster = 19 };
    // Sixteen tallies of 3 come first, then 17 and 18 with 2 each. The lower of these two is the
    // answer, so the search has to get nearly to the end of the table and still keep the first
    // least.
    QTest::newRow("20 players, justice names 17") << Judging {
        .dice = { 2, 1, 4 }, .players = 20, .amZug = 5, .richtung = ascending, .tallies = { 3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 2, 2, 3, 3 },
        .message = justice(17),
        .drinker = 17, .units = 1, .icon = gerecht, .nochmal = false, .richtungAfter = ascending, .naechster = 6 };
}

void TestBoard::throwIsJudged()
{
    QFETCH(Judging, judging);
    const auto [a, b, c] = judging.dice;

    BoardGame game(judging.players, judging.amZug);
    // A check on the set-up: if the scripted draw picked another first player, the rest of the row
    // would compare the wrong turn.
    QCOMPARE(game.board.state().AmZug, judging.amZug);
    // Comes after the new game, which clears the players' tallies and sets the direction to
    // ascending.
    setTallies(game, judging.tallies, static_cast<std::int16_t>(judging.richtung));
    // A known value for the throws in which nobody drinks, since those rows expect 0 here.
    game.scoreboard.setText(Field::Trinker, QStringLiteral("0"));
    // A copy taken before the throw; the reference called after, further down, shows the board's
    // live state.
    const BoardState before = game.board.state();

    QVERIFY(game.throwDice(a, b, c) >= 0);
    QVERIFY(!game.random.exhausted());
    // Together with the check above, this shows that the throw drew exactly the scripted faces: 45
    // of them, or 46 when die 3 earns its extra roll.
    QCOMPARE(game.random.pending(), std::size_t { 0 });

    const BoardState& after = game.board.state();
    QCOMPARE(game.board.aktion(), judging.message);
    QCOMPARE(game.scoreboard.text(Field::Trinker), judging.drinker == nobody ? QStringLiteral("0") : QString::number(judging.drinker));
    auto expectedTallies = before.Getrunken;
    // Just the drinker's entry is raised, so the comparison of the whole array also catches a
    // drink that lands on a second player.
    if (judging.drinker != nobody)
        expectedTallies[static_cast<std::size_t>(judging.drinker)] += judging.units;
    QCOMPARE(after.Getrunken, expectedTallies);
    QCOMPARE(after.GesamtBier, before.GesamtBier + judging.units);
    QCOMPARE(iconNumber(game.board.visibleIcon()), judging.icon);
    // Exactly one of the two buttons opens after a throw: Messen when somebody has to drink, as
    // after 6 6 1, and Ausgeführt when nobody does, as after 3 3 1.
    QCOMPARE(game.board.messenEnabled(), judging.drinker != nobody);
    QCOMPARE(game.board.ausgefuehrtEnabled(), judging.drinker == nobody);
    QVERIFY(!game.board.cmdWURFEnabled());
    QCOMPARE(after.Nochmal, judging.nochmal);
    QCOMPARE(int(after.Richtung), judging.richtungAfter);
    QCOMPARE(after.Naechster, judging.naechster);
    // The judgement names the next player but does not pass the turn. AmZug changes, and Runde
    // below counts, when the turn is completed.
    QCOMPARE(after.AmZug, judging.amZug);

    QCOMPARE(after.Augen1, a);
    QCOMPARE(after.Augen2, b);
    QCOMPARE(after.Augen3, c);
    QCOMPARE(game.board.slotFace(1), a);
    QCOMPARE(game.board.slotFace(2), b);
    QCOMPARE(game.board.slotFace(3), c);
    // The tick counters are back at 0, so the next throw again gives each die its full run.
    QCOMPARE(after.Takt1, 0);
    QCOMPARE(after.Takt2, 0);
    QCOMPARE(after.Takt3, 0);
    QCOMPARE(after.WurfNr, 1);
    QVERIFY(!after.Zusatztakt);
    QCOMPARE(after.Runde, 0);
    for (int die = 1; die <= 3; ++die)
        QVERIFY(!game.board.dieTimerRunning(die));
}

void TestBoard::throwButtonStagesTheDice()
{
    BoardGame game(3, 1);
    const QString welcome = game.board.aktion();
    // Every roll of every die shows 4, so the order in which the dice draw does not matter here.
    game.random.pushFace(4, 100);

    game.board.clickWurf();
    QVERIFY(game.board.dieTimerRunning(1));
    QVERIFY(!game.board.dieTimerRunning(2));
    // The click started die 1 and moved on to die 2; the button stays enabled until the third die
    // has been started.
    QCOMPARE(game.board.state().WurfNr, 2);
    QVERIFY(game.board.cmdWURFEnabled());

    // A stopped timer's tick changes nothing.
    const BoardState before = game.board.state();
    game.board.tickWurf(2);
    QVERIFY(game.board.state() == before);
    // The one draw so far is that of the first player in newGame: neither the click nor the tick
    // of the stopped die 2 took a number.
    QCOMPARE(game.random.draws(), 1);

    game.board.tickWurf(1);
    QCOMPARE(game.board.slotFace(1), 4);
    QCOMPARE(game.board.state().Takt1, 1);

    game.board.clickWurf();
    QCOMPARE(game.board.state().WurfNr, 3);
    QVERIFY(game.board.cmdWURFEnabled());
    game.board.clickWurf();
    // The third click sets the number back to 1 for the next throw and disables the button, so no
    // fourth click can restart a die.
    QCOMPARE(game.board.state().WurfNr, 1);
    QVERIFY(!game.board.cmdWURFEnabled());
    for (int die = 1; die <= 3; ++die)
        QVERIFY(game.board.dieTimerRunning(die));

    // Die 1 rolls on ticks 1 to 15 and stops on the 16th, keeping its face.
    for (int tick = 2; tick <= 15; ++tick) {
        game.board.tickWurf(1);
        QVERIFY(game.board.dieTimerRunning(1));
    }
    QCOMPARE(game.board.state().Takt1, 15);
    const int draws = game.random.draws();
    game.board.tickWurf(1);
    QVERIFY(!game.board.dieTimerRunning(1));
    // The 16th tick ends the roll without drawing, so the face of the 15th stays in the slot while
    // the counter goes back to 0.
    QCOMPARE(game.random.draws(), draws);
    QCOMPARE(game.board.state().Takt1, 0);
    QCOMPARE(game.board.slotFace(1), 4);
    // Rolling leaves the message, the icon and the two turn buttons alone.
    QCOMPARE(game.board.aktion(), welcome);
    QVERIFY(!game.board.messenEnabled());
    QVERIFY(!game.board.ausgefuehrtEnabled());
    QVERIFY(!game.board.visibleIcon());
}

// Eighteen rows: each 15th roll with three different 16th rolls. A 15th roll of 2 to 5 earns one
// more, so 4 and then 6 stops on tick 17 with 6 showing. A 15th roll of 1 or 6 stops on tick 16
// and keeps its face, whatever comes next in the script.
void TestBoard::dieThreeExtraRoll_data()
{
    QTest::addColumn<int>("roll15");
    QTest::addColumn<int>("roll16");
    QTest::addColumn<int>("finalTick");
    QTest::addColumn<int>("face");

    for (int roll15 = 1; roll15 <= 6; ++roll15) {
        const bool extra = roll15 != 1 && roll15 != 6;
        for (int roll16 : { 1, 3, 6 })
            QTest::addRow("15th %d, 16th %d", roll15, roll16) << roll15 << roll16 << (extra ? 17 : 16) << (extra ? roll16 : roll15);
    }
}

void TestBoard::dieThreeExtraRoll()
{
    QFETCH(int, roll15);
    QFETCH(int, roll16);
    QFETCH(int, finalTick);
    QFETCH(int, face);

    BoardGame game(4, 2);
    // Dice 1 and 2 show 3 and 5, so that every face of die 3 ends in a quiet throw.
    game.random.pushFace(3, 15);
    game.random.pushFace(5, 15);
    // 14 rolls that must not earn the extra roll, whatever they show.
    for (int i = 0; i < 14; ++i)
        game.random.pushFace(2 + i % 4);
    // This is the one roll whose face decides about the extra roll. The 14 before it show 2 to 5,
    // faces that would earn it on the 15th tick, so counting them wrongly would end the roll on
    // another tick.
    game.random.pushFace(roll15);
    game.random.pushFace(roll16);
    game.random.pushFace(2); // must never be drawn: the extra roll comes only once

    for (int i = 0; i < 3; ++i)
        game.board.clickWurf();
    QCOMPARE(game.runOut(1), 16);
    QCOMPARE(game.runOut(2), 16);
    const QString before = game.board.aktion();

    // Up to the tick before the last, the die keeps running and the throw is not judged. After
    // that, one more tick both stops the die and judges the throw.
    for (int tick = 1; tick < finalTick; ++tick) {
        game.board.tickWurf(3);
        QVERIFY2(game.board.dieTimerRunning(3), qPrintable(QStringLiteral("stopped on tick %1").arg(tick)));
        QCOMPARE(game.board.aktion(), before);
        QVERIFY(!game.board.ausgefuehrtEnabled());
        // The flag goes up with the 15th roll, when that roll earns the extra one, and stays up
        // through the 16th. In the rows that stop on tick 16 it stays down throughout.
        QCOMPARE(game.board.state().Zusatztakt, tick >= 15 && finalTick == 17);
    }
    game.board.tickWurf(3);
    QVERIFY(!game.board.dieTimerRunning(3));
    QCOMPARE(game.board.state().Augen3, face);
    QCOMPARE(game.board.slotFace(3), face);
    QCOMPARE(game.board.aktion(), umlauts("Den nächsten Spieler (Spieler 3) würfeln lassen..."));
    QVERIFY(game.board.ausgefuehrtEnabled());
    QVERIFY(!game.board.state().Zusatztakt);
    QCOMPARE(game.board.state().Takt3, 0);
    // Seventeen faces were scripted for die 3. With the extra roll 16 are drawn and one is left;
    // without it 15 are drawn and two are left.
    QCOMPARE(game.random.pending(), std::size_t { finalTick == 17 ? 1u : 2u });
}

void TestBoard::everyTickMixesTheTime()
{
    BoardGame game(3, 1);
    // The new game has already mixed in one time, which is why the expected list below starts with
    // it.
    QCOMPARE(game.random.mixedTimes().size(), 1);
    // The dice draw in turn, so the script interleaves their faces.
    for (int i = 0; i < 15; ++i) {
        game.random.pushFace(2);
        game.random.pushFace(3);
        game.random.pushFace(6);
    }
    for (int i = 0; i < 3; ++i)
        game.board.clickWurf();
    QList<double> expected { game.random.mixedTimes().front() };
    // The three dice tick side by side, as after three quick clicks.
    while (game.board.dieTimerRunning(1) || game.board.dieTimerRunning(2) || game.board.dieTimerRunning(3)) {
        for (int die = 1; die <= 3; ++die) {
            if (!game.board.dieTimerRunning(die))
                continue;
            // The clock moves before each tick, so no two ticks share a time and the comparison
            // also proves their order.
            game.clock.advance(7);
            expected.append(game.clock.secondsSinceMidnight());
            game.board.tickWurf(die);
        }
    }
    // The new game's time and 16 ticks for each die, 49 in all. A die's last tick mixes the time
    // too, although it draws no face. Die 3 ends on 6, so it has no 17th tick.
    QCOMPARE(expected.size(), 1 + 16 + 16 + 16);
    QCOMPARE(game.random.mixedTimes(), expected);
    QCOMPARE(game.board.state().Augen1, 2);
    QCOMPARE(game.board.state().Augen2, 3);
    QCOMPARE(game.board.state().Augen3, 6);
}

void TestBoard::naechsterOnEveryDieThreeTick_data()
{
    addSeatWraps(NochmalColumn::No);
}

void TestBoard::naechsterOnEveryDieThreeTick()
{
    QFETCH(int, players);
    QFETCH(int, amZug);
    QFETCH(int, richtung);
    QFETCH(int, next);

    BoardGame game(players, amZug);
    BoardState state = game.board.state();
    state.Richtung = Direction(richtung);
    state.Naechster = 0; // stale on purpose: the first tick must put it right
    TestAccess::setState(game.board, state);
    game.random.pushFace(2, 15);
    game.random.pushFace(3, 15);
    // The 15th roll of 5 earns the extra roll, so die 3 takes 16 faces and stops on tick 17, as
    // checked at the end.
    game.random.pushFace(5, 16);
    for (int i = 0; i < 3; ++i)
        game.board.clickWurf();
    QCOMPARE(game.runOut(1), 16);
    QCOMPARE(game.runOut(2), 16);
    int ticks = 0;
    while (game.board.dieTimerRunning(3)) {
        game.board.tickWurf(3);
        ++ticks;
        QCOMPARE(game.board.state().Naechster, next);
        // Spoil it again: each tick recomputes it from AmZug.
        if (game.board.dieTimerRunning(3)) {
            BoardState spoiled = game.board.state();
            // A seat that is the right answer in none of the rows, so a tick that left the number
            // alone would show.
            spoiled.Naechster = 13;
            TestAccess::setState(game.board, spoiled);
        }
    }
    QCOMPARE(ticks, 17);
}

void TestBoard::drinkMustBeTimedBeforeCompletion()
{
    BoardGame game(4, 1);
    QSignalSpy changed(&game.board, &Board::changed);
    QVERIFY(game.throwDice(6, 6, 3) >= 0);
    QVERIFY(game.board.messenEnabled());
    QVERIFY(!game.board.ausgefuehrtEnabled());
    QVERIFY(!game.board.cmdWURFEnabled());

    // Drops the signals of the throw, so that the count below belongs to the click alone.
    changed.clear();
    game.board.clickMessen();
    QCOMPARE(changed.count(), 1);
    QVERIFY(!game.board.messenEnabled());
    QVERIFY(!game.board.ausgefuehrtEnabled());
    QVERIFY(!game.board.cmdWURFEnabled());

    // Stands for the end of the timing. Until this call the turn cannot be completed, because
    // clickMessen closed its own button without opening Ausgeführt.
    game.board.enableAusgefuehrt();
    QVERIFY(game.board.ausgefuehrtEnabled());
    QVERIFY(!game.board.messenEnabled());

    game.board.clickAusgefuehrt();
    QVERIFY(game.board.cmdWURFEnabled());
    QVERIFY(!game.board.ausgefuehrtEnabled());
    QVERIFY(!game.board.messenEnabled());
    QVERIFY(!game.board.visibleIcon());
    for (int i = 1; i <= 3; ++i)
        QCOMPARE(game.board.slotFace(i), 0);
    // The faces stay in the state; only the slots go blank.
    QCOMPARE(game.board.state().Augen1, 6);
    QCOMPARE(game.board.state().Augen3, 3);
    // The number in brackets is the tally of the player whose turn begins: player 2 has just drunk
    // one unit for the pair of sixes.
    QCOMPARE(game.board.aktion(), umlauts("Spieler 2 ist am Zug...   (Getrunkene Biere: 1)"));
}

// A click whose button the board's state disables (a screen reader's late press, a window that
// did not look) changes nothing at all, and says no change.
void TestBoard::disabledClickChangesNothing_data()
{
    QTest::addColumn<Moment>("moment");
    QTest::addColumn<BoardClick>("click");
    // The rows pair each moment with the buttons disabled at it: all three while all the dice roll
    // or a drink is being timed, otherwise two. A new Moment needs its rows here as well as its
    // case in playTo.
    QTest::newRow("new game: Ausgeführt") << Moment::NewGame << BoardClick::Ausgefuehrt;
    QTest::newRow("new game: Messen") << Moment::NewGame << BoardClick::Messen;
    QTest::newRow("die 1 rolling: Ausgeführt") << Moment::DieOneRolling << BoardClick::Ausgefuehrt;
    QTest::newRow("die 1 rolling: Messen") << Moment::DieOneRolling << BoardClick::Messen;
    QTest::newRow("dice rolling: throw") << Moment::DiceRolling << BoardClick::Wurf;
    QTest::newRow("dice rolling: Ausgeführt") << Moment::DiceRolling << BoardClick::Ausgefuehrt;
    QTest::newRow("dice rolling: Messen") << Moment::DiceRolling << BoardClick::Messen;
    QTest::newRow("drink due: throw") << Moment::DrinkDue << BoardClick::Wurf;
    QTest::newRow("drink due: Ausgeführt") << Moment::DrinkDue << BoardClick::Ausgefuehrt;
    QTest::newRow("drink being timed: throw") << Moment::DrinkBeingTimed << BoardClick::Wurf;
    QTest::newRow("drink being timed: Ausgeführt") << Moment::DrinkBeingTimed << BoardClick::Ausgefuehrt;
    QTest::newRow("drink being timed: Messen") << Moment::DrinkBeingTimed << BoardClick::Messen;
    QTest::newRow("drink timed: throw") << Moment::DrinkTimed << BoardClick::Wurf;
    QTest::newRow("drink timed: Messen") << Moment::DrinkTimed << BoardClick::Messen;
    QTest::newRow("turn judged: throw") << Moment::TurnJudged << BoardClick::Wurf;
    QTest::newRow("turn judged: Messen") << Moment::TurnJudged << BoardClick::Messen;
    QTest::newRow("turn completed: Ausgeführt") << Moment::TurnCompleted << BoardClick::Ausgefuehrt;
    QTest::newRow("turn completed: Messen") << Moment::TurnCompleted << BoardClick::Messen;
}

void TestBoard::disabledClickChangesNothing()
{
    QFETCH(Moment, moment);
    QFETCH(BoardClick, click);
    BoardGame game(4, 1);
    QVERIFY(playTo(game, moment));
    const Snapshot before(game);
    // Guards the table: a row whose button is enabled at that moment fails here, before the click.
    // The cast relies on BoardClick and Snapshot::enabled having the same order.
    QVERIFY(!before.enabled.at(static_cast<std::size_t>(click)));
    const int draws = game.random.draws();
    // The spies are made after the game has been brought to its moment, so they count the signals
    // of this one click.
    QSignalSpy changed(&game.board, &Board::changed);
    QSignalSpy penaltyDue(&game.board, &Board::penaltyDue);

    switch (click) {
    case BoardClick::Wurf:
        game.board.clickWurf();
        break;
    case BoardClick::Ausgefuehrt:
        game.board.clickAusgefuehrt();
        break;
    case BoardClick::Messen:
        game.board.clickMessen();
        break;
    }

    // A second snapshot against the first covers the state, the display, the timers and the
    // scoreboard's fields at once.
    QVERIFY(Snapshot(game) == before);
    QCOMPARE(changed.count(), 0);
    QCOMPARE(penaltyDue.count(), 0);
    QCOMPARE(game.random.draws(), draws);
}

void TestBoard::completionAnnouncesTheNextPlayer_data()
{
    // These rows have nochmal false, so the turn moves to the neighbour; the two below add the
    // case in which it stays.
    addSeatWraps(NochmalColumn::Yes);
    // A triple keeps the turn with the thrower, at either end of the table.
    QTest::newRow("again at the end") << 5 << 5 << ascending << 5 << true;
    QTest::newRow("again at the start, descending") << 5 << 1 << descending << 1 << true;
}

void TestBoard::completionAnnouncesTheNextPlayer()
{
    QFETCH(int, players);
    QFETCH(int, amZug);
    QFETCH(int, richtung);
    QFETCH(int, next);
    QFETCH(bool, nochmal);

    BoardGame game(players, amZug);
    BoardState state = game.board.state();
    state.Richtung = Direction(richtung);
    // Set directly, in place of throwing a triple first.
    state.Nochmal = nochmal;
    for (int i = 1; i <= players; ++i)
        state.Getrunken[static_cast<std::size_t>(i)] = 10 * i;
    // Any count away from the penalty turns will do; completion must raise it by one. The tallies
    // set above are ten times the player's number, so the amount announced shows whose tally was
    // read: 30 means player 3.
    state.Runde = 7;
    TestAccess::setState(game.board, state);
    // Opens the button without a throw. Without it the click below would be ignored, as the board
    // drops clicks on disabled buttons.
    game.board.enableAusgefuehrt();
    game.board.clickAusgefuehrt();

    QCOMPARE(game.board.state().AmZug, next);
    // The permission to throw again is used up by the completion, or the thrower would keep the
    // turn for good.
    QVERIFY(!game.board.state().Nochmal);
    QCOMPARE(game.board.state().Runde, 8);
    QCOMPARE(game.scoreboard.text(Field::AktSpieler), QString::number(next));
    QCOMPARE(game.board.aktion(),
        QStringLiteral("Spieler %1 ist am Zug...   (Getrunkene Biere: %2)").arg(next).arg(10 * next));
    // Completion leaves the next player's number to the next throw.
    QCOMPARE(game.board.state().Naechster, state.Naechster);
}

void TestBoard::turnsPassAroundTheTable()
{
    struct Turn {
        int a, b, c;
        int amZugAfter;
        int richtungAfter;
        // The tally of the player who comes next, not the total. After 6 6 2 in the second turn
        // player 2 has drunk one unit and is next, so 1; after the reversal player 1 is next with
        // 0.
        qint64 consumptionAnnounced;
    };
    // Three players, player 3 first.
    const Turn turns[] = {
        { 2, 3, 5, 1, 1, 0 }, // nothing; ascending wraps from 3 to 1
        { 6, 6, 2, 2, 1, 1 }, // player 2 drinks and throws next
        { 3, 3, 3, 1, 2, 0 }, // reversal: back to player 1
        { 5, 2, 3, 3, 2, 0 }, // descending wraps from 1 to 3
        { 4, 4, 4, 3, 2, 0 }, // triple: player 3 again
        { 1, 1, 5, 2, 2, 1 }, // player 3 drinks, player 2 throws
        { 1, 2, 4, 1, 2, 1 }, // justice: least is player 1, who also throws next
        { 3, 3, 3, 2, 1, 1 }, // reversal by player 1 with ascending now
        { 2, 2, 5, 3, 1, 1 }, // nothing
    };
    // One game goes through all the turns, so each row starts from the tallies, direction and
    // thrower that the rows before it left.
    BoardGame game(3, 3);
    qint64 round = 0;
    for (const Turn& turn : turns) {
        // Names the throw in the failure text, since a loop inside one test has no row name to
        // show. The round here is the number of turns completed before this one.
        const QByteArray where
            = QStringLiteral("%1 %2 %3 in round %4").arg(turn.a).arg(turn.b).arg(turn.c).arg(round).toUtf8();
        QVERIFY(game.playTurn(turn.a, turn.b, turn.c));
        ++round;
        QVERIFY2(!game.random.exhausted(), where.constData());
        QVERIFY2(game.board.state().AmZug == turn.amZugAfter, where.constData());
        QVERIFY2(int(game.board.state().Richtung) == turn.richtungAfter, where.constData());
        QCOMPARE(game.board.state().Runde, round);
        QCOMPARE(game.board.aktion(), QStringLiteral("Spieler %1 ist am Zug...   (Getrunkene Biere: %2)")
                                          .arg(turn.amZugAfter)
                                          .arg(turn.consumptionAnnounced));
    }
    // The three drinks went to player 2 for the sixes, player 3 for the two ones and player 1 for
    // the justice throw.
    QCOMPARE(game.board.state().GesamtBier, 3);
    QCOMPARE(game.board.state().Getrunken[1], 1);
    QCOMPARE(game.board.state().Getrunken[2], 1);
    QCOMPARE(game.board.state().Getrunken[3], 1);
    // The standings of the last throw saw the tallies before it and the turns completed before it.
    QCOMPARE(game.scoreboard.text(Field::insBier), QStringLiteral("3"));
    // The standings were last written by the ninth throw, when eight turns had been completed;
    // Runde itself stands at 9 by now.
    QCOMPARE(game.scoreboard.text(Field::Runden), QStringLiteral("8"));
}

void TestBoard::penaltyOnlyAfterTurns80And160_data()
{
    // The count before the completion that the row tests. That completion raises it first, so 79
    // becomes 80 and brings the penalty, while 80 becomes 81 and does not.
    QTest::addColumn<qint64>("rundeBefore");
    QTest::addColumn<bool>("penalty");

    QTest::newRow("1st") << qint64 { 0 } << false;
    QTest::newRow("79th") << qint64 { 78 } << false;
    QTest::newRow("80th") << qint64 { 79 } << true;
    QTest::newRow("81st") << qint64 { 80 } << false;
    QTest::newRow("159th") << qint64 { 158 } << false;
    QTest::newRow("160th") << qint64 { 159 } << true;
    QTest::newRow("161st") << qint64 { 160 } << false;
    // Further multiples of 80 bring no penalty: the rule names two turns, not an interval.
    QTest::newRow("240th") << qint64 { 239 } << false;
    QTest::newRow("320th") << qint64 { 319 } << false;
    // Past the range of a 16-bit counter: the turn count goes on, and no penalty falls there.
    QTest::newRow("32768th") << qint64 { 32767 } << false;
    // 65616 is 65536 + 80, so a count kept in 16 bits would stand at 80 here and bring a penalty.
    QTest::newRow("65616th") << qint64 { 65615 } << false;
}

void TestBoard::penaltyOnlyAfterTurns80And160()
{
    QFETCH(qint64, rundeBefore);
    QFETCH(bool, penalty);

    BoardGame game(4, 2);
    BoardState state = game.board.state();
    state.Runde = rundeBefore;
    TestAccess::setState(game.board, state);
    // Three ones show an icon and ask for no timed drink, so the turn can be completed at once and
    // the icon can be watched while it is.
    QVERIFY(game.throwDice(1, 1, 1) >= 0);
    QCOMPARE(game.board.visibleIcon(), std::optional<RuleIcon> { RuleIcon::Kurzen });

    // The penalty comes after the announcement and the count, before the icons go.
    QList<QString> seen;
    // The slot runs inside clickAusgefuehrt, since sender and receiver live in the same thread,
    // and so sees the board in the middle of the completion. A failing QCOMPARE in it leaves just
    // the lambda, but still marks the test as failed.
    connect(&game.board, &Board::penaltyDue, this, [&] {
        seen.append(game.board.aktion());
        QCOMPARE(game.board.state().Runde, rundeBefore + 1);
        QCOMPARE(game.board.visibleIcon(), std::optional<RuleIcon> { RuleIcon::Kurzen });
    });
    game.board.clickAusgefuehrt();

    QCOMPARE(game.board.state().Runde, rundeBefore + 1);
    QCOMPARE(seen.size(), penalty ? 1 : 0);
    if (penalty)
        QCOMPARE(seen.front(), QStringLiteral("Spieler 3 ist am Zug...   (Getrunkene Biere: 0)"));
    QVERIFY(!game.board.visibleIcon());
}

// The rows bring out a difference between the two titles. The most starts from what the scoreboard
// already holds and changes when a tally exceeds it; the least is worked out afresh from the
// tallies, and the first of equals gets it.
void TestBoard::standings_data()
{
    QTest::addColumn<QList<qint64>>("tallies");
    QTest::addColumn<QStringList>("fieldsBefore"); // AnzMeiste, SpMeiste, AnzWenigste, SpWenigste
    QTest::addColumn<QStringList>("fieldsAfter");

    const QStringList initial { "0", "0", "10", "1" };
    QTest::newRow("nobody drank yet") << QList<qint64> { 0, 0, 0 } << initial << QStringList { "0", "0", "0", "1" };
    QTest::newRow("3 1 1: least is player 2") << QList<qint64> { 3, 1, 1 } << initial << QStringList { "3", "1", "1", "2" };
    // Player 2 draws level with holder 3 at 5, which is not more than 5, so the title stays with
    // 3.
    QTest::newRow("drawing level keeps the holder") << QList<qint64> { 0, 5, 5 } << QStringList { "5", "3", "0", "1" }
                                                    << QStringList { "5", "3", "0", "1" };
    QTest::newRow("exceeding takes the title") << QList<qint64> { 0, 6, 5 } << QStringList { "5", "3", "0", "1" }
                                               << QStringList { "6", "2", "0", "1" };
    // Player 2 exceeds the old 4 with 6; player 3 then merely equals that, so 2 gets the title.
    QTest::newRow("4 6 6 after 4: lowest of the new maximum") << QList<qint64> { 4, 6, 6 } << QStringList { "4", "1", "4", "1" }
                                                              << QStringList { "6", "2", "4", "1" };
    QTest::newRow("single player is most and least") << QList<qint64> { 1 } << QStringList { "0", "0", "0", "1" }
                                                     << QStringList { "1", "1", "1", "1" };
    // The fields hold text but are compared as numbers: as text, "9" would rank above "10" and
    // player 2 would take the title.
    QTest::newRow("10 is more than 9, not less") << QList<qint64> { 0, 9 } << QStringList { "10", "1", "0", "2" }
                                                 << QStringList { "10", "1", "0", "1" };
    QTest::newRow("the most is never reset") << QList<qint64> { 1, 2, 3 } << QStringList { "7", "4", "0", "1" }
                                             << QStringList { "7", "4", "1", "1" };
    QTest::newRow("least tie goes to the lowest number") << QList<qint64> { 5, 2, 4, 2 } << initial
                                                         << QStringList { "5", "1", "2", "2" };
    // No tally is below 9999, so the amount is written as 9999 while the number of the least
    // drinker keeps its old value, 2. The runtime error rows use this to bring in a player who
    // does not exist.
    QTest::newRow("9999 and more is never the least") << QList<qint64> { 9999, 10000 } << QStringList { "0", "0", "3", "2" }
                                                      << QStringList { "10000", "2", "9999", "2" };
    QTest::newRow("just below 9999 is") << QList<qint64> { 10000, 9998 } << QStringList { "0", "0", "3", "1" }
                                        << QStringList { "10000", "1", "9998", "2" };
}

void TestBoard::standings()
{
    QFETCH(QList<qint64>, tallies);
    QFETCH(QStringList, fieldsBefore);
    QFETCH(QStringList, fieldsAfter);

    // In the order of the texts in fieldsBefore and fieldsAfter, which are matched by position.
    const Field fields[] = { Field::AnzMeiste, Field::SpMeiste, Field::AnzWenigste, Field::SpWenigste };
    BoardGame game(static_cast<int>(tallies.size()), 1);
    setTallies(game, tallies, 1);
    // Read after setTallies, so that setting Runde does not undo the tallies. The same copy serves
    // at the end to show that the standings change the scoreboard and leave the board's state
    // alone.
    BoardState state = game.board.state();
    state.Runde = 42;
    TestAccess::setState(game.board, state);
    for (int i = 0; i < 4; ++i)
        game.scoreboard.setText(fields[i], fieldsBefore[i]);

    TestAccess::StandBerechnen(game.board);

    QStringList after;
    for (const Field field : fields)
        after.append(game.scoreboard.text(field));
    QCOMPARE(after, fieldsAfter);
    QCOMPARE(game.scoreboard.text(Field::insBier), QString::number(state.GesamtBier));
    QCOMPARE(game.scoreboard.text(Field::Runden), QStringLiteral("42"));
    QVERIFY(game.board.state() == state);
}

void TestBoard::standingsClickedTwiceStayTheSame()
{
    BoardGame game(4, 1);
    // Players 2 and 3 share the most with 5, player 4 has the least with 1, and the total is 13.
    setTallies(game, { 2, 5, 5, 1 }, 1);
    game.board.clickStandings();
    QStringList first;
    for (const auto& info : Scoreboard::fields)
        first.append(game.scoreboard.text(info.field));
    QSignalSpy fieldChanges(&game.scoreboard, &Scoreboard::fieldChanged);
    // The second run finds its own results in the fields. The tie at 5 must not pass the title
    // from player 2 to player 3.
    game.board.clickStandings();
    QStringList second;
    for (const auto& info : Scoreboard::fields)
        second.append(game.scoreboard.text(info.field));
    QCOMPARE(second, first);
    QCOMPARE(game.scoreboard.text(Field::SpMeiste), QStringLiteral("2"));
    QCOMPARE(game.scoreboard.text(Field::SpWenigste), QStringLiteral("4"));
    QCOMPARE(game.scoreboard.text(Field::insBier), QStringLiteral("13"));
}

void TestBoard::justiceNamesTheLeastBeforeThisThrow()
{
    // Player 2 is the least before the throw; after drinking, player 1 would be the least (the
    // lower number of two with 1), but the throw has already been judged.
    BoardGame game(2, 1);
    setTallies(game, { 1, 0 }, 1);
    QVERIFY(game.throwDice(4, 1, 2) >= 0);
    QCOMPARE(game.scoreboard.text(Field::Trinker), QStringLiteral("2"));
    QCOMPARE(game.scoreboard.text(Field::SpWenigste), QStringLiteral("2"));
    QCOMPARE(game.scoreboard.text(Field::AnzWenigste), QStringLiteral("0"));
    // The standings are written before the drink is added: the field shows the old total, 1, while
    // the state below already has 2.
    QCOMPARE(game.scoreboard.text(Field::insBier), QStringLiteral("1"));
    QCOMPARE(game.board.state().Getrunken[2], 1);
    QCOMPARE(game.board.state().GesamtBier, 2);

    // The ">>" label then shows the standings with this throw's drink.
    game.board.clickStandings();
    QCOMPARE(game.scoreboard.text(Field::SpWenigste), QStringLiteral("1"));
    QCOMPARE(game.scoreboard.text(Field::AnzWenigste), QStringLiteral("1"));
    QCOMPARE(game.scoreboard.text(Field::insBier), QStringLiteral("2"));
}

// The neighbour is worked out from the text in the field at the time of the throw, not from the
// count at the start. All the games start with 5 players: with the field at 8, seat 5 ascending
// passes to 6; with 3, seat 5 lies past the end and the turn goes to 1. "1E1" reads as 10, so seat
// 1 descending passes to 10.
void TestBoard::playerCountIsReadAfresh_data()
{
    QTest::addColumn<QString>("anzSpieler");
    QTest::addColumn<int>("amZug");
    QTest::addColumn<int>("richtung");
    QTest::addColumn<int>("next");

    QTest::newRow("5 ascending from 5") << QStringLiteral("5") << 5 << 1 << 1;
    QTest::newRow("grown to 8") << QStringLiteral("8") << 5 << 1 << 6;
    QTest::newRow("shrunk to 3") << QStringLiteral("3") << 5 << 1 << 1;
    QTest::newRow("7 descending from 1") << QStringLiteral("7") << 1 << 2 << 7;
    QTest::newRow("read as a number: 1E1") << QStringLiteral("1E1") << 1 << 2 << 10;
    QTest::newRow("blanks around") << QStringLiteral(" 12 ") << 1 << 2 << 12;
    QTest::newRow("1E1 ascending from 5") << QStringLiteral("1E1") << 5 << 1 << 6;
}

void TestBoard::playerCountIsReadAfresh()
{
    QFETCH(QString, anzSpieler);
    QFETCH(int, amZug);
    QFETCH(int, richtung);
    QFETCH(int, next);

    BoardGame game(5, amZug);
    BoardState state = game.board.state();
    state.Richtung = Direction(richtung);
    TestAccess::setState(game.board, state);
    // Changed after the new game has read its 5, so the rows with another count fail if the board
    // keeps the old one.
    game.scoreboard.setText(Field::AnzSpieler, anzSpieler);

    // A quiet throw, so Ausgeführt is open without timing. The count is needed again by the
    // completion, which must come to the same seat.
    QVERIFY(game.throwDice(2, 3, 5) >= 0);
    QCOMPARE(game.board.state().Naechster, next);
    QCOMPARE(game.board.aktion(), umlauts("Den nächsten Spieler (Spieler ") + QString::number(next) + umlauts(") würfeln lassen..."));
    game.board.clickAusgefuehrt();
    QCOMPARE(game.board.state().AmZug, next);
    QCOMPARE(game.scoreboard.text(Field::AktSpieler), QString::number(next));
}

// Rows with no tallies fail in newGame, over the player count itself. Rows with tallies fail
// later, in a justice throw whose drinker is no player. The test tells the two kinds apart by the
// empty list.
void TestBoard::runtimeErrors_data()
{
    QTest::addColumn<QString>("anzSpieler");
    QTest::addColumn<QList<qint64>>("tallies");
    QTest::addColumn<QString>("spWenigste");

    // 21 players would index past the last tally.
    QTest::newRow("21 players") << QStringLiteral("21") << QList<qint64> {} << QString();
    QTest::newRow("no number") << QStringLiteral("zwei") << QList<qint64> {} << QString();
    // Everybody past 9999: the standings keep the old least drinker, here no player at all.
    QTest::newRow("justice for player 25") << QStringLiteral("2") << QList<qint64> { 9999, 10000 } << QStringLiteral("25");
    QTest::newRow("justice for player -1") << QStringLiteral("1") << QList<qint64> { 12000 } << QStringLiteral("-1");
}

void TestBoard::runtimeErrors()
{
    QFETCH(QString, anzSpieler);
    QFETCH(QList<qint64>, tallies);
    QFETCH(QString, spWenigste);

    if (tallies.isEmpty()) {
        // Built by hand, as BoardGame would start its game with a valid count before the text
        // could be set.
        Scoreboard scoreboard(QLocale::c());
        test::ManualClock clock;
        test::ScriptedRandom random;
        Board board(scoreboard, clock, random);
        scoreboard.setText(Field::AnzSpieler, anzSpieler);
        // A draw is on hand in case newGame asks for one, so that an empty script cannot be the
        // cause of the error.
        random.push(0.5f);
        QVERIFY_THROWS_EXCEPTION(RuntimeErrorRaised, board.newGame());
        return;
    }
    BoardGame game(1, 1);
    game.scoreboard.setText(Field::AnzSpieler, anzSpieler);
    BoardState state = game.board.state();
    for (int i = 0; i < tallies.size(); ++i)
        state.Getrunken[static_cast<std::size_t>(i + 1)] = tallies[i];
    TestAccess::setState(game.board, state);
    // With all tallies at 9999 or more, the standings leave this number as it is, and the justice
    // throw takes it for the drinker: 25 or -1.
    game.scoreboard.setText(Field::SpWenigste, spWenigste);
    game.random.pushFace(1, 15);
    game.random.pushFace(2, 15);
    game.random.pushFace(4, 16);
    for (int i = 0; i < 3; ++i)
        game.board.clickWurf();
    QCOMPARE(game.runOut(1), 16);
    QCOMPARE(game.runOut(2), 16);
    // The 4 on the 15th roll earns the extra roll, so 16 ticks pass without a judgement. The 17th
    // stops the die, judges 1 2 4 and raises the error.
    for (int tick = 0; tick < 16; ++tick)
        game.board.tickWurf(3);
    QVERIFY_THROWS_EXCEPTION(RuntimeErrorRaised, game.board.tickWurf(3));
    // The drinker's number was already written to the scoreboard when the tally was looked up, so
    // it stays there after the error.
    QCOMPARE(game.scoreboard.text(Field::Trinker), spWenigste);
}

// The application object is created without a GUI, which the board does not need here; the tests
// call the dice's ticks themselves instead of waiting for timers.
QTEST_GUILESS_MAIN(TestBoard)
#include "tst_board.moc"
