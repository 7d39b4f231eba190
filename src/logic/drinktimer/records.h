#pragma once

// The fastest and the slowest timed drink, kept on the scoreboard as the texts the drink timer
// showed, with the players who drank them. Times are compared as numbers: compared as texts,
// with a decimal comma 10,5 would sort before 2,5 and 9,8, and the record would go to the wrong
// drink.

#include "scoreboard/scoreboard.h"

#include <QLocale>
#include <QString>
#include <QStringView>

#include <optional>

namespace kelvarn {

class Records final {
public:
    enum class Change { None, Fastest, Slowest, Both };

    explicit Records(Scoreboard& scoreboard)
        : m_scoreboard(scoreboard)
    {
    }

    // Whether any drink has been timed in this game. Until then the four fields hold their
    // initial texts ("9.99" and "0" with players "0"), which are placeholders, not times.
    bool anyDrinkTimed() const;

    // The click on `Ok` with the time the drink timer shows: the first timed drink holds both
    // records; later, a strictly faster time takes the fastest and a strictly slower one the
    // slowest, each for the player in `Trinker` at this moment. An equal time changes nothing.
    Change recordDrink(const QString& time);

    // A drink time as a number. The two texts that are written with a point whatever the
    // locale, the stopwatch's "0.00" and the fastest record's initial "9.99", are read as such;
    // every other time was written by the locale. Empty when the text is no time.
    static std::optional<double> readTime(QStringView text, const QLocale& locale);

private:
    double recordedTime(Scoreboard::Field field) const;

    Scoreboard& m_scoreboard;
};

} // namespace kelvarn
