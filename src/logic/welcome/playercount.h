#pragma once

// Reading the number of players typed on the welcome window, and what its Ok writes.

#include "scoreboard/scoreboard.h"

#include <QLocale>
#include <QString>
#include <QStringView>

#include <optional>

namespace kelvarn {

// The typed text read as a number by the locale, reduced to the largest whole number not above
// it; accepted when that lies from 1 to 20. Any other text — not a number, beyond 16 bits,
// outside 1..20 — gives nothing.
std::optional<int> readPlayerCount(QStringView typed, const QLocale& locale);

// The accepted count as the scoreboard holds it: a whole floating number written by the
// floating-number rule, so "1" to "20".
QString playerCountText(int count, const QLocale& locale);

// The welcome window's Ok: an accepted count goes into AnzSpieler, and onLine to "1" marks the
// game as started; a rejected entry writes nothing. Read by the scoreboard's locale.
std::optional<int> enterPlayerCount(Scoreboard& scoreboard, QStringView typed);

} // namespace kelvarn
