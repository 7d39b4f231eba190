#include "welcome/playercount.h"

#include "core/numbers.h"
#include "core/players.h"

#include <cmath>
#include <cstdint>
#include <limits>

namespace kelvarn {

std::optional<int> readPlayerCount(QStringView typed, const QLocale& locale)
{
    const auto number = readNumber(typed, locale);
    if (!number)
        return std::nullopt;
    const double whole = std::floor(*number);
    // Outside 16 bits the entry is an overflow, rejected like any other bad entry.
    if (!(whole >= std::numeric_limits<std::int16_t>::min() && whole <= std::numeric_limits<std::int16_t>::max()))
        return std::nullopt;
    const int count = static_cast<int>(whole);
    if (count < minPlayers || count > maxPlayers)
        return std::nullopt;
    return count;
}

QString playerCountText(int count, const QLocale& locale)
{
    return formatNumber(static_cast<double>(count), locale);
}

std::optional<int> enterPlayerCount(Scoreboard& scoreboard, QStringView typed)
{
    const auto count = readPlayerCount(typed, scoreboard.locale());
    if (!count)
        return std::nullopt;
    scoreboard.setText(Scoreboard::Field::AnzSpieler, playerCountText(*count, scoreboard.locale()));
    scoreboard.setText(Scoreboard::Field::onLine, QStringLiteral("1"));
    return count;
}

} // namespace kelvarn
