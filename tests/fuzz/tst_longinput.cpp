// Megabytes pasted into the welcome window's box: the Ok reads them without crashing, gets the
// count right, and takes time in proportion to the length of the text.

#include "kit/textbox.h"
#include "scoreboard/scoreboard.h"
#include "support/quietstacking.h"
#include "support/testaccess.h"
#include "windows/wilkommen.h"
#include "windows/wilkommennames.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QLabel>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>

#include <algorithm>
#include <ctime>
#include <functional>
#include <vector>

using namespace kelvarn;
using Field = Scoreboard::Field;

namespace {

constexpr qsizetype mebi = qsizetype(1) << 20;

// A long entry: how it is made from a length and the locale's separators, and the count it
// stands for (0: rejected).
struct Pattern {
    const char* name;
    int players;
    std::function<QString(qsizetype length, const QLocale& locale)> make;
};

QString repeated(QStringView piece, qsizetype times)
{
    return piece.toString().repeated(times);
}

const std::vector<Pattern>& patterns()
{
    using L = const QLocale&;
    static const std::vector<Pattern> all = {
        { "digits", 0, [](qsizetype n, L) -> QString { return QString(n, u'7'); } },
        { "leading zeros", 5, [](qsizetype n, L) -> QString { return QString(n - 1, u'0') + u'5'; } },
        { "blanks around", 12,
            [](qsizetype n, L) -> QString { return repeated(u" \t", n / 4) + u"12" + repeated(u"\t ", n / 4); } },
        { "group separators", 19,
            [](qsizetype n, L l) -> QString { return u'1' + repeated(l.groupSeparator(), n - 2) + u'9'; } },
        { "grouped zeros", 8,
            [](qsizetype n, L l) -> QString {
                return u'0' + repeated(QString(l.groupSeparator() + u"000"), n / 4) + u'8';
            } },
        { "fraction digits", 2,
            [](qsizetype n, L l) -> QString { return u'2' + l.decimalPoint() + QString(n - 2, u'5'); } },
        { "exponent digits", 10, [](qsizetype n, L) -> QString { return u"1E" + QString(n - 3, u'0') + u'1'; } },
        { "exponent beyond range", 0, [](qsizetype n, L) -> QString { return u"1E" + QString(n - 2, u'9'); } },
        { "negative exponent beyond range", 0,
            [](qsizetype n, L) -> QString { return u"5E-" + QString(n - 3, u'9'); } },
        { "digits then a letter", 0, [](qsizetype n, L) -> QString { return QString(n - 1, u'1') + u'x'; } },
        { "minus and zeros", 0, [](qsizetype n, L) -> QString { return u'-' + QString(n - 2, u'0') + u'3'; } },
        { "plus and zeros", 3, [](qsizetype n, L) -> QString { return u'+' + QString(n - 2, u'0') + u'3'; } },
        // A million digits and an exponent of the same size cancel out.
        { "zeros cancelled by the exponent", 1,
            [](qsizetype n, L) -> QString {
                const qsizetype zeros = n - 10;
                return u'1' + QString(zeros, u'0') + u"E-" + QString::number(zeros);
            } },
        { "fraction zeros cancelled by the exponent", 2,
            [](qsizetype n, L l) -> QString {
                const qsizetype zeros = n - 12;
                return u'0' + l.decimalPoint() + QString(zeros, u'0') + u"2E" + QString::number(zeros + 1);
            } },
    };
    return all;
}

const Pattern& patternNamed(const QByteArray& name)
{
    for (const Pattern& p : patterns())
        if (name == p.name)
            return p;
    qFatal("no pattern %s", name.constData());
}

double threadSeconds()
{
    timespec now {};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return double(now.tv_sec) + double(now.tv_nsec) * 1e-9;
}

struct Welcome {
    explicit Welcome(const QLocale& locale)
        : scoreboard(locale)
        , window(scoreboard)
    {
        // The window reacts only while it is shown.
        window.show();
    }
    kit::TextBox* entry() const { return window.findChild<kit::TextBox*>(QString::fromUtf16(WilkommenNames::AnzSpieler)); }
    QLabel* fehler() const { return window.findChild<QLabel*>(QString::fromUtf16(WilkommenNames::fehler)); }
    QPushButton* ok() const { return window.findChild<QPushButton*>(QString::fromUtf16(WilkommenNames::Ok)); }

    Scoreboard scoreboard;
    Wilkommen window;
};

} // namespace

class TestLongInput final : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void read_data();
    void read();
    void pasted_data();
    void pasted();
    void linearTime_data();
    void linearTime();
    void exponentOfEightDigits_data();
    void exponentOfEightDigits();
};

void TestLongInput::initTestCase()
{
    kelvarn::test::quietOffscreenStacking();
}

void TestLongInput::read_data()
{
    QTest::addColumn<QString>("locale");
    QTest::addColumn<QByteArray>("pattern");

    for (const char* locale : { "en_US", "de_DE", "fr_FR", "de_CH" })
        for (const Pattern& pattern : patterns()) {
            // The separators differ only in the patterns that use them.
            const QByteArray name = pattern.name;
            const bool usesSeparators = name.contains("group") || name.contains("fraction");
            if (!usesSeparators && QByteArray(locale) != "de_DE")
                continue;
            QTest::addRow("%s %s", pattern.name, locale) << QString::fromLatin1(locale) << name;
        }
}

// A mebibyte of each kind in the box, read by the Ok.
void TestLongInput::read()
{
    QFETCH(QString, locale);
    QFETCH(QByteArray, pattern);

    Welcome welcome { QLocale(locale) };
    const QString text = patternNamed(pattern).make(mebi, welcome.scoreboard.locale());
    QVERIFY(text.size() >= mebi / 2);
    welcome.entry()->setText(text);
    QSignalSpy accepted(&welcome.window, &Wilkommen::playerCountAccepted);
    TestAccess::clickOk(welcome.window);

    const int players = patternNamed(pattern).players;
    QCOMPARE(welcome.scoreboard.text(Field::AnzSpieler), players ? QString::number(players) : QStringLiteral("0"));
    QCOMPARE(welcome.scoreboard.text(Field::onLine), players ? QStringLiteral("1") : QStringLiteral("0"));
    QCOMPARE(accepted.size(), players ? 1 : 0);
    QCOMPARE(welcome.fehler()->isHidden(), players != 0);
    QVERIFY(welcome.entry()->text() == text);
}

void TestLongInput::pasted_data()
{
    QTest::addColumn<QString>("locale");
    QTest::addColumn<QByteArray>("pattern");

    // Laying out and painting a box of a mebibyte is Qt's work, and slow: a few rows suffice.
    QTest::newRow("digits de_DE") << QStringLiteral("de_DE") << QByteArray("digits");
    QTest::newRow("group separators fr_FR") << QStringLiteral("fr_FR") << QByteArray("group separators");
}

// As a player does it: the text pasted into the box of the visible window, the window painted,
// a mouse click on Ok.
void TestLongInput::pasted()
{
    QFETCH(QString, locale);
    QFETCH(QByteArray, pattern);

    Welcome welcome { QLocale(locale) };
    welcome.window.show();
    const QString text = patternNamed(pattern).make(mebi, welcome.scoreboard.locale());
    QVERIFY(text.size() >= mebi / 2);

    // As a player pastes: everything in the box replaced by the clipboard.
    QGuiApplication::clipboard()->setText(text);
    welcome.entry()->selectAll();
    welcome.entry()->paste();
    QCOMPARE(welcome.entry()->text().size(), text.size());
    QVERIFY(welcome.entry()->text() == text);
    QCoreApplication::processEvents(); // the box is laid out and painted with all of it

    QSignalSpy accepted(&welcome.window, &Wilkommen::playerCountAccepted);
    QTest::mouseClick(welcome.ok(), Qt::LeftButton);
    const int players = patternNamed(pattern).players;

    QCOMPARE(welcome.scoreboard.text(Field::AnzSpieler), players ? QString::number(players) : QStringLiteral("0"));
    QCOMPARE(welcome.scoreboard.text(Field::onLine), players ? QStringLiteral("1") : QStringLiteral("0"));
    QCOMPARE(accepted.size(), players ? 1 : 0);
    QCOMPARE(welcome.fehler()->isVisible(), players == 0);
    QVERIFY(welcome.entry()->text() == text);
}

void TestLongInput::linearTime_data()
{
    QTest::addColumn<QString>("locale");
    QTest::addColumn<QByteArray>("pattern");
    for (const char* name : { "digits", "group separators", "exponent digits" })
        QTest::newRow(name) << QStringLiteral("de_DE") << QByteArray(name);
}

// Four times the text takes about four times as long to check, never the sixteen times a reader
// that went over the text again for each character would take. The processor time of this
// thread is measured, the least of a few tries, so that a loaded machine does not count.
void TestLongInput::linearTime()
{
    QFETCH(QString, locale);
    QFETCH(QByteArray, pattern);

    const QLocale l(locale);
    // Clicking Ok again reads the box again, whether the entry was accepted or not: the window
    // stays until the navigator discards it.
    const auto secondsFor = [&](const QString& text, int repetitions) {
        Welcome welcome { l };
        welcome.entry()->setText(text);
        double best = 1e300;
        for (int attempt = 0; attempt < 3; ++attempt) {
            const double start = threadSeconds();
            for (int i = 0; i < repetitions; ++i)
                TestAccess::clickOk(welcome.window);
            best = std::min(best, threadSeconds() - start);
        }
        return best;
    };

    const QString small = patternNamed(pattern).make(mebi, l);
    const QString large = patternNamed(pattern).make(4 * mebi, l);
    // Enough repetitions that the small text takes a measurable while.
    const double once = std::max(secondsFor(small, 1), 1e-6);
    const int repetitions = std::clamp(int(0.02 / once) + 1, 1, 50);
    const double smallSeconds = secondsFor(small, repetitions);
    const double largeSeconds = secondsFor(large, repetitions);
    const double ratio = largeSeconds / smallSeconds;
    qInfo("%s: %d x 1 MiB %.4f s, %d x 4 MiB %.4f s, ratio %.2f", pattern.constData(), repetitions, smallSeconds,
        repetitions, largeSeconds, ratio);
    QVERIFY2(ratio < 8.0, qPrintable(QStringLiteral("4 MiB took %1 times as long as 1 MiB").arg(ratio)));
}

void TestLongInput::exponentOfEightDigits_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("players");
    const qsizetype zeros = 10'000'000;
    QTest::newRow("ten million zeros, E-10000000")
        << QString(u'1' + QString(zeros, u'0') + u"E-" + QString::number(zeros)) << QStringLiteral("1");
    QTest::newRow("ten million fraction zeros, E10000002")
        << QString(u"0," + QString(zeros, u'0') + u"17E" + QString::number(zeros + 2)) << QStringLiteral("17");
}

// Ten million digits need an exponent of eight digits to cancel them; the value is that of the
// few digits that are left.
void TestLongInput::exponentOfEightDigits()
{
    QFETCH(QString, typed);
    QFETCH(QString, players);
    Welcome welcome { QLocale(QStringLiteral("de_DE")) };
    welcome.entry()->setText(typed);
    TestAccess::clickOk(welcome.window);
    QCOMPARE(welcome.scoreboard.text(Field::AnzSpieler), players);
}

QTEST_MAIN(TestLongInput)
#include "tst_longinput.moc"
