#include "kit/gamewindow.h"

#include "art/fonts.h"
#include "kit/inputgate.h"
#include "kit/palette.h"
#include "kit/readercache.h"
#include "kit/sync.h"
#include "kit/x11.h"

#include <QCloseEvent>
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
    focusFirstControl(this);
}

void GameWindow::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    if (event->type() == QEvent::ActivationChange) {
        if (isActiveWindow())
            describeActivatedWindow(*this);
        else
            m_quitKeyDown = false; // let go elsewhere: the release that comes back is not ours
    }
}

void GameWindow::hideEvent(QHideEvent* event)
{
    QWidget::hideEvent(event);
    m_quitKeyDown = false;
}

void GameWindow::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == quitKey.key()) {
        const bool withItsModifiers = (event->modifiers() & ~Qt::KeypadModifier) == quitKey.keyboardModifiers();
        // A held key is one press; a press without Ctrl is a plain Q and forgets an earlier one.
        if (!event->isAutoRepeat())
            m_quitKeyDown = withItsModifiers;
        if (m_quitKeyDown) {
            event->accept();
            return;
        }
    }
    QWidget::keyPressEvent(event);
}

void GameWindow::keyReleaseEvent(QKeyEvent* event)
{
    // It acts when it is let go, as Space on a button does and the corner labels' keys do: a
    // screen reader has been told of the key by then. The modifiers are the press's: a player
    // may let go of Ctrl first.
    if (event->key() == quitKey.key() && !event->isAutoRepeat() && std::exchange(m_quitKeyDown, false)) {
        event->accept();
        Q_EMIT closeRequested();
        return;
    }
    QWidget::keyReleaseEvent(event);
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
