#pragma once

// The one owner of the game's windows and the only code that creates, shows, hides and
// discards them. Windows only say what happened; the navigator makes the move, so that exactly
// one window is visible at any time.

#include "core/testaccess.h"
#include "windows/bierometer.h"
#include "windows/eigenschaften.h"
#include "windows/regeln.h"
#include "windows/spielfeld.h"
#include "windows/strafe.h"
#include "windows/wilkommen.h"

#include <QHash>
#include <QObject>
#include <QPointer>

#include <array>
#include <functional>
#include <memory>
#include <tuple>
#include <utility>

namespace kelvarn {

class Navigator final : public QObject {
    Q_OBJECT

    // How the navigator holds every window. Discarding one (a move that closes it, or the end of
    // the navigator) hides it at once and deletes it once control is back in the event loop: a
    // move closes a window from inside that window's own handler (the click on its Ok is still
    // being handled), which must not be deleted under its own feet. A window still waiting when
    // the navigator ends is deleted with the navigator, so that no window outlives the
    // scoreboard, clock and dice it was built on.
    struct Discard {
        // Constructors of their own rather than a member initialiser: a nested class counts as
        // default-constructible only with them, and unique_ptr asks before Navigator is complete.
        Discard() noexcept
            : navigator(nullptr)
        {
        }
        explicit Discard(Navigator* owner) noexcept
            : navigator(owner)
        {
        }
        void operator()(kit::GameWindow* window) const;
        Navigator* navigator;
    };
    template<typename Window>
    using Held = std::unique_ptr<Window, Discard>;

public:
    // The game's windows, one of each, in the order windows() lists them. A new window is one
    // more type here, and one move that opens it (see openOver).
    using Windows = std::tuple<Wilkommen, Spielfeld, Eigenschaften, Bierometer, Strafe, Regeln>;
    static constexpr std::size_t windowCount = std::tuple_size_v<Windows>;

    Navigator(Scoreboard& scoreboard, Clock& clock, RandomSource& random);

    // Makes the welcome window (and with it the statistics window, hidden) and shows it.
    void start();

    // Builds the board, hidden, so that the Ok only starts its game and shows it: only while the
    // welcome window is shown and no board is there yet, and not while a screen reader listens.
    // The game itself starts at the Ok, as ever. The program's start asks for it once the player
    // begins typing the count (program/startwarmup.h).
    void buildBoardAhead();

    // The windows as they exist now; a window not open is null.
    template<typename Window>
    Window* window() const
    {
        return std::get<Held<Window>>(m_windows).get();
    }
    Wilkommen* wilkommen() const { return window<Wilkommen>(); }
    Spielfeld* spielfeld() const { return window<Spielfeld>(); }
    Eigenschaften* eigenschaften() const { return window<Eigenschaften>(); }
    // All of them in the order of Windows, those not open as null.
    std::array<kit::GameWindow*, windowCount> windows() const;

Q_SIGNALS:
    // " x", "x" or a close request from outside: the game ends now.
    void endRequested();

private:
    friend struct kelvarn::TestAccess;

    template<typename Window>
    Held<Window>& held()
    {
        return std::get<Held<Window>>(m_windows);
    }
    template<typename Window, typename... Args>
    Held<Window> make(Args&&... args)
    {
        Held<Window> window(new Window(std::forward<Args>(args)...), Discard(this));
        if (m_made)
            m_made(*window);
        return window;
    }

    // Which of the two steps of opening a window over another comes first.
    enum class Order {
        // The corner labels' moves: the window the player leaves is hidden, then the new one shown.
        HideFirst,
        // The board's own handlers (Messen, the turn that brings the penalty) show the new window
        // and then hide the board, whose handler goes on running hidden.
        ShowFirst,
    };
    // How long a window opened over another lives: made anew at each opening and discarded when
    // left, or made once and kept for the run, shown and hidden.
    enum class Life { WhileOpen, ForTheRun };
    // Where a window opened over another goes back to, and what the return does besides.
    struct Return {
        QPointer<kit::GameWindow> to;
        std::function<void()> then;
        Life life = Life::WhileOpen;
    };

    // The one move out of a window to another and back: `request` of `from` opens the Window
    // over it, in `order`, made by `make` for this opening; the Window's `left` shows `from`
    // again, runs `then`, and discards the Window.
    template<typename From, typename Window>
    void openOver(From* from, void (From::*request)(), Order order, void (Window::*left)(),
        std::function<Held<Window>()> make, std::function<void()> then = {});
    // The same move to a window kept for the run: shown over `from`, hidden again when left.
    template<typename From, typename Window>
    void openKeptOver(From* from, void (From::*request)(), Order order, void (Window::*left)());
    template<typename Window>
    void open(kit::GameWindow* from, Order order, const std::function<Held<Window>()>& make,
        void (Window::*left)(), Return back);
    template<typename Window>
    void leave();
    template<typename Window>
    void adopt(void (Window::*left)());

    // One Held of each of Windows, in their order (for its type only: never called).
    template<typename... Window>
    static std::tuple<Held<Window>...> heldEach(std::tuple<Window...>*);

    // The board, its game not started yet.
    Held<Spielfeld> makeBoard();
    void showWindow(kit::GameWindow* window);
    void watchClose(kit::GameWindow* window);
    void acceptPlayerCount();

    Scoreboard& m_scoreboard;
    Clock& m_clock;
    RandomSource& m_random;
    // What a test does to each window as it is made, before anything else (the tests' door sets
    // it: to run the timers at its own pace).
    std::function<void(kit::GameWindow&)> m_made;

    // The board and the statistics live for the run; the others are made anew each time they
    // are shown and discarded when they are left.
    decltype(heldEach(static_cast<Windows*>(nullptr))) m_windows;
    QHash<const kit::GameWindow*, Return> m_returns;
    // Not a window of the game yet: built, hidden, its game not started; it becomes the board at
    // the valid Ok.
    Held<Spielfeld> m_boardAhead;
};

} // namespace kelvarn
