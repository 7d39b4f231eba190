#pragma once

// The drink timer window: names the drinker, times the drink, and on Ok updates the fastest
// and slowest records.

#include "kit/gamewindow.h"
#include "drinktimer/stopwatch.h"

#include <QTimer>

#include <array>

class QPushButton;

namespace kelvarn {

namespace kit {
class TextLabel;
}
class Clock;
class Scoreboard;

struct BierometerTimings {
    int intervalMs = int(Stopwatch::timerInterval.count());
};

class Bierometer final : public kit::GameWindow {
    Q_OBJECT
public:
    // Opening the window loads it: it names the player in the scoreboard's `Trinker`.
    using Timings = BierometerTimings;
    Bierometer(Scoreboard& scoreboard, Clock& clock, Timings timings = {});

    Stopwatch& stopwatch() { return m_stopwatch; }
    // The counter that drives the stopwatch while it runs; for tests that tick it by hand.
    QTimer& zaehler() { return m_zaehler; }

Q_SIGNALS:
    // Ok (records updated) or Abbrechen (records untouched): back to the board.
    void closed();

private:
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
