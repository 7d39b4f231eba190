// The count typed on the welcome window: read as a number by the locale, cut down to the whole
// number at or below it, and accepted from 1 to 20; the Ok writes an accepted count to the
// scoreboard and marks the game as started, and a rejected entry writes nothing.

#include "scoreboard/scoreboard.h"
#include "welcome/playercount.h"

#include <QLocale>
#include <QSignalSpy>
#include <QTest>

#include <optional>

using namespace kelvarn;
using Field = Scoreboard::Field;

Q_DECLARE_METATYPE(std::optional<int>)

namespace {
const QLocale german(QLocale::German, QLocale::Germany);
const QLocale french(QLocale::French, QLocale::France);
constexpr std::optional<int> rejected = std::nullopt;
} // namespace

class TestPlayerCount final : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void readPlayerCount_data();
    void readPlayerCount();
    void enterPlayerCount_data();
    void enterPlayerCount();
    void acceptedCountWrittenBack_data();
    void acceptedCountWrittenBack();
};

void TestPlayerCount::readPlayerCount_data()
{
    QTest::addColumn<QLocale>("locale");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<std::optional<int>>("count");

    const auto row = [](const char* name, const QLocale& locale, const char* typed, std::optional<int> count) {
        QTest::newRow(name) << locale << QString::fromUtf8(typed) << count;
    };
    const QLocale c = QLocale::c();

    // The range, 1 to 20.
    row("0", c, "0", rejected);
    row("minus 0", c, "-0", rejected);
    row("1", c, "1", 1);
    row("5", c, "5", 5);
    row("20", c, "20", 20);
    row("21", c, "21", rejected);
    row("-3", c, "-3", rejected);
    row("leading zeros", c, "007", 7);
    row("plus", c, "+4", 4);
    row("exponent 20", c, "2E1", 20);
    // Beyond 16 bits is an overflow, rejected like 21; not wrapped round into the range
    // (65537 and 65556 would wrap to 1 and 20).
    row("100000", c, "100000", rejected);
    row("exponent 100000", c, "1E5", rejected);
    row("largest 16 bits", c, "32767", rejected);
    row("just beyond 16 bits", c, "32768", rejected);
    row("below 16 bits", c, "-32769", rejected);
    row("wraps to 1", c, "65537", rejected);
    row("wraps to 20", c, "65556", rejected);

    // No number at all.
    row("empty", c, "", rejected);
    row("blanks only", c, "   ", rejected);
    row("a tab only", c, "\t", rejected);
    row("letters", c, "vier", rejected);
    row("a number and letters", c, "4 Spieler", rejected);
    row("a blank inside", c, "1 2", rejected);
    row("a sign alone", c, "-", rejected);

    // Fractions go to the whole number at or below them, by the locale's decimal separator.
    row("2.7", c, "2.7", 2);
    row("20.5", c, "20.5", 20);
    row("20.999", c, "20.999", 20);
    row("1.0", c, "1.0", 1);
    row("0.9", c, "0.9", rejected);
    row("-0.5 is -1", c, "-0.5", rejected);
    row("de 2,7", german, "2,7", 2);
    row("de 20,5", german, "20,5", 20);
    row("de 0,9", german, "0,9", rejected);
    row("de -0,5", german, "-0,5", rejected);

    // Blanks around the number are ignored.
    row("blanks around", c, " 5 ", 5);
    row("tabs around", c, "\t5\t", 5);
    row("de blanks around a fraction", german, "  2,5 ", 2);

    // In German the point groups the digits and the comma is the decimal separator.
    row("de 1.5 is 15", german, "1.5", 15);
    row("de 1,5 is one and a half", german, "1,5", 1);
    row("de 2.1 is 21", german, "2.1", rejected);
    row("de 1.000 is a thousand", german, "1.000", rejected);
    // The C locale groups by the comma.
    row("C 1,5 is 15", c, "1,5", 15);
    // A French comma is the decimal separator; a point is no part of a number there.
    row("fr 2,7", french, "2,7", 2);
    row("fr 2.7", french, "2.7", rejected);
}

void TestPlayerCount::readPlayerCount()
{
    QFETCH(QLocale, locale);
    QFETCH(QString, typed);
    QFETCH(std::optional<int>, count);
    QCOMPARE(kelvarn::readPlayerCount(typed, locale), count);
}

// The same entries through the Ok, on a scoreboard of that locale.
void TestPlayerCount::enterPlayerCount_data()
{
    readPlayerCount_data();
}

void TestPlayerCount::enterPlayerCount()
{
    QFETCH(QLocale, locale);
    QFETCH(QString, typed);
    QFETCH(std::optional<int>, count);

    Scoreboard scoreboard(locale);
    QSignalSpy changed(&scoreboard, &Scoreboard::fieldChanged);
    QCOMPARE(kelvarn::enterPlayerCount(scoreboard, typed), count);
    for (const auto& info : Scoreboard::fields) {
        QString expected = QString::fromUtf16(info.initialText);
        if (count && info.field == Field::AnzSpieler)
            expected = QString::number(*count);
        if (count && info.field == Field::onLine)
            expected = QStringLiteral("1");
        QCOMPARE(scoreboard.text(info.field), expected);
    }
    // Both fields leave their first "0", each announcing it once; a rejected entry says nothing.
    QCOMPARE(changed.count(), count ? 2 : 0);
    if (count) {
        QCOMPARE(changed.at(0).at(0).value<Field>(), Field::AnzSpieler);
        QCOMPARE(changed.at(1).at(0).value<Field>(), Field::onLine);
        QCOMPARE(scoreboard.int16(Field::AnzSpieler), *count);
    }
}

void TestPlayerCount::acceptedCountWrittenBack_data()
{
    QTest::addColumn<QLocale>("locale");
    QTest::addColumn<int>("count");
    QTest::addColumn<QString>("text");

    // Plain digits in every locale, "1" to "20": the board reads AnzSpieler back by the locale.
    const char* const texts[] = { "1", "2", "3", "4", "5", "6", "7", "8", "9", "10", "11", "12", "13", "14", "15",
        "16", "17", "18", "19", "20" };
    for (const QLocale& locale : { QLocale::c(), german, french }) {
        int count = 0;
        for (const char* text : texts) {
            ++count;
            QTest::addRow("%s %d", qPrintable(locale.name()), count) << locale << count << QString::fromLatin1(text);
        }
    }
}

void TestPlayerCount::acceptedCountWrittenBack()
{
    QFETCH(QLocale, locale);
    QFETCH(int, count);
    QFETCH(QString, text);

    QCOMPARE(playerCountText(count, locale), text);
    // What is written is read again as the same count.
    QCOMPARE(kelvarn::readPlayerCount(text, locale), std::optional<int>(count));
}

QTEST_APPLESS_MAIN(TestPlayerCount)
#include "tst_playercount.moc"
