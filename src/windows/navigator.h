#pragma once

// The one owner of the game's six windows and the only code that creates, shows, hides and
// discards them. Windows only say what happened; the navigator makes the move, so that exactly
// one window is visible at any time.

#include "board/spielfeld.h"
#include "drinktimer/bierometer.h"
#include "scoreboard/eigenschaften.h"
#include "scoreboard/scoreboard.h"
#include "windows/regeln.h"
#include "windows/strafe.h"
#include "windows/wilkommen.h"

#include <QObject>
#include <QPointer>

#include <memory>
#include <optional>

namespace kelvarn {

// Timings for tests: the die timers' and the drink timer's intervals in milliseconds (0 runs
// them as fast as events allow); left empty, a timer keeps the game's own.
struct NavigatorTimings {
    std::optional<int> dieIntervalMs;
    std::optional<int> drinkIntervalMs;
};

class Navigator final : public QObject {
    Q_OBJECT
public:
    using Timings = NavigatorTimings;
    Navigator(Scoreboard& scoreboard, Clock& clock, RandomSource& random, Timings timings = {});
    ~Navigator() override;

    // Loads the welcome window (and with it the statistics window, hidden) and shows it.
    void start();

    Scoreboard& scoreboard() { return m_scoreboard; }

    // The windows as they exist now; a window that is not loaded is null.
    Wilkommen* wilkommen() const { return m_wilkommen; }
    Spielfeld* spielfeld() const { return m_spielfeld.get(); }
    Eigenschaften* eigenschaften() const { return m_eigenschaften.get(); }
    Bierometer* bierometer() const { return m_bierometer; }
    Strafe* strafe() const { return m_strafe; }
    Regeln* regeln() const { return m_regeln; }

    // The window that is visible now (null only once the game has ended).
    art::GameWindow* visibleWindow() const;

Q_SIGNALS:
    // " x", "x" or a close request from outside: the game ends now.
    void endRequested();

private:
    void showWindow(art::GameWindow* window);
    void watchClose(art::GameWindow* window);

    void acceptPlayerCount();
    void openRules(art::GameWindow* from);
    void leaveRules();
    void openStatistics();
    void leaveStatistics();
    void openDrinkTimer();
    void leaveDrinkTimer();
    void openPenalty();
    void leavePenalty();

    Scoreboard& m_scoreboard;
    Clock& m_clock;
    RandomSource& m_random;
    Timings m_timings;

    std::unique_ptr<Eigenschaften> m_eigenschaften;
    std::unique_ptr<Spielfeld> m_spielfeld;
    QPointer<Wilkommen> m_wilkommen;
    QPointer<Bierometer> m_bierometer;
    QPointer<Strafe> m_strafe;
    QPointer<Regeln> m_regeln;
};

} // namespace kelvarn
