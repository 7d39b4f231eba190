#pragma once

// The board window: the throw button, the three dice, the message with its rule icon, the two
// buttons that close a turn and the corner labels. It shows the state of its `Board` and
// forwards every click and die-timer tick to it.

#include "board/board.h"
#include "core/testaccess.h"
#include "kit/gamewindow.h"

#include <QTimer>

#include <array>

class QPushButton;

namespace kelvarn {

namespace kit {
class PictureView;
class TextLabel;
}
class Clock;
class RandomSource;
class Scoreboard;

class Spielfeld final : public kit::GameWindow {
    Q_OBJECT
public:
    // When the one game of this run starts: as the window is created, or only at `startGame()`
    // (at the latest at the first showing), for a board built ahead, hidden, while the number of
    // players is still being typed.
    enum class GameStart { AtCreation, WhenAsked };
    Spielfeld(Scoreboard& scoreboard, Clock& clock, RandomSource& random,
        GameStart gameStart = GameStart::AtCreation);

    // Starts the game if it has not started yet: reads the count of players, chooses the first
    // player and announces them.
    void startGame();

    // The drink timer has closed: the turn can be completed.
    void enableAusgefuehrt();

Q_SIGNALS:
    void rulesRequested();
    // The standings have been recomputed; the statistics are to be shown.
    void standingsRequested();
    void drinkToBeTimed();
    void penaltyDue();
    void endRequested();

protected:
    void showEvent(QShowEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    friend struct kelvarn::TestAccess;

    void clickMessen();
    void clickStandings();
    void showState();
    QString thrownFaces() const;

    Board m_board;
    // Like every timer of a game window: a member, with the window as its parent (see GameWindow).
    std::array<QTimer, 3> m_wurf;

    // The controls a tick or a click changes, found once: cmdWURF, Ausgeführt, Messen; the three
    // slots; the store's blank die and six faces; the five rule icons in RuleIcon's order.
    std::array<QPushButton*, 3> m_buttons {};
    std::array<kit::PictureView*, 3> m_slots {};
    std::array<const kit::PictureView*, 7> m_store {};
    std::array<kit::PictureView*, 5> m_icons {};
    kit::TextLabel* m_aktion = nullptr;
    bool m_gameStarted = false;
    bool m_announceOnActivation = false;
    // Die 3 was rolling when the board last showed its state.
    bool m_dieThreeRolling = false;
};

} // namespace kelvarn
