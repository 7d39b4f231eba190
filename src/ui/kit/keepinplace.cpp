#include "kit/keepinplace.h"

#include "kit/x11.h"

#include <QEvent>
#include <QGuiApplication>
#include <QPointer>
#include <QScreen>
#include <QWidget>
#include <QWindow>
// By its lower-case name: Qt 6.4 installs no <QApplicationStatic>.
#include <QtCore/qapplicationstatic.h>

#include <optional>

namespace kelvarn::kit {

namespace {

// How patient a game window is with a window manager that moves, stretches or minimises it. The
// first events of a burst get it put back at once. Beyond that the window manager is evidently
// still busy with the window (a tiling layout that insists), so the game waits until it lets go,
// and after a few tries in one burst gives in rather than fight: a burst ends after a second of
// quiet, or when the player works one of the window manager's own keys or buttons. A window the
// player holds (a drag, with pauses or without) is put back when the button goes up, however long
// the drag and whatever the tries before: the release is the player's own word that the window
// manager has let go.
struct Patience {
    int immediatePutBacks;
    int settleMs;
    int putBacksPerBurst;
    qint64 burstGapMs;
    // How often the pointer's buttons are looked at while the player holds the window.
    int releaseLookMs;
    // How long a withdrawn window waits for the window manager to let go of it before it maps again.
    int rejoinWaitMs;
};

constexpr Patience kPatience { .immediatePutBacks = 2, .settleMs = 250, .putBacksPerBurst = 6, .burstGapMs = 1000,
    .releaseLookMs = 40, .rejoinWaitMs = 1000 };

constexpr Qt::WindowStates kDisplacedStates = Qt::WindowMinimized | Qt::WindowMaximized | Qt::WindowFullScreen;

// The screen the game is played on: the one the first window appeared on. Every window of the
// game appears there, whatever screen a window manager moves one of them to. It goes with the
// application, whose screens these are: only a game window asks for it, so always while an
// application runs.
struct GameScreen {
    QPointer<QScreen> screen;
};

Q_APPLICATION_STATIC(GameScreen, gameScreenOfApplication)

GameScreen& gameScreen()
{
    return *gameScreenOfApplication;
}

int startAlong(int screenStart, int screenLength, int length)
{
    return length > screenLength ? screenStart : screenStart + (screenLength - length) / 2;
}

// A test's stand-in for the player's hand: plain data, set and reset by the test alone.
KeepInPlace::ButtonsHeld& buttonsHeldProbe()
{
    static KeepInPlace::ButtonsHeld probe = nullptr;
    return probe;
}

// A test's screen in place of the home screen's available area: plain data, set and reset by the
// test alone.
std::optional<QRect>& availableAreaProbe()
{
    static std::optional<QRect> probe;
    return probe;
}

} // namespace

KeepInPlace::KeepInPlace(QWidget& window, QSize size, qreal scale)
    : m_window(window)
    , m_size(size)
    , m_scale(scale)
{
    m_putBack.setParent(&window);
    m_putBack.setSingleShot(true);
    connect(&m_putBack, &QTimer::timeout, this, &KeepInPlace::putBack);
    m_release.setParent(&window);
    m_release.setInterval(kPatience.releaseLookMs);
    connect(&m_release, &QTimer::timeout, this, &KeepInPlace::noticeRelease);
    m_rejoin.setParent(&window);
    m_rejoin.setSingleShot(true);
    m_rejoin.setInterval(kPatience.rejoinWaitMs);
    connect(&m_rejoin, &QTimer::timeout, this, &KeepInPlace::mapAtPlace);
    window.installEventFilter(this);
}

QRect KeepInPlace::placeOn(const QRect& screen, QSize size)
{
    return { startAlong(screen.x(), screen.width(), size.width()), startAlong(screen.y(), screen.height(), size.height()),
        size.width(), size.height() };
}

void KeepInPlace::setButtonsHeldProbe(ButtonsHeld probe)
{
    buttonsHeldProbe() = probe;
}

bool KeepInPlace::buttonsHeld()
{
    const ButtonsHeld probe = buttonsHeldProbe();
    return probe ? probe() : x11::buttonsHeld();
}

void KeepInPlace::setAvailableAreaProbe(std::optional<QRect> area)
{
    availableAreaProbe() = area;
}

QScreen* KeepInPlace::homeScreen()
{
    if (QScreen* screen = gameScreen().screen)
        return screen;
    return QGuiApplication::primaryScreen();
}

QRect KeepInPlace::availableArea()
{
    if (const std::optional<QRect>& probe = availableAreaProbe())
        return *probe;
    const QScreen* screen = homeScreen();
    return screen ? screen->availableGeometry() : QRect();
}

QRect KeepInPlace::place() const
{
    // A window drawn smaller was made to fit the available area, and is centred in it.
    if (m_scale < 1.0)
        return placeOn(availableArea(), m_size);
    const QScreen* screen = homeScreen();
    return screen ? placeOn(screen->geometry(), m_size) : QRect(QPoint(0, 0), m_size);
}

void KeepInPlace::beforeShown()
{
    // Whatever happened to the window while it was hidden, it comes back as it was made.
    m_putBack.stop();
    m_release.stop();
    m_rejoin.stop();
    startBurst();
    m_rejoining = false;
    m_unmappedByOthers = false;
    if (m_window.windowState() & kDisplacedStates)
        m_window.setWindowState(m_window.windowState() & ~kDisplacedStates);
    // Moving it before it is shown gives the native window this place from its creation on,
    // and Qt passes it to the window manager as the position asked for.
    askForPlace();
}

void KeepInPlace::beforeHidden()
{
    m_release.stop();
    m_rejoin.stop();
    m_rejoining = false;
}

void KeepInPlace::askForPlace()
{
    const std::optional<QPoint> shift = x11::newWindowShift();
    m_asked = place().topLeft() - shift.value_or(QPoint());
    m_awaitingMap = shift.has_value();
    m_window.move(m_asked);
}

void KeepInPlace::present()
{
    if (displaced())
        putBack();
    m_window.raise();
    m_window.activateWindow();
}

bool KeepInPlace::displaced() const
{
    if (!m_window.isVisible())
        return false;
    // Until a window manager that shifts new windows maps it, the window is where it asked to be:
    // where Qt has it meanwhile is the window manager's work in progress (i3 takes it into a
    // frame of its own that it has yet to place). Moved then, the window would ask for the
    // centre itself, and appear beside it.
    const bool moved = !m_awaitingMap && m_window.frameGeometry().topLeft() != place().topLeft();
    return m_unmappedByOthers || (m_window.windowState() & kDisplacedStates) || moved || m_window.size() != m_size;
}

void KeepInPlace::noticeDisplacement()
{
    if (!m_window.isVisible() || m_rejoining || !displaced())
        return;
    if (buttonsHeld()) {
        // The player holds the window (a drag under way): nothing is undone under their hand.
        m_putBack.stop();
        if (!m_release.isActive())
            m_release.start();
        return;
    }
    if (!m_sinceDisplaced.isValid() || m_sinceDisplaced.elapsed() > kPatience.burstGapMs)
        startBurst();
    m_sinceDisplaced.start();
    if (m_putBacksInBurst >= kPatience.putBacksPerBurst)
        return;
    // Restarting the timer on every event of a burst waits for the window manager to let go.
    m_putBack.start(m_putBacksInBurst < kPatience.immediatePutBacks ? 0 : kPatience.settleMs);
}

void KeepInPlace::noticeRelease()
{
    if (!m_window.isVisible() || m_rejoining || !displaced()) {
        m_release.stop();
        return;
    }
    if (buttonsHeld())
        return;
    m_release.stop();
    // The drag is over: the window goes back once more, with the tries of a burst of its own.
    startBurst();
    m_sinceDisplaced.start();
    putBack();
}

void KeepInPlace::startBurst()
{
    m_putBacksInBurst = 0;
    m_sinceSizeAsked.invalidate();
    m_rejoinedInBurst = false;
    m_sinceDisplaced.invalidate();
}

void KeepInPlace::putBack()
{
    if (m_rejoining || !m_window.isVisible())
        return;
    const QRect wanted = place();
    // Qt follows the window's moves faithfully; a refused size is what it may not hear of.
    const QSize realSize = x11::serverGeometry(m_window.windowHandle()).value_or(m_window.geometry()).size();
    if (!displaced() && realSize == m_size)
        return;
    if (buttonsHeld()) {
        m_release.start();
        return;
    }
    // A window manager that keeps the window at another size although asked for its own (i3,
    // which resizes no window it tiles) gets it withdrawn and mapped again, once a burst, and
    // takes it on as a new window: floating at its place, as at the start.
    if (realSize != m_size && m_sinceSizeAsked.isValid() && m_sinceSizeAsked.elapsed() >= kPatience.settleMs
        && !m_rejoinedInBurst && !m_unmappedByOthers && !(m_window.windowState() & kDisplacedStates)) {
        rejoin();
        return;
    }
    ++m_putBacksInBurst;
    ++m_putBacksTotal;
    if (m_window.windowState() & kDisplacedStates)
        m_window.setWindowState(m_window.windowState() & ~kDisplacedStates);
    if (m_unmappedByOthers)
        x11::mapAgain(m_window.windowHandle());
    if (realSize != m_size && !m_sinceSizeAsked.isValid())
        m_sinceSizeAsked.start();
    // Where Qt believes the window already at its size, it asks for nothing: the X server is asked.
    if (realSize != m_size && m_window.size() == m_size && !m_unmappedByOthers)
        x11::configure(m_window.windowHandle(), wanted);
    if (m_window.size() != m_size)
        m_window.resize(m_size);
    if (!m_awaitingMap && m_window.frameGeometry().topLeft() != wanted.topLeft())
        m_window.move(wanted.topLeft());
    m_window.raise();
    m_window.activateWindow();
    // A refusal need not come with an event: look again in a moment, within the burst's tries.
    if (m_putBacksInBurst < kPatience.putBacksPerBurst)
        m_putBack.start(kPatience.settleMs);
}

void KeepInPlace::rejoin()
{
    m_rejoinedInBurst = true;
    m_rejoining = true;
    m_putBack.stop();
    ++m_putBacksTotal;
    x11::withdraw(m_window.windowHandle());
    // The window manager says it let go by withdrawing the window's WM_STATE; one that never
    // says so gets the window mapped again after a while all the same.
    m_rejoin.start();
}

void KeepInPlace::mapAtPlace()
{
    // Called once per withdrawal: when the window manager lets go, or when the wait is over.
    m_rejoin.stop();
    if (!m_rejoining)
        return;
    // Placed and sized while unmapped, the window is taken on where a new one would be.
    m_window.resize(m_size);
    askForPlace();
    x11::configure(m_window.windowHandle(), QRect(m_asked, m_size));
    // A window manager drops the states of a window it lets go of.
    x11::prepareForMapping(m_window.windowHandle());
    x11::mapAgain(m_window.windowHandle());
}


void KeepInPlace::noticeShown()
{
    if (!gameScreen().screen)
        gameScreen().screen = homeScreen();
    // A screen that changes its size moves the centre with it.
    if (QScreen* home = homeScreen())
        connect(home, &QScreen::geometryChanged, this, &KeepInPlace::noticeDisplacement, Qt::UniqueConnection);
}

bool KeepInPlace::eventFilter(QObject* watched, QEvent* event)
{
    if (watched != &m_window)
        return false;
    switch (event->type()) {
    case QEvent::Show:
        // A spontaneous show comes from the window system for a window already mapped.
        if (!event->spontaneous())
            noticeShown();
        break;
    case QEvent::Move:
    case QEvent::Resize:
    case QEvent::WindowStateChange:
        noticeDisplacement();
        break;
    default:
        break;
    }
    return false;
}

void KeepInPlace::noticeNative(const QByteArray& eventType, void* message)
{
    switch (x11::seen(eventType, message, m_window.windowHandle())) {
    case x11::Seen::Unmapped:
        // The game itself unmaps a window only by hiding or withdrawing it, and when hidden it
        // is no longer visible.
        if (m_rejoining)
            break;
        m_unmappedByOthers = m_window.isVisible();
        noticeDisplacement();
        break;
    case x11::Seen::Mapped: {
        m_unmappedByOthers = false;
        bool shownInPlace = false;
        if (m_awaitingMap) {
            // Where the window manager showed the window it was asked to shift: what it
            // did, the next window asks for.
            m_awaitingMap = false;
            if (const auto real = x11::serverGeometry(m_window.windowHandle())) {
                x11::learnNewWindowShift(real->topLeft() - m_asked);
                shownInPlace = *real == place() && !(m_window.windowState() & kDisplacedStates);
            }
        }
        if (m_rejoining) {
            m_rejoining = false;
            m_window.raise();
            m_window.activateWindow();
        }
        // Qt may still have the window where it saw it while the window manager framed it; shown
        // at its place, the window waits for Qt to hear where it is rather than be moved there.
        if (!shownInPlace)
            noticeDisplacement();
        break;
    }
    case x11::Seen::GrabbedByOthers:
        // What the window manager does with the window now, the player asked for: it is
        // undone with the tries of a burst of its own.
        startBurst();
        noticeDisplacement();
        break;
    case x11::Seen::WmStateChanged:
        if (m_rejoin.isActive() && x11::letGo(m_window.windowHandle()))
            mapAtPlace();
        break;
    case x11::Seen::Nothing:
        break;
    }
}

} // namespace kelvarn::kit
