#pragma once

// A typed text put through the welcome window's Ok in plain logic: a fresh scoreboard, the text
// entered. Either the entry is rejected (nothing is written, no field announces a change) or it
// is accepted (a count of 1 to 20 is written, the game is marked as started, and nothing else
// changes). The logic's fuzzer judges by it; the corpus replay judges both this and the window.

#include "scoreboard/numbers.h"
#include "scoreboard/scoreboard.h"
#include "windows/playercount.h"

#include <QLocale>
#include <QObject>
#include <QString>

#include <algorithm>
#include <cmath>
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
    for (const auto& info : Scoreboard::fields) {
        if (info.field == Field::AnzSpieler || info.field == Field::onLine)
            continue;
        if (scoreboard.text(info.field) != QString::fromUtf16(info.initialText))
            return failure(QStringLiteral("Ok wrote the field %1").arg(QLatin1String(info.name)));
    }

    const auto value = readNumber(typed, locale);
    const bool valid = value && std::floor(*value) >= 1.0 && std::floor(*value) <= 20.0;
    const QString anzSpieler = scoreboard.text(Field::AnzSpieler);
    const QString onLine = scoreboard.text(Field::onLine);
    if (!valid) {
        if (count)
            return failure(QStringLiteral("a rejected entry gave the count %1").arg(*count));
        if (anzSpieler != u"0" || onLine != u"0")
            return failure(QStringLiteral("a rejected entry wrote AnzSpieler=%1 onLine=%2").arg(anzSpieler, onLine));
        if (!announced.empty())
            return failure(QStringLiteral("a rejected entry announced %1 changes").arg(announced.size()));
        return std::nullopt;
    }
    const int expected = int(std::floor(*value));
    if (count != expected)
        return failure(QStringLiteral("the entry %1 gave the count %2")
                           .arg(expected)
                           .arg(count ? QString::number(*count) : QStringLiteral("nothing")));
    if (anzSpieler != QString::number(expected))
        return failure(QStringLiteral("the entry %1 wrote AnzSpieler=%2").arg(expected).arg(anzSpieler));
    bool isNumber = false;
    const int written = anzSpieler.toInt(&isNumber);
    if (!isNumber || written < 1 || written > 20)
        return failure(QStringLiteral("AnzSpieler holds %1").arg(anzSpieler));
    if (onLine != u"1")
        return failure(QStringLiteral("an accepted entry left onLine=%1").arg(onLine));
    // Both fields leave their first "0", so each announces its change, once.
    const auto times = [&announced](Field field) { return std::count(announced.begin(), announced.end(), field); };
    if (announced.size() != 2 || times(Field::AnzSpieler) != 1 || times(Field::onLine) != 1)
        return failure(QStringLiteral("an accepted entry announced %1 changes, not AnzSpieler and onLine once each")
                           .arg(announced.size()));
    return std::nullopt;
}

} // namespace kelvarn::fuzz
