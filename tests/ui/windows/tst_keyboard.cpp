// The game played with the keyboard alone: every key goes to the widget that has the focus, as
// a player's keys do, and the focus is always on the control the player needs next.

#include "kit/controls.h"
#include "windows/spielfeldnames.h"
#include "windows/bierometernames.h"
#include "windows/eigenschaftennames.h"
#include "support/gamefixture.h"
#include "windows/strafenames.h"
#include "windows/wilkommennames.h"

#include <QApplication>
#include <QSignalSpy>
#include <QTest>

#include <memory>

using namespace kelvarn;
using namespace kelvarn::test;
using Field = Scoreboard::Field;

namespace {

QString focusedName()
{
    const QWidget* focused = QApplication::focusWidget();
    return focused ? focused->objectName() : QString();
}

// The window the control is on must be the one in front.
QString focusedWindow()
{
    const QWidget* focused = QApplication::focusWidget();
    return focused ? focused->window()->objectName() : QString();
}

void press(Qt::Key key)
{
    QWidget* focused = QApplication::focusWidget();
    QVERIFY2(focused, "no widget has the focus");
    QTest::keyClick(focused, key);
}

void type(const QString& text)
{
    QWidget* focused = QApplication::focusWidget();
    QVERIFY2(focused, "no widget has the focus");
    QTest::keyClicks(focused, text);
}

bool shownInFront(QWidget* window)
{
    return window && window->isVisible() && QTest::qWaitForWindowActive(window);
}

QImage looks(QWidget* control)
{
    return control->grab().toImage().convertToFormat(QImage::Format_RGB32);
}

int differingPixels(const QImage& a, const QImage& b)
{
    if (a.size() != b.size())
        return -1;
    int count = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x)
            count += a.pixel(x, y) != b.pixel(x, y) ? 1 : 0;
    return count;
}

} // namespace

class TestKeyboard final : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void wholeGame();
    void penaltyPictureTakesKeys_data();
    void penaltyPictureTakesKeys();
    void focusMarkIsVisible_data();
    void focusMarkIsVisible();

private:
    void enterPlayers(GameFixture& game, const QString& count);
    void playTurn(GameFixture& game, int& timedDrinks);
    void timeDrink(GameFixture& game);
};

void TestKeyboard::initTestCase()
{
    quietOffscreenStacking();
}

void TestKeyboard::enterPlayers(GameFixture& game, const QString& count)
{
    QVERIFY(shownInFront(game.navigator.wilkommen()));
    QTRY_COMPARE(focusedName(), QStringLiteral("AnzSpieler"));
    // The box holds its "0": the player rubs it out first.
    press(Qt::Key_End);
    press(Qt::Key_Backspace);
    type(count);
    press(Qt::Key_Tab);
    QTRY_COMPARE(focusedName(), QStringLiteral("Ok"));
    press(Qt::Key_Space);
}

void TestKeyboard::timeDrink(GameFixture& game)
{
    QTRY_COMPARE(focusedName(), QStringLiteral("Messen"));
    press(Qt::Key_Space);
    QVERIFY(shownInFront(game.navigator.window<Bierometer>()));
    QTRY_COMPARE(focusedName(), QStringLiteral("Start"));
    QCOMPARE(focusedWindow(), QStringLiteral("Bierometer"));
    press(Qt::Key_Space);
    QTRY_COMPARE(focusedName(), QStringLiteral("Stopp"));
    game.clock.advance(2340);
    press(Qt::Key_Space);
    QTRY_COMPARE(focusedName(), QStringLiteral("Ok"));
    // Ok and Abbrechen are the two ways on; Tab goes between them, and back.
    press(Qt::Key_Tab);
    QTRY_COMPARE(focusedName(), QStringLiteral("Abbrechen"));
    press(Qt::Key_Backtab);
    QTRY_COMPARE(focusedName(), QStringLiteral("Ok"));
    press(Qt::Key_Space);
    QVERIFY(shownInFront(game.board()));
    QTRY_COMPARE(focusedName(), QStringLiteral("Ausgeführt"));
}

// One turn: three throws with Space, the drink timed where one is due, then Ausgeführt.
void TestKeyboard::playTurn(GameFixture& game, int& timedDrinks)
{
    Spielfeld* board = game.board();
    QTRY_COMPARE(focusedName(), QStringLiteral("cmdWURF"));
    QCOMPARE(focusedWindow(), QStringLiteral("Spielfeld"));
    for (int die = 1; die <= 3; ++die) {
        QCOMPARE(focusedName(), QStringLiteral("cmdWURF"));
        press(Qt::Key_Space);
    }
    QVERIFY(GameFixture::runUntil([board] { return TestAccess::board(*board).ausgefuehrtEnabled() || TestAccess::board(*board).messenEnabled(); }));
    if (TestAccess::board(*board).messenEnabled()) {
        timeDrink(game);
        ++timedDrinks;
    }
    // The one enabled button has the focus; Tab finds no other.
    QTRY_COMPARE(focusedName(), QStringLiteral("Ausgeführt"));
    press(Qt::Key_Tab);
    QCOMPARE(focusedName(), QStringLiteral("Ausgeführt"));
    press(Qt::Key_Space);

    const auto turns = TestAccess::board(*board).state().Runde;
    if (turns == 80 || turns == 160) {
        // The penalty window waits for its Ok picture, which has the focus.
        QVERIFY(shownInFront(game.navigator.window<Strafe>()));
        QTRY_COMPARE(focusedName(), QStringLiteral("Image6"));
        press(Qt::Key_Space);
        QVERIFY(shownInFront(game.board()));
        QVERIFY(!game.navigator.window<Strafe>());
    }
    QTRY_COMPARE(focusedName(), QStringLiteral("cmdWURF"));
}

// From the welcome window's entry through 80 turns, drinks timed and the first penalty passed,
// without a mouse.
void TestKeyboard::wholeGame()
{
    GameFixture game;
    enterPlayers(game, QStringLiteral("4"));
    QVERIFY(game.board());
    QCOMPARE(game.scoreboard.text(Field::AnzSpieler), QStringLiteral("4"));
    QVERIFY(shownInFront(game.board()));
    QTRY_COMPARE(focusedName(), QStringLiteral("cmdWURF"));
    // Ausgeführt and Messen are greyed: Tab and Backtab stay on the throw.
    press(Qt::Key_Tab);
    QCOMPARE(focusedName(), QStringLiteral("cmdWURF"));
    press(Qt::Key_Backtab);
    QCOMPARE(focusedName(), QStringLiteral("cmdWURF"));

    int timedDrinks = 0;
    while (TestAccess::board(*game.board()).state().Runde < 81) {
        playTurn(game, timedDrinks);
        if (QTest::currentTestFailed())
            return;
    }
    QVERIFY(timedDrinks > 0);
    // The drinks were timed and recorded as the players stopped them.
    QCOMPARE(game.scoreboard.text(Field::SchnellstesB), QStringLiteral("2,34"));
    QCOMPARE(game.scoreboard.text(Field::LangsamstesB), QStringLiteral("2,34"));
    QCOMPARE(game.visibleWindows(), 1);
}

void TestKeyboard::penaltyPictureTakesKeys_data()
{
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("clicks");

    QTest::newRow("Space") << int(Qt::Key_Space) << 1;
    QTest::newRow("Return") << int(Qt::Key_Return) << 1;
    QTest::newRow("Enter") << int(Qt::Key_Enter) << 1;
    QTest::newRow("Escape") << int(Qt::Key_Escape) << 0;
    QTest::newRow("letter") << int(Qt::Key_O) << 0;
}

// The Ok picture of the penalty window has the focus and is pressed as a push button is.
void TestKeyboard::penaltyPictureTakesKeys()
{
    QFETCH(int, key);
    QFETCH(int, clicks);
    Scoreboard scoreboard;
    Strafe strafe(scoreboard);
    strafe.show();
    QVERIFY(shownInFront(&strafe));
    QTRY_COMPARE(focusedName(), QStringLiteral("Image6"));
    QSignalSpy left(&strafe, &Strafe::okClicked);
    press(Qt::Key(key));
    QCOMPARE(left.count(), clicks);
}

void TestKeyboard::focusMarkIsVisible_data()
{
    QTest::addColumn<QString>("window");
    QTest::addColumn<QString>("control");

    auto name = [](const char16_t* control) { return QString::fromUtf16(control); };
    QTest::newRow("welcome Ok") << QStringLiteral("Wilkommen") << name(WilkommenNames::Ok);
    QTest::newRow("Würfeln") << QStringLiteral("Spielfeld") << name(SpielfeldNames::cmdWURF);
    QTest::newRow("drink timer Start") << QStringLiteral("Bierometer") << name(BierometerNames::Start);
    QTest::newRow("statistics Ok") << QStringLiteral("Eigenschaften") << name(EigenschaftenNames::Ok);
    QTest::newRow("penalty Ok picture") << QStringLiteral("Strafe") << name(StrafeNames::Image6);
}

// A player who cannot see the mouse pointer still sees where the keys go.
void TestKeyboard::focusMarkIsVisible()
{
    QFETCH(QString, window);
    QFETCH(QString, control);
    Scoreboard scoreboard;
    ManualClock clock;
    DiceGenerator dice(7);
    std::unique_ptr<QWidget> shown;
    if (window == u"Wilkommen")
        shown = std::make_unique<Wilkommen>(scoreboard);
    else if (window == u"Spielfeld") {
        scoreboard.setInteger(Field::AnzSpieler, 3);
        shown = std::make_unique<Spielfeld>(scoreboard, clock, dice);
    } else if (window == u"Bierometer")
        shown = std::make_unique<Bierometer>(scoreboard, clock);
    else if (window == u"Eigenschaften")
        shown = std::make_unique<Eigenschaften>(scoreboard);
    else
        shown = std::make_unique<Strafe>(scoreboard);
    shown->show();
    QVERIFY(shownInFront(shown.get()));
    QWidget* target = shown->findChild<QWidget*>(control);
    QVERIFY(target);

    target->clearFocus();
    QTRY_VERIFY(!target->hasFocus());
    const QImage unfocused = looks(target);
    target->setFocus(Qt::TabFocusReason);
    QTRY_VERIFY(target->hasFocus());
    const QImage focused = looks(target);
    // A dotted frame around the lettering: a few hundred pixels, not a stray one.
    const int changed = differingPixels(unfocused, focused);
    QVERIFY2(changed > 60, qPrintable(QString::number(changed)));
    target->clearFocus();
    QCOMPARE(differingPixels(unfocused, looks(target)), 0);
}

QTEST_MAIN(TestKeyboard)
#include "tst_keyboard.moc"
