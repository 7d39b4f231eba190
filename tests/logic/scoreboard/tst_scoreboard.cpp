// The scoreboard holds every shared value of the game as text: each field starts from its own
// text, reads as a number by the scoreboard's locale, and announces a change only when its text
// really changes.

#include "core/numbers.h"
#include "core/runtimeerror.h"
#include "scoreboard/scoreboard.h"

#include <QLocale>
#include <QSignalSpy>
#include <QTest>

#include <cstdint>
#include <limits>
#include <optional>

using kelvarn::Scoreboard;
using Field = kelvarn::Scoreboard::Field;

Q_DECLARE_METATYPE(std::optional<double>)

namespace {

const QLocale german(QLocale::German, QLocale::Germany);
const QLocale french(QLocale::French, QLocale::France);
const QLocale swiss(QLocale::German, QLocale::Switzerland);
const QLocale swedish(QLocale::Swedish, QLocale::Sweden);

struct RuntimeErrorRaised {
    QString message;
};

// A text that holds no number, or one beyond the reading's range, is a run-time error that ends
// the game; here it ends the read instead, so that the test sees it.
struct ThrowingHandler {
    ThrowingHandler()
        : previous(kelvarn::setRuntimeErrorHandler([](const QString& message) { throw RuntimeErrorRaised { message }; }))
    {
    }
    ~ThrowingHandler() { kelvarn::setRuntimeErrorHandler(previous); }
    ThrowingHandler(const ThrowingHandler&) = delete;
    ThrowingHandler& operator=(const ThrowingHandler&) = delete;
    kelvarn::RuntimeErrorHandler previous;
};

enum class Reading { Number, Int16, Int32 };

// The field read one way; empty when the read raised a run-time error.
std::optional<double> readAs(const Scoreboard& scoreboard, Field field, Reading reading)
{
    const ThrowingHandler handler;
    try {
        switch (reading) {
        case Reading::Number:
            return scoreboard.number(field);
        case Reading::Int16:
            return double(scoreboard.int16(field));
        case Reading::Int32:
            return double(scoreboard.int32(field));
        }
    } catch (const RuntimeErrorRaised&) {
    }
    return std::nullopt;
}

} // namespace

Q_DECLARE_METATYPE(Reading)

class TestScoreboard final : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initialTexts_data();
    void initialTexts();
    void initialTextsReadAsNumbers_data();
    void initialTextsReadAsNumbers();
    void readByTheLocale_data();
    void readByTheLocale();
    void fieldChangedOncePerRealChange_data();
    void fieldChangedOncePerRealChange();
    void writingOneFieldLeavesTheOthers();
    void integersWrittenReadBack_data();
    void integersWrittenReadBack();
    void numbersWrittenReadBack_data();
    void numbersWrittenReadBack();
};

void TestScoreboard::initialTexts_data()
{
    QTest::addColumn<Field>("field");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("text");

    // The placeholders the statistics window shows before the game has written anything: the
    // fastest drink starts slower than any drink timed, the least drinker is player 1 with 10.
    const auto row = [](Field field, const char* name, const char* text) {
        QTest::newRow(name) << field << QString::fromLatin1(name) << QString::fromLatin1(text);
    };
    row(Field::AnzSpieler, "AnzSpieler", "0");
    row(Field::onLine, "onLine", "0");
    row(Field::Trinker, "Trinker", "0");
    row(Field::AktSpieler, "AktSpieler", "0");
    row(Field::SchnellstesB, "SchnellstesB", "9.99");
    row(Field::SchnellstesBSpieler, "SchnellstesBSpieler", "0");
    row(Field::LangsamstesB, "LangsamstesB", "0");
    row(Field::LangsamstesBSpieler, "LangsamstesBSpieler", "0");
    row(Field::AnzMeiste, "AnzMeiste", "0");
    row(Field::SpMeiste, "SpMeiste", "0");
    row(Field::AnzWenigste, "AnzWenigste", "10");
    row(Field::SpWenigste, "SpWenigste", "1");
    row(Field::insBier, "insBier", "0");
    row(Field::Runden, "Runden", "0");
}

void TestScoreboard::initialTexts()
{
    QFETCH(Field, field);
    QFETCH(QString, name);
    QFETCH(QString, text);

    QCOMPARE(QString::fromLatin1(Scoreboard::name(field)), name);
    QCOMPARE(Scoreboard::initialText(field), text);
    // The same in every locale: the placeholders are written once, not by the locale's rule.
    for (const QLocale& locale : { QLocale::c(), german, french }) {
        const Scoreboard scoreboard(locale);
        QCOMPARE(scoreboard.text(field), text);
    }
}

void TestScoreboard::initialTextsReadAsNumbers_data()
{
    QTest::addColumn<QLocale>("locale");
    QTest::addColumn<Field>("field");
    QTest::addColumn<std::optional<double>>("number"); // empty: a run-time error

    QTest::newRow("players C") << QLocale::c() << Field::AnzSpieler << std::optional<double>(0.0);
    QTest::newRow("players de") << german << Field::AnzSpieler << std::optional<double>(0.0);
    QTest::newRow("least drunk C") << QLocale::c() << Field::AnzWenigste << std::optional<double>(10.0);
    QTest::newRow("least drunk fr") << french << Field::AnzWenigste << std::optional<double>(10.0);
    QTest::newRow("least drinker de") << german << Field::SpWenigste << std::optional<double>(1.0);
    QTest::newRow("fastest C") << QLocale::c() << Field::SchnellstesB << std::optional<double>(9.99);
    // The fastest record's placeholder carries a point in every locale, and read by the
    // scoreboard's locale like any other field it is 999 in German (the point groups) and no
    // number at all in French. Only the records read it, and they read it apart
    // (Records::readTime); a reader that took number() would end a German or French game.
    QTest::newRow("fastest de") << german << Field::SchnellstesB << std::optional<double>(999.0);
    QTest::newRow("fastest fr") << french << Field::SchnellstesB << std::optional<double>();
}

void TestScoreboard::initialTextsReadAsNumbers()
{
    QFETCH(QLocale, locale);
    QFETCH(Field, field);
    QFETCH(std::optional<double>, number);
    const Scoreboard scoreboard(locale);
    QCOMPARE(readAs(scoreboard, field, Reading::Number), number);
}

void TestScoreboard::readByTheLocale_data()
{
    QTest::addColumn<QLocale>("locale");
    QTest::addColumn<QString>("text");
    QTest::addColumn<Reading>("reading");
    QTest::addColumn<std::optional<double>>("expected"); // empty: a run-time error

    const std::optional<double> error;
    const auto row = [](const char* name, const QLocale& locale, const char* text, Reading reading,
                         std::optional<double> expected) {
        QTest::newRow(name) << locale << QString::fromUtf8(text) << reading << expected;
    };
    row("C fraction", QLocale::c(), "2.5", Reading::Number, 2.5);
    row("C comma groups", QLocale::c(), "1,234", Reading::Number, 1234.0);
    row("de fraction", german, "2,5", Reading::Number, 2.5);
    row("de point groups", german, "1.234", Reading::Number, 1234.0);
    row("de point groups a fraction", german, "1.234,5", Reading::Number, 1234.5);
    row("blanks around", german, " 7 ", Reading::Number, 7.0);
    row("negative", QLocale::c(), "-3", Reading::Number, -3.0);
    row("exponent", QLocale::c(), "1E3", Reading::Number, 1000.0);
    row("C reads no comma fraction", QLocale::c(), "2,5", Reading::Number, 25.0);
    row("empty", QLocale::c(), "", Reading::Number, error);
    row("letters", german, "vier", Reading::Number, error);
    row("blank inside", QLocale::c(), "1 5", Reading::Number, error);

    // The whole-number readings round to the nearest, a half to the even neighbour.
    row("int16 rounds down", QLocale::c(), "2.4", Reading::Int16, 2.0);
    row("int16 half to even below", QLocale::c(), "2.5", Reading::Int16, 2.0);
    row("int16 half to even above", QLocale::c(), "3.5", Reading::Int16, 4.0);
    row("int16 de fraction", german, "3,5", Reading::Int16, 4.0);
    row("int16 largest", QLocale::c(), "32767", Reading::Int16, 32767.0);
    row("int16 smallest", QLocale::c(), "-32768", Reading::Int16, -32768.0);
    row("int16 overflow", QLocale::c(), "32768", Reading::Int16, error);
    row("int16 overflow below", QLocale::c(), "-32769", Reading::Int16, error);
    row("int16 no number", QLocale::c(), "x", Reading::Int16, error);
    row("int32 largest", QLocale::c(), "2147483647", Reading::Int32, 2147483647.0);
    row("int32 overflow", QLocale::c(), "2147483648", Reading::Int32, error);
    row("int32 de groups", german, "100.000", Reading::Int32, 100000.0);
}

void TestScoreboard::readByTheLocale()
{
    QFETCH(QLocale, locale);
    QFETCH(QString, text);
    QFETCH(Reading, reading);
    QFETCH(std::optional<double>, expected);

    Scoreboard scoreboard(locale);
    QCOMPARE(scoreboard.locale(), locale);
    scoreboard.setText(Field::Trinker, text);
    QCOMPARE(scoreboard.text(Field::Trinker), text);
    QCOMPARE(readAs(scoreboard, Field::Trinker, reading), expected);
}

void TestScoreboard::fieldChangedOncePerRealChange_data()
{
    QTest::addColumn<QStringList>("written"); // in turn into Runden, which starts at "0"
    QTest::addColumn<QStringList>("announced");

    QTest::newRow("its own initial text") << QStringList { "0" } << QStringList {};
    QTest::newRow("a new text") << QStringList { "1" } << QStringList { "1" };
    QTest::newRow("the same twice") << QStringList { "1", "1" } << QStringList { "1" };
    QTest::newRow("back and forth") << QStringList { "1", "0", "1" } << QStringList { "1", "0", "1" };
    // The text is what counts: the same number written otherwise is a change.
    QTest::newRow("the same number otherwise") << QStringList { "00", "0" } << QStringList { "00", "0" };
    QTest::newRow("empty") << QStringList { "" } << QStringList { "" };
}

void TestScoreboard::fieldChangedOncePerRealChange()
{
    QFETCH(QStringList, written);
    QFETCH(QStringList, announced);

    Scoreboard scoreboard(QLocale::c());
    QSignalSpy changed(&scoreboard, &Scoreboard::fieldChanged);
    QVERIFY(changed.isValid());
    for (const QString& text : written)
        scoreboard.setText(Field::Runden, text);

    QCOMPARE(changed.count(), announced.size());
    for (qsizetype i = 0; i < announced.size(); ++i) {
        QCOMPARE(changed.at(i).at(0).value<Field>(), Field::Runden);
        QCOMPARE(changed.at(i).at(1).toString(), announced.at(i));
    }
    QCOMPARE(scoreboard.text(Field::Runden), written.back());
}

void TestScoreboard::writingOneFieldLeavesTheOthers()
{
    Scoreboard scoreboard(german);
    QSignalSpy changed(&scoreboard, &Scoreboard::fieldChanged);
    scoreboard.setInteger(Field::insBier, 12);
    QCOMPARE(changed.count(), 1);
    QCOMPARE(changed.at(0).at(0).value<Field>(), Field::insBier);
    for (const auto& info : Scoreboard::fields)
        QCOMPARE(scoreboard.text(info.field),
            info.field == Field::insBier ? QStringLiteral("12") : QString::fromUtf16(info.initialText));
    // An integer equal to the text already there announces nothing.
    scoreboard.setInteger(Field::insBier, 12);
    scoreboard.setInteger(Field::Runden, 0);
    QCOMPARE(changed.count(), 1);
}

void TestScoreboard::integersWrittenReadBack_data()
{
    QTest::addColumn<QLocale>("locale");
    QTest::addColumn<qint64>("value");
    QTest::addColumn<QString>("text");

    // Integers are written as plain digits in every locale: no group separator that a reader
    // in another locale would take for a decimal point, and the minus that every locale reads.
    for (const QLocale& locale : { QLocale::c(), german, french, swiss, swedish }) {
        const QByteArray name = locale.name().toLatin1();
        QTest::addRow("%s 0", name.constData()) << locale << qint64 { 0 } << "0";
        QTest::addRow("%s 20", name.constData()) << locale << qint64 { 20 } << "20";
        QTest::addRow("%s 9999", name.constData()) << locale << qint64 { 9999 } << "9999";
        QTest::addRow("%s a million", name.constData()) << locale << qint64 { 1234567 } << "1234567";
        QTest::addRow("%s negative", name.constData()) << locale << qint64 { -5 } << "-5";
        QTest::addRow("%s largest 32 bits", name.constData())
            << locale << qint64 { std::numeric_limits<std::int32_t>::max() } << "2147483647";
    }
}

void TestScoreboard::integersWrittenReadBack()
{
    QFETCH(QLocale, locale);
    QFETCH(qint64, value);
    QFETCH(QString, text);

    Scoreboard scoreboard(locale);
    scoreboard.setInteger(Field::AnzMeiste, value);
    QCOMPARE(scoreboard.text(Field::AnzMeiste), text);
    QCOMPARE(readAs(scoreboard, Field::AnzMeiste, Reading::Number), std::optional<double>(double(value)));
    QCOMPARE(readAs(scoreboard, Field::AnzMeiste, Reading::Int32), std::optional<double>(double(value)));
}

void TestScoreboard::numbersWrittenReadBack_data()
{
    QTest::addColumn<QLocale>("locale");
    QTest::addColumn<double>("value");
    QTest::addColumn<QString>("text");

    // Fractions as the game writes them (the player count, the drink times): by the locale's
    // decimal separator, read back to the same number by the same locale.
    QTest::newRow("C fraction") << QLocale::c() << 1.5 << "1.5";
    QTest::newRow("de fraction") << german << 1.5 << "1,5";
    QTest::newRow("fr fraction") << french << 88.88 << "88,88";
    QTest::newRow("de hundredth") << german << 0.01 << "0,01";
    QTest::newRow("de whole") << german << 20.0 << "20";
    QTest::newRow("de thousands, no groups") << german << 1234.5 << "1234,5";
    QTest::newRow("ch fraction") << swiss << 2.25 << "2.25";
}

void TestScoreboard::numbersWrittenReadBack()
{
    QFETCH(QLocale, locale);
    QFETCH(double, value);
    QFETCH(QString, text);

    Scoreboard scoreboard(locale);
    scoreboard.setText(Field::LangsamstesB, kelvarn::formatNumber(value, locale));
    QCOMPARE(scoreboard.text(Field::LangsamstesB), text);
    QCOMPARE(readAs(scoreboard, Field::LangsamstesB, Reading::Number), std::optional<double>(value));
}

QTEST_APPLESS_MAIN(TestScoreboard)
#include "tst_scoreboard.moc"
