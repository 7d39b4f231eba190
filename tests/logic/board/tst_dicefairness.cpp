// The dice and the choice of the first player are fair, also when every tick falls on the same
// instant of the clock: the time is stirred into the generator, never seeds it afresh.
//
// Chi-square tests against fixed critical values at p = 0.001 on fixed seeds, so the outcome is
// the same on every run.

#include "board/board.h"
#include "board/dice.h"
#include "core/randomsource.h"
#include "scoreboard/scoreboard.h"
#include "support/manualclock.h"

#include <QTest>

#include <array>
#include <vector>

using namespace kelvarn;
using Field = Scoreboard::Field;

namespace {
// Critical values of the chi-square distribution at p = 0.001 by degrees of freedom.
double critical(int degreesOfFreedom)
{
    switch (degreesOfFreedom) {
    case 1:
        return 10.828;
    case 5:
        return 20.515;
    case 11:
        return 31.264;
    case 19:
        return 43.820;
    case 35:
        return 66.619;
    default:
        qFatal("no critical value for %d degrees of freedom", degreesOfFreedom);
    }
}

double chiSquare(const std::vector<std::int64_t>& observed, const std::vector<double>& probabilities)
{
    Q_ASSERT(observed.size() == probabilities.size());
    std::int64_t total = 0;
    for (const auto count : observed)
        total += count;
    double sum = 0.0;
    for (std::size_t i = 0; i < observed.size(); ++i) {
        const double expected = probabilities[i] * static_cast<double>(total);
        const double d = static_cast<double>(observed[i]) - expected;
        sum += d * d / expected;
    }
    return sum;
}

void verifyFair(const char* what, const std::vector<std::int64_t>& observed, const std::vector<double>& probabilities)
{
    const double statistic = chiSquare(observed, probabilities);
    const int df = static_cast<int>(observed.size()) - 1;
    qInfo("%s: chi-square %.3f, %d degrees of freedom, critical %.3f", what, statistic, df, critical(df));
    QVERIFY2(statistic < critical(df), what);
}

std::vector<double> uniform(int cells)
{
    return std::vector<double>(static_cast<std::size_t>(cells), 1.0 / cells);
}

// Die 3 ends on 1 or 6 after 15 rolls, or gets one more roll after 2 to 5.
constexpr std::array<double, 6> dieThree { 10.0 / 36, 4.0 / 36, 4.0 / 36, 4.0 / 36, 4.0 / 36, 10.0 / 36 };
} // namespace

class TestDiceFairness final : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void diceOneAndTwoAreUniform();
    void dieThreeFavoursOneAndSix();
    void triplesAtTheExpectedRate();
    void rulesAtTheirExpectedRates();
    void diceAreIndependent();
    void firstPlayersAreUniform_data();
    void firstPlayersAreUniform();
    void stirredGeneratorGivesIndependentPairs();

private:
    static constexpr int throws = 100000;
    std::array<std::vector<std::int64_t>, 3> m_faces;
    std::vector<std::int64_t> m_pairs12 = std::vector<std::int64_t>(36);
    std::vector<std::int64_t> m_rules = std::vector<std::int64_t>(12);
    std::int64_t m_triples { 0 };
};

void TestDiceFairness::initTestCase()
{
    for (auto& faces : m_faces)
        faces.assign(6, 0);

    // Three quick clicks and every tick on the same clock reading: the hardest case for dice
    // that take their chance from the time.
    Scoreboard scoreboard(QLocale::c());
    scoreboard.setInteger(Field::AnzSpieler, 6);
    test::ManualClock clock(45296.5);
    DiceGenerator generator(0x4B656C7661726Eull);
    Board board(scoreboard, clock, generator);
    board.newGame();
    for (int n = 0; n < throws; ++n) {
        for (int i = 0; i < 3; ++i)
            board.clickWurf();
        while (board.dieTimerRunning(1) || board.dieTimerRunning(2) || board.dieTimerRunning(3))
            for (int die = 1; die <= 3; ++die)
                board.tickWurf(die);
        const BoardState& s = board.state();
        ++m_faces[0][static_cast<std::size_t>(s.Augen1 - 1)];
        ++m_faces[1][static_cast<std::size_t>(s.Augen2 - 1)];
        ++m_faces[2][static_cast<std::size_t>(s.Augen3 - 1)];
        ++m_pairs12[static_cast<std::size_t>((s.Augen1 - 1) * 6 + (s.Augen2 - 1))];
        ++m_rules[static_cast<std::size_t>(numberOf(findRule(s.Augen1, s.Augen2, s.Augen3)) - 1)];
        if (s.Augen1 == s.Augen2 && s.Augen2 == s.Augen3)
            ++m_triples;
        if (board.messenEnabled()) {
            board.clickMessen();
            board.enableAusgefuehrt();
        }
        board.clickAusgefuehrt();
    }
}

void TestDiceFairness::diceOneAndTwoAreUniform()
{
    verifyFair("die 1", m_faces[0], uniform(6));
    verifyFair("die 2", m_faces[1], uniform(6));
}

void TestDiceFairness::dieThreeFavoursOneAndSix()
{
    verifyFair("die 3", m_faces[2], std::vector<double>(dieThree.begin(), dieThree.end()));
}

void TestDiceFairness::triplesAtTheExpectedRate()
{
    // Whatever die 3 does, the chance that it matches two equal dice stays 1/36.
    verifyFair("triples", { m_triples, throws - m_triples }, { 1.0 / 36, 35.0 / 36 });
}

void TestDiceFairness::rulesAtTheirExpectedRates()
{
    std::vector<double> expected(12, 0.0);
    for (std::int16_t a = 1; a <= 6; ++a)
        for (std::int16_t b = 1; b <= 6; ++b)
            for (std::int16_t c = 1; c <= 6; ++c)
                expected[static_cast<std::size_t>(numberOf(findRule(a, b, c)) - 1)]
                    += dieThree[static_cast<std::size_t>(c - 1)] / 36.0;
    verifyFair("rules", m_rules, expected);
}

void TestDiceFairness::diceAreIndependent()
{
    verifyFair("dice 1 and 2 together", m_pairs12, uniform(36));
}

void TestDiceFairness::firstPlayersAreUniform_data()
{
    QTest::addColumn<int>("players");
    QTest::newRow("2 players") << 2;
    QTest::newRow("6 players") << 6;
    QTest::newRow("20 players") << 20;
}

void TestDiceFairness::firstPlayersAreUniform()
{
    QFETCH(int, players);
    Scoreboard scoreboard(QLocale::c());
    scoreboard.setInteger(Field::AnzSpieler, players);
    test::ManualClock clock(30000.0);
    DiceGenerator generator(static_cast<std::uint64_t>(players) * 7919u);
    std::vector<std::int64_t> counts(static_cast<std::size_t>(players));
    for (int run = 0; run < 100000; ++run) {
        Board board(scoreboard, clock, generator);
        board.newGame();
        const std::int16_t first = board.state().AmZug;
        QVERIFY(first >= 1 && first <= players);
        ++counts[static_cast<std::size_t>(first - 1)];
    }
    verifyFair(qPrintable(QStringLiteral("first of %1 players").arg(players)), counts, uniform(players));
}

void TestDiceFairness::stirredGeneratorGivesIndependentPairs()
{
    DiceGenerator generator(2024);
    std::vector<std::int64_t> pairs(36);
    for (int i = 0; i < 300000; ++i) {
        generator.mixTime(61.25);
        const int first = rollFace(generator.next()) - 1;
        generator.mixTime(61.25);
        const int second = rollFace(generator.next()) - 1;
        ++pairs[static_cast<std::size_t>(first * 6 + second)];
    }
    verifyFair("consecutive faces, same time stirred in", pairs, uniform(36));
}

QTEST_GUILESS_MAIN(TestDiceFairness)
#include "tst_dicefairness.moc"
