#include "kit/gamewindow.h"

#include "art/fonts.h"
#include "kit/inputgate.h"
#include "kit/palette.h"
#include "kit/readercache.h"
#include "kit/showstate.h"
#include "kit/x11.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QEvent>
#include <QHideEvent>
#include <QKeyEvent>
#include <QShowEvent>

#include <algorithm>
#include <cmath>
#include <utility>

namespace kelvarn::kit {

namespace {

QSize scaledSize(QSize size, qreal scale)
{
    return { scaledEdge(size.width(), scale), scaledEdge(size.height(), scale) };
}

} // namespace

qreal GameWindow::scaleToFit(QSize size, const QRect& available)
{
    if (available.isEmpty() || size.isEmpty()
        || (size.width() <= available.width() && size.height() <= available.height()))
        return 1.0;
    const qreal room = std::min(qreal(available.width() - 2 * smallScreenMargin) / size.width(),
        qreal(available.height() - 2 * smallScreenMargin) / size.height());
    // 32nds are exact in binary: the same scale gives the same pixels on every machine.
    return std::clamp(std::floor(room * 32) / 32, 0.25, 1.0);
}

// On a screen smaller than the window (a netbook's 1024 x 600 against the rules' 658 pixels, a
// small projector's 800 x 480) the window is drawn smaller, as a whole: every control of it is seen
// at once and is where the mouse reaches it, the window whole on the screen, as the game was
// made to be played. Scrolling would hide part of a window whose every control is one look's
// worth, and a player's Ok would lie below the fold. The scale is decided here, once, from the
// home screen's available area as the window is built (the board, built ahead, gets it then):
// its form is built at it, control by control, and a window that fits is built at its own size,
// as it always was. QT_SCALE_FACTOR for the whole program would shrink the windows that fit
// too, and on Qt before 6.8 a factor below 1 leaves parts of the controls unpainted.
GameWindow::GameWindow(const QString& objectName, const QString& title, QSize size)
    : QWidget(nullptr, Qt::Tool | Qt::FramelessWindowHint)
    , m_scale(scaleToFit(size, KeepInPlace::availableArea()))
    , m_keepInPlace(*this, scaledSize(size, m_scale), m_scale)
{
    setObjectName(objectName);
    setWindowTitle(title);
    setFixedSize(scaledSize(size, m_scale));
    setPalette(blackOnGrey(palette()));
    setAutoFillBackground(true);
    setFont(art::font(art::fonts::small, m_scale));
    // Tool windows keep the game out of the task bar, but the last one closing would not end it.
    setAttribute(Qt::WA_QuitOnClose, false);
    awaitAssistiveTechnology(*this);
    setKey(quitKey, this, [this] { Q_EMIT closeRequested(); });
}

void GameWindow::setKey(QKeyCombination key, const QObject* owner, std::function<void()> act)
{
    removeKeys(owner);
    m_keys.push_back(Key { key, owner, std::move(act) });
}

void GameWindow::removeKeys(const QObject* owner)
{
    std::erase_if(m_keys, [owner](const Key& key) { return key.owner == owner || !key.owner; });
}

void GameWindow::forgetKeysDown()
{
    for (Key& key : m_keys)
        key.down = false;
}

bool GameWindow::eventFilter(QObject* watched, QEvent* event)
{
    const QEvent::Type type = event->type();
    if (type != QEvent::KeyPress && type != QEvent::KeyRelease)
        return QWidget::eventFilter(watched, event);
    // Keys for a control on this window only.
    const auto* target = qobject_cast<const QWidget*>(watched);
    if (!target || target->window() != this)
        return QWidget::eventFilter(watched, event);
    const auto* keyEvent = static_cast<const QKeyEvent*>(event);
    // The latest owner's first; one whose owner went is no key any more.
    auto found = std::find_if(m_keys.rbegin(), m_keys.rend(),
        [keyEvent](const Key& key) { return key.owner && keyEvent->key() == int(key.combination.key()); });
    if (found == m_keys.rend())
        return QWidget::eventFilter(watched, event);
    Key& key = *found;
    if (type == QEvent::KeyPress) {
        const bool modifiersMatch
            = (keyEvent->modifiers() & ~Qt::KeypadModifier) == key.combination.keyboardModifiers();
        if (keyEvent->isAutoRepeat()) {
            // A key held is one press: its repeats are the window's while it is down, whatever
            // modifier is let go meanwhile, and never arm it.
            if (!key.down && !modifiersMatch)
                return QWidget::eventFilter(watched, event);
        } else {
            // Every press starts afresh: the release of an earlier one may have gone to another
            // window, and this press, without its modifiers, is not the key.
            key.down = modifiersMatch;
            if (!modifiersMatch)
                return QWidget::eventFilter(watched, event);
        }
        event->accept();
        return true;
    }
    // The modifiers are the press's: a player, a remote desktop or a key macro may let go of
    // Ctrl first.
    if (keyEvent->isAutoRepeat() || !std::exchange(key.down, false))
        return QWidget::eventFilter(watched, event);
    event->accept();
    // A copy: what the key does may change the table (a window let go, its labels with it).
    const std::function<void()> act = key.act;
    act();
    return true;
}

void GameWindow::setVisible(bool visible)
{
    if (visible && !isVisible()) {
        m_keepInPlace.beforeShown();
        // What a screen reader met while the window was hidden is met anew, now shown.
        renewAccessibility(this);
    }
    if (!visible)
        m_keepInPlace.beforeHidden();
    QWidget::setVisible(visible);
}

void GameWindow::present()
{
    m_keepInPlace.present();
}

void GameWindow::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // A spontaneous show comes from the window system for a window already mapped; a hidden
    // window that is shown again was withdrawn, and the window manager dropped its states.
    if (!event->spontaneous())
        x11::prepareForMapping(windowHandle());
    // Its native window exists by now; a window made anew (the board's, recreated) is guarded anew.
    InputGate::guard(this);
    // The window's keys, seen before the control with the focus, while it is shown: a hidden
    // window gets no keys (the gate drops them), and a window discarded, hidden, waiting to be
    // deleted, costs the application's other events nothing.
    QCoreApplication::instance()->installEventFilter(this);
    focusFirstControl(this);
}

void GameWindow::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    if (event->type() == QEvent::ActivationChange) {
        if (isActiveWindow())
            describeActivatedWindow(*this);
        else
            forgetKeysDown();
    }
}

void GameWindow::hideEvent(QHideEvent* event)
{
    QWidget::hideEvent(event);
    QCoreApplication::instance()->removeEventFilter(this);
    forgetKeysDown();
}

void GameWindow::closeEvent(QCloseEvent* event)
{
    // The windows offer no close box: a close request from outside ends the whole game, so no
    // invisible game is ever left running.
    event->ignore();
    Q_EMIT closeRequested();
}

bool GameWindow::nativeEvent(const QByteArray& eventType, void* message, qintptr* result)
{
    m_keepInPlace.noticeNative(eventType, message);
    return QWidget::nativeEvent(eventType, message, result);
}

} // namespace kelvarn::kit
