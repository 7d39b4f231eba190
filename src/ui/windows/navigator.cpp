#include "windows/navigator.h"

#include "kit/inputgate.h"
#include "kit/warmup.h"
#include "windows/spielfeld.h"
#include "windows/bierometer.h"
#include "windows/eigenschaften.h"
#include "windows/regeln.h"
#include "windows/strafe.h"
#include "windows/wilkommen.h"

#include <QAccessible>

namespace kelvarn {

using Field = Scoreboard::Field;

namespace {
// A window the navigator has let go, kept until the event loop deletes it or, sooner, until the
// navigator, its parent, ends.
class LetGoWindow final : public QObject {
public:
    LetGoWindow(kit::GameWindow* window, QObject* navigator)
        : QObject(navigator)
        , m_window(window)
    {
    }

private:
    std::unique_ptr<kit::GameWindow> m_window;
};

// Every move starts from the window the player sees. A click that arrives twice, or late on a
// window that a move has just hidden, finds its window not shown and moves nothing.
bool isShown(const QWidget* window)
{
    return window && window->isVisible();
}
} // namespace

void Navigator::LetGo::operator()(kit::GameWindow* window) const
{
    Q_ASSERT(navigator);
    window->hide();
    (new LetGoWindow(window, navigator))->deleteLater();
}

Navigator::Navigator(Scoreboard& scoreboard, Clock& clock, RandomSource& random, Timings timings)
    : m_scoreboard(scoreboard)
    , m_clock(clock)
    , m_random(random)
    , m_timings(timings)
{
}

void Navigator::start()
{
    if (m_wilkommen || m_eigenschaften)
        return;
    // The welcome window goes to the screen first and gets its controls while the window manager
    // maps it: nothing on it is needed for the mapping, and it is painted, whole, only once the
    // event loop runs.
    m_wilkommen = load<Wilkommen>(m_scoreboard, Wilkommen::Controls::OnceShown);
    Wilkommen* welcome = m_wilkommen.get();
    watchClose(welcome);
    connect(welcome, &Wilkommen::playerCountAccepted, this, &Navigator::acceptPlayerCount);
    connect(welcome, &Wilkommen::rulesRequested, this, [this] { openRules(m_wilkommen.get()); });
    connect(welcome, &Wilkommen::endRequested, this, &Navigator::endRequested);
    showWindow(welcome);
    welcome->buildControls();

    // Loading the welcome window loads the statistics window, hidden, with the record's first texts.
    m_eigenschaften = load<Eigenschaften>(m_scoreboard);
    watchClose(m_eigenschaften.get());
    connect(m_eigenschaften.get(), &Eigenschaften::okClicked, this, &Navigator::leaveStatistics);
}

void Navigator::prepareAhead()
{
    Wilkommen* welcome = m_wilkommen.get();
    if (!isShown(welcome))
        return;
    // A valid Ok comes only after the count is typed: the board is built at the first key or
    // click, not at rest, so that a welcome window left waiting holds no board in memory; and
    // not before the faces are loaded, which come first.
    kit::afterFirstInput(welcome, [this] {
        m_countTyped = true;
        if (m_facesLoaded)
            buildBoardAhead();
    });
    kit::afterCompleteFrame(welcome, [this] {
        kit::loadFontsStepwise(this, [this] {
            kit::returnStartMemory();
            m_facesLoaded = true;
            if (m_countTyped)
                buildBoardAhead();
        });
    });
}

void Navigator::buildBoardAhead()
{
    // Only while the count is still to be typed: after the Ok the board is there already.
    if (m_spielfeld || m_boardAhead || !isShown(m_wilkommen.get()))
        return;
    // Not while a screen reader listens: every control of a window being built reports its name
    // to it, some thirty reports it works through one by one while the player types, and a key
    // then waits behind them for longer than the toolkit gives the screen reader to answer it.
    // The player who listens loses nothing: the board is built at the Ok, as it is announced.
    if (QAccessible::isActive())
        return;
    Spielfeld::Timings timings;
    timings.dieIntervalMs = m_timings.dieIntervalMs.value_or(timings.dieIntervalMs);
    m_boardAhead = load<Spielfeld>(m_scoreboard, m_clock, m_random, timings, Spielfeld::Load::Later);
    Spielfeld* board = m_boardAhead.get();
    // What its first showing would do before it can be painted: the style's polish of every
    // control, the native window, and the caches the first paint fills (the buttons' bevels, the
    // glyphs of its faces). The pixels are thrown away; the Ok's paint draws the game's state.
    board->ensurePolished();
    board->winId();
    board->grab();
}

std::array<kit::GameWindow*, 6> Navigator::windows() const
{
    return { m_wilkommen.get(), m_spielfeld.get(), m_eigenschaften.get(), m_bierometer.get(), m_strafe.get(),
        m_regeln.get() };
}

kit::GameWindow* Navigator::visibleWindow() const
{
    for (kit::GameWindow* window : windows())
        if (isShown(window))
            return window;
    return nullptr;
}

void Navigator::showWindow(kit::GameWindow* window)
{
    window->show();
    kit::InputGate::guard(window);
    window->present();
}

void Navigator::watchClose(kit::GameWindow* window)
{
    connect(window, &kit::GameWindow::closeRequested, this, &Navigator::endRequested);
}

void Navigator::acceptPlayerCount()
{
    // The board's first showing loads it, and loading it starts the one game of this run with
    // the count just written; a board built ahead is only loaded now.
    if (m_spielfeld || !isShown(m_wilkommen.get()))
        return;
    if (m_boardAhead) {
        m_spielfeld = std::move(m_boardAhead);
    } else {
        Spielfeld::Timings timings;
        timings.dieIntervalMs = m_timings.dieIntervalMs.value_or(timings.dieIntervalMs);
        m_spielfeld = load<Spielfeld>(m_scoreboard, m_clock, m_random, timings, Spielfeld::Load::Later);
    }
    Spielfeld* board = m_spielfeld.get();
    board->load();
    watchClose(board);
    connect(board, &Spielfeld::rulesRequested, this, [this] { openRules(m_spielfeld.get()); });
    connect(board, &Spielfeld::standingsRequested, this, &Navigator::openStatistics);
    connect(board, &Spielfeld::drinkToBeTimed, this, &Navigator::openDrinkTimer);
    connect(board, &Spielfeld::penaltyDue, this, &Navigator::openPenalty);
    connect(board, &Spielfeld::endRequested, this, &Navigator::endRequested);
    showWindow(board);
    m_wilkommen.reset();
}

void Navigator::openRules(kit::GameWindow* from)
{
    if (m_regeln || !isShown(from))
        return;
    from->hide();
    m_regeln = load<Regeln>();
    watchClose(m_regeln.get());
    connect(m_regeln.get(), &Regeln::okClicked, this, &Navigator::leaveRules);
    showWindow(m_regeln.get());
}

void Navigator::leaveRules()
{
    if (!isShown(m_regeln.get()))
        return;
    // The rules were opened from the board once the game runs, from the welcome window before.
    kit::GameWindow* back = m_scoreboard.number(Field::onLine) == 1 ? static_cast<kit::GameWindow*>(m_spielfeld.get())
                                                                      : static_cast<kit::GameWindow*>(m_wilkommen.get());
    if (!back)
        return;
    showWindow(back);
    m_regeln.reset();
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
    m_bierometer = load<Bierometer>(m_scoreboard, m_clock, timings);
    watchClose(m_bierometer.get());
    connect(m_bierometer.get(), &Bierometer::closed, this, &Navigator::leaveDrinkTimer);
    showWindow(m_bierometer.get());
    m_spielfeld->hide();
}

void Navigator::leaveDrinkTimer()
{
    if (!isShown(m_bierometer.get()))
        return;
    showWindow(m_spielfeld.get());
    m_spielfeld->enableAusgefuehrt();
    m_bierometer.reset();
}

void Navigator::openPenalty()
{
    if (m_strafe || !isShown(m_spielfeld.get()))
        return;
    m_strafe = load<Strafe>(m_scoreboard);
    watchClose(m_strafe.get());
    connect(m_strafe.get(), &Strafe::okClicked, this, &Navigator::leavePenalty);
    showWindow(m_strafe.get());
    m_spielfeld->hide();
}

void Navigator::leavePenalty()
{
    if (!isShown(m_strafe.get()))
        return;
    showWindow(m_spielfeld.get());
    m_strafe.reset();
}

} // namespace kelvarn
