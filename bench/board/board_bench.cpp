// What one die tick, one judged throw and one standings recompute cost. A die ticks ten times a
// second and up to three roll at once, so the board's share of a tick must stay far below a
// millisecond even with twenty players.

#include "board/board.h"
#include "core/clock.h"
#include "core/randomsource.h"
#include "scoreboard/scoreboard.h"
#include "support/manualclock.h"
#include "support/testaccess.h"

#include <benchmark/benchmark.h>

#include <QLocale>

namespace {
using namespace kelvarn;
using Field = Scoreboard::Field;
using test::ManualClock;

struct Table {
    explicit Table(int players, Clock& clock = SystemClock::instance())
        : board { scoreboard, clock, generator }
    {
        scoreboard.setInteger(Field::AnzSpieler, players);
        board.newGame();
    }
    Scoreboard scoreboard { QLocale::c() };
    DiceGenerator generator { 12345 };
    Board board;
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

// One tick of a rolling die 1, the board's work behind every 100 ms of tumbling. The die is
// kept rolling by setting its roll count back before it would stop.
template<bool stillClock>
void dieTick(benchmark::State& state)
{
    // The clock standing still: what a tick costs without reading the time of day.
    ManualClock still;
    Table table(4, stillClock ? static_cast<Clock&>(still) : SystemClock::instance());
    table.board.clickWurf();
    for (auto _ : state) {
        table.board.tickWurf(1);
        if (table.board.state().Takt1 >= 15) {
            BoardState rolling = table.board.state();
            rolling.Takt1 = 0;
            TestAccess::setState(table.board, rolling);
        }
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(dieTick<false>)->Name("dieTick/systemClock");
BENCHMARK(dieTick<true>)->Name("dieTick/stillClock");

// What the final tick of die 3 does besides rolling: the standings, then the judging, over all
// 216 ordered faces in turn.
void judging(benchmark::State& state)
{
    Table table(static_cast<int>(state.range(0)));
    int combination = 0;
    for (auto _ : state) {
        BoardState faces = table.board.state();
        faces.Augen1 = std::int16_t(combination / 36 + 1);
        faces.Augen2 = std::int16_t(combination / 6 % 6 + 1);
        faces.Augen3 = std::int16_t(combination % 6 + 1);
        TestAccess::setState(table.board, faces);
        TestAccess::StandBerechnen(table.board);
        TestAccess::WurfAuswerten(table.board);
        combination = (combination + 1) % 216;
    }
}
BENCHMARK(judging)->Arg(4)->Arg(20);

void standings(benchmark::State& state)
{
    Table table(static_cast<int>(state.range(0)));
    for (auto _ : state)
        TestAccess::StandBerechnen(table.board);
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
