#pragma once

// When the penalty window interrupts the game: after the completion of the 80th and of the 160th
// turn, and never again, however long the game goes on.

#include <array>
#include <cstdint>

namespace kelvarn {

inline constexpr std::array<std::int64_t, 2> penaltyTurns { 80, 160 };

constexpr bool isPenaltyTurn(std::int64_t completedTurns)
{
    for (const std::int64_t turn : penaltyTurns)
        if (completedTurns == turn)
            return true;
    return false;
}

} // namespace kelvarn
