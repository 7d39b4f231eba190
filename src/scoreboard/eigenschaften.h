#pragma once

// The statistics window: the records of the game, shown live from the scoreboard.

#include "art/gamewindow.h"
#include "scoreboard/scoreboard.h"

namespace kelvarn {

class Eigenschaften final : public art::GameWindow {
    Q_OBJECT
public:
    explicit Eigenschaften(Scoreboard& scoreboard);

Q_SIGNALS:
    // Ok: back to the board.
    void okClicked();

protected:
    void showEvent(QShowEvent* event) override;

private:
    void showField(Scoreboard::Field field, const QString& text);
};

} // namespace kelvarn
