#include "art/controls.h"
#include "support/gamefixture.h"

#include <QTest>

#include <numeric>

using namespace kelvarn;
using namespace kelvarn::test;
using Field = Scoreboard::Field;

namespace {
bool pictureIs(const QWidget* window, const char16_t* name, art::Picture picture)
{
    const auto* view = GameFixture::control<art::PictureView>(window, name);
    return view && view->picture() == picture;
}
} // namespace

class TestNavigation final : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void boardAtFirstShowing();
    void statisticsRoundTripChangesNothing();
    void rulesDuringARollingThrow();
    void drinkTimerOpensFreshAndEnablesAusgefuehrt();
    void penaltyAfterThe80thAnd160thTurn();
    void endLabelAndCloseRequests();
    void tenThousandTurns();
};

void TestNavigation::boardAtFirstShowing()
{
    GameFixture game;
    game.enterPlayers(QStringLiteral("4"));
    Spielfeld* board = game.board();
    QVERIFY(board);
    QCOMPARE(board->size(), QSize(385, 532));
    QVERIFY(board->windowFlags().testFlag(Qt::FramelessWindowHint));
    // The board alone carries the program's icon.
    QVERIFY(board->testAttribute(Qt::WA_SetWindowIcon));
    QCOMPARE(board->windowIcon().pixmap(32, 32).toImage().convertToFormat(QImage::Format_ARGB32),
             art::render(art::Picture::Programmsymbol).convertToFormat(QImage::Format_ARGB32));
    QVERIFY(!game.navigator.eigenschaften()->testAttribute(Qt::WA_SetWindowIcon));
    for (const char16_t* slot : { u"Würfel(1)", u"Würfel(2)", u"Würfel(3)" })
        QVERIFY(pictureIs(board, slot, art::Picture::WuerfelbildLeer));
    for (const char16_t* store : { u"Würfel1", u"Würfel2", u"Würfel3", u"Würfel4", u"Würfel5", u"Würfel6", u"WürfelNix" })
        QVERIFY(!GameFixture::control(board, store)->isVisible());
    for (const char16_t* icon : { u"Bier", u"Kurzen", u"Pasch", u"Richtungswechsel", u"Gerecht" })
        QVERIFY(!GameFixture::control(board, icon)->isVisible());
    QVERIFY(GameFixture::control(board, u"cmdWURF")->isEnabled());
    QVERIFY(!GameFixture::control(board, u"Ausgeführt")->isEnabled());
    QVERIFY(!GameFixture::control(board, u"Messen")->isEnabled());
    QVERIFY(GameFixture::control(board, u"Label1")->isVisible());
    QVERIFY(QTest::qWaitForWindowActive(board));
    QTRY_VERIFY(GameFixture::control(board, u"cmdWURF")->hasFocus());
    // The message label shows the model's welcome, never its design-time "???".
    QCOMPARE(GameFixture::control<QLabel>(board, u"Aktion")->text(), board->board().aktion());
    QVERIFY(board->board().aktion().startsWith(QStringLiteral("Wilkommen! Spieler ")));
    // The tab order: throw, complete, drink timer.
    QCOMPARE(GameFixture::control(board, u"cmdWURF")->nextInFocusChain()->objectName(), QStringLiteral("Ausgeführt"));
    QCOMPARE(GameFixture::control(board, u"Ausgeführt")->nextInFocusChain()->objectName(), QStringLiteral("Messen"));
}

void TestNavigation::statisticsRoundTripChangesNothing()
{
    GameFixture game;
    game.enterPlayers(QStringLiteral("3"));
    for (int turn = 0; turn < 5; ++turn)
        game.playTurn();
    const BoardState before = game.board()->board().state();
    const QString message = game.board()->board().aktion();

    for (int round = 0; round < 3; ++round) {
        GameFixture::click(GameFixture::control(game.board(), u"Label1"));
        QWidget* statistics = game.navigator.eigenschaften();
        QVERIFY(statistics->isVisible());
        QVERIFY(!game.board()->isVisible());
        QCOMPARE(game.visibleWindows(), 1);
        QCOMPARE(statistics->size(), QSize(407, 377));
        // The window shows the record as it stands; the hidden fields stay hidden.
        QCOMPARE(GameFixture::control<QLabel>(statistics, u"Runden")->text(), QStringLiteral("5"));
        QCOMPARE(GameFixture::control<QLabel>(statistics, u"AnzSpieler")->text(), QStringLiteral("3"));
        QCOMPARE(GameFixture::control<QLabel>(statistics, u"insBier")->text(),
                 QString::number(before.GesamtBier));
        for (const char16_t* hidden : { u"onLine", u"Trinker", u"AktSpieler" })
            QVERIFY(!GameFixture::control(statistics, hidden)->isVisible());
        QTRY_VERIFY(GameFixture::control(statistics, u"Ok")->hasFocus() || !statistics->isActiveWindow());
        GameFixture::clickButton(statistics, u"Ok");
        QVERIFY(game.board()->isVisible());
        QVERIFY(!statistics->isVisible());
    }
    QCOMPARE(game.board()->board().aktion(), message);
    QCOMPARE(game.board()->board().state().Runde, before.Runde);
    QCOMPARE(game.board()->board().state().AmZug, before.AmZug);
    QCOMPARE(game.board()->board().state().Getrunken, before.Getrunken);
}

void TestNavigation::rulesDuringARollingThrow()
{
    GameFixture game;
    game.enterPlayers(QStringLiteral("5"));
    for (int i = 0; i < 3; ++i)
        GameFixture::clickButton(game.board(), u"cmdWURF");
    QVERIFY(game.board()->board().dieTimerRunning(3));

    GameFixture::click(GameFixture::control(game.board(), u"Label3"));
    QWidget* rules = game.navigator.regeln();
    QVERIFY(rules && rules->isVisible());
    QCOMPARE(rules->size(), QSize(429, 658));
    QVERIFY(!game.board()->isVisible());
    // The hidden board's timers go on: the throw finishes while the rules are read.
    QVERIFY(GameFixture::runUntil([&] { return !game.board()->board().dieTimerRunning(3); }));
    QCOMPARE(game.visibleWindows(), 1);

    GameFixture::clickButton(rules, u"Command1");
    QVERIFY(game.board()->isVisible());
    QVERIFY(game.board()->board().messenEnabled() || game.board()->board().ausgefuehrtEnabled());
    for (int slot = 1; slot <= 3; ++slot)
        QVERIFY(game.board()->board().slotFace(slot) >= 1);
    QTRY_VERIFY(!game.navigator.regeln());

    // Every opening is a fresh page.
    GameFixture::click(GameFixture::control(game.board(), u"Label3"));
    QVERIFY(game.navigator.regeln());
    QVERIFY(GameFixture::control(game.navigator.regeln(), u"Command1")->isEnabled());
    GameFixture::clickButton(game.navigator.regeln(), u"Command1");
}

void TestNavigation::drinkTimerOpensFreshAndEnablesAusgefuehrt()
{
    GameFixture game;
    game.enterPlayers(QStringLiteral("2"));
    int drinks = 0;
    QString firstDrinker;
    for (int turn = 0; turn < 200 && drinks < 3; ++turn) {
        game.throwDice();
        if (!game.board()->board().messenEnabled()) {
            GameFixture::clickButton(game.board(), u"Ausgeführt");
            continue;
        }
        ++drinks;
        QVERIFY(!game.board()->board().ausgefuehrtEnabled());
        const QString drinker = game.scoreboard.text(Field::Trinker);
        GameFixture::clickButton(game.board(), u"Messen");
        QWidget* timer = game.navigator.bierometer();
        QVERIFY(timer && timer->isVisible());
        QVERIFY(!game.board()->isVisible());
        QCOMPARE(game.visibleWindows(), 1);
        QCOMPARE(timer->size(), QSize(463, 360));
        QCOMPARE(GameFixture::control<QLabel>(timer, u"Zeit")->text(), QStringLiteral("0.00"));
        QCOMPARE(GameFixture::control<QLabel>(timer, u"AktSpieler")->text(), drinker);
        QVERIFY(GameFixture::control(timer, u"Start")->isEnabled());
        QVERIFY(!GameFixture::control(timer, u"Stopp")->isEnabled());
        QVERIFY(!GameFixture::control(timer, u"Ok")->isEnabled());
        QVERIFY(!GameFixture::control(timer, u"Abbrechen")->isEnabled());
        QVERIFY(!game.board()->board().messenEnabled());

        const QString fastest = game.scoreboard.text(Field::SchnellstesB);
        GameFixture::clickButton(timer, u"Start");
        game.clock.advance(4370);
        QVERIFY(GameFixture::runUntil([&] { return GameFixture::control<QLabel>(timer, u"Zeit")->text() == u"4,37"; }));
        GameFixture::clickButton(timer, u"Stopp");
        if (drinks == 2) {
            // Cancelled: the records stay, the turn can still be completed.
            GameFixture::clickButton(timer, u"Abbrechen");
            QCOMPARE(game.scoreboard.text(Field::SchnellstesB), fastest);
        } else {
            GameFixture::clickButton(timer, u"Ok");
            // The first timed drink holds both records; an equal time later takes neither.
            if (drinks == 1)
                firstDrinker = drinker;
            QCOMPARE(game.scoreboard.text(Field::SchnellstesB), QStringLiteral("4,37"));
            QCOMPARE(game.scoreboard.text(Field::LangsamstesB), QStringLiteral("4,37"));
            QCOMPARE(game.scoreboard.text(Field::SchnellstesBSpieler), firstDrinker);
            QCOMPARE(game.scoreboard.text(Field::LangsamstesBSpieler), firstDrinker);
        }
        QVERIFY(game.board()->isVisible());
        QVERIFY(game.board()->board().ausgefuehrtEnabled());
        QTRY_VERIFY(!game.navigator.bierometer());
        GameFixture::clickButton(game.board(), u"Ausgeführt");
    }
    QCOMPARE(drinks, 3);
}

void TestNavigation::penaltyAfterThe80thAnd160thTurn()
{
    GameFixture game;
    game.enterPlayers(QStringLiteral("6"));
    int drinkMs = 2000;
    while (game.board()->board().state().Runde < 160) {
        const auto done = game.board()->board().state().Runde;
        game.playTurn(drinkMs += 130);
        const auto runde = game.board()->board().state().Runde;
        QCOMPARE(runde, done + 1);
        if (runde != 80 && runde != 160) {
            QVERIFY(!game.navigator.strafe());
            continue;
        }
        QWidget* penalty = game.navigator.strafe();
        QVERIFY(penalty && penalty->isVisible());
        QVERIFY(!game.board()->isVisible());
        QCOMPARE(game.visibleWindows(), 1);
        QCOMPARE(penalty->size(), QSize(371, 501));
        // The names as they stand now.
        QCOMPARE(GameFixture::control<QLabel>(penalty, u"Opfer")->text(), game.scoreboard.text(Field::LangsamstesBSpieler));
        QCOMPARE(GameFixture::control<QLabel>(penalty, u"Opfer2")->text(), game.scoreboard.text(Field::SpWenigste));
        QCOMPARE(GameFixture::control<QLabel>(penalty, u"Henker")->text(), game.scoreboard.text(Field::SchnellstesBSpieler));
        // Only the Ok picture leaves.
        GameFixture::click(GameFixture::control(penalty, u"Label2"));
        QTest::keyClick(penalty, Qt::Key_Return);
        QVERIFY(penalty->isVisible());
        GameFixture::click(GameFixture::control(penalty, u"Image6"));
        QVERIFY(game.board()->isVisible());
        QVERIFY(game.board()->board().cmdWURFEnabled());
        QVERIFY(game.board()->board().aktion().startsWith(QStringLiteral("Spieler ")));
        QVERIFY(!game.board()->board().visibleIcon());
        QTRY_VERIFY(!game.navigator.strafe());
    }
    // 240 brings no penalty.
    while (game.board()->board().state().Runde < 241) {
        game.playTurn();
        QVERIFY(!game.navigator.strafe());
    }
}

void TestNavigation::endLabelAndCloseRequests()
{
    GameFixture game;
    game.enterPlayers(QStringLiteral("2"));
    QSignalSpy ended(&game.navigator, &Navigator::endRequested);
    for (int i = 0; i < 3; ++i)
        GameFixture::clickButton(game.board(), u"cmdWURF");
    // " x" ends at once, also while the dice roll.
    GameFixture::click(GameFixture::control(game.board(), u"Label2"));
    QCOMPARE(ended.count(), 1);
    QVERIFY(!game.board()->close());
    QCOMPARE(ended.count(), 2);
    QVERIFY(!game.navigator.eigenschaften()->close());
    QCOMPARE(ended.count(), 3);
}

void TestNavigation::tenThousandTurns()
{
    // A long game through the real windows: the tallies add up, the turn count is right, one
    // window is visible at every step, and nothing overflows or crashes.
    GameFixture game(QLocale(QLocale::English, QLocale::UnitedStates), 20261221);
    game.enterPlayers(QStringLiteral("20"));
    const int turns = qEnvironmentVariableIntValue("KELVARN_LONG_GAME_TURNS") > 0
        ? qEnvironmentVariableIntValue("KELVARN_LONG_GAME_TURNS") : 10000;
    for (int turn = 1; turn <= turns; ++turn) {
        game.throwDice();
        QCOMPARE(game.visibleWindows(), 1);
        if (game.board()->board().messenEnabled())
            game.timeDrink(1000 + turn % 5000);
        QCOMPARE(game.visibleWindows(), 1);
        GameFixture::clickButton(game.board(), u"Ausgeführt");
        if (game.navigator.strafe())
            GameFixture::click(GameFixture::control(game.navigator.strafe(), u"Image6"));
        QCOMPARE(game.visibleWindows(), 1);

        const BoardState& state = game.board()->board().state();
        QCOMPARE(state.Runde, std::int64_t(turn));
        const auto tally = std::accumulate(state.Getrunken.begin() + 1, state.Getrunken.end(), std::int64_t(0));
        QCOMPARE(tally, state.GesamtBier);
        if (turn % 500 == 0) {
            GameFixture::click(GameFixture::control(game.board(), u"Label1"));
            QCOMPARE(game.scoreboard.text(Field::Runden), QString::number(turn));
            QCOMPARE(game.scoreboard.text(Field::insBier), QString::number(state.GesamtBier));
            GameFixture::clickButton(game.navigator.eigenschaften(), u"Ok");
        }
        if (QTest::currentTestFailed())
            return;
    }
}

QTEST_MAIN(TestNavigation)
#include "tst_navigation.moc"
