#include "windows/navigator.h"

#include "art/inputgate.h"
#include "board/spielfeld.h"
#include "drinktimer/bierometer.h"
#include "scoreboard/eigenschaften.h"
#include "windows/regeln.h"
#include "windows/strafe.h"
#include "windows/wilkommen.h"

namespace kelvarn {

using Field = Scoreboard::Field;

namespace {
// A window unloads itself as the last step of its own handler: it is discarded once that
// handler has returned, never under its own feet.
template<typename Window>
void discard(QPointer<Window>& window)
{
    if (window) {
        window->hide();
        window->deleteLater();
    }
    window = nullptr;
}

// Every move starts from the window the player sees. A click that arrives twice, or late on a
// window that a move has just hidden, finds its window not shown and moves nothing.
bool isShown(const QWidget* window)
{
    return window && window->isVisible();
}
} // namespace

Navigator::Navigator(Scoreboard& scoreboard, Clock& clock, RandomSource& random, Timings timings)
    : m_scoreboard(scoreboard)
    , m_clock(clock)
    , m_random(random)
    , m_timings(timings)
{
}

Navigator::~Navigator()
{
    delete m_wilkommen.data();
    delete m_bierometer.data();
    delete m_strafe.data();
    delete m_regeln.data();
}

void Navigator::start()
{
    if (m_wilkommen || m_eigenschaften)
        return;
    m_wilkommen = new Wilkommen(m_scoreboard);
    // Loading the welcome window loads the statistics window, hidden, with the record's first texts.
    m_eigenschaften = std::make_unique<Eigenschaften>(m_scoreboard);
    watchClose(m_eigenschaften.get());
    connect(m_eigenschaften.get(), &Eigenschaften::okClicked, this, &Navigator::leaveStatistics);

    watchClose(m_wilkommen);
    connect(m_wilkommen, &Wilkommen::playerCountAccepted, this, &Navigator::acceptPlayerCount);
    connect(m_wilkommen, &Wilkommen::rulesRequested, this, [this] { openRules(m_wilkommen); });
    connect(m_wilkommen, &Wilkommen::endRequested, this, &Navigator::endRequested);
    showWindow(m_wilkommen);
}

art::GameWindow* Navigator::visibleWindow() const
{
    const art::GameWindow* windows[] = { m_wilkommen, m_spielfeld.get(), m_eigenschaften.get(),
        m_bierometer, m_strafe, m_regeln };
    for (const auto* window : windows)
        if (window && window->isVisible())
            return const_cast<art::GameWindow*>(window);
    return nullptr;
}

void Navigator::showWindow(art::GameWindow* window)
{
    window->show();
    art::InputGate::guard(window);
    window->present();
}

void Navigator::watchClose(art::GameWindow* window)
{
    connect(window, &art::GameWindow::closeRequested, this, &Navigator::endRequested);
}

void Navigator::acceptPlayerCount()
{
    // The board's first showing creates it, and creating it starts the one game of this run
    // with the count just written.
    if (m_spielfeld || !isShown(m_wilkommen))
        return;
    Spielfeld::Timings timings;
    timings.dieIntervalMs = m_timings.dieIntervalMs.value_or(timings.dieIntervalMs);
    m_spielfeld = std::make_unique<Spielfeld>(m_scoreboard, m_clock, m_random, timings);
    Spielfeld* board = m_spielfeld.get();
    watchClose(board);
    connect(board, &Spielfeld::rulesRequested, this, [this] { openRules(m_spielfeld.get()); });
    connect(board, &Spielfeld::standingsRequested, this, &Navigator::openStatistics);
    connect(board, &Spielfeld::drinkToBeTimed, this, &Navigator::openDrinkTimer);
    connect(board, &Spielfeld::penaltyDue, this, &Navigator::openPenalty);
    connect(board, &Spielfeld::endRequested, this, &Navigator::endRequested);
    showWindow(board);
    discard(m_wilkommen);
}

void Navigator::openRules(art::GameWindow* from)
{
    if (m_regeln || !isShown(from))
        return;
    from->hide();
    m_regeln = new Regeln();
    watchClose(m_regeln);
    connect(m_regeln, &Regeln::okClicked, this, &Navigator::leaveRules);
    showWindow(m_regeln);
}

void Navigator::leaveRules()
{
    if (!isShown(m_regeln))
        return;
    // The rules were opened from the board once the game runs, from the welcome window before.
    art::GameWindow* back = m_scoreboard.number(Field::onLine) == 1 ? static_cast<art::GameWindow*>(m_spielfeld.get())
                                                                      : static_cast<art::GameWindow*>(m_wilkommen);
    if (!back)
        return;
    showWindow(back);
    discard(m_regeln);
}

void Navigator::openStatistics()
{
    if (!isShown(m_spielfeld.get()))
        return;
    m_spielfeld->hide();
    showWindow(m_eigenschaften.get());
}

void Navigator::leaveStatistics()
{
    if (!isShown(m_eigenschaften.get()) || !m_spielfeld)
        return;
    m_eigenschaften->hide();
    showWindow(m_spielfeld.get());
}

void Navigator::openDrinkTimer()
{
    if (m_bierometer || !isShown(m_spielfeld.get()))
        return;
    Bierometer::Timings timings;
    timings.intervalMs = m_timings.drinkIntervalMs.value_or(timings.intervalMs);
    m_bierometer = new Bierometer(m_scoreboard, m_clock, timings);
    watchClose(m_bierometer);
    connect(m_bierometer, &Bierometer::closed, this, &Navigator::leaveDrinkTimer);
    showWindow(m_bierometer);
    m_spielfeld->hide();
}

void Navigator::leaveDrinkTimer()
{
    if (!isShown(m_bierometer))
        return;
    showWindow(m_spielfeld.get());
    m_spielfeld->enableAusgefuehrt();
    discard(m_bierometer);
}

void Navigator::openPenalty()
{
    if (m_strafe || !isShown(m_spielfeld.get()))
        return;
    m_strafe = new Strafe(m_scoreboard);
    watchClose(m_strafe);
    connect(m_strafe, &Strafe::okClicked, this, &Navigator::leavePenalty);
    showWindow(m_strafe);
    m_spielfeld->hide();
}

void Navigator::leavePenalty()
{
    if (!isShown(m_strafe))
        return;
    showWindow(m_spielfeld.get());
    discard(m_strafe);
}

} // namespace kelvarn
