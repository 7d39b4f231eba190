#pragma once

// The penalty page after the 80th and the 160th turn: it names the slowest drinker, the least
// drinker and the fastest drinker.

#include "kit/gamewindow.h"
#include "scoreboard/scoreboard.h"

namespace kelvarn {

class Strafe final : public kit::GameWindow {
    Q_OBJECT
public:
    // Takes the three names from the scoreboard as it stands now.
    explicit Strafe(const Scoreboard& scoreboard);

Q_SIGNALS:
    // The Ok picture was clicked: back to the board.
    void okClicked();
};

} // namespace kelvarn
