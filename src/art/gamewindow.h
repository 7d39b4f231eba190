#pragma once

// The look every window of the game shares: no border, no title bar, not in the task bar, the
// window grey, a fixed size, the small sans face as the window font.

#include <QSize>
#include <QString>
#include <QWidget>

namespace kelvarn::art {

class GameWindow : public QWidget {
    Q_OBJECT
public:
    GameWindow(const QString& objectName, const QString& title, QSize size);

    // Centres the window on the screen it is on, then brings it to the front with the focus.
    // Called after show(): a window manager may place a window before its first map.
    void present();

Q_SIGNALS:
    // Somebody outside the game (the window manager, Alt+F4) asked the window to close.
    void closeRequested();

protected:
    // Windows that override this call it first: it marks the native window for the window
    // manager before it is mapped.
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
};

} // namespace kelvarn::art
