#pragma once

// A typed text put through the real welcome window: a fresh scoreboard and window, the text in
// the box, a click on Ok. Either the entry is rejected (the error label shows and the scoreboard
// is untouched) or it is accepted (a count of 1 to 20 is written and the game is marked as
// started). Shared by the window fuzzer and the corpus replay.

#include "scoreboard/numbers.h"
#include "scoreboard/scoreboard.h"
#include "windows/wilkommen.h"
#include "windows/wilkommennames.h"

#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QString>

#include <cmath>
#include <optional>

namespace kelvarn::fuzz {

inline std::optional<QString> checkWelcomeOk(const QString& typed, const QLocale& locale)
{
    using Field = Scoreboard::Field;
    Scoreboard scoreboard(locale);
    Wilkommen window(scoreboard);
    auto* entry = window.findChild<QLineEdit*>(QString::fromUtf16(WilkommenNames::AnzSpieler));
    auto* fehler = window.findChild<QLabel*>(QString::fromUtf16(WilkommenNames::fehler));
    auto* ok = window.findChild<QPushButton*>(QString::fromUtf16(WilkommenNames::Ok));
    if (!entry || !fehler || !ok)
        return QStringLiteral("the welcome window lacks AnzSpieler, fehler or Ok");
    if (!fehler->isHidden())
        return QStringLiteral("the error label shows before any Ok");

    // The window reacts only while the player can see it.
    window.show();
    int accepted = 0;
    QObject::connect(&window, &Wilkommen::playerCountAccepted, &window, [&accepted] { ++accepted; });
    entry->setText(typed);
    // What the window reads is what the box holds.
    const QString held = entry->text();
    ok->click();

    const auto failure = [&](const QString& what) {
        return std::optional<QString>(QStringLiteral("%1 in %2 for %3 characters starting \"%4\"")
                                          .arg(what, locale.name())
                                          .arg(held.size())
                                          .arg(held.left(40)));
    };
    if (entry->text() != held)
        return failure(QStringLiteral("Ok changed the typed text"));

    // Everything but the two fields the Ok writes keeps its first text.
    for (const auto& info : Scoreboard::fields) {
        if (info.field == Field::AnzSpieler || info.field == Field::onLine)
            continue;
        if (scoreboard.text(info.field) != QString::fromUtf16(info.initialText))
            return failure(QStringLiteral("Ok wrote the field %1").arg(QLatin1String(info.name)));
    }

    const auto value = readNumber(held, locale);
    const bool valid = value && std::floor(*value) >= 1.0 && std::floor(*value) <= 20.0;
    const QString anzSpieler = scoreboard.text(Field::AnzSpieler);
    const QString onLine = scoreboard.text(Field::onLine);
    if (!valid) {
        if (fehler->isHidden())
            return failure(QStringLiteral("a rejected entry left the error label hidden"));
        if (fehler->text() != QStringLiteral("Eingabe ungültig"))
            return failure(QStringLiteral("the error label says ") + fehler->text());
        if (anzSpieler != u"0" || onLine != u"0")
            return failure(QStringLiteral("a rejected entry wrote AnzSpieler=%1 onLine=%2").arg(anzSpieler, onLine));
        if (accepted != 0)
            return failure(QStringLiteral("a rejected entry opened the board"));
        return std::nullopt;
    }
    const int count = int(std::floor(*value));
    if (anzSpieler != QString::number(count))
        return failure(QStringLiteral("the entry %1 wrote AnzSpieler=%2").arg(count).arg(anzSpieler));
    bool isNumber = false;
    const int written = anzSpieler.toInt(&isNumber);
    if (!isNumber || written < 1 || written > 20)
        return failure(QStringLiteral("AnzSpieler holds %1").arg(anzSpieler));
    if (onLine != u"1")
        return failure(QStringLiteral("an accepted entry left onLine=%1").arg(onLine));
    if (accepted != 1)
        return failure(QStringLiteral("an accepted entry announced itself %1 times").arg(accepted));
    if (!fehler->isHidden())
        return failure(QStringLiteral("an accepted entry showed the error label"));
    return std::nullopt;
}

} // namespace kelvarn::fuzz
