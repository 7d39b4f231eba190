#include "core/numbers.h"

#include <QTest>

#include <cmath>
#include <limits>

using namespace kelvarn;

Q_DECLARE_METATYPE(std::optional<double>)
Q_DECLARE_METATYPE(std::optional<std::int16_t>)

namespace {
// The locale's own group separator, as the toolkit's locale data has it: fr_FR groups with a
// narrow no-break space, de_CH with a right single quote up to Qt 6.8 and with an apostrophe
// from Qt 6.11's locale data on.
QString groupOf(const char* name)
{
    return QLocale(QString::fromLatin1(name)).groupSeparator();
}
constexpr std::optional<double> notANumber = std::nullopt;
} // namespace

class TestNumbers final : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void readNumber_data();
    void readNumber();
    void formatNumber_data();
    void formatNumber();
    void formatThenReadIsExact_data();
    void formatThenReadIsExact();
    void toInteger_data();
    void toInteger();
    void formatInteger();
    void megabyteTextsAreReadToTheirValue();
};

void TestNumbers::readNumber_data()
{
    QTest::addColumn<QString>("locale");
    QTest::addColumn<QString>("text");
    QTest::addColumn<std::optional<double>>("expected");

    const auto row = [](const char* name, const char* locale, const QString& text, std::optional<double> value) {
        QTest::newRow(name) << QString::fromLatin1(locale) << text << value;
    };
    row("en plain", "en_US", "5", 5.0);
    row("en fraction", "en_US", "2.7", 2.7);
    row("en group anywhere", "en_US", "1,5", 15.0);
    row("en groups", "en_US", "1,000,000.25", 1000000.25);
    row("en groups oddly placed", "en_US", "12,34,5", 12345.0);
    row("en comma then point", "en_US", "1,2.5", 12.5);
    row("en blanks around", "en_US", "  5 ", 5.0);
    row("en tabs around", "en_US", "\t7\t", 7.0);
    row("en blank inside", "en_US", "1 5", notANumber);
    row("en plus", "en_US", "+3", 3.0);
    row("en minus", "en_US", "-3", -3.0);
    row("en minus half", "en_US", "-0.5", -0.5);
    row("en sign after blanks", "en_US", " -4", -4.0);
    row("en double sign", "en_US", "--4", notANumber);
    row("en sign alone", "en_US", "-", notANumber);
    row("en blank after sign", "en_US", "- 4", notANumber);
    row("en leading point", "en_US", ".5", 0.5);
    row("en trailing point", "en_US", "5.", 5.0);
    row("en point alone", "en_US", ".", notANumber);
    row("en leading group", "en_US", ",5", notANumber);
    row("en two points", "en_US", "1.2.3", notANumber);
    row("en exponent", "en_US", "1E3", 1000.0);
    row("en small exponent letter", "en_US", "2e1", 20.0);
    row("en negative exponent", "en_US", "25E-1", 2.5);
    row("en exponent plus", "en_US", "1.5E+1", 15.0);
    row("en exponent without digits", "en_US", "1E", notANumber);
    row("en exponent sign only", "en_US", "1E-", notANumber);
    row("en exponent alone", "en_US", "E5", notANumber);
    row("en overflow", "en_US", "1E400", notANumber);
    row("en underflow is zero", "en_US", "1E-400", 0.0);
    row("en huge exponent", "en_US", "1E99999999999999999999", notANumber);
    row("en huge negative exponent", "en_US", "1E-99999999999999999999", 0.0);
    row("en leading zeros", "en_US", "0007", 7.0);
    row("en zero", "en_US", "0", 0.0);
    row("en initial time", "en_US", "0.00", 0.0);
    row("en empty", "en_US", "", notANumber);
    row("en blanks only", "en_US", "   ", notANumber);
    row("en letters", "en_US", "abc", notANumber);
    row("en trailing letter", "en_US", "5x", notANumber);
    row("en hex", "en_US", "0x10", notANumber);
    row("en infinity word", "en_US", "inf", notANumber);
    row("en nan word", "en_US", "nan", notANumber);
    row("en decimal comma is a group", "en_US", "2,7", 27.0);

    row("de 1.5 is fifteen", "de_DE", "1.5", 15.0);
    row("de 1,5 is one and a half", "de_DE", "1,5", 1.5);
    row("de groups", "de_DE", "1.000.000,5", 1000000.5);
    row("de blanks", "de_DE", " 5 ", 5.0);
    row("de minus", "de_DE", "-0,5", -0.5);
    row("de exponent", "de_DE", "2,5E2", 250.0);
    row("de two commas", "de_DE", "1,2,3", notANumber);
    row("de point after comma", "de_DE", "1,2.3", notANumber);
    row("de initial time has a point", "de_DE", "0.00", 0.0);
    row("de initial record has a point", "de_DE", "9.99", 999.0);
    row("de empty", "de_DE", "", notANumber);

    row("fr decimal comma", "fr_FR", "2,5", 2.5);
    row("fr point is nothing", "fr_FR", "1.5", notANumber);
    row("fr group", "fr_FR", "1" + groupOf("fr_FR") + "000", 1000.0);
    row("fr plain blank is no group", "fr_FR", "1 000", notANumber);
    row("fr blanks around", "fr_FR", " 12 ", 12.0);

    row("ch decimal point", "de_CH", "2.5", 2.5);
    row("ch group", "de_CH", "1" + groupOf("de_CH") + "000.5", 1000.5);
    row("ch comma is nothing", "de_CH", "1,5", notANumber);
}

void TestNumbers::readNumber()
{
    QFETCH(QString, locale);
    QFETCH(QString, text);
    QFETCH(std::optional<double>, expected);
    const auto actual = kelvarn::readNumber(text, QLocale(locale));
    QCOMPARE(actual.has_value(), expected.has_value());
    if (expected)
        QCOMPARE(*actual, *expected);
}

void TestNumbers::formatNumber_data()
{
    QTest::addColumn<QString>("locale");
    QTest::addColumn<double>("value");
    QTest::addColumn<QString>("expected");

    QTest::newRow("en whole") << "en_US" << 20.0 << "20";
    QTest::newRow("en hundredth") << "en_US" << 0.01 << "0.01";
    QTest::newRow("en tenth without trailing zero") << "en_US" << 0.1 << "0.1";
    QTest::newRow("en one") << "en_US" << 1.0 << "1";
    QTest::newRow("en no grouping") << "en_US" << 1234567.5 << "1234567.5";
    QTest::newRow("en negative") << "en_US" << -2.5 << "-2.5";
    QTest::newRow("en zero") << "en_US" << 0.0 << "0";
    QTest::newRow("en negative zero") << "en_US" << -0.0 << "0";
    QTest::newRow("en 15 digits") << "en_US" << 0.1 + 0.2 << "0.3";
    QTest::newRow("en third") << "en_US" << 1.0 / 3.0 << "0.333333333333333";
    QTest::newRow("de hundredth") << "de_DE" << 0.01 << "0,01";
    QTest::newRow("de whole") << "de_DE" << 4.0 << "4";
    QTest::newRow("de no grouping") << "de_DE" << 12345.67 << "12345,67";
    QTest::newRow("fr comma") << "fr_FR" << 4.37 << "4,37";
    QTest::newRow("ch point") << "de_CH" << 4.37 << "4.37";
}

void TestNumbers::formatNumber()
{
    QFETCH(QString, locale);
    QFETCH(double, value);
    QFETCH(QString, expected);
    QCOMPARE(kelvarn::formatNumber(value, QLocale(locale)), expected);
}

void TestNumbers::formatThenReadIsExact_data()
{
    QTest::addColumn<QString>("locale");
    for (const char* name : { "en_US", "de_DE", "fr_FR", "de_CH" })
        QTest::newRow(name) << QString::fromLatin1(name);
}

void TestNumbers::formatThenReadIsExact()
{
    // What a writer writes, a reader must read back: the drink times and the counts all travel
    // through text.
    QFETCH(QString, locale);
    const QLocale l(locale);
    for (int hundredths = 0; hundredths <= 100000; hundredths += 7) {
        const double value = hundredths / 100.0;
        const auto back = kelvarn::readNumber(kelvarn::formatNumber(value, l), l);
        QVERIFY(back);
        QCOMPARE(*back, value);
    }
}

void TestNumbers::toInteger_data()
{
    QTest::addColumn<double>("value");
    QTest::addColumn<std::optional<std::int16_t>>("expected");
    QTest::addColumn<bool>("fitsInt32");

    QTest::newRow("whole") << 7.0 << std::optional<std::int16_t>(7) << true;
    QTest::newRow("nearest below") << 2.4 << std::optional<std::int16_t>(2) << true;
    QTest::newRow("nearest above") << 2.6 << std::optional<std::int16_t>(3) << true;
    QTest::newRow("half to even down") << 2.5 << std::optional<std::int16_t>(2) << true;
    QTest::newRow("half to even up") << 3.5 << std::optional<std::int16_t>(4) << true;
    QTest::newRow("negative half") << -0.5 << std::optional<std::int16_t>(0) << true;
    QTest::newRow("negative one and a half") << -1.5 << std::optional<std::int16_t>(-2) << true;
    QTest::newRow("int16 max") << 32767.0 << std::optional<std::int16_t>(32767) << true;
    QTest::newRow("int16 max by rounding") << 32767.4 << std::optional<std::int16_t>(32767) << true;
    QTest::newRow("int16 overflow by rounding") << 32767.5 << std::optional<std::int16_t>() << true;
    QTest::newRow("int16 min") << -32768.0 << std::optional<std::int16_t>(-32768) << true;
    QTest::newRow("int16 underflow") << -32769.0 << std::optional<std::int16_t>() << true;
    QTest::newRow("hundred thousand") << 100000.0 << std::optional<std::int16_t>() << true;
    QTest::newRow("int32 overflow") << 3e9 << std::optional<std::int16_t>() << false;
    QTest::newRow("infinity") << std::numeric_limits<double>::infinity() << std::optional<std::int16_t>() << false;
    QTest::newRow("nan") << std::numeric_limits<double>::quiet_NaN() << std::optional<std::int16_t>() << false;
}

void TestNumbers::toInteger()
{
    QFETCH(double, value);
    QFETCH(std::optional<std::int16_t>, expected);
    QFETCH(bool, fitsInt32);
    QCOMPARE(kelvarn::toInt16(value), expected);
    QCOMPARE(kelvarn::toInt32(value).has_value(), fitsInt32);
    if (expected)
        QCOMPARE(*kelvarn::toInt32(value), std::int32_t(*expected));
}

void TestNumbers::formatInteger()
{
    QCOMPARE(kelvarn::formatInteger(0), QStringLiteral("0"));
    QCOMPARE(kelvarn::formatInteger(20), QStringLiteral("20"));
    QCOMPARE(kelvarn::formatInteger(-3), QStringLiteral("-3"));
    QCOMPARE(kelvarn::formatInteger(1234567), QStringLiteral("1234567"));
    QCOMPARE(kelvarn::formatInteger(std::numeric_limits<std::int64_t>::min()), QStringLiteral("-9223372036854775808"));
}

void TestNumbers::megabyteTextsAreReadToTheirValue()
{
    // Megabytes pasted into the text box: read, judged and done with, without a crash.
    const QLocale de(QStringLiteral("de_DE"));
    const qsizetype size = 4 * 1024 * 1024;
    const QString digits(size, u'7');
    const auto many = kelvarn::readNumber(digits, de);
    QVERIFY(!many); // 4 million digits overflow a double

    QString tiny = QStringLiteral("0,") + QString(size, u'0') + u'5';
    const auto small = kelvarn::readNumber(tiny, de);
    QVERIFY(small);
    QCOMPARE(*small, 0.0);

    QString grouped;
    grouped.reserve(size);
    grouped += u'1';
    while (grouped.size() < size)
        grouped += u'.';
    const auto one = kelvarn::readNumber(grouped, de);
    QVERIFY(one);
    QCOMPARE(*one, 1.0);

    const QString blanks = QString(size, u' ') + u'5' + QString(size, u' ');
    QCOMPARE(kelvarn::readNumber(blanks, de), std::optional<double>(5.0));

    const QString longExponent = QStringLiteral("1E-") + QString(size, u'9');
    QCOMPARE(kelvarn::readNumber(longExponent, de), std::optional<double>(0.0));

    // Many digits that still fit a double: rounded like the exact value.
    const QString longFraction = QStringLiteral("0,") + QString(size, u'3');
    const auto third = kelvarn::readNumber(longFraction, de);
    QVERIFY(third);
    QCOMPARE(*third, 1.0 / 3.0);
}

QTEST_GUILESS_MAIN(TestNumbers)
#include "tst_numbers.moc"
