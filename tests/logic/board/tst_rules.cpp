#include "board/rules.h"

#include <QString>
#include <QTest>

#include <array>

using namespace kelvarn;

class TestRules final : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void eachRuleDecidesItsCount_data();
    void eachRuleDecidesItsCount();
    void firstMatchDecides_data();
    void firstMatchDecides();
    void drinkingRulesAreExactlyThoseWithADrinker();
};

void TestRules::eachRuleDecidesItsCount_data()
{
    QTest::addColumn<int>("rule");
    QTest::addColumn<int>("count");
    const std::array<int, 12> counts { 1, 5, 5, 5, 1, 5, 5, 5, 1, 3, 6, 174 };
    for (int i = 0; i < 12; ++i)
        QTest::addRow("rule %d", i + 1) << i + 1 << counts[static_cast<std::size_t>(i)];
}

void TestRules::eachRuleDecidesItsCount()
{
    QFETCH(int, rule);
    QFETCH(int, count);
    int decided = 0;
    int total = 0;
    for (std::int16_t a = 1; a <= 6; ++a)
        for (std::int16_t b = 1; b <= 6; ++b)
            for (std::int16_t c = 1; c <= 6; ++c) {
                ++total;
                if (findRule(a, b, c).number == rule)
                    ++decided;
            }
    QCOMPARE(total, 216);
    QCOMPARE(decided, count);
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
    QCOMPARE(findRule(static_cast<std::int16_t>(a), static_cast<std::int16_t>(b), static_cast<std::int16_t>(c)).number,
        rule);
}

void TestRules::drinkingRulesAreExactlyThoseWithADrinker()
{
    // A drink due without units, or units without a drinker, would leave the tally and the drink
    // timer disagreeing.
    for (const Rule& rule : rules) {
        QCOMPARE(rule.drinkDue(), rule.units > 0);
        QCOMPARE(rule.drinkDue(), rule.number <= 4 || (rule.number >= 6 && rule.number <= 8) || rule.number == 11);
        if (rule.drinkDue())
            QVERIFY(rule.icon.has_value());
    }
}

QTEST_APPLESS_MAIN(TestRules)
#include "tst_rules.moc"
