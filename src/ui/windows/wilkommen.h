#pragma once

// The window the game starts on: it asks for the number of players.

#include "core/testaccess.h"
#include "kit/gamewindow.h"
#include "scoreboard/scoreboard.h"

class QPushButton;

namespace kelvarn {

namespace kit {
class TextBox;
class TextLabel;
}

class Wilkommen final : public kit::GameWindow {
    Q_OBJECT
public:
    // Whether the constructor builds the controls, or leaves them to buildControls().
    enum class Controls { Now, OnceShown };

    explicit Wilkommen(Scoreboard& scoreboard, Controls controls = Controls::Now);

    // Builds the controls the constructor left out; does nothing once they are there. The start
    // shows the window first and builds them while the window manager maps it.
    void buildControls();

Q_SIGNALS:
    // A count was accepted and written: the board is to be shown and this window discarded.
    void playerCountAccepted();
    void rulesRequested();
    void endRequested();

private:
    friend struct kelvarn::TestAccess;

    // The Ok click: accepts a count of 1 to 20 into the scoreboard, or shows "Eingabe ungültig".
    void clickOk();

    Scoreboard& m_scoreboard;
    // Found once: the count's box, the error beside it, and Ok.
    kit::TextBox* m_entry = nullptr;
    kit::TextLabel* m_fehler = nullptr;
    QPushButton* m_ok = nullptr;
    bool m_built = false;
};

} // namespace kelvarn
