#include "kit/textbox.h"
#include "support/gamefixture.h"
#include "windows/regelnnames.h"
#include "windows/wilkommennames.h"

#include <QTest>

using namespace kelvarn;
using namespace kelvarn::test;
using Field = Scoreboard::Field;

class TestWilkommen final : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void entries_data();
    void entries();
    void layoutAndFocus();
    void errorLabelStaysAndValidEntryFollows();
    void xEndsTheGame();
};

void TestWilkommen::entries_data()
{
    QTest::addColumn<QString>("locale");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("players"); // empty: rejected

    for (const char* locale : { "en_US", "de_DE" }) {
        const bool german = QByteArray(locale) == "de_DE";
        const auto row = [&](const char* name, const QString& typed, const char* players) {
            QTest::addRow("%s %s", locale, name) << QString::fromLatin1(locale) << typed << QString::fromLatin1(players);
        };
        row("initial zero", QStringLiteral("0"), "");
        row("one", QStringLiteral("1"), "1");
        row("twenty", QStringLiteral("20"), "20");
        row("twenty-one", QStringLiteral("21"), "");
        row("minus three", QStringLiteral("-3"), "");
        row("empty", QString(), "");
        row("blanks only", QStringLiteral("   "), "");
        row("letters", QStringLiteral("vier"), "");
        row("beyond 16 bits", QStringLiteral("100000"), "");
        row("far beyond", QStringLiteral("1E30"), "");
        row("blanks around", QStringLiteral(" 5 "), "5");
        row("plus sign", QStringLiteral("+7"), "7");
        row("exponent", QStringLiteral("1E1"), "10");
        row("two point seven", german ? QStringLiteral("2,7") : QStringLiteral("2.7"), "2");
        row("twenty and a half", german ? QStringLiteral("20,5") : QStringLiteral("20.5"), "20");
        row("zero point nine", german ? QStringLiteral("0,9") : QStringLiteral("0.9"), "");
        row("minus one half", german ? QStringLiteral("-0,5") : QStringLiteral("-0.5"), "");
        // The group separator may stand anywhere among the digits.
        row("grouped fifteen", german ? QStringLiteral("1.5") : QStringLiteral("1,5"), "15");
        row("one and a half", german ? QStringLiteral("1,5") : QStringLiteral("1.5"), "1");
        row("two separators", german ? QStringLiteral("1,5,") : QStringLiteral("1.5."), "");
    }
}

void TestWilkommen::entries()
{
    QFETCH(QString, locale);
    QFETCH(QString, typed);
    QFETCH(QString, players);

    GameFixture game { QLocale(locale) };
    QWidget* welcome = game.navigator.wilkommen();
    QVERIFY(game.enterPlayers(typed));

    if (players.isEmpty()) {
        QCOMPARE(game.navigator.wilkommen(), welcome);
        QVERIFY(welcome->isVisible());
        QVERIFY(GameFixture::control(welcome, WilkommenNames::fehler)->isVisible());
        QCOMPARE(GameFixture::control<kit::TextBox>(welcome, WilkommenNames::AnzSpieler)->text(), typed);
        QCOMPARE(game.scoreboard.text(Field::AnzSpieler), QStringLiteral("0"));
        QCOMPARE(game.scoreboard.text(Field::onLine), QStringLiteral("0"));
        QVERIFY(!game.board());
    } else {
        QCOMPARE(game.scoreboard.text(Field::AnzSpieler), players);
        QCOMPARE(game.scoreboard.text(Field::onLine), QStringLiteral("1"));
        QVERIFY(game.board());
        QVERIFY(game.board()->isVisible());
        QTRY_VERIFY(!game.navigator.wilkommen()); // discarded once its handler is done
        QCOMPARE(game.visibleWindows(), 1);
        // The board's first message names a player from 1 to the accepted count.
        const QString message = TestAccess::board(*game.board()).aktion();
        QVERIFY(message.startsWith(QStringLiteral("Wilkommen! Spieler ")));
        QVERIFY(message.endsWith(QStringLiteral(" wurde für den ersten Zug erwählt!")));
        const int first = message.section(u' ', 2, 2).toInt();
        QVERIFY(first >= 1 && first <= players.toInt());
    }
}

void TestWilkommen::layoutAndFocus()
{
    GameFixture game;
    QWidget* welcome = game.navigator.wilkommen();
    QCOMPARE(welcome->size(), QSize(323, 283));
    QVERIFY(welcome->windowFlags().testFlag(Qt::FramelessWindowHint));
    QVERIFY(welcome->windowFlags().testFlag(Qt::Tool));
    QCOMPARE(welcome->palette().color(QPalette::Window), QColor(192, 192, 192));
    QVERIFY(!welcome->testAttribute(Qt::WA_SetWindowIcon));
    QCOMPARE(game.visibleWindows(), 1);
    // The statistics window exists from the start, hidden, with the record's first texts.
    QVERIFY(game.navigator.eigenschaften());
    QVERIFY(!game.navigator.eigenschaften()->isVisible());
    QVERIFY(!game.board());

    auto* entry = GameFixture::control<kit::TextBox>(welcome, WilkommenNames::AnzSpieler);
    QCOMPARE(entry->text(), QStringLiteral("0"));
    QCOMPARE(entry->geometry(), QRect(232, 184, 25, 25));
    QVERIFY(!GameFixture::control(welcome, WilkommenNames::fehler)->isVisible());
    QVERIFY(QTest::qWaitForWindowActive(welcome));
    QTRY_VERIFY(entry->hasFocus());
    // The keyboard goes from the entry to Ok and nowhere else.
    QCOMPARE(entry->nextInFocusChain()->objectName(), QStringLiteral("Ok"));

    // Typing and Space on the focused Ok play without the mouse.
    entry->selectAll();
    QTest::keyClicks(entry, QStringLiteral("3"));
    QTest::keyClick(entry, Qt::Key_Tab);
    auto* ok = GameFixture::control<QPushButton>(welcome, WilkommenNames::Ok);
    QTRY_VERIFY(ok->hasFocus());
    QTest::keyClick(ok, Qt::Key_Space);
    QCOMPARE(game.scoreboard.text(Field::AnzSpieler), QStringLiteral("3"));
}

void TestWilkommen::errorLabelStaysAndValidEntryFollows()
{
    GameFixture game;
    QWidget* welcome = game.navigator.wilkommen();
    QVERIFY(game.enterPlayers(QStringLiteral("abc")));
    auto* fehler = GameFixture::control<QLabel>(welcome, WilkommenNames::fehler);
    QVERIFY(fehler->isVisible());
    QCOMPARE(fehler->text(), QStringLiteral("Eingabe ungültig"));

    // Through the rules and back: the typed text and the error label are as they were.
    QVERIFY(GameFixture::click(GameFixture::control(welcome, WilkommenNames::Label1)));
    QVERIFY(game.navigator.window<Regeln>());
    QVERIFY(!welcome->isVisible());
    QCOMPARE(game.visibleWindows(), 1);
    QVERIFY(GameFixture::clickButton(game.navigator.window<Regeln>(), RegelnNames::Command1));
    QVERIFY(welcome->isVisible());
    QVERIFY(fehler->isVisible());
    QCOMPARE(GameFixture::control<kit::TextBox>(welcome, WilkommenNames::AnzSpieler)->text(), QStringLiteral("abc"));
    QTRY_VERIFY(!game.navigator.window<Regeln>());

    QVERIFY(game.enterPlayers(QStringLiteral("21")));
    QVERIFY(fehler->isVisible());
    QVERIFY(game.enterPlayers(QStringLiteral("4")));
    QCOMPARE(game.scoreboard.text(Field::AnzSpieler), QStringLiteral("4"));
    QVERIFY(game.board()->isVisible());
}

void TestWilkommen::xEndsTheGame()
{
    GameFixture game;
    QSignalSpy ended(&game.navigator, &Navigator::endRequested);
    QVERIFY(GameFixture::click(GameFixture::control(game.navigator.wilkommen(), WilkommenNames::Label2)));
    QCOMPARE(ended.count(), 1);

    // A close request from the window manager ends it as well, instead of leaving a game
    // running with no window.
    QVERIFY(!game.navigator.wilkommen()->close());
    QCOMPARE(ended.count(), 2);
}

QTEST_MAIN(TestWilkommen)
#include "tst_wilkommen.moc"
