#pragma once

// A board on a scoreboard, a hand-driven clock and scripted dice, with the moves of a player:
// throw three given faces, time the drink, complete the turn.

#include "board/board.h"
#include "support/scriptedrandom.h"
#include "scoreboard/scoreboard.h"
#include "support/manualclock.h"

#include <QLocale>

namespace kelvarn::test {

class BoardGame {
public:
    // The value of the random source that makes `player` the first of `players`.
    static float valueForFirstPlayer(int player, int players)
    {
        return static_cast<float>((player - 0.5) / players);
    }

    explicit BoardGame(int players, int firstPlayer = 1)
    {
        scoreboard.setInteger(Scoreboard::Field::AnzSpieler, players);
        random.push(valueForFirstPlayer(firstPlayer, players));
        board.newGame();
    }

    // Plays the three clicks and lets each die run out in turn, the clock moving 100 ms a tick.
    // Die 3 ends on `c`: when c is 2 to 5 its 15th roll earns the extra roll, which shows c
    // again. Returns the number of ticks of die 3, or -1 when a die never stops.
    [[nodiscard]] int throwDice(int a, int b, int c)
    {
        random.pushFace(a, 15);
        random.pushFace(b, 15);
        random.pushFace(c, c == 1 || c == 6 ? 15 : 16);
        for (int i = 0; i < 3; ++i)
            board.clickWurf();
        if (runOut(1) < 0 || runOut(2) < 0)
            return -1;
        return runOut(3);
    }

    // Ticks one die until its timer stops; the number of ticks, or -1 when it never stops.
    [[nodiscard]] int runOut(int die)
    {
        int ticks = 0;
        while (board.dieTimerRunning(die)) {
            if (++ticks > 40)
                return -1;
            clock.advance(Board::dieTimerIntervalMs);
            board.tickWurf(die);
        }
        return ticks;
    }

    // The drink timer opened and closed again, as the players do after a drink is demanded.
    void timeDrink()
    {
        board.clickMessen();
        board.enableAusgefuehrt();
    }

    // A throw and its completion, timing the drink when one is due; false when a die never stops.
    [[nodiscard]] bool playTurn(int a, int b, int c)
    {
        if (throwDice(a, b, c) < 0)
            return false;
        if (board.messenEnabled())
            timeDrink();
        board.clickAusgefuehrt();
        return true;
    }

    Scoreboard scoreboard { QLocale::c() };
    ManualClock clock { 45000.0 };
    ScriptedRandom random;
    Board board { scoreboard, clock, random };
};

} // namespace kelvarn::test
