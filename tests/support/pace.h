#pragma once

// The pace of the game's timers in a test: the dice and the drink timer's counter at intervals of
// the test's choosing (0 runs them as fast as events allow, a day leaves them to be ticked by
// hand), on one window or on every window a navigator makes.

#include "support/testaccess.h"
#include "windows/bierometer.h"
#include "windows/navigator.h"
#include "windows/spielfeld.h"

#include <optional>

namespace kelvarn {

// Left empty, a timer keeps the game's own interval.
struct NavigatorTimings {
    std::optional<int> dieIntervalMs;
    std::optional<int> drinkIntervalMs;
};

namespace test {

inline void setDieInterval(Spielfeld& board, int intervalMs)
{
    for (int die = 1; die <= 3; ++die)
        TestAccess::dieTimer(board, die).setInterval(intervalMs);
}

inline void setCounterInterval(Bierometer& drinkTimer, int intervalMs)
{
    TestAccess::zaehler(drinkTimer).setInterval(intervalMs);
}

// Every window the navigator makes from now on runs its timers at `timings`.
inline void setTimings(Navigator& navigator, NavigatorTimings timings)
{
    TestAccess::onWindowMade(navigator, [timings](kit::GameWindow& window) {
        if (auto* board = qobject_cast<Spielfeld*>(&window); board && timings.dieIntervalMs)
            setDieInterval(*board, *timings.dieIntervalMs);
        if (auto* drinkTimer = qobject_cast<Bierometer*>(&window); drinkTimer && timings.drinkIntervalMs)
            setCounterInterval(*drinkTimer, *timings.drinkIntervalMs);
    });
}

// The window that is visible now (null only once the game has ended).
inline kit::GameWindow* visibleWindow(const Navigator& navigator)
{
    for (kit::GameWindow* window : navigator.windows())
        if (window && window->isVisible())
            return window;
    return nullptr;
}

} // namespace test
} // namespace kelvarn
