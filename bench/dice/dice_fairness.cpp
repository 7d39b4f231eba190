// Are the dice fair as the board throws them? A million throws through the real board, each
// die tick with the clock standing still (the worst case for the time stirred into the
// generator: every stir brings the same value), counted by the rule that judged them and by
// face, and held against the exact probabilities by a chi-square test.
//
//   dice_fairness [--throws N] [--seed S] [--threads T]
//
// Die 3 may roll once more when its fifteenth roll shows 2 to 5, so it ends on 1 or 6 with
// probability 10/36 each and on 2 to 5 with 4/36 each; dice 1 and 2 are uniform. The rules'
// probabilities are summed over the 6 × 6 × 6 faces with those weights. Lines starting with "@"
// are for bench/run-all.sh.

#include "board/board.h"
#include "board/rules.h"
#include "core/clock.h"
#include "core/randomsource.h"
#include "scoreboard/scoreboard.h"
#include "support/manualclock.h"

#include <QLocale>

#include <algorithm>
#include <array>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <random>
#include <thread>
#include <vector>

namespace {

using namespace kelvarn;
using test::ManualClock;

struct Counts {
    std::array<std::int64_t, rules.size()> rule {};
    std::array<std::array<std::int64_t, 6>, 3> face {};
    std::array<std::int64_t, 216> combination {};

    void add(const Counts& other)
    {
        for (std::size_t i = 0; i < rule.size(); ++i)
            rule[i] += other.rule[i];
        for (std::size_t d = 0; d < 3; ++d)
            for (std::size_t f = 0; f < 6; ++f)
                face[d][f] += other.face[d][f];
        for (std::size_t i = 0; i < combination.size(); ++i)
            combination[i] += other.combination[i];
    }
};

double dieWeight(int die, int face)
{
    if (die < 3)
        return 1.0 / 6.0;
    return (face == 1 || face == 6) ? 10.0 / 36.0 : 4.0 / 36.0;
}

std::size_t ruleIndex(std::int16_t a, std::int16_t b, std::int16_t c)
{
    return std::size_t(numberOf(findRule(a, b, c)) - 1);
}

std::uint64_t splitmix(std::uint64_t x)
{
    x += 0x9e3779b97f4a7c15ULL;
    x = (x ^ (x >> 30)) * 0xbf58476d1ce4e5b9ULL;
    x = (x ^ (x >> 27)) * 0x94d049bb133111ebULL;
    return x ^ (x >> 31);
}

Counts play(std::uint64_t seed, std::int64_t throws)
{
    ManualClock clock;
    Scoreboard scoreboard { QLocale::c() };
    scoreboard.setInteger(Scoreboard::Field::AnzSpieler, 4);
    DiceGenerator generator(seed);
    Board board(scoreboard, clock, generator);
    board.newGame();

    Counts counts;
    for (std::int64_t n = 0; n < throws; ++n) {
        for (int click = 0; click < 3; ++click)
            board.clickWurf();
        // The three dice roll side by side, as after three quick clicks.
        while (board.dieTimerRunning(1) || board.dieTimerRunning(2) || board.dieTimerRunning(3))
            for (int die = 1; die <= 3; ++die)
                if (board.dieTimerRunning(die))
                    board.tickWurf(die);
        const BoardState& state = board.state();
        const std::array<std::int16_t, 3> faces { state.Augen1, state.Augen2, state.Augen3 };
        for (std::size_t d = 0; d < 3; ++d)
            ++counts.face[d][std::size_t(faces[d] - 1)];
        ++counts.rule[ruleIndex(faces[0], faces[1], faces[2])];
        ++counts.combination[std::size_t((faces[0] - 1) * 36 + (faces[1] - 1) * 6 + (faces[2] - 1))];
        if (board.messenEnabled()) {
            board.clickMessen();
            board.enableAusgefuehrt();
        }
        board.clickAusgefuehrt();
    }
    return counts;
}

// The regularized upper incomplete gamma function Q(a, x), by its series below a + 1 and its
// continued fraction above.
double upperGammaQ(double a, double x)
{
    if (x <= 0)
        return 1.0;
    const double logPrefix = a * std::log(x) - x - std::lgamma(a);
    if (x < a + 1) {
        double term = 1.0 / a, sum = term;
        for (int n = 1; n < 100000; ++n) {
            term *= x / (a + n);
            sum += term;
            if (std::fabs(term) < std::fabs(sum) * 1e-16)
                break;
        }
        return std::max(0.0, 1.0 - sum * std::exp(logPrefix));
    }
    const double tiny = 1e-300;
    double b = x + 1 - a, c = 1 / tiny, d = 1 / b, h = d;
    for (int i = 1; i < 100000; ++i) {
        const double an = -i * (i - a);
        b += 2;
        d = an * d + b;
        if (std::fabs(d) < tiny)
            d = tiny;
        c = b + an / c;
        if (std::fabs(c) < tiny)
            c = tiny;
        d = 1 / d;
        const double delta = d * c;
        h *= delta;
        if (std::fabs(delta - 1) < 1e-16)
            break;
    }
    return std::exp(logPrefix) * h;
}

struct ChiSquare {
    double value = 0;
    int df = 0;
    double p = 1;
};

template<std::size_t N>
ChiSquare chiSquare(const std::array<std::int64_t, N>& observed, const std::array<double, N>& probability,
                    std::int64_t total)
{
    ChiSquare result;
    for (std::size_t i = 0; i < N; ++i) {
        const double expected = probability[i] * double(total);
        const double difference = double(observed[i]) - expected;
        result.value += difference * difference / expected;
    }
    result.df = int(N) - 1;
    result.p = upperGammaQ(result.df / 2.0, result.value / 2.0);
    return result;
}

void report(const char* key, const char* what, const ChiSquare& test)
{
    std::printf("%-34s chi-square %9.3f, df %3d, p %.4f\n", what, test.value, test.df, test.p);
    std::printf("@ %s.chi2 %.4f\n@ %s.df %d\n@ %s.p %.6f\n", key, test.value, key, test.df, key, test.p);
}

} // namespace

int main(int argc, char** argv)
{
    std::int64_t throws = 1'000'000;
    std::uint64_t seed = std::random_device {}();
    seed = (seed << 32) ^ std::random_device {}();
    unsigned threads = std::clamp(std::thread::hardware_concurrency(), 1u, 8u);
    for (int i = 1; i < argc; ++i) {
        if (!std::strcmp(argv[i], "--throws") && i + 1 < argc)
            throws = std::atoll(argv[++i]);
        else if (!std::strcmp(argv[i], "--seed") && i + 1 < argc)
            seed = std::strtoull(argv[++i], nullptr, 0);
        else if (!std::strcmp(argv[i], "--threads") && i + 1 < argc)
            threads = unsigned(std::max(1, std::atoi(argv[++i])));
        else {
            std::fprintf(stderr, "usage: %s [--throws N] [--seed S] [--threads T]\n", argv[0]);
            return 2;
        }
    }

    // The exact probabilities over the 216 ordered faces.
    std::array<double, rules.size()> ruleProbability {};
    std::array<std::array<double, 6>, 3> faceProbability {};
    std::array<double, 216> combinationProbability {};
    for (int a = 1; a <= 6; ++a)
        for (int b = 1; b <= 6; ++b)
            for (int c = 1; c <= 6; ++c) {
                const double p = dieWeight(1, a) * dieWeight(2, b) * dieWeight(3, c);
                ruleProbability[ruleIndex(std::int16_t(a), std::int16_t(b), std::int16_t(c))] += p;
                combinationProbability[std::size_t((a - 1) * 36 + (b - 1) * 6 + (c - 1))] = p;
            }
    for (int d = 0; d < 3; ++d)
        for (int f = 0; f < 6; ++f)
            faceProbability[std::size_t(d)][std::size_t(f)] = dieWeight(d + 1, f + 1);

    // Each thread plays its own board with a seed drawn from the one printed.
    std::printf("seed %llu, %lld throws on %u boards, the clock standing still\n", (unsigned long long)seed,
                (long long)throws, threads);
    const auto started = std::chrono::steady_clock::now();
    std::vector<Counts> parts(threads);
    std::vector<std::thread> workers;
    for (unsigned t = 0; t < threads; ++t) {
        const std::int64_t share = throws / threads + (t < throws % threads ? 1 : 0);
        workers.emplace_back([&parts, t, share, seed] { parts[t] = play(splitmix(seed + t), share); });
    }
    for (auto& worker : workers)
        worker.join();
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    Counts total;
    for (const Counts& part : parts)
        total.add(part);

    std::printf("\nrule  observed   expected   probability\n");
    for (std::size_t r = 0; r < rules.size(); ++r)
        std::printf("%4zu  %8lld  %9.1f   %.6f\n", r + 1, (long long)total.rule[r], ruleProbability[r] * double(throws),
                    ruleProbability[r]);
    std::printf("\n");
    report("fairness.rules", "by rule (12 rules)", chiSquare(total.rule, ruleProbability, throws));
    const char* dieKeys[] = { "fairness.die1", "fairness.die2", "fairness.die3" };
    const char* dieNames[] = { "die 1 faces (uniform)", "die 2 faces (uniform)", "die 3 faces (10,4,4,4,4,10 /36)" };
    for (std::size_t d = 0; d < 3; ++d)
        report(dieKeys[d], dieNames[d], chiSquare(total.face[d], faceProbability[d], throws));
    report("fairness.all216", "all 216 ordered faces", chiSquare(total.combination, combinationProbability, throws));
    std::printf("%.1f s, %.2f µs per throw and thread\n", seconds, seconds * 1e6 * threads / double(throws));
    std::printf("@ fairness.seed %llu\n@ fairness.throws %lld\n@ fairness.seconds %.2f\n", (unsigned long long)seed,
                (long long)throws, seconds);
    return 0;
}
