#pragma once

// The game played on the board, without a widget: the new game, the three-click throw with its
// die timers, the judging by the rule table, the completion of a turn and the standings. The
// board window forwards its events here (one method per event, each run to its end) and shows
// what the accessors report after every `changed()`.

#include "board/boardstate.h"
#include "board/rules.h"
#include "core/testaccess.h"

#include <QObject>
#include <QString>

#include <array>
#include <cstdint>
#include <optional>

namespace kelvarn {

class Clock;
class RandomSource;
class Scoreboard;

class Board final : public QObject {
    Q_OBJECT

public:
    static constexpr int dieTimerIntervalMs = 100;

    Board(Scoreboard& scoreboard, Clock& clock, RandomSource& random, QObject* parent = nullptr);

    // Events.
    void newGame(); // the board window's game starts: first player, welcome message
    // The three clicks do nothing while their button is disabled (cmdWURFEnabled() and so on).
    void clickWurf(); // cmdWURF: starts the next die
    void tickWurf(int die); // a tick of die timer Wurf1..Wurf3; a stopped timer's tick is ignored
    void clickMessen(); // Messen: the drink is being timed, Messen is disabled
    void clickAusgefuehrt(); // completes the turn
    void enableAusgefuehrt(); // the drink timer has closed
    void clickStandings(); // ">>": the standings are recomputed for the statistics window

    // What the window shows.
    // Face in slot 1..3: 0 for the blank die, 1..6 for a face. It changes only on a roll and
    // when a turn is completed, not when the faces are judged.
    std::int16_t slotFace(int slot) const;
    const QString& aktion() const { return m_aktion; }
    std::optional<RuleIcon> visibleIcon() const { return m_icon; }
    bool cmdWURFEnabled() const { return m_cmdWURFEnabled; }
    bool ausgefuehrtEnabled() const { return m_ausgefuehrtEnabled; }
    bool messenEnabled() const { return m_messenEnabled; }
    bool dieTimerRunning(int die) const; // Wurf1..Wurf3

    const BoardState& state() const { return m_state; }

Q_SIGNALS:
    // After every event; the window re-reads the accessors.
    void changed();
    // The 80th or the 160th turn has just been completed. Emitted from within clickAusgefuehrt,
    // after the announcement of the next player and before the rule icons are hidden.
    void penaltyDue();

private:
    // Tests put the game into a position and run the shared steps on their own.
    friend struct kelvarn::TestAccess;

    // The board's shared steps, run from the events above. Neither says changed(): the event
    // that runs them does.
    void StandBerechnen(); // the standings into the scoreboard
    void WurfAuswerten(); // the three faces judged by the rule table

    // The seat one step on from `seat` in the direction of play, wrapped to 1..N with N read
    // from the scoreboard.
    std::int16_t seatAfter(std::int16_t seat) const;
    void rollTick(int die);
    void tickWurf3();
    std::int64_t& getrunken(std::int64_t index);
    // The seat's number as the message and the scoreboard write it; nothing for nobody.
    QString seatText(Seat seat) const;

    Scoreboard& m_scoreboard;
    Clock& m_clock;
    RandomSource& m_random;

    BoardState m_state;
    QString m_aktion { QStringLiteral("???") };
    std::array<std::int16_t, 3> m_slots {};
    std::optional<RuleIcon> m_icon;
    bool m_cmdWURFEnabled { true };
    bool m_ausgefuehrtEnabled { false };
    bool m_messenEnabled { false };
    std::array<bool, 3> m_dieTimers {};
};

} // namespace kelvarn
