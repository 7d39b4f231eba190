#include "board/dice.h"
#include "core/randomsource.h"
#include "support/testaccess.h"

#include <QTest>

#include <array>
#include <cmath>
#include <vector>

using namespace kelvarn;

class TestDice final : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void everyGeneratorValueGivesAFace();
    void sameSeedSameSequence();
    void differentSeedsDiffer();
    void valuesAreWholeMultiplesOf24Bits();
    void sameTimeMixedTwiceStillMovesOn();
    void timeChangesTheSequence();
};

void TestDice::everyGeneratorValueGivesAFace()
{
    // All 2^24 values the generator can give: never a 0 or a 7, and each face gets its sixth.
    std::array<std::int64_t, 8> counts {};
    constexpr std::uint32_t values = 1u << 24;
    for (std::uint32_t k = 0; k < values; ++k) {
        const std::int16_t face = rollFace(static_cast<float>(k) * 0x1p-24f);
        if (face < 1 || face > 6)
            QFAIL(qPrintable(QStringLiteral("value %1 gives face %2").arg(k).arg(face)));
        ++counts[static_cast<std::size_t>(face)];
    }
    for (int face = 1; face <= 6; ++face)
        QVERIFY2(std::abs(counts[static_cast<std::size_t>(face)] - static_cast<std::int64_t>(values / 6)) <= 2,
            qPrintable(QStringLiteral("face %1: %2").arg(face).arg(counts[static_cast<std::size_t>(face)])));
    QCOMPARE(rollFace(1.0f - 0x1p-24f), std::int16_t { 6 });
    QCOMPARE(rollFace(0.0f), std::int16_t { 1 });
}

void TestDice::sameSeedSameSequence()
{
    DiceGenerator a(42);
    DiceGenerator b(42);
    for (int i = 0; i < 1000; ++i) {
        if (i % 7 == 0) {
            a.mixTime(3600.25 + i);
            b.mixTime(3600.25 + i);
        }
        QCOMPARE(a.next(), b.next());
    }
}

void TestDice::differentSeedsDiffer()
{
    DiceGenerator a(1);
    DiceGenerator b(2);
    int same = 0;
    for (int i = 0; i < 1000; ++i)
        same += a.next() == b.next() ? 1 : 0;
    QVERIFY2(same < 5, qPrintable(QString::number(same)));

    // Two games started without a seed play differently.
    DiceGenerator c;
    DiceGenerator d;
    same = 0;
    for (int i = 0; i < 1000; ++i)
        same += c.next() == d.next() ? 1 : 0;
    QVERIFY2(same < 5, qPrintable(QString::number(same)));
}

void TestDice::valuesAreWholeMultiplesOf24Bits()
{
    DiceGenerator generator(7);
    float lowest = 1.0f;
    float highest = 0.0f;
    for (int i = 0; i < 100000; ++i) {
        const float r = generator.next();
        QVERIFY(r >= 0.0f && r < 1.0f);
        const float scaled = r * 0x1p24f;
        QCOMPARE(scaled, std::floor(scaled));
        lowest = std::min(lowest, r);
        highest = std::max(highest, r);
    }
    // The whole range is used, not some corner of it.
    QVERIFY(lowest < 0.001f);
    QVERIFY(highest > 0.999f);
}

void TestDice::sameTimeMixedTwiceStillMovesOn()
{
    // Setting the state from the time would make every die that ticks at this instant show the
    // same face; stirring it in must not.
    DiceGenerator generator(99);
    std::vector<float> values;
    for (int i = 0; i < 200; ++i) {
        generator.mixTime(45296.5);
        values.push_back(generator.next());
    }
    int repeats = 0;
    for (std::size_t i = 1; i < values.size(); ++i)
        repeats += values[i] == values[i - 1] ? 1 : 0;
    QCOMPARE(repeats, 0);

    // Nor may two generators in different states fall in step after the same stir.
    DiceGenerator a(1);
    DiceGenerator b(2);
    a.mixTime(45296.5);
    b.mixTime(45296.5);
    QVERIFY(TestAccess::next64(a) != TestAccess::next64(b));
}

void TestDice::timeChangesTheSequence()
{
    DiceGenerator a(5);
    DiceGenerator b(5);
    a.mixTime(100.0);
    b.mixTime(100.1);
    int same = 0;
    for (int i = 0; i < 100; ++i)
        same += a.next() == b.next() ? 1 : 0;
    QVERIFY2(same < 3, qPrintable(QString::number(same)));
}

QTEST_APPLESS_MAIN(TestDice)
#include "tst_dice.moc"
