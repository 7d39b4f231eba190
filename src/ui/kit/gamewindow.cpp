#include "kit/gamewindow.h"

#include "art/fonts.h"
#include "kit/palette.h"
#include "kit/readercache.h"
#include "kit/sync.h"
#include "kit/x11.h"

#include <QCloseEvent>
#include <QEvent>
#include <QShowEvent>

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
    if (event->type() == QEvent::ActivationChange && isActiveWindow())
        describeActivatedWindow(*this);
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
