#pragma once

// The window the game starts on: it asks for the number of players.

#include "art/gamewindow.h"
#include "scoreboard/scoreboard.h"

class QPushButton;

namespace kelvarn {

namespace art {
class TextBox;
class TextLabel;
}

class Wilkommen final : public art::GameWindow {
    Q_OBJECT
public:
    explicit Wilkommen(Scoreboard& scoreboard);

    // The Ok click: accepts a count of 1 to 20 into the scoreboard, or shows "Eingabe ungültig".
    void clickOk();

Q_SIGNALS:
    // A count was accepted and written: the board is to be shown and this window discarded.
    void playerCountAccepted();
    void rulesRequested();
    void endRequested();

protected:
    void showEvent(QShowEvent* event) override;

private:
    Scoreboard& m_scoreboard;
    // Found once: the count's box, the error beside it, and Ok.
    art::TextBox* m_entry = nullptr;
    art::TextLabel* m_fehler = nullptr;
    QPushButton* m_ok = nullptr;
};

} // namespace kelvarn
