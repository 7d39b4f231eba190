#pragma once

// The one owner of the game's six windows and the only code that creates, shows, hides and
// discards them. Windows only say what happened; the navigator makes the move, so that exactly
// one window is visible at any time.

#include "windows/spielfeld.h"
#include "windows/bierometer.h"
#include "windows/eigenschaften.h"
#include "scoreboard/scoreboard.h"
#include "windows/regeln.h"
#include "windows/strafe.h"
#include "windows/wilkommen.h"

#include <QObject>

#include <array>
#include <memory>
#include <optional>
#include <utility>

namespace kelvarn {

// Timings for tests: the die timers' and the drink timer's intervals in milliseconds (0 runs
// them as fast as events allow); left empty, a timer keeps the game's own.
struct NavigatorTimings {
    std::optional<int> dieIntervalMs;
    std::optional<int> drinkIntervalMs;
};

class Navigator final : public QObject {
    Q_OBJECT
public:
    using Timings = NavigatorTimings;
    Navigator(Scoreboard& scoreboard, Clock& clock, RandomSource& random, Timings timings = {});

    // Loads the welcome window (and with it the statistics window, hidden) and shows it.
    void start();

    // Once the welcome window's first complete frame is out, on the event loop's idle moments:
    // loads the faces of the windows still to come; then, at the player's first key or click
    // there, builds the board, hidden, so that the Ok only starts its game and shows it (not
    // while a screen reader listens). The game itself starts at the Ok, as ever.
    void prepareAhead();
    // The board built ahead and not yet shown (null before it is built and once it is the board),
    // and whether the faces are loaded ahead.
    const Spielfeld* boardBuiltAhead() const { return m_boardAhead.get(); }
    bool facesLoadedAhead() const { return m_facesLoaded; }

    Scoreboard& scoreboard() { return m_scoreboard; }

    // The windows as they exist now; a window that is not loaded is null.
    Wilkommen* wilkommen() const { return m_wilkommen.get(); }
    Spielfeld* spielfeld() const { return m_spielfeld.get(); }
    Eigenschaften* eigenschaften() const { return m_eigenschaften.get(); }
    Bierometer* bierometer() const { return m_bierometer.get(); }
    Strafe* strafe() const { return m_strafe.get(); }
    Regeln* regeln() const { return m_regeln.get(); }
    // All six in the order above, those not loaded as null.
    std::array<kit::GameWindow*, 6> windows() const;

    // The window that is visible now (null only once the game has ended).
    kit::GameWindow* visibleWindow() const;

Q_SIGNALS:
    // " x", "x" or a close request from outside: the game ends now.
    void endRequested();

private:
    // How the navigator holds every window. Letting one go (a move discarding it, or the end of
    // the navigator) hides it at once and deletes it once control is back in the event loop: a
    // move discards a window from inside that window's own handler (the click on its Ok is still
    // being handled), which must not be deleted under its own feet. A window still waiting when
    // the navigator ends is deleted with the navigator, so that no window outlives the
    // scoreboard, clock and dice it was built on.
    struct LetGo {
        // Constructors of their own rather than a member initialiser: a nested class counts as
        // default-constructible only with them, and unique_ptr asks before Navigator is complete.
        LetGo() noexcept
            : navigator(nullptr)
        {
        }
        explicit LetGo(Navigator* owner) noexcept
            : navigator(owner)
        {
        }
        void operator()(kit::GameWindow* window) const;
        Navigator* navigator;
    };
    template<typename Window>
    using Owned = std::unique_ptr<Window, LetGo>;
    template<typename Window, typename... Args>
    Owned<Window> load(Args&&... args)
    {
        return Owned<Window>(new Window(std::forward<Args>(args)...), LetGo(this));
    }

    void buildBoardAhead();
    void showWindow(kit::GameWindow* window);
    void watchClose(kit::GameWindow* window);

    void acceptPlayerCount();
    void openRules(kit::GameWindow* from);
    void leaveRules();
    void openStatistics();
    void leaveStatistics();
    void openDrinkTimer();
    void leaveDrinkTimer();
    void openPenalty();
    void leavePenalty();

    Scoreboard& m_scoreboard;
    Clock& m_clock;
    RandomSource& m_random;
    Timings m_timings;

    // The board and the statistics live for the run; the others are loaded anew each time they
    // are shown and let go when they are left.
    Owned<Wilkommen> m_wilkommen;
    Owned<Spielfeld> m_spielfeld;
    Owned<Eigenschaften> m_eigenschaften;
    Owned<Bierometer> m_bierometer;
    Owned<Strafe> m_strafe;
    Owned<Regeln> m_regeln;
    // Not a window of the game yet: built, hidden, its load handler not run; it becomes
    // m_spielfeld at the valid Ok.
    Owned<Spielfeld> m_boardAhead;
    bool m_facesLoaded = false;
    bool m_countTyped = false;
};

} // namespace kelvarn
