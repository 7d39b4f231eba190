#include "board/dice.h"

#include <cmath>

namespace kelvarn {

std::int16_t rollFace(float r)
{
    const float face = r * 6.0f + 1.0f;
    return static_cast<std::int16_t>(std::floor(face));
}

} // namespace kelvarn
