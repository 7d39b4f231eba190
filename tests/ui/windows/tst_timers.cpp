// The run-time error box stops every timer of a game window by walking the window's children,
// so that no die ticks into a second error under the box. Every timer the windows run must be
// among them.

#include "windows/spielfeld.h"
#include "core/randomsource.h"
#include "windows/bierometer.h"
#include "scoreboard/scoreboard.h"
#include "support/manualclock.h"
#include "support/testaccess.h"

#include <QTest>
#include <QTimer>

using namespace kelvarn;
using kelvarn::test::ManualClock;

class TestTimers final : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void theBoardsDieTimersAreItsChildren();
    void theDrinkTimersCounterIsItsChild();
};

void TestTimers::theBoardsDieTimersAreItsChildren()
{
    Scoreboard scoreboard { QLocale::c() };
    scoreboard.setInteger(Scoreboard::Field::AnzSpieler, 3);
    ManualClock clock;
    DiceGenerator dice(1);
    Spielfeld board(scoreboard, clock, dice);
    const QList<QTimer*> children = board.findChildren<QTimer*>();
    for (int die = 1; die <= 3; ++die)
        QVERIFY2(children.contains(&TestAccess::dieTimer(board, die)), qPrintable(QStringLiteral("die %1").arg(die)));
}

void TestTimers::theDrinkTimersCounterIsItsChild()
{
    Scoreboard scoreboard { QLocale::c() };
    ManualClock clock;
    Bierometer drink(scoreboard, clock);
    QVERIFY(drink.findChildren<QTimer*>().contains(&TestAccess::zaehler(drink)));
}

QTEST_MAIN(TestTimers)
#include "tst_timers.moc"
