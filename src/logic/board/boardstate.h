#pragma once

// Everything the board remembers about the one game of a run, apart from the scoreboard's text
// fields. `Board` owns it for the whole run, and nothing else changes it.

#include "core/players.h"

#include <array>
#include <cstdint>

namespace kelvarn {

// The direction of play, stored as the 16-bit 1 and 2 of the board's variable `Richtung`.
enum class Direction : std::int16_t {
    Ascending = 1, // the turn passes to the next higher player number
    Descending = 2,
};

constexpr Direction reversed(Direction direction)
{
    return direction == Direction::Ascending ? Direction::Descending : Direction::Ascending;
}

struct BoardState {
    std::int16_t Augen1 { 0 }; // face of die 1 (0 before its first roll)
    std::int16_t Takt1 { 0 }; // rolls die 1 has made in this throw
    std::int16_t Augen2 { 0 };
    std::int16_t Takt2 { 0 };
    std::int16_t Augen3 { 0 };
    std::int16_t Takt3 { 0 }; // set back to 14 once when die 3 gets its extra roll
    std::int16_t WurfNr { 0 }; // which die the next click of cmdWURF starts
    std::int16_t AmZug { 0 }; // whose turn it is
    std::int16_t Naechster { 0 }; // who comes after AmZug in the direction of play
    // Consumption in units of 0.1 l, by player number; element 0 belongs to nobody. 64 bits wide
    // so that no game, however long, can run them over.
    std::array<std::int64_t, maxPlayers + 1> Getrunken {};
    Direction Richtung { Direction::Ascending };
    std::int64_t GesamtBier { 0 };
    bool Nochmal { false }; // the current player throws again after this turn
    std::int64_t Runde { 0 }; // completed turns; wide for the same reason as the tallies
    bool Zusatztakt { false }; // die 3 has had its one extra roll in this throw

    friend bool operator==(const BoardState&, const BoardState&) = default;
};

} // namespace kelvarn
