#pragma once

// The dice: what a face is, given the chance the random source draws.

#include <cstdint>

namespace kelvarn {

// A face from a uniform R in [0, 1): the integer part of R × 6 + 1, computed in single
// precision. Always 1 to 6 for R < 1 with 24 bits (the generator's values).
std::int16_t rollFace(float r);

} // namespace kelvarn
