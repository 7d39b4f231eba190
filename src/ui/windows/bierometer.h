#pragma once

// The drink timer window: names the drinker, times the drink, and on Ok updates the fastest
// and slowest records.

#include "core/testaccess.h"
#include "drinktimer/stopwatch.h"
#include "kit/gamewindow.h"

#include <QTimer>

#include <array>

class QPushButton;

namespace kelvarn {

namespace kit {
class TextLabel;
}
class Clock;
class Scoreboard;

class Bierometer final : public kit::GameWindow {
    Q_OBJECT
public:
    // Made as it opens, it names the player in the scoreboard's `Trinker`.
    Bierometer(Scoreboard& scoreboard, Clock& clock);

Q_SIGNALS:
    // Ok (records updated) or Abbrechen (records untouched): back to the board.
    void closed();

private:
    friend struct kelvarn::TestAccess;

    void clickOk();
    void cancel();
    void showState();

    Scoreboard& m_scoreboard;
    Stopwatch m_stopwatch;
    // Like every timer of a game window: a member, with the window as its parent (see GameWindow).
    QTimer m_zaehler;

    // Found once: the time, the drinker, and Start, Stopp, Ok, Abbrechen in their keyboard order.
    kit::TextLabel* m_zeit = nullptr;
    kit::TextLabel* m_player = nullptr;
    std::array<QPushButton*, 4> m_buttons {};
};

} // namespace kelvarn
