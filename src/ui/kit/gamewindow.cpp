#include "kit/gamewindow.h"

#include "art/fonts.h"
#include "kit/palette.h"
#include "kit/readercache.h"
#include "kit/sync.h"
#include "kit/x11.h"

#include <QCloseEvent>
#include <QEvent>
#include <QHideEvent>
#include <QKeyEvent>
#include <QShowEvent>

#include <utility>

namespace kelvarn::kit {

GameWindow::GameWindow(const QString& objectName, const QString& title, QSize size)
    : QWidget(nullptr, Qt::Tool | Qt::FramelessWindowHint)
    , m_keepInPlace(*this, size)
{
    setObjectName(objectName);
    setWindowTitle(title);
    setFixedSize(size);
    setPalette(blackOnGrey(palette()));
    setAutoFillBackground(true);
    setFont(art::font(art::fonts::small));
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
