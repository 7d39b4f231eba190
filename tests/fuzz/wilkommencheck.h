#pragma once

// A typed text put through the real welcome window: a fresh scoreboard and window, the text in
// the box, a click on Ok. Either the entry is rejected (the error label shows and the scoreboard
// is untouched) or it is accepted (a count of 1 to 20 is written and the game is marked as
// started). Shared by the window fuzzer and the corpus replay.

#include "kit/textbox.h"
#include "okcheck.h"
#include "scoreboard/scoreboard.h"
#include "windows/wilkommen.h"
#include "windows/wilkommennames.h"

#include <QLabel>
#include <QLocale>
#include <QPushButton>
#include <QString>

#include <optional>

namespace kelvarn::fuzz {

inline std::optional<QString> checkWelcomeOk(const QString& typed, const QLocale& locale)
{
    Scoreboard scoreboard(locale);
    Wilkommen window(scoreboard);
    auto* entry = window.findChild<kit::TextBox*>(QString::fromUtf16(WilkommenNames::AnzSpieler));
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
    if (const auto written = fieldWrittenBesideTheCount(scoreboard))
        return failure(QStringLiteral("Ok wrote the field %1").arg(*written));

    const std::optional<int> expected = acceptedCount(held, locale);
    if (!expected) {
        if (fehler->isHidden())
            return failure(QStringLiteral("a rejected entry left the error label hidden"));
        if (fehler->text() != QStringLiteral("Eingabe ungültig"))
            return failure(QStringLiteral("the error label says ") + fehler->text());
        if (const auto wrong = rejectedEntryWroteTheCount(scoreboard))
            return failure(*wrong);
        if (accepted != 0)
            return failure(QStringLiteral("a rejected entry opened the board"));
        return std::nullopt;
    }
    if (const auto wrong = acceptedEntryWroteTheCount(scoreboard, *expected))
        return failure(*wrong);
    if (accepted != 1)
        return failure(QStringLiteral("an accepted entry announced itself %1 times").arg(accepted));
    if (!fehler->isHidden())
        return failure(QStringLiteral("an accepted entry showed the error label"));
    return std::nullopt;
}

} // namespace kelvarn::fuzz
