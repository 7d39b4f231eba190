#pragma once

// The look every window of the game shares: no border, no title bar, not in the task bar, the
// window grey, a fixed size, the small sans face as the window font. And the place: a game
// window stays where it belongs, whatever a window manager does with it (see KeepInPlace).

#include "core/testaccess.h"
#include "kit/keepinplace.h"

#include <QSize>
#include <QString>
#include <QWidget>

namespace kelvarn::kit {

class GameWindow : public QWidget {
    Q_OBJECT
public:
    GameWindow(const QString& objectName, const QString& title, QSize size);

    // Showing a window places it first, centred on the game's screen, so that the window
    // manager is asked for that place before the window is mapped and it appears there at once.
    void setVisible(bool visible) override;

    // Brings the shown window to the front with the focus, at its place.
    void present();

Q_SIGNALS:
    // Somebody outside the game (the window manager, Alt+F4) asked the window to close.
    void closeRequested();

protected:
    // Windows that override this call it first: it marks the native window for the window
    // manager before it is mapped, and gives the focus to the window's first control.
    void showEvent(QShowEvent* event) override;
    // Windows that override this call it first: a window that becomes the active one tells a
    // screen reader what it is about (see describeActivatedWindow).
    void changeEvent(QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    bool nativeEvent(const QByteArray& eventType, void* message, qintptr* result) override;

private:
    friend struct kelvarn::TestAccess;

    // Every timer of a game window, here and in the windows built on this class, is a member of
    // the window (or of a member, as the put-back timers are), which gives it its lifetime, and
    // has the window as its QObject parent, so that code that knows only the window (the
    // run-time error box, which stops them all) reaches every one. Tests reach a given timer
    // through its window's accessor, never by name.
    KeepInPlace m_keepInPlace;
};

} // namespace kelvarn::kit
