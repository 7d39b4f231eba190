#pragma once

// How the game with windows tells the player of a run-time error: in one message box, over a
// game that stands still.

#include <QString>

namespace kelvarn::kit {

// Makes showRuntimeError the handler of the logic's run-time errors; main installs it once the
// application exists.
void installErrorBox();

// Stops every timer of the game's windows, then shows the message in a box until the player
// closes it; the run-time error hook then ends the program. A second error while the box is open
// (from something the stop did not reach) shows no second box: it returns at once, and the hook
// ends the program.
void showRuntimeError(const QString& message);

} // namespace kelvarn::kit
