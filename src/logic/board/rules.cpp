#include "board/rules.h"

namespace kelvarn {

namespace {
// Each row decides exactly its share of the 216 ordered throws; a row moved or a condition
// loosened shows up here before the game is ever run.
constexpr std::array<int, rules.size()> expectedCounts { 1, 5, 5, 5, 1, 5, 5, 5, 1, 3, 6, 174 };

constexpr bool countsHold()
{
    std::array<int, rules.size()> counts {};
    for (std::int16_t a = 1; a <= 6; ++a)
        for (std::int16_t b = 1; b <= 6; ++b)
            for (std::int16_t c = 1; c <= 6; ++c)
                ++counts[static_cast<std::size_t>(numberOf(findRule(a, b, c)) - 1)];
    return counts == expectedCounts;
}
static_assert(countsHold());

} // namespace

} // namespace kelvarn
