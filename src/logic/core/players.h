#pragma once

// How many may play: the welcome window accepts a count in this range, and the board sizes its
// tallies by the upper end. Players are known by number alone, 1 to the count.

namespace kelvarn {

inline constexpr int minPlayers = 1;
inline constexpr int maxPlayers = 20;

} // namespace kelvarn
