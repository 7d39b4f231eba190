#pragma once

#include "board/board.h"
#include "core/randomsource.h"
#include "core/testaccess.h"

#include <QRect>

#include <functional>
#include <optional>

// What the tests reach of the classes that keep it to themselves, each through a friend
// declaration of this struct: static functions only, grouped by the room of the class. Those of a
// room above the logic are templates, so that a model test, which sees no header of the user
// interface, includes this header as well: they are compiled only where a test calls them.
namespace kelvarn {

namespace kit {
class GameWindow;
class KeepInPlace;
} // namespace kit
class Navigator;

struct TestAccess {
    // The logic.

    // Puts the game into a position that play would take long to reach, or could not reach at
    // all (a stale Naechster, tallies past 9999); the board's controls keep their state.
    static void setState(Board& board, const BoardState& state) { board.m_state = state; }
    static void StandBerechnen(Board& board) { board.StandBerechnen(); }
    static void WurfAuswerten(Board& board) { board.WurfAuswerten(); }
    static std::uint64_t next64(DiceGenerator& generator) { return generator.next64(); }

    // The window kit.

    // How many times a game window was put back since it was created, whether a put-back is
    // due, and whether it waits for the player to let go of it.
    template<typename Window>
    [[nodiscard]] static int putBacks(const Window& window)
    {
        return window.m_keepInPlace.putBacks();
    }
    template<typename Window>
    [[nodiscard]] static bool puttingBack(const Window& window)
    {
        return window.m_keepInPlace.puttingBack();
    }
    template<typename Window>
    [[nodiscard]] static bool waitingForRelease(const Window& window)
    {
        return window.m_keepInPlace.waitingForRelease();
    }
    // The test's hand on the pointer's buttons instead of the X server's word (null: the X
    // server's again).
    template<typename Keeper = kit::KeepInPlace>
    static void setButtonsHeldProbe(bool (*probe)())
    {
        Keeper::setButtonsHeldProbe(probe);
    }

    // A test's screen for the windows built from now on, as if it were the home screen's
    // available area (nothing: the screen's own again).
    template<typename Keeper = kit::KeepInPlace>
    static void setAvailableAreaProbe(std::optional<QRect> area)
    {
        Keeper::setAvailableAreaProbe(area);
    }
    // Where the window belongs: where it is put, and put back.
    template<typename Window>
    [[nodiscard]] static auto place(const Window& window)
    {
        return window.m_keepInPlace.place();
    }

    // The windows.

    // The welcome window's Ok handler, as its button's click runs it once the window is shown
    // (a template, so that the tests of the logic need no header of a window).
    template<typename Wilkommen>
    static void clickOk(Wilkommen& welcome)
    {
        welcome.clickOk();
    }
    // The board window's model, whether its game has started, and the timer of its die 1, 2 or
    // 3, which the board starts and stops as its model says (to tick it by hand or time it).
    template<typename Spielfeld>
    [[nodiscard]] static auto& board(Spielfeld& window)
    {
        return window.m_board;
    }
    template<typename Spielfeld>
    [[nodiscard]] static bool gameStarted(const Spielfeld& window)
    {
        return window.m_gameStarted;
    }
    template<typename Spielfeld>
    [[nodiscard]] static auto& dieTimer(Spielfeld& window, int die)
    {
        return window.m_wurf.at(std::size_t(die - 1));
    }
    // The drink timer's stopwatch and the counter that drives it while it runs.
    template<typename Bierometer>
    [[nodiscard]] static auto& stopwatch(Bierometer& window)
    {
        return window.m_stopwatch;
    }
    template<typename Bierometer>
    [[nodiscard]] static auto& zaehler(Bierometer& window)
    {
        return window.m_zaehler;
    }

    // The start's warm-up: whether the faces are loaded ahead.
    template<typename StartWarmUp>
    [[nodiscard]] static bool facesLoaded(const StartWarmUp& warmUp)
    {
        return warmUp.m_facesLoaded;
    }

    // The navigator: the board built ahead and not yet shown (null before it is built and once
    // it is the board); the scoreboard its windows show; what to do to each window as it is made,
    // before anything else.
    template<typename Navigator = kelvarn::Navigator>
    [[nodiscard]] static const auto* boardBuiltAhead(const Navigator& navigator)
    {
        return navigator.m_boardAhead.get();
    }
    template<typename Navigator = kelvarn::Navigator>
    [[nodiscard]] static const auto& scoreboard(const Navigator& navigator)
    {
        return navigator.m_scoreboard;
    }
    template<typename Navigator = kelvarn::Navigator>
    static void onWindowMade(Navigator& navigator, std::function<void(kit::GameWindow&)> made)
    {
        navigator.m_made = std::move(made);
    }
};

} // namespace kelvarn
