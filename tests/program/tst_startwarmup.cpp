// What the program does ahead of the player on the welcome window: the board built at the first
// key, hidden, and the game it starts at the Ok the same as if it had been built there; none
// while a screen reader listens.

#include "kit/controls.h"
#include "kit/textbox.h"
#include "program/startwarmup.h"
#include "support/bridge.h"
#include "support/gamefixture.h"
#include "windows/spielfeldnames.h"
#include "windows/wilkommennames.h"

#include <QCoreApplication>
#include <QLabel>
#include <QTest>

using namespace kelvarn;
using namespace kelvarn::test;
using Field = Scoreboard::Field;

class TestStartWarmUp final : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void boardBuiltAheadStartsItsGameAtTheOk();
    void noBoardAheadWhileAScreenReaderListens();
};

void TestStartWarmUp::boardBuiltAheadStartsItsGameAtTheOk()
{
    // The same seed and clock: the game that starts must not tell whether its board was built
    // ahead, and building it ahead starts nothing of the game.
    GameFixture ahead;
    const StartWarmUp warmUp(ahead.navigator);
    // Built at the player's first key in the welcome window.
    auto* entry = GameFixture::control<kit::TextBox>(ahead.navigator.wilkommen(), WilkommenNames::AnzSpieler);
    QTRY_VERIFY(entry->hasFocus());
    const QString typed = entry->text() + u'7';
    QTest::keyClick(entry, Qt::Key_7);
    QTRY_VERIFY(TestAccess::boardBuiltAhead(ahead.navigator));
    // The key went where it was typed.
    QCOMPARE(entry->text(), typed);
    const Spielfeld* built = TestAccess::boardBuiltAhead(ahead.navigator);
    QVERIFY(!built->isVisible());
    QVERIFY(!TestAccess::gameStarted(*built));
    QVERIFY(!ahead.navigator.spielfeld());
    QCOMPARE(ahead.visibleWindows(), 1);
    QCOMPARE(test::visibleWindow(ahead.navigator), ahead.navigator.wilkommen());
    QCOMPARE(ahead.scoreboard.text(Field::AnzSpieler), QStringLiteral("0"));
    QCOMPARE(ahead.scoreboard.text(Field::onLine), QStringLiteral("0"));
    QCOMPARE(TestAccess::board(*built).state().AmZug, 0);
    QCOMPARE(TestAccess::board(*built).state().WurfNr, 0);
    QCOMPARE(GameFixture::control<QLabel>(built, SpielfeldNames::Aktion)->text(), QStringLiteral("???"));

    // An entry that is refused leaves it as it is.
    QVERIFY(ahead.enterPlayers(QStringLiteral("21")));
    QVERIFY(!ahead.navigator.spielfeld());
    QVERIFY(!TestAccess::gameStarted(*built));

    QVERIFY(ahead.enterPlayers(QStringLiteral("7")));
    GameFixture atTheOk;
    QVERIFY(atTheOk.enterPlayers(QStringLiteral("7")));
    QCOMPARE(ahead.board(), built);
    QVERIFY(!TestAccess::boardBuiltAhead(ahead.navigator));
    QVERIFY(TestAccess::gameStarted(*ahead.board()));
    QVERIFY(ahead.board()->isVisible());
    QCOMPARE(ahead.visibleWindows(), 1);
    QCOMPARE(TestAccess::board(*ahead.board()).aktion(), TestAccess::board(*atTheOk.board()).aktion());
    QCOMPARE(TestAccess::board(*ahead.board()).state().AmZug, TestAccess::board(*atTheOk.board()).state().AmZug);
    QCOMPARE(TestAccess::board(*ahead.board()).state().Naechster, TestAccess::board(*atTheOk.board()).state().Naechster);
    QCOMPARE(GameFixture::control<QLabel>(ahead.board(), SpielfeldNames::Aktion)->text(), TestAccess::board(*ahead.board()).aktion());
    // Built ahead or not, the board is the one board of the run: asking again builds no other.
    const StartWarmUp again(ahead.navigator);
    QCOMPARE(ahead.board(), built);
    QVERIFY(!TestAccess::boardBuiltAhead(ahead.navigator));
}

void TestStartWarmUp::noBoardAheadWhileAScreenReaderListens()
{
    KELVARN_NEED_SCREEN_READER_BRIDGE();
    GameFixture game;
    const StartWarmUp warmUp(game.navigator);
    auto* entry = GameFixture::control<kit::TextBox>(game.navigator.wilkommen(), WilkommenNames::AnzSpieler);
    QTRY_VERIFY(entry->hasFocus());
    QTest::keyClick(entry, Qt::Key_7);
    // What would build it ahead has had its passes: the faces loaded, the key handled.
    QTRY_VERIFY(TestAccess::facesLoaded(warmUp));
    QCoreApplication::processEvents();
    QVERIFY(!TestAccess::boardBuiltAhead(game.navigator));
    // The game is none the worse: the board is built and its game started at the Ok.
    QVERIFY(game.enterPlayers(QStringLiteral("7")));
    QVERIFY(TestAccess::gameStarted(*game.board()));
    QVERIFY(game.board()->isVisible());
    QCOMPARE(game.visibleWindows(), 1);
}

QTEST_MAIN(TestStartWarmUp)
#include "tst_startwarmup.moc"
