#include "windows/navigator.h"

#include "windows/spielfeld.h"
#include "windows/bierometer.h"
#include "windows/eigenschaften.h"
#include "windows/regeln.h"
#include "windows/strafe.h"
#include "windows/wilkommen.h"

#include <QAccessible>

namespace kelvarn {

namespace {
// A window the navigator has discarded, kept until the event loop deletes it or, sooner, until
// the navigator, its parent, ends.
class DiscardedWindow final : public QObject {
public:
    DiscardedWindow(kit::GameWindow* window, QObject* navigator)
        : QObject(navigator)
        , m_window(window)
    {
    }

private:
    std::unique_ptr<kit::GameWindow> m_window;
};

// Whether the window is up; the moves need not ask, since no request comes from a hidden window
// (see kit/inputgate.h).
bool isShown(const QWidget* window)
{
    return window && window->isVisible();
}
} // namespace

void Navigator::Discard::operator()(kit::GameWindow* window) const
{
    Q_ASSERT(navigator);
    window->hide();
    (new DiscardedWindow(window, navigator))->deleteLater();
}

Navigator::Navigator(Scoreboard& scoreboard, Clock& clock, RandomSource& random)
    : m_scoreboard(scoreboard)
    , m_clock(clock)
    , m_random(random)
{
}

void Navigator::start()
{
    if (wilkommen() || eigenschaften())
        return;
    // The welcome window goes to the screen first and gets its controls while the window manager
    // maps it: nothing on it is needed for the mapping, and it is painted, whole, only once the
    // event loop runs.
    held<Wilkommen>() = make<Wilkommen>(m_scoreboard, Wilkommen::Controls::OnceShown);
    Wilkommen* welcome = wilkommen();
    watchClose(welcome);
    connect(welcome, &Wilkommen::playerCountAccepted, this, &Navigator::acceptPlayerCount);
    openOver(welcome, &Wilkommen::rulesRequested, Order::HideFirst, &Regeln::okClicked,
        std::function([this] { return make<Regeln>(); }));
    connect(welcome, &Wilkommen::endRequested, this, &Navigator::endRequested);
    showWindow(welcome);
    welcome->buildControls();

    // With the welcome window comes the statistics window, hidden, with the record's first texts.
    held<Eigenschaften>() = make<Eigenschaften>(m_scoreboard);
    adopt(&Eigenschaften::okClicked);
}

void Navigator::buildBoardAhead()
{
    // Only while the count is still to be typed: after the Ok the board is there already.
    if (spielfeld() || m_boardAhead || !isShown(wilkommen()))
        return;
    // Not while a screen reader listens: every control of a window being built reports its name
    // to it, some thirty reports it works through one by one while the player types, and a key
    // then waits behind them for longer than the toolkit gives the screen reader to answer it.
    // The player who listens loses nothing: the board is built at the Ok, as it is announced.
    if (QAccessible::isActive())
        return;
    m_boardAhead = makeBoard();
    Spielfeld* board = m_boardAhead.get();
    // What its first showing would do before it can be painted: the style's polish of every
    // control, the native window, and the caches the first paint fills (the buttons' bevels, the
    // glyphs of its faces). The pixels are thrown away; the Ok's paint draws the game's state.
    board->ensurePolished();
    board->winId();
    board->grab();
}

std::array<kit::GameWindow*, Navigator::windowCount> Navigator::windows() const
{
    return std::apply([](const auto&... owned) { return std::array<kit::GameWindow*, windowCount> { owned.get()... }; },
        m_windows);
}

void Navigator::showWindow(kit::GameWindow* window)
{
    window->show();
    window->present();
}

void Navigator::watchClose(kit::GameWindow* window)
{
    connect(window, &kit::GameWindow::closeRequested, this, &Navigator::endRequested);
}

Navigator::Held<Spielfeld> Navigator::makeBoard()
{
    return make<Spielfeld>(m_scoreboard, m_clock, m_random, Spielfeld::GameStart::WhenAsked);
}

void Navigator::acceptPlayerCount()
{
    // The Ok starts the one game of this run with the count just written, on the board built
    // ahead or on one made now.
    if (spielfeld())
        return;
    if (m_boardAhead) {
        held<Spielfeld>() = std::move(m_boardAhead);
    } else {
        held<Spielfeld>() = makeBoard();
    }
    Spielfeld* board = spielfeld();
    board->startGame();
    watchClose(board);
    openOver(board, &Spielfeld::rulesRequested, Order::HideFirst, &Regeln::okClicked,
        std::function([this] { return make<Regeln>(); }));
    openKeptOver(board, &Spielfeld::standingsRequested, Order::HideFirst, &Eigenschaften::okClicked);
    openOver(board, &Spielfeld::drinkToBeTimed, Order::ShowFirst, &Bierometer::closed,
        std::function([this] { return make<Bierometer>(m_scoreboard, m_clock); }),
        [board] { board->enableAusgefuehrt(); });
    openOver(board, &Spielfeld::penaltyDue, Order::ShowFirst, &Strafe::okClicked,
        std::function([this] { return make<Strafe>(m_scoreboard); }));
    connect(board, &Spielfeld::endRequested, this, &Navigator::endRequested);
    showWindow(board);
    held<Wilkommen>().reset();
}

template<typename From, typename Window>
void Navigator::openOver(From* from, void (From::*request)(), Order order, void (Window::*left)(),
    std::function<Held<Window>()> make, std::function<void()> then)
{
    connect(from, request, this, [this, from, order, left, make = std::move(make), then = std::move(then)] {
        open(from, order, make, left, Return { from, then, Life::WhileOpen });
    });
}

template<typename From, typename Window>
void Navigator::openKeptOver(From* from, void (From::*request)(), Order order, void (Window::*left)())
{
    connect(from, request, this, [this, from, order, left] {
        open<Window>(from, order, {}, left, Return { from, {}, Life::ForTheRun });
    });
}

template<typename Window>
void Navigator::open(kit::GameWindow* from, Order order, const std::function<Held<Window>()>& make,
    void (Window::*left)(), Return back)
{
    Held<Window>& slot = held<Window>();
    // A window made for its opening is there only while it is open; one kept for the run is
    // there from its making on.
    if ((back.life == Life::WhileOpen) == bool(slot))
        return;
    if (order == Order::HideFirst)
        from->hide();
    if (!slot) {
        slot = make();
        adopt(left);
    }
    m_returns.insert(slot.get(), std::move(back));
    showWindow(slot.get());
    if (order == Order::ShowFirst)
        from->hide();
}

template<typename Window>
void Navigator::adopt(void (Window::*left)())
{
    Window* window = this->window<Window>();
    watchClose(window);
    connect(window, left, this, &Navigator::leave<Window>);
}

template<typename Window>
void Navigator::leave()
{
    Held<Window>& slot = held<Window>();
    Window* window = slot.get();
    const auto found = m_returns.constFind(window);
    if (found == m_returns.cend() || !found->to)
        return;
    const Return back = *found;
    // A window kept for the run is hidden before the other is shown; one made for its opening is
    // discarded once the other is in front.
    if (back.life == Life::ForTheRun)
        window->hide();
    showWindow(back.to);
    if (back.then)
        back.then();
    if (back.life == Life::WhileOpen) {
        m_returns.remove(window);
        slot.reset();
    }
}

} // namespace kelvarn
