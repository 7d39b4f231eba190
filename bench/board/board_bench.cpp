// What one die tick, one judged throw and one standings recompute cost. A die ticks ten times a
// second and up to three roll at once, so the board's share of a tick must stay far below a
// millisecond even with twenty players.

#include "board/board.h"
#include "board/dice.h"
#include "scoreboard/clock.h"
#include "scoreboard/scoreboard.h"

#include <benchmark/benchmark.h>

#include <QLocale>

namespace {
using namespace kelvarn;
using Field = Scoreboard::Field;

struct Table {
    explicit Table(int players)
    {
        scoreboard.setInteger(Field::AnzSpieler, players);
        board.newGame();
    }
    Scoreboard scoreboard { QLocale::c() };
    DiceGenerator generator { 12345 };
    Board board { scoreboard, SystemClock::instance(), generator };
};

// Three quick clicks, all ticks, the judging, the drink timer and the completion.
void wholeTurn(benchmark::State& state)
{
    Table table(static_cast<int>(state.range(0)));
    std::int64_t ticks = 0;
    for (auto _ : state) {
        for (int i = 0; i < 3; ++i)
            table.board.clickWurf();
        while (table.board.dieTimerRunning(1) || table.board.dieTimerRunning(2) || table.board.dieTimerRunning(3))
            for (int die = 1; die <= 3; ++die)
                if (table.board.dieTimerRunning(die)) {
                    table.board.tickWurf(die);
                    ++ticks;
                }
        if (table.board.messenEnabled()) {
            table.board.clickMessen();
            table.board.enableAusgefuehrt();
        }
        table.board.clickAusgefuehrt();
    }
    // Items are die ticks, so the rate tells what a single tick costs on average.
    state.SetItemsProcessed(ticks);
}
BENCHMARK(wholeTurn)->Arg(1)->Arg(20);

void standings(benchmark::State& state)
{
    Table table(static_cast<int>(state.range(0)));
    for (auto _ : state)
        table.board.StandBerechnen();
}
BENCHMARK(standings)->Arg(1)->Arg(20);

void generatorValue(benchmark::State& state)
{
    DiceGenerator generator(1);
    for (auto _ : state) {
        generator.mixTime(1234.5);
        benchmark::DoNotOptimize(generator.next());
    }
}
BENCHMARK(generatorValue);
} // namespace

BENCHMARK_MAIN();
