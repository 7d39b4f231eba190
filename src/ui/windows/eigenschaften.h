#pragma once

// The statistics window: the records of the game, shown live from the scoreboard.

#include "kit/gamewindow.h"
#include "scoreboard/scoreboard.h"

#include <array>

class QPushButton;

namespace kelvarn {

namespace kit {
class Panel;
class TextLabel;
}

class Eigenschaften final : public kit::GameWindow {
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
    void describeTable();

    // Found once: each field's label, in the order of Scoreboard::Field, and Ok.
    std::array<kit::TextLabel*, Scoreboard::fieldCount> m_fields {};
    QPushButton* m_ok = nullptr;
    kit::Panel* m_table = nullptr;
};

} // namespace kelvarn
