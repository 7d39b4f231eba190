#pragma once

// A typed text put through the welcome window's Ok in plain logic: a fresh scoreboard, the text
// entered. Either the entry is rejected (nothing is written, no field announces a change) or it
// is accepted (a count of 1 to 20 is written, the game is marked as started, and nothing else
// changes). The logic's fuzzer judges by it; the corpus replay judges both this and the window.

#include "okcheck.h"
#include "scoreboard/scoreboard.h"
#include "welcome/playercount.h"

#include <QLocale>
#include <QObject>
#include <QString>

#include <algorithm>
#include <optional>
#include <vector>

namespace kelvarn::fuzz {

inline std::optional<QString> checkPlayerCountEntry(const QString& typed, const QLocale& locale)
{
    using Field = Scoreboard::Field;
    Scoreboard scoreboard(locale);
    std::vector<Field> announced;
    QObject::connect(&scoreboard, &Scoreboard::fieldChanged, &scoreboard,
        [&announced](Field field, const QString&) { announced.push_back(field); });
    const std::optional<int> count = enterPlayerCount(scoreboard, typed);

    const auto failure = [&](const QString& what) {
        return std::optional<QString>(QStringLiteral("%1 in %2 for %3 characters starting \"%4\"")
                                          .arg(what, locale.name())
                                          .arg(typed.size())
                                          .arg(typed.left(40)));
    };

    // Everything but the two fields the Ok writes keeps its first text.
    if (const auto written = fieldWrittenBesideTheCount(scoreboard))
        return failure(QStringLiteral("Ok wrote the field %1").arg(*written));

    const std::optional<int> expected = acceptedCount(typed, locale);
    if (!expected) {
        if (count)
            return failure(QStringLiteral("a rejected entry gave the count %1").arg(*count));
        if (const auto wrong = rejectedEntryWroteTheCount(scoreboard))
            return failure(*wrong);
        if (!announced.empty())
            return failure(QStringLiteral("a rejected entry announced %1 changes").arg(announced.size()));
        return std::nullopt;
    }
    if (count != expected)
        return failure(QStringLiteral("the entry %1 gave the count %2")
                           .arg(*expected)
                           .arg(count ? QString::number(*count) : QStringLiteral("nothing")));
    if (const auto wrong = acceptedEntryWroteTheCount(scoreboard, *expected))
        return failure(*wrong);
    // Both fields leave their first "0", so each announces its change, once.
    const auto times = [&announced](Field field) { return std::count(announced.begin(), announced.end(), field); };
    if (announced.size() != 2 || times(Field::AnzSpieler) != 1 || times(Field::onLine) != 1)
        return failure(QStringLiteral("an accepted entry announced %1 changes, not AnzSpieler and onLine once each")
                           .arg(announced.size()));
    return std::nullopt;
}

} // namespace kelvarn::fuzz
