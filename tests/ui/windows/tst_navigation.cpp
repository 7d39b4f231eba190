#include "kit/controls.h"
#include "windows/spielfeldnames.h"
#include "windows/bierometernames.h"
#include "windows/eigenschaftennames.h"
#include "support/bridge.h"
#include "support/gamefixture.h"
#include "windows/regelnnames.h"
#include "windows/strafenames.h"
#include "windows/wilkommennames.h"

#include <QAccessible>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QScopeGuard>
#include <QTest>
#include <QWindow>

#include <numeric>

using namespace kelvarn;
using namespace kelvarn::test;
using Field = Scoreboard::Field;

namespace {
// Sixty clicks (or Space presses) on one control, all queued on its window before the first is
// handled, as a window system delivers a storm of clicks.
void storm(QWidget* control, bool keys = false)
{
    QWidget* window = control->window();
    QWindow* handle = window->windowHandle();
    QVERIFY(handle);
    const QPointF at = control->mapTo(window, QPointF(control->width() / 2.0, control->height() / 2.0));
    for (int i = 0; i < 60; ++i) {
        if (keys) {
            QCoreApplication::postEvent(handle, new QKeyEvent(QEvent::KeyPress, Qt::Key_Space, Qt::NoModifier));
            QCoreApplication::postEvent(handle, new QKeyEvent(QEvent::KeyRelease, Qt::Key_Space, Qt::NoModifier));
        } else {
            QCoreApplication::postEvent(handle, new QMouseEvent(QEvent::MouseButtonPress, at, window->mapToGlobal(at),
                                                    Qt::LeftButton, Qt::LeftButton, Qt::NoModifier));
            QCoreApplication::postEvent(handle, new QMouseEvent(QEvent::MouseButtonRelease, at,
                                                    window->mapToGlobal(at), Qt::LeftButton, Qt::NoButton, Qt::NoModifier));
        }
    }
    // Only the queued input: no timer may fire in between.
    QCoreApplication::sendPostedEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// Sixty presses of a key, each let go, all queued on the window before the first is handled.
void keyStorm(QWidget* window, Qt::Key key, Qt::KeyboardModifiers modifiers)
{
    QWindow* handle = window->windowHandle();
    QVERIFY(handle);
    for (int i = 0; i < 60; ++i) {
        QCoreApplication::postEvent(handle, new QKeyEvent(QEvent::KeyPress, key, modifiers));
        QCoreApplication::postEvent(handle, new QKeyEvent(QEvent::KeyRelease, key, modifiers));
    }
    QCoreApplication::sendPostedEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

bool pictureIs(const QWidget* window, const char16_t* name, art::Picture picture)
{
    const auto* view = GameFixture::control<kit::PictureView>(window, name);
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
    void stormOnEveryMove_data();
    void stormOnEveryMove();
    void cornerKeysMoveOnce_data();
    void cornerKeysMoveOnce();
};

void TestNavigation::boardAtFirstShowing()
{
    GameFixture game;
    QVERIFY(game.enterPlayers(QStringLiteral("4")));
    Spielfeld* board = game.board();
    QVERIFY(board);
    QCOMPARE(board->size(), QSize(385, 532));
    QVERIFY(board->windowFlags().testFlag(Qt::FramelessWindowHint));
    // The board alone carries the program's icon.
    QVERIFY(board->testAttribute(Qt::WA_SetWindowIcon));
    QCOMPARE(board->windowIcon().pixmap(32, 32).toImage().convertToFormat(QImage::Format_ARGB32),
             art::render(art::Picture::Programmsymbol).convertToFormat(QImage::Format_ARGB32));
    QVERIFY(!game.navigator.eigenschaften()->testAttribute(Qt::WA_SetWindowIcon));
    for (const char16_t* slot : SpielfeldNames::slots)
        QVERIFY(pictureIs(board, slot, art::Picture::WuerfelbildLeer));
    for (const char16_t* store : SpielfeldNames::store)
        QVERIFY(!GameFixture::control(board, store)->isVisible());
    for (const char16_t* icon : SpielfeldNames::icons)
        QVERIFY(!GameFixture::control(board, icon)->isVisible());
    QVERIFY(GameFixture::control(board, SpielfeldNames::cmdWURF)->isEnabled());
    QVERIFY(!GameFixture::control(board, SpielfeldNames::Ausgefuehrt)->isEnabled());
    QVERIFY(!GameFixture::control(board, SpielfeldNames::Messen)->isEnabled());
    QVERIFY(GameFixture::control(board, SpielfeldNames::Label1)->isVisible());
    QVERIFY(QTest::qWaitForWindowActive(board));
    QTRY_VERIFY(GameFixture::control(board, SpielfeldNames::cmdWURF)->hasFocus());
    // The message label shows the model's welcome, never the "???" its form row starts it with.
    QCOMPARE(GameFixture::control<QLabel>(board, SpielfeldNames::Aktion)->text(), TestAccess::board(*board).aktion());
    QVERIFY(TestAccess::board(*board).aktion().startsWith(QStringLiteral("Wilkommen! Spieler ")));
    // The tab order: throw, complete, drink timer.
    QCOMPARE(GameFixture::control(board, SpielfeldNames::cmdWURF)->nextInFocusChain()->objectName(),
             QStringLiteral("Ausgeführt"));
    QCOMPARE(GameFixture::control(board, SpielfeldNames::Ausgefuehrt)->nextInFocusChain()->objectName(),
             QStringLiteral("Messen"));
}

void TestNavigation::statisticsRoundTripChangesNothing()
{
    GameFixture game;
    QVERIFY(game.enterPlayers(QStringLiteral("3")));
    for (int turn = 0; turn < 5; ++turn)
        QVERIFY(game.playTurn());
    const BoardState before = TestAccess::board(*game.board()).state();
    const QString message = TestAccess::board(*game.board()).aktion();

    for (int round = 0; round < 3; ++round) {
        QVERIFY(GameFixture::click(GameFixture::control(game.board(), SpielfeldNames::Label1)));
        QWidget* statistics = game.navigator.eigenschaften();
        QVERIFY(statistics->isVisible());
        QVERIFY(!game.board()->isVisible());
        QCOMPARE(game.visibleWindows(), 1);
        QCOMPARE(statistics->size(), QSize(407, 377));
        // The window shows the record as it stands; the hidden fields stay hidden.
        QCOMPARE(GameFixture::control<QLabel>(statistics, EigenschaftenNames::Runden)->text(), QStringLiteral("5"));
        QCOMPARE(GameFixture::control<QLabel>(statistics, EigenschaftenNames::AnzSpieler)->text(), QStringLiteral("3"));
        QCOMPARE(GameFixture::control<QLabel>(statistics, EigenschaftenNames::insBier)->text(),
                 QString::number(before.GesamtBier));
        using names = EigenschaftenNames;
        for (const char16_t* hidden : { names::onLine, names::Trinker, names::AktSpieler })
            QVERIFY(!GameFixture::control(statistics, hidden)->isVisible());
        QTRY_VERIFY(GameFixture::control(statistics, EigenschaftenNames::Ok)->hasFocus() || !statistics->isActiveWindow());
        QVERIFY(GameFixture::clickButton(statistics, EigenschaftenNames::Ok));
        QVERIFY(game.board()->isVisible());
        QVERIFY(!statistics->isVisible());
    }
    QCOMPARE(TestAccess::board(*game.board()).aktion(), message);
    QCOMPARE(TestAccess::board(*game.board()).state().Runde, before.Runde);
    QCOMPARE(TestAccess::board(*game.board()).state().AmZug, before.AmZug);
    QCOMPARE(TestAccess::board(*game.board()).state().Getrunken, before.Getrunken);
}

void TestNavigation::rulesDuringARollingThrow()
{
    GameFixture game;
    QVERIFY(game.enterPlayers(QStringLiteral("5")));
    for (int i = 0; i < 3; ++i)
        QVERIFY(GameFixture::clickButton(game.board(), SpielfeldNames::cmdWURF));
    QVERIFY(TestAccess::board(*game.board()).dieTimerRunning(3));

    QVERIFY(GameFixture::click(GameFixture::control(game.board(), SpielfeldNames::Label3)));
    QWidget* rules = game.navigator.window<Regeln>();
    QVERIFY(rules && rules->isVisible());
    QCOMPARE(rules->size(), QSize(429, 658));
    QVERIFY(!game.board()->isVisible());
    // The hidden board's timers go on: the throw finishes while the rules are read.
    QVERIFY(GameFixture::runUntil([&] { return !TestAccess::board(*game.board()).dieTimerRunning(3); }));
    QCOMPARE(game.visibleWindows(), 1);

    QVERIFY(GameFixture::clickButton(rules, RegelnNames::Command1));
    QVERIFY(game.board()->isVisible());
    QVERIFY(TestAccess::board(*game.board()).messenEnabled() || TestAccess::board(*game.board()).ausgefuehrtEnabled());
    for (int slot = 1; slot <= 3; ++slot)
        QVERIFY(TestAccess::board(*game.board()).slotFace(slot) >= 1);
    QTRY_VERIFY(!game.navigator.window<Regeln>());

    // Every opening is a fresh page.
    QVERIFY(GameFixture::click(GameFixture::control(game.board(), SpielfeldNames::Label3)));
    QVERIFY(game.navigator.window<Regeln>());
    QVERIFY(GameFixture::control(game.navigator.window<Regeln>(), RegelnNames::Command1)->isEnabled());
    QVERIFY(GameFixture::clickButton(game.navigator.window<Regeln>(), RegelnNames::Command1));
}

void TestNavigation::drinkTimerOpensFreshAndEnablesAusgefuehrt()
{
    GameFixture game;
    QVERIFY(game.enterPlayers(QStringLiteral("2")));
    int drinks = 0;
    QString firstDrinker;
    for (int turn = 0; turn < 200 && drinks < 3; ++turn) {
        QVERIFY(game.throwDice());
        if (!TestAccess::board(*game.board()).messenEnabled()) {
            QVERIFY(GameFixture::clickButton(game.board(), SpielfeldNames::Ausgefuehrt));
            continue;
        }
        ++drinks;
        QVERIFY(!TestAccess::board(*game.board()).ausgefuehrtEnabled());
        const QString drinker = game.scoreboard.text(Field::Trinker);
        QVERIFY(GameFixture::clickButton(game.board(), SpielfeldNames::Messen));
        QWidget* timer = game.navigator.window<Bierometer>();
        QVERIFY(timer && timer->isVisible());
        QVERIFY(!game.board()->isVisible());
        QCOMPARE(game.visibleWindows(), 1);
        QCOMPARE(timer->size(), QSize(463, 360));
        QCOMPARE(GameFixture::control<QLabel>(timer, BierometerNames::Zeit)->text(), QStringLiteral("0.00"));
        QCOMPARE(GameFixture::control<QLabel>(timer, BierometerNames::AktSpieler)->text(), drinker);
        QVERIFY(GameFixture::control(timer, BierometerNames::Start)->isEnabled());
        QVERIFY(!GameFixture::control(timer, BierometerNames::Stopp)->isEnabled());
        QVERIFY(!GameFixture::control(timer, BierometerNames::Ok)->isEnabled());
        QVERIFY(!GameFixture::control(timer, BierometerNames::Abbrechen)->isEnabled());
        QVERIFY(!TestAccess::board(*game.board()).messenEnabled());

        const QString fastest = game.scoreboard.text(Field::SchnellstesB);
        QVERIFY(GameFixture::clickButton(timer, BierometerNames::Start));
        game.clock.advance(4370);
        QVERIFY(GameFixture::runUntil(
            [&] { return GameFixture::control<QLabel>(timer, BierometerNames::Zeit)->text() == u"4,37"; }));
        QVERIFY(GameFixture::clickButton(timer, BierometerNames::Stopp));
        if (drinks == 2) {
            // Cancelled: the records stay, the turn can still be completed.
            QVERIFY(GameFixture::clickButton(timer, BierometerNames::Abbrechen));
            QCOMPARE(game.scoreboard.text(Field::SchnellstesB), fastest);
        } else {
            QVERIFY(GameFixture::clickButton(timer, BierometerNames::Ok));
            // The first timed drink holds both records; an equal time later takes neither.
            if (drinks == 1)
                firstDrinker = drinker;
            QCOMPARE(game.scoreboard.text(Field::SchnellstesB), QStringLiteral("4,37"));
            QCOMPARE(game.scoreboard.text(Field::LangsamstesB), QStringLiteral("4,37"));
            QCOMPARE(game.scoreboard.text(Field::SchnellstesBSpieler), firstDrinker);
            QCOMPARE(game.scoreboard.text(Field::LangsamstesBSpieler), firstDrinker);
        }
        QVERIFY(game.board()->isVisible());
        QVERIFY(TestAccess::board(*game.board()).ausgefuehrtEnabled());
        QTRY_VERIFY(!game.navigator.window<Bierometer>());
        QVERIFY(GameFixture::clickButton(game.board(), SpielfeldNames::Ausgefuehrt));
    }
    QCOMPARE(drinks, 3);
}

void TestNavigation::penaltyAfterThe80thAnd160thTurn()
{
    GameFixture game;
    QVERIFY(game.enterPlayers(QStringLiteral("6")));
    int drinkMs = 2000;
    while (TestAccess::board(*game.board()).state().Runde < 160) {
        const auto done = TestAccess::board(*game.board()).state().Runde;
        QVERIFY(game.playTurn(drinkMs += 130));
        const auto runde = TestAccess::board(*game.board()).state().Runde;
        QCOMPARE(runde, done + 1);
        if (runde != 80 && runde != 160) {
            QVERIFY(!game.navigator.window<Strafe>());
            continue;
        }
        QWidget* penalty = game.navigator.window<Strafe>();
        QVERIFY(penalty && penalty->isVisible());
        QVERIFY(!game.board()->isVisible());
        QCOMPARE(game.visibleWindows(), 1);
        QCOMPARE(penalty->size(), QSize(371, 501));
        // The names as they stand now.
        QCOMPARE(GameFixture::control<QLabel>(penalty, StrafeNames::Opfer)->text(),
                 game.scoreboard.text(Field::LangsamstesBSpieler));
        QCOMPARE(GameFixture::control<QLabel>(penalty, StrafeNames::Opfer2)->text(),
                 game.scoreboard.text(Field::SpWenigste));
        QCOMPARE(GameFixture::control<QLabel>(penalty, StrafeNames::Henker)->text(),
                 game.scoreboard.text(Field::SchnellstesBSpieler));
        // Only the Ok picture leaves.
        QVERIFY(GameFixture::click(GameFixture::control(penalty, StrafeNames::Label2)));
        QTest::keyClick(penalty, Qt::Key_Return);
        QVERIFY(penalty->isVisible());
        QVERIFY(GameFixture::click(GameFixture::control(penalty, StrafeNames::Image6)));
        QVERIFY(game.board()->isVisible());
        QVERIFY(TestAccess::board(*game.board()).cmdWURFEnabled());
        QVERIFY(TestAccess::board(*game.board()).aktion().startsWith(QStringLiteral("Spieler ")));
        QVERIFY(!TestAccess::board(*game.board()).visibleIcon());
        QTRY_VERIFY(!game.navigator.window<Strafe>());
    }
    // 240 brings no penalty.
    while (TestAccess::board(*game.board()).state().Runde < 241) {
        QVERIFY(game.playTurn());
        QVERIFY(!game.navigator.window<Strafe>());
    }
}

void TestNavigation::endLabelAndCloseRequests()
{
    GameFixture game;
    QVERIFY(game.enterPlayers(QStringLiteral("2")));
    QSignalSpy ended(&game.navigator, &Navigator::endRequested);
    for (int i = 0; i < 3; ++i)
        QVERIFY(GameFixture::clickButton(game.board(), SpielfeldNames::cmdWURF));
    // " x" ends at once, also while the dice roll.
    QVERIFY(GameFixture::click(GameFixture::control(game.board(), SpielfeldNames::Label2)));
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
    QVERIFY(game.enterPlayers(QStringLiteral("20")));
    const int turns = qEnvironmentVariableIntValue("KELVARN_LONG_GAME_TURNS") > 0
        ? qEnvironmentVariableIntValue("KELVARN_LONG_GAME_TURNS") : 10000;
    for (int turn = 1; turn <= turns; ++turn) {
        QVERIFY(game.throwDice());
        QCOMPARE(game.visibleWindows(), 1);
        if (TestAccess::board(*game.board()).messenEnabled())
            QVERIFY(game.timeDrink(1000 + turn % 5000));
        QCOMPARE(game.visibleWindows(), 1);
        QVERIFY(GameFixture::clickButton(game.board(), SpielfeldNames::Ausgefuehrt));
        if (game.navigator.window<Strafe>())
            QVERIFY(GameFixture::click(GameFixture::control(game.navigator.window<Strafe>(), StrafeNames::Image6)));
        QCOMPARE(game.visibleWindows(), 1);

        const BoardState& state = TestAccess::board(*game.board()).state();
        QCOMPARE(state.Runde, std::int64_t(turn));
        const auto tally = std::accumulate(state.Getrunken.begin() + 1, state.Getrunken.end(), std::int64_t(0));
        QCOMPARE(tally, state.GesamtBier);
        if (turn % 500 == 0) {
            QVERIFY(GameFixture::click(GameFixture::control(game.board(), SpielfeldNames::Label1)));
            QCOMPARE(game.scoreboard.text(Field::Runden), QString::number(turn));
            QCOMPARE(game.scoreboard.text(Field::insBier), QString::number(state.GesamtBier));
            QVERIFY(GameFixture::clickButton(game.navigator.eigenschaften(), EigenschaftenNames::Ok));
        }
        if (QTest::currentTestFailed())
            return;
    }
}

QTEST_MAIN(TestNavigation)

void TestNavigation::stormOnEveryMove_data()
{
    // Where the storm is set off, on which control, whether by Space, and the one window that
    // must be visible after it.
    QTest::addColumn<QString>("situation");
    QTest::addColumn<QString>("control");
    QTest::addColumn<bool>("keys");
    QTest::addColumn<QString>("visible");
    auto name = [](const char16_t* control) { return QString::fromUtf16(control); };
    QTest::newRow("welcome: rules") << "welcome" << name(WilkommenNames::Label1) << false << "Regeln";
    QTest::newRow("welcome: Ok") << "welcome" << name(WilkommenNames::Ok) << false << "Spielfeld";
    QTest::newRow("welcome: Space on Ok") << "welcome" << name(WilkommenNames::Ok) << true << "Spielfeld";
    QTest::newRow("rules from welcome: Ok") << "rules before the game" << name(RegelnNames::Command1) << false << "Wilkommen";
    QTest::newRow("board: rules") << "board" << name(SpielfeldNames::Label3) << false << "Regeln";
    QTest::newRow("board: statistics") << "board" << name(SpielfeldNames::Label1) << false << "Eigenschaften";
    QTest::newRow("board: throw") << "board" << name(SpielfeldNames::cmdWURF) << false << "Spielfeld";
    QTest::newRow("board: Space on throw") << "board" << name(SpielfeldNames::cmdWURF) << true << "Spielfeld";
    QTest::newRow("rules from board: Ok") << "rules during the game" << name(RegelnNames::Command1) << false << "Spielfeld";
    QTest::newRow("statistics: Ok") << "statistics" << name(EigenschaftenNames::Ok) << false << "Spielfeld";
    QTest::newRow("board: Messen") << "drink due" << name(SpielfeldNames::Messen) << false << "Bierometer";
    QTest::newRow("drink timer: Start") << "drink timer" << name(BierometerNames::Start) << false << "Bierometer";
    QTest::newRow("drink timer: Ok") << "drink stopped" << name(BierometerNames::Ok) << false << "Spielfeld";
    QTest::newRow("drink timer: Abbrechen") << "drink stopped" << name(BierometerNames::Abbrechen) << false << "Spielfeld";
    QTest::newRow("board: Ausgeführt") << "turn judged" << name(SpielfeldNames::Ausgefuehrt) << false << "Spielfeld";
    QTest::newRow("board: Space on Ausgeführt") << "turn judged" << name(SpielfeldNames::Ausgefuehrt) << true << "Spielfeld";
    QTest::newRow("penalty: Ok") << "penalty" << name(StrafeNames::Image6) << false << "Spielfeld";
}

void TestNavigation::stormOnEveryMove()
{
    QFETCH(QString, situation);
    QFETCH(QString, control);
    QFETCH(bool, keys);
    QFETCH(QString, visible);

    GameFixture game(QLocale(QLocale::German, QLocale::Germany), 7);
    auto throwUntil = [&game](bool drink) {
        for (int turn = 0; turn < 400; ++turn) {
            if (!game.throwDice())
                return false;
            if (TestAccess::board(*game.board()).messenEnabled() == drink)
                return true;
            if (TestAccess::board(*game.board()).messenEnabled() && !game.timeDrink(2000))
                return false;
            if (!GameFixture::clickButton(game.board(), SpielfeldNames::Ausgefuehrt))
                return false;
        }
        return false;
    };
    if (situation == u"welcome") {
        auto* entry = GameFixture::control<kit::TextBox>(game.navigator.wilkommen(), WilkommenNames::AnzSpieler);
        QVERIFY(entry);
        entry->setText(QStringLiteral("4"));
    } else if (situation == u"rules before the game") {
        QVERIFY(GameFixture::click(GameFixture::control(game.navigator.wilkommen(), WilkommenNames::Label1)));
    } else {
        QVERIFY(game.enterPlayers(QStringLiteral("4")));
        if (situation == u"rules during the game")
            QVERIFY(GameFixture::click(GameFixture::control(game.board(), SpielfeldNames::Label3)));
        else if (situation == u"statistics")
            QVERIFY(GameFixture::click(GameFixture::control(game.board(), SpielfeldNames::Label1)));
        else if (situation == u"drink due" || situation == u"drink timer" || situation == u"drink stopped")
            QVERIFY(throwUntil(true));
        else if (situation == u"turn judged")
            QVERIFY(throwUntil(false));
        else if (situation == u"penalty") {
            for (int turn = 0; turn < 80; ++turn)
                QVERIFY(game.playTurn());
            QVERIFY(game.navigator.window<Strafe>());
        }
        if (situation == u"drink timer" || situation == u"drink stopped") {
            QVERIFY(GameFixture::clickButton(game.board(), SpielfeldNames::Messen));
            QVERIFY(game.navigator.window<Bierometer>());
        }
        if (situation == u"drink stopped") {
            QVERIFY(GameFixture::clickButton(game.navigator.window<Bierometer>(), BierometerNames::Start));
            game.clock.advance(2500);
            QVERIFY(GameFixture::clickButton(game.navigator.window<Bierometer>(), BierometerNames::Stopp));
        }
    }
    QCOMPARE(game.visibleWindows(), 1);
    QWidget* from = test::visibleWindow(game.navigator);
    QWidget* target = GameFixture::control(from, reinterpret_cast<const char16_t*>(control.utf16()));
    QVERIFY(target);
    if (keys)
        target->setFocus(Qt::OtherFocusReason);
    const std::optional<BoardState> before = game.board() ? std::optional(TestAccess::board(*game.board()).state()) : std::nullopt;
    const QString fastest = game.scoreboard.text(Field::SchnellstesB);

    storm(target, keys);

    QCOMPARE(game.visibleWindows(), 1);
    QCOMPARE(test::visibleWindow(game.navigator)->objectName(), visible);
    int topLevels = 0;
    for (const QWidget* widget : QApplication::topLevelWidgets())
        topLevels += widget->isVisible() ? 1 : 0;
    QCOMPARE(topLevels, 1);
    if (!game.board())
        return;
    const BoardState& after = TestAccess::board(*game.board()).state();
    if (!before) {
        // The storm started one game, with the count typed, and nothing more.
        QCOMPARE(game.scoreboard.text(Field::AnzSpieler), QStringLiteral("4"));
        QCOMPARE(after.Runde, 0);
        QCOMPARE(after.WurfNr, 1);
        return;
    }
    if (control == SpielfeldNames::Ausgefuehrt)
        QCOMPARE(after.Runde, before->Runde + 1); // one turn completed, not sixty
    else
        QCOMPARE(after.Runde, before->Runde);
    if (control == SpielfeldNames::cmdWURF) {
        // Three dice set rolling, and the button disabled after the third: the rest fell on it.
        QVERIFY(!TestAccess::board(*game.board()).cmdWURFEnabled());
        for (int die = 1; die <= 3; ++die)
            QVERIFY(TestAccess::board(*game.board()).dieTimerRunning(die));
    }
    if (control == BierometerNames::Abbrechen)
        QCOMPARE(game.scoreboard.text(Field::SchnellstesB), fastest);
    if (situation == u"drink stopped")
        QVERIFY(TestAccess::board(*game.board()).ausgefuehrtEnabled());
}

void TestNavigation::cornerKeysMoveOnce_data()
{
    // Where the keys are pressed, which key, the one window visible after sixty of them, and
    // whether they asked to end the game.
    QTest::addColumn<QString>("situation");
    QTest::addColumn<int>("key");
    QTest::addColumn<bool>("control");
    QTest::addColumn<QString>("visible");
    QTest::addColumn<bool>("ends");
    QTest::newRow("welcome: F1") << "welcome" << int(Qt::Key_F1) << false << "Regeln" << false;
    QTest::newRow("welcome: F2") << "welcome" << int(Qt::Key_F2) << false << "Wilkommen" << false;
    QTest::newRow("welcome: Ctrl+Q") << "welcome" << int(Qt::Key_Q) << true << "Wilkommen" << true;
    QTest::newRow("welcome: Q alone") << "welcome" << int(Qt::Key_Q) << false << "Wilkommen" << false;
    QTest::newRow("board: F1") << "board" << int(Qt::Key_F1) << false << "Regeln" << false;
    QTest::newRow("board: F2") << "board" << int(Qt::Key_F2) << false << "Eigenschaften" << false;
    QTest::newRow("board: Ctrl+Q") << "board" << int(Qt::Key_Q) << true << "Spielfeld" << true;
    QTest::newRow("board rolling: F2") << "rolling" << int(Qt::Key_F2) << false << "Eigenschaften" << false;
    QTest::newRow("rules: F2") << "rules during the game" << int(Qt::Key_F2) << false << "Regeln" << false;
    QTest::newRow("statistics: F1") << "statistics" << int(Qt::Key_F1) << false << "Eigenschaften" << false;
    // The quit key ends the game from every window, as the window manager's close request does;
    // Q alone does nothing anywhere.
    QTest::newRow("rules before the game: Ctrl+Q") << "rules before the game" << int(Qt::Key_Q) << true << "Regeln" << true;
    QTest::newRow("rules: Ctrl+Q") << "rules during the game" << int(Qt::Key_Q) << true << "Regeln" << true;
    QTest::newRow("rules: Q alone") << "rules during the game" << int(Qt::Key_Q) << false << "Regeln" << false;
    QTest::newRow("statistics: Ctrl+Q") << "statistics" << int(Qt::Key_Q) << true << "Eigenschaften" << true;
    QTest::newRow("statistics: Q alone") << "statistics" << int(Qt::Key_Q) << false << "Eigenschaften" << false;
    QTest::newRow("drink timer: Ctrl+Q") << "drink timer" << int(Qt::Key_Q) << true << "Bierometer" << true;
    QTest::newRow("drink timer: Q alone") << "drink timer" << int(Qt::Key_Q) << false << "Bierometer" << false;
    QTest::newRow("penalty: Ctrl+Q") << "penalty" << int(Qt::Key_Q) << true << "Strafe" << true;
    QTest::newRow("penalty: Q alone") << "penalty" << int(Qt::Key_Q) << false << "Strafe" << false;
}

// The corner labels' keys take their labels' moves, once: the first key moves, the rest find
// the window hidden and change nothing; a window without the label does nothing with its key,
// but the quit key, which every window takes.
void TestNavigation::cornerKeysMoveOnce()
{
    QFETCH(QString, situation);
    QFETCH(int, key);
    QFETCH(bool, control);
    QFETCH(QString, visible);
    QFETCH(bool, ends);

    GameFixture game(QLocale(QLocale::German, QLocale::Germany), 7);
    QSignalSpy ended(&game.navigator, &Navigator::endRequested);
    if (situation == u"rules before the game") {
        QVERIFY(GameFixture::click(GameFixture::control(game.navigator.wilkommen(), WilkommenNames::Label1)));
    } else if (situation != u"welcome") {
        QVERIFY(game.enterPlayers(QStringLiteral("4")));
        if (situation == u"rules during the game") {
            QVERIFY(GameFixture::click(GameFixture::control(game.board(), SpielfeldNames::Label3)));
        } else if (situation == u"statistics") {
            QVERIFY(GameFixture::click(GameFixture::control(game.board(), SpielfeldNames::Label1)));
        } else if (situation == u"rolling") {
            QVERIFY(GameFixture::clickButton(game.board(), SpielfeldNames::cmdWURF));
        } else if (situation == u"drink timer") {
            bool drink = false;
            for (int turn = 0; turn < 400 && !drink; ++turn) {
                QVERIFY(game.throwDice());
                drink = TestAccess::board(*game.board()).messenEnabled();
                if (!drink)
                    QVERIFY(GameFixture::clickButton(game.board(), SpielfeldNames::Ausgefuehrt));
            }
            QVERIFY(drink);
            QVERIFY(GameFixture::clickButton(game.board(), SpielfeldNames::Messen));
            QVERIFY(game.navigator.window<Bierometer>());
        } else if (situation == u"penalty") {
            for (int turn = 0; turn < 80; ++turn)
                QVERIFY(game.playTurn());
            QVERIFY(game.navigator.window<Strafe>());
        }
    }
    QCOMPARE(game.visibleWindows(), 1);
    QWidget* from = test::visibleWindow(game.navigator);
    const std::optional<BoardState> before = game.board() ? std::optional(TestAccess::board(*game.board()).state()) : std::nullopt;

    keyStorm(from, Qt::Key(key), control ? Qt::ControlModifier : Qt::NoModifier);

    QCOMPARE(game.visibleWindows(), 1);
    QCOMPARE(test::visibleWindow(game.navigator)->objectName(), visible);
    QCOMPARE(!ended.isEmpty(), ends);
    if (before && situation != u"rolling") {
        const BoardState& after = TestAccess::board(*game.board()).state();
        QCOMPARE(after.Runde, before->Runde);
        QCOMPARE(after.WurfNr, before->WurfNr);
        QCOMPARE(TestAccess::board(*game.board()).aktion(), TestAccess::board(*game.board()).aktion());
    }
    if (situation == u"rolling") {
        // The throw under way goes on on the hidden board, as after a click on ">>".
        QVERIFY(GameFixture::runUntil([&] { return !TestAccess::board(*game.board()).dieTimerRunning(1); }));
    }
}

#include "tst_navigation.moc"
