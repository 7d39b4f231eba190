#pragma once

// What the welcome window's Ok must do with a typed text, the same whether it is put through the
// logic alone (playercountcheck.h) or through the window (wilkommencheck.h).

#include "core/numbers.h"
#include "scoreboard/scoreboard.h"

#include <QLocale>
#include <QString>

#include <cmath>
#include <optional>

namespace kelvarn::fuzz {

// The first field, other than the two the Ok writes (AnzSpieler and onLine), that no longer
// holds its first text, by its name; nothing when every such field keeps its first text.
inline std::optional<QString> fieldWrittenBesideTheCount(const Scoreboard& scoreboard)
{
    using Field = Scoreboard::Field;
    for (const auto& info : Scoreboard::fields) {
        if (info.field == Field::AnzSpieler || info.field == Field::onLine)
            continue;
        if (scoreboard.text(info.field) != QString::fromUtf16(info.initialText))
            return QString(QLatin1String(info.name));
    }
    return std::nullopt;
}

// The count an accepted entry gives: the typed number, rounded down, when that is 1 to 20;
// nothing for an entry the Ok must reject.
inline std::optional<int> acceptedCount(const QString& typed, const QLocale& locale)
{
    const auto value = readNumber(typed, locale);
    if (!value || std::floor(*value) < 1.0 || std::floor(*value) > 20.0)
        return std::nullopt;
    return int(std::floor(*value));
}

// What is wrong with the two fields the Ok writes after it rejected an entry: both must keep
// their first "0". Nothing when they do.
inline std::optional<QString> rejectedEntryWroteTheCount(const Scoreboard& scoreboard)
{
    using Field = Scoreboard::Field;
    const QString anzSpieler = scoreboard.text(Field::AnzSpieler);
    const QString onLine = scoreboard.text(Field::onLine);
    if (anzSpieler != u"0" || onLine != u"0")
        return QStringLiteral("a rejected entry wrote AnzSpieler=%1 onLine=%2").arg(anzSpieler, onLine);
    return std::nullopt;
}

// What is wrong with the two fields the Ok writes after it accepted an entry of `count` players:
// AnzSpieler must hold that count, a whole number of 1 to 20, and onLine "1". Nothing when they
// do.
inline std::optional<QString> acceptedEntryWroteTheCount(const Scoreboard& scoreboard, int count)
{
    using Field = Scoreboard::Field;
    const QString anzSpieler = scoreboard.text(Field::AnzSpieler);
    const QString onLine = scoreboard.text(Field::onLine);
    if (anzSpieler != QString::number(count))
        return QStringLiteral("the entry %1 wrote AnzSpieler=%2").arg(count).arg(anzSpieler);
    bool isNumber = false;
    const int written = anzSpieler.toInt(&isNumber);
    if (!isNumber || written < 1 || written > 20)
        return QStringLiteral("AnzSpieler holds %1").arg(anzSpieler);
    if (onLine != u"1")
        return QStringLiteral("an accepted entry left onLine=%1").arg(onLine);
    return std::nullopt;
}

} // namespace kelvarn::fuzz
