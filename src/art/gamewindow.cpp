#include "art/gamewindow.h"

#include "art/controls.h"
#include "art/fonts.h"
#include "art/pictures.h"

#include <QCloseEvent>
#include <QGuiApplication>
#include <QScreen>

namespace kelvarn::art {

GameWindow::GameWindow(const QString& objectName, const QString& title, QSize size)
    : QWidget(nullptr, Qt::Tool | Qt::FramelessWindowHint)
{
    setObjectName(objectName);
    setWindowTitle(title);
    setFixedSize(size);
    QPalette p = palette();
    for (auto group : { QPalette::Active, QPalette::Inactive, QPalette::Disabled }) {
        p.setColor(group, QPalette::Window, QColor(windowGrey));
        p.setColor(group, QPalette::Button, QColor(windowGrey));
        p.setColor(group, QPalette::WindowText, Qt::black);
    }
    setPalette(p);
    setAutoFillBackground(true);
    setFont(sans(8.25, false));
    // Tool windows keep the game out of the task bar, but the last one closing would not end it.
    setAttribute(Qt::WA_QuitOnClose, false);
}

void GameWindow::present()
{
    if (const QScreen* screen = this->screen() ? this->screen() : QGuiApplication::primaryScreen()) {
        const QRect available = screen->geometry();
        move(available.center() - QPoint(width() / 2, height() / 2));
    }
    raise();
    activateWindow();
}

void GameWindow::closeEvent(QCloseEvent* event)
{
    // The windows offer no close box: a close request from outside ends the whole game, so no
    // invisible game is ever left running.
    event->ignore();
    Q_EMIT closeRequested();
}

} // namespace kelvarn::art
