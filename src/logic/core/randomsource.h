#pragma once

// The chance behind the dice and the choice of the first player.
//
// The time of day is mixed into the generator on every die tick, so that the players' timing
// stirs the dice, but it never replaces the generator's state: dice that tick at the same
// instant must still fall independently.

#include "core/testaccess.h"

#include <array>
#include <cstdint>

namespace kelvarn {

class RandomSource {
public:
    virtual ~RandomSource() = default;
    // Uniform in [0, 1), single precision.
    virtual float next() = 0;
    // Stirs the time of day into the state; the sequence stays as random as before.
    virtual void mixTime(double secondsSinceMidnight) = 0;
};

// xoshiro256** with splitmix64 for seeding and for stirring in the time.
class DiceGenerator final : public RandomSource {
public:
    // Seeded from std::random_device: every run of the game plays differently.
    DiceGenerator();
    // The same seed gives the same sequence (with the same times mixed in), so that the tests,
    // the benchmarks and the renderer play the same game on every run.
    explicit DiceGenerator(std::uint64_t seed);

    float next() override;
    void mixTime(double secondsSinceMidnight) override;

private:
    // Tests compare the generator's whole words, of which the dice see only the top 24 bits.
    friend struct kelvarn::TestAccess;

    std::uint64_t next64();
    void seed(std::uint64_t seed);

    std::array<std::uint64_t, 4> m_state {};
    std::uint64_t m_mixCount { 0 };
};

} // namespace kelvarn
