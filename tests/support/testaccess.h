#pragma once

#include "board/board.h"
#include "core/randomsource.h"
#include "core/testaccess.h"

// What the tests reach of the classes that keep it to themselves, each through a friend
// declaration of this struct: static functions only, grouped by the room of the class.
namespace kelvarn {

struct TestAccess {
    // The logic.

    // Puts the game into a position that play would take long to reach, or could not reach at
    // all (a stale Naechster, tallies past 9999); the board's controls keep their state.
    static void setState(Board& board, const BoardState& state) { board.m_state = state; }
    static void StandBerechnen(Board& board) { board.StandBerechnen(); }
    static void WurfAuswerten(Board& board) { board.WurfAuswerten(); }
    static std::uint64_t next64(DiceGenerator& generator) { return generator.next64(); }

    // The window kit.

    // The windows.
};

} // namespace kelvarn
