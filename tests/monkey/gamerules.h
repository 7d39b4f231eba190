#pragma once

// What must hold between any two events of a game, whatever the players did: one window
// visible, the tallies adding up, the scoreboard holding only the forms its writers write.
// And the means to drive a game's timers by hand, so that a long random run is the same run
// every time.

#include "windows/spielfeld.h"
#include "drinktimer/stopwatch.h"
#include "core/numbers.h"
#include "scoreboard/scoreboard.h"
#include "support/quietstacking.h"
#include "windows/navigator.h"
#include "support/pace.h"

#include <QApplication>
#include <QCoreApplication>
#include <QRegularExpression>
#include <QString>
#include <QTimer>
#include <QTimerEvent>
#include <QWidget>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <numeric>
#include <optional>
#include <vector>

namespace kelvarn::test {

// The die timers of the board and the drink timer's counter, those that run now.
inline std::vector<QTimer*> runningGameTimers(const Navigator& navigator)
{
    std::vector<QTimer*> timers;
    if (Spielfeld* board = navigator.spielfeld())
        for (int die = 1; die <= 3; ++die)
            if (QTimer& timer = TestAccess::dieTimer(*board, die); timer.isActive())
                timers.push_back(&timer);
    if (Bierometer* drink = navigator.window<Bierometer>())
        if (QTimer& timer = TestAccess::zaehler(*drink); timer.isActive())
            timers.push_back(&timer);
    return timers;
}

inline bool diceRolling(const Navigator& navigator)
{
    if (const Spielfeld* board = navigator.spielfeld())
        for (int die = 1; die <= 3; ++die)
            if (TestAccess::board(*board).dieTimerRunning(die))
                return true;
    return false;
}

// One tick of a running timer, delivered now instead of when the interval has passed: the timer's
// own timeout, as the event loop would give it.
inline void tick(QTimer* timer)
{
    if (!timer->isActive())
        return;
    QTimerEvent event(timer->timerId());
    QCoreApplication::sendEvent(timer, &event);
}

// What the event loop does between two events of the players. While a die rolls, its timer must
// not fire by the wall clock (the dice would fall differently from run to run), so only the
// posted events are delivered; otherwise the whole loop runs once. The drink timer may fire: it
// only catches up with the hand-driven clock.
inline void settle(const Navigator& navigator)
{
    if (diceRolling(navigator))
        QCoreApplication::sendPostedEvents();
    else
        QCoreApplication::processEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

namespace detail {

inline bool isDecimal(const QString& text)
{
    static const QRegularExpression decimal(QStringLiteral("\\A(?:0|-?[1-9][0-9]*)\\z"));
    return decimal.match(text).hasMatch();
}

// "0".."20" as plain decimal text, no more than `players` when a game runs.
inline bool isPlayer(const QString& text, int players, bool zeroAllowed)
{
    if (!isDecimal(text))
        return false;
    const int n = text.toInt();
    return (zeroAllowed ? n >= 0 : n >= 1) && n <= players;
}

// A drink time as the drink timer shows it: its first text or a whole number of hundredths
// written by the locale.
inline bool isDrinkTime(const QString& text, const QLocale& locale)
{
    if (text == Stopwatch::initialText)
        return true;
    const auto value = readNumber(text, locale);
    if (!value || *value <= 0.0)
        return false;
    const auto hundredths = std::llround(*value * 100.0);
    return Stopwatch::textForTicks(hundredths, locale) == text;
}

} // namespace detail

// The scoreboard and the board agree with the rules their writers keep. `players` is the count
// accepted on the welcome window, or 0 before.
inline std::optional<QString> brokenGameRule(const Navigator& navigator)
{
    using Field = Scoreboard::Field;
    using detail::isDecimal;
    using detail::isPlayer;
    const Scoreboard& scoreboard = TestAccess::scoreboard(navigator);
    const auto field = [&](Field f) { return scoreboard.text(f); };
    const auto broken = [&](Field f, const char* rule) {
        return std::optional<QString>(
            QStringLiteral("%1 holds \"%2\": %3").arg(QLatin1String(Scoreboard::name(f)), field(f), QLatin1String(rule)));
    };

    // Exactly one window visible, and no other top-level widget either (a message box).
    int visible = 0;
    QWidget* shown = nullptr;
    for (QWidget* window : navigator.windows())
        if (window && window->isVisible()) {
            ++visible;
            shown = window;
        }
    if (visible != 1 || test::visibleWindow(navigator) != shown)
        return QStringLiteral("%1 windows visible").arg(visible);
    int visibleTopLevels = 0;
    for (const QWidget* widget : QApplication::topLevelWidgets())
        visibleTopLevels += widget->isVisible() ? 1 : 0;
    if (visibleTopLevels != 1)
        return QStringLiteral("%1 top-level widgets visible").arg(visibleTopLevels);
    // The timer, penalty and rules windows exist only while they are shown.
    for (QWidget* transient : { static_cast<QWidget*>(navigator.window<Bierometer>()), static_cast<QWidget*>(navigator.window<Strafe>()),
             static_cast<QWidget*>(navigator.window<Regeln>()) })
        if (transient && !transient->isVisible())
            return transient->objectName() + QStringLiteral(" is loaded but hidden");

    if (field(Field::onLine) != u"0" && field(Field::onLine) != u"1")
        return broken(Field::onLine, "neither 0 nor 1");
    const bool started = field(Field::onLine) == u"1";
    if (started != bool(navigator.spielfeld()) || started == bool(navigator.wilkommen()))
        return QStringLiteral("onLine is %1 with the board %2 and the welcome window %3")
            .arg(field(Field::onLine), navigator.spielfeld() ? u"loaded" : u"not loaded",
                navigator.wilkommen() ? u"loaded" : u"not loaded");

    int players = 0;
    if (!started) {
        if (field(Field::AnzSpieler) != u"0")
            return broken(Field::AnzSpieler, "not 0 before the game");
    } else {
        if (!isPlayer(field(Field::AnzSpieler), 20, false))
            return broken(Field::AnzSpieler, "no count of 1 to 20");
        players = field(Field::AnzSpieler).toInt();
    }

    for (Field f : { Field::Trinker, Field::AktSpieler, Field::SpMeiste, Field::SchnellstesBSpieler,
             Field::LangsamstesBSpieler })
        if (!isPlayer(field(f), players, true))
            return broken(f, "no player number");
    if (!isPlayer(field(Field::SpWenigste), std::max(players, 1), false))
        return broken(Field::SpWenigste, "no player number");
    for (Field f : { Field::AnzMeiste, Field::AnzWenigste, Field::insBier, Field::Runden })
        if (!isDecimal(field(f)))
            return broken(f, "no decimal integer");

    const QLocale& locale = scoreboard.locale();
    if (field(Field::SchnellstesB) != u"9.99" && !detail::isDrinkTime(field(Field::SchnellstesB), locale))
        return broken(Field::SchnellstesB, "no drink time");
    if (field(Field::LangsamstesB) != u"0" && !detail::isDrinkTime(field(Field::LangsamstesB), locale))
        return broken(Field::LangsamstesB, "no drink time");

    const Spielfeld* window = navigator.spielfeld();
    if (!window)
        return std::nullopt;
    const BoardState& s = TestAccess::board(*window).state();
    const std::int64_t sum = std::accumulate(s.Getrunken.begin() + 1, s.Getrunken.end(), std::int64_t { 0 });
    if (sum != s.GesamtBier)
        return QStringLiteral("the tallies add up to %1, GesamtBier is %2").arg(sum).arg(s.GesamtBier);
    if (s.Getrunken[0] != 0)
        return QStringLiteral("Getrunken(0) is %1").arg(s.Getrunken[0]);
    for (std::size_t i = 1; i < s.Getrunken.size(); ++i)
        if (s.Getrunken[i] < 0 || (int(i) > players && s.Getrunken[i] != 0))
            return QStringLiteral("Getrunken(%1) is %2 with %3 players").arg(i).arg(s.Getrunken[i]).arg(players);
    if (s.AmZug < 1 || s.AmZug > players || s.Naechster < 1 || s.Naechster > players)
        return QStringLiteral("AmZug %1, Naechster %2 with %3 players").arg(s.AmZug).arg(s.Naechster).arg(players);
    if (s.Richtung != Direction::Ascending && s.Richtung != Direction::Descending)
        return QStringLiteral("Richtung is %1").arg(int(s.Richtung));
    if (s.WurfNr < 1 || s.WurfNr > 3)
        return QStringLiteral("WurfNr is %1").arg(s.WurfNr);
    for (std::int16_t face : { s.Augen1, s.Augen2, s.Augen3 })
        if (face < 0 || face > 6)
            return QStringLiteral("a die shows %1").arg(face);
    if (field(Field::Runden).toLongLong() > s.Runde || field(Field::insBier).toLongLong() > s.GesamtBier)
        return QStringLiteral("the statistics (%1 turns, %2 drunk) are ahead of the board (%3, %4)")
            .arg(field(Field::Runden), field(Field::insBier))
            .arg(s.Runde)
            .arg(s.GesamtBier);
    return std::nullopt;
}

} // namespace kelvarn::test
