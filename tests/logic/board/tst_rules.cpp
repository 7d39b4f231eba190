#include "board/rules.h"

#include "boardgame.h"
#include "support/require.h"
#include "support/testaccess.h"

#include <QRegularExpression>
#include <QString>
#include <QTest>

#include <array>
#include <numeric>
#include <vector>

using namespace kelvarn;
using kelvarn::test::BoardGame;

// Whom a rule's message concerns, as the players read it.
enum class Who {
    Nobody,
    Named, // the player whose number the message names
    Thrower, // the player who threw
    Following, // the player after the thrower in the direction of play before the throw
    Least, // the player who had drunk least before the throw, the lower number of a tie
};
Q_DECLARE_METATYPE(Who)

namespace {
// A table to throw at: the thrower, the direction and the tallies are chosen so that the named,
// the throwing and the following player differ wherever a rule lets them.
struct Table {
    const char* name;
    int players;
    std::int16_t thrower;
    Direction direction;
    std::vector<std::int64_t> tallies; // players 1 to N
    int least;
};

const Table tables[] = {
    { "5 players, 3 throws ascending", 5, 3, Direction::Ascending, { 2, 2, 2, 2, 1 }, 5 },
    { "5 players, 1 throws descending", 5, 1, Direction::Descending, { 2, 2, 1, 2, 2 }, 3 },
    { "20 players, 20 throws ascending", 20, 20, Direction::Ascending,
        { 3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 2, 2, 3, 3 }, 17 },
};

// Worked out here from the seat numbers alone, not by the board's own step.
int following(const Table& table)
{
    if (table.direction == Direction::Ascending)
        return table.thrower == table.players ? 1 : table.thrower + 1;
    return table.thrower == 1 ? table.players : table.thrower - 1;
}

// The player a message names, "(Spieler 4)"; 0 where it names none.
int namedPlayer(const QString& message)
{
    static const QRegularExpression named(QStringLiteral("\\(Spieler (\\d+)\\)"));
    const auto match = named.match(message);
    return match.hasMatch() ? match.captured(1).toInt() : 0;
}

// The amount a message has somebody drink, "0.2l", in units of 0.1 l; 0 where it names none.
int announcedUnits(const QString& message)
{
    static const QRegularExpression amount(QStringLiteral("(\\d+)\\.(\\d)l "));
    const auto match = amount.match(message);
    return match.hasMatch() ? match.captured(1).toInt() * 10 + match.captured(2).toInt() : 0;
}

// How many of the 216 ordered throws each row decides, worked out from the faces: three sixes
// once; two sixes in the row's places beside any of five other faces; three ones once; two ones
// in the row's places beside any of five (a six there too: the sixes need two); three threes
// once; the three other triples; 1, 2 and 4 in their six orders; the rest, 216 - 42.
constexpr std::array<int, 12> throwsDecided { 1, 5, 5, 5, 1, 5, 5, 5, 1, 3, 6, 174 };
static_assert(std::accumulate(throwsDecided.begin(), throwsDecided.end(), 0) == 6 * 6 * 6);

// Plays the throw at the table, and checks that the board judged it by the rule (the rule's
// message and picture) and that the drink and the next turn go as the message says they do.
[[nodiscard]] bool playsAsAnnounced(const Table& table, const Rule& rule, std::int16_t a, std::int16_t b,
    std::int16_t c, Who drinks, Who throwsNext)
{
    BoardGame game(table.players, table.thrower);
    BoardState state = game.board.state();
    for (std::size_t seat = 1; seat <= table.tallies.size(); ++seat)
        state.Getrunken[seat] = table.tallies[seat - 1];
    state.GesamtBier = std::accumulate(table.tallies.begin(), table.tallies.end(), std::int64_t { 0 });
    state.Richtung = table.direction;
    TestAccess::setState(game.board, state);
    game.scoreboard.setText(Scoreboard::Field::Trinker, QStringLiteral("0"));

    KELVARN_REQUIRE(game.throwDice(a, b, c) >= 0);
    const QString message = game.board.aktion();
    KELVARN_REQUIRE2(message.startsWith(QString::fromUtf16(rule.messageBegin))
            && message.endsWith(QString::fromUtf16(rule.messageEnd)),
        qPrintable(message));
    KELVARN_REQUIRE(game.board.visibleIcon() == rule.icon);
    const int named = namedPlayer(message);
    const int units = announcedUnits(message);
    KELVARN_REQUIRE2(named != 0 || (drinks != Who::Named && throwsNext != Who::Named), qPrintable(message));
    KELVARN_REQUIRE2((units != 0) == (drinks != Who::Nobody), qPrintable(message));

    const auto seatOf = [&](Who who) -> int {
        switch (who) {
        case Who::Nobody:
            return 0;
        case Who::Named:
            return named;
        case Who::Thrower:
            return table.thrower;
        case Who::Following:
            return following(table);
        case Who::Least:
            return table.least;
        }
        return 0;
    };
    const int drinker = seatOf(drinks);
    const BoardState& after = game.board.state();
    for (int seat = 1; seat <= table.players; ++seat)
        KELVARN_REQUIRE_COMPARE(after.Getrunken[static_cast<std::size_t>(seat)],
            state.Getrunken[static_cast<std::size_t>(seat)] + (seat == drinker ? units : 0));
    KELVARN_REQUIRE_COMPARE(after.GesamtBier, state.GesamtBier + units);
    KELVARN_REQUIRE_COMPARE(game.scoreboard.text(Scoreboard::Field::Trinker), QString::number(drinker));
    KELVARN_REQUIRE_COMPARE(game.board.messenEnabled(), drinker != 0);
    KELVARN_REQUIRE_COMPARE(game.board.ausgefuehrtEnabled(), drinker == 0);

    if (game.board.messenEnabled())
        game.timeDrink();
    game.board.clickAusgefuehrt();
    const int next = seatOf(throwsNext);
    KELVARN_REQUIRE_COMPARE(int(game.board.state().AmZug), next);
    // A player the message names is the one who drinks or the one who throws next.
    KELVARN_REQUIRE2(named == 0 || named == drinker || named == next, qPrintable(message));
    return true;
}
} // namespace

class TestRules final : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void eachRuleDoesWhatItsMessageSays_data();
    void eachRuleDoesWhatItsMessageSays();
    void firstMatchDecides_data();
    void firstMatchDecides();
    void drinkingRulesAreExactlyThoseWithADrinker();
};

void TestRules::eachRuleDoesWhatItsMessageSays_data()
{
    QTest::addColumn<int>("rule");
    QTest::addColumn<Who>("drinks");
    QTest::addColumn<Who>("throwsNext");
    QTest::addColumn<int>("throws");

    QTest::newRow("1 three sixes: the next drinks 0.2 l") << 1 << Who::Named << Who::Named << throwsDecided[0];
    QTest::newRow("2 sixes on dice 1 and 2: the next drinks") << 2 << Who::Named << Who::Named << throwsDecided[1];
    QTest::newRow("3 sixes on dice 1 and 3: the next drinks") << 3 << Who::Named << Who::Named << throwsDecided[2];
    QTest::newRow("4 sixes on dice 2 and 3: the next drinks") << 4 << Who::Named << Who::Named << throwsDecided[3];
    QTest::newRow("5 three ones: shots, nobody tallied") << 5 << Who::Nobody << Who::Following << throwsDecided[4];
    QTest::newRow("6 ones on dice 1 and 2: the thrower drinks") << 6 << Who::Thrower << Who::Named << throwsDecided[5];
    QTest::newRow("7 ones on dice 1 and 3: the thrower drinks") << 7 << Who::Thrower << Who::Named << throwsDecided[6];
    QTest::newRow("8 ones on dice 2 and 3: the thrower drinks") << 8 << Who::Thrower << Who::Named << throwsDecided[7];
    QTest::newRow("9 three threes: the named throws after the reversal") << 9 << Who::Nobody << Who::Named << throwsDecided[8];
    QTest::newRow("10 another triple: the thrower again") << 10 << Who::Nobody << Who::Thrower << throwsDecided[9];
    QTest::newRow("11 justice: the least drinker drinks") << 11 << Who::Least << Who::Following << throwsDecided[10];
    QTest::newRow("12 anything else: the named throws") << 12 << Who::Nobody << Who::Named << throwsDecided[11];
}

void TestRules::eachRuleDoesWhatItsMessageSays()
{
    // Every throw the rule decides, played through the board at each table: the board judges it
    // by this rule, and what the players read is what then happens to the tallies and to the
    // turn. All 216 throws go through the rows, each counted by the row that took it.
    QFETCH(int, rule);
    QFETCH(Who, drinks);
    QFETCH(Who, throwsNext);
    QFETCH(int, throws);
    int decided = 0;
    for (std::int16_t a = 1; a <= 6; ++a)
        for (std::int16_t b = 1; b <= 6; ++b)
            for (std::int16_t c = 1; c <= 6; ++c) {
                const Rule& deciding = findRule(a, b, c);
                if (numberOf(deciding) != rule)
                    continue;
                ++decided;
                for (const Table& table : tables) {
                    const QByteArray where
                        = QStringLiteral("%1 %2 %3 at %4").arg(a).arg(b).arg(c).arg(QLatin1String(table.name)).toUtf8();
                    QVERIFY2(playsAsAnnounced(table, deciding, a, b, c, drinks, throwsNext), where.constData());
                }
            }
    QCOMPARE(decided, throws);
}

void TestRules::firstMatchDecides_data()
{
    QTest::addColumn<int>("a");
    QTest::addColumn<int>("b");
    QTest::addColumn<int>("c");
    QTest::addColumn<int>("rule");

    QTest::newRow("6 6 6") << 6 << 6 << 6 << 1;
    QTest::newRow("6 6 1 sixes beat ones") << 6 << 6 << 1 << 2;
    QTest::newRow("6 1 6") << 6 << 1 << 6 << 3;
    QTest::newRow("1 6 6") << 1 << 6 << 6 << 4;
    QTest::newRow("4 6 6") << 4 << 6 << 6 << 4;
    QTest::newRow("1 1 1") << 1 << 1 << 1 << 5;
    QTest::newRow("1 1 6 ones beside a six") << 1 << 1 << 6 << 6;
    QTest::newRow("1 3 1") << 1 << 3 << 1 << 7;
    QTest::newRow("6 1 1") << 6 << 1 << 1 << 8;
    QTest::newRow("3 3 3") << 3 << 3 << 3 << 9;
    QTest::newRow("2 2 2") << 2 << 2 << 2 << 10;
    QTest::newRow("4 4 4") << 4 << 4 << 4 << 10;
    QTest::newRow("5 5 5") << 5 << 5 << 5 << 10;
    QTest::newRow("1 2 4") << 1 << 2 << 4 << 11;
    QTest::newRow("4 2 1") << 4 << 2 << 1 << 11;
    QTest::newRow("2 4 1") << 2 << 4 << 1 << 11;
    QTest::newRow("1 4 2") << 1 << 4 << 2 << 11;
    QTest::newRow("3 3 1") << 3 << 3 << 1 << 12;
    QTest::newRow("2 2 4") << 2 << 2 << 4 << 12;
    QTest::newRow("5 5 6") << 5 << 5 << 6 << 12;
    QTest::newRow("1 2 3") << 1 << 2 << 3 << 12;
    QTest::newRow("6 5 4") << 6 << 5 << 4 << 12;
    QTest::newRow("1 4 6") << 1 << 4 << 6 << 12;
    QTest::newRow("1 2 2 no pair of ones") << 1 << 2 << 2 << 12;
}

void TestRules::firstMatchDecides()
{
    QFETCH(int, a);
    QFETCH(int, b);
    QFETCH(int, c);
    QFETCH(int, rule);
    QCOMPARE(numberOf(findRule(static_cast<std::int16_t>(a), static_cast<std::int16_t>(b), static_cast<std::int16_t>(c))),
        rule);
}

void TestRules::drinkingRulesAreExactlyThoseWithADrinker()
{
    // A drink due without units, or units without a drinker, would leave the tally and the drink
    // timer disagreeing.
    for (const Rule& rule : rules) {
        const int number = numberOf(rule);
        QCOMPARE(rule.drinkDue(), rule.units > 0);
        QCOMPARE(rule.drinkDue(), number <= 4 || (number >= 6 && number <= 8) || number == 11);
        if (rule.drinkDue())
            QVERIFY(rule.icon.has_value());
    }
}

QTEST_APPLESS_MAIN(TestRules)
#include "tst_rules.moc"
