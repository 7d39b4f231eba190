#pragma once

// The one owner of the game's windows and the only code that creates, shows, hides and
// discards them. Windows only say what happened; the navigator makes the move, so that exactly
// one window is visible at any time.

#include "windows/spielfeld.h"
#include "windows/bierometer.h"
#include "windows/eigenschaften.h"
#include "scoreboard/scoreboard.h"
#include "windows/regeln.h"
#include "windows/strafe.h"
#include "windows/wilkommen.h"

#include <QHash>
#include <QObject>
#include <QPointer>

#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <tuple>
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
    template<typename Windows>
    struct OwnedEach;
    template<typename... Windows>
    struct OwnedEach<std::tuple<Windows...>> {
        using type = std::tuple<Owned<Windows>...>;
    };

public:
    // The game's windows, one of each, in the order windows() lists them. A seventh window is one
    // more type here, and one move that opens it (see openOver).
    using Windows = std::tuple<Wilkommen, Spielfeld, Eigenschaften, Bierometer, Strafe, Regeln>;
    static constexpr std::size_t windowCount = std::tuple_size_v<Windows>;

    using Timings = NavigatorTimings;
    Navigator(Scoreboard& scoreboard, Clock& clock, RandomSource& random, Timings timings = {});

    // Loads the welcome window (and with it the statistics window, hidden) and shows it.
    void start();

    // Builds the board, hidden, so that the Ok only starts its game and shows it: only while the
    // welcome window is shown and no board is there yet, and not while a screen reader listens.
    // The game itself starts at the Ok, as ever. The program's start asks for it once the player
    // begins typing the count (program/startwarmup.h).
    void buildBoardAhead();
    // The board built ahead and not yet shown (null before it is built and once it is the board).
    const Spielfeld* boardBuiltAhead() const { return m_boardAhead.get(); }

    Scoreboard& scoreboard() { return m_scoreboard; }

    // The windows as they exist now; a window that is not loaded is null.
    template<typename Window>
    Window* window() const
    {
        return std::get<Owned<Window>>(m_windows).get();
    }
    Wilkommen* wilkommen() const { return window<Wilkommen>(); }
    Spielfeld* spielfeld() const { return window<Spielfeld>(); }
    Eigenschaften* eigenschaften() const { return window<Eigenschaften>(); }
    Bierometer* bierometer() const { return window<Bierometer>(); }
    Strafe* strafe() const { return window<Strafe>(); }
    Regeln* regeln() const { return window<Regeln>(); }
    // All of them in the order of Windows, those not loaded as null.
    std::array<kit::GameWindow*, windowCount> windows() const;

    // The window that is visible now (null only once the game has ended).
    kit::GameWindow* visibleWindow() const;

Q_SIGNALS:
    // " x", "x" or a close request from outside: the game ends now.
    void endRequested();

private:
    template<typename Window>
    Owned<Window>& owned()
    {
        return std::get<Owned<Window>>(m_windows);
    }
    template<typename Window, typename... Args>
    Owned<Window> load(Args&&... args)
    {
        return Owned<Window>(new Window(std::forward<Args>(args)...), LetGo(this));
    }

    // Which of the two steps of opening a window over another comes first.
    enum class Order {
        // The corner labels' moves: the window the player leaves is hidden, then the new one shown.
        HideFirst,
        // The board's own handlers (Messen, the turn that brings the penalty) show the new window
        // and then hide the board, whose handler goes on running hidden.
        ShowFirst,
    };
    // Where a window opened over another goes back to, and what the return does besides.
    struct Return {
        QPointer<kit::GameWindow> to;
        std::function<void()> then;
        bool letGo = false; // loaded for this opening
    };

    // The one move out of a window to another and back: `request` of `from` opens the Window
    // over it, in `order`; the Window's `left` shows `from` again, runs `then`, and hides the
    // Window, or lets it go if `make` loaded it for this opening. `make` is left empty for a
    // window kept for the run.
    template<typename From, typename Window>
    void openOver(From* from, void (From::*request)(), Order order, void (Window::*left)(),
        std::function<Owned<Window>()> make, std::function<void()> then = {});
    template<typename Window>
    void open(kit::GameWindow* from, Order order, void (Window::*left)(), const std::function<Owned<Window>()>& make,
        const std::function<void()>& then);
    template<typename Window>
    void leave();
    template<typename Window>
    void adopt(void (Window::*left)());

    // The board, its load handler not run yet.
    Owned<Spielfeld> loadBoard();
    void showWindow(kit::GameWindow* window);
    void watchClose(kit::GameWindow* window);
    void acceptPlayerCount();

    Scoreboard& m_scoreboard;
    Clock& m_clock;
    RandomSource& m_random;
    Timings m_timings;

    // The board and the statistics live for the run; the others are loaded anew each time they
    // are shown and let go when they are left.
    OwnedEach<Windows>::type m_windows;
    QHash<const kit::GameWindow*, Return> m_returns;
    // Not a window of the game yet: built, hidden, its load handler not run; it becomes the
    // board at the valid Ok.
    Owned<Spielfeld> m_boardAhead;
};

} // namespace kelvarn
