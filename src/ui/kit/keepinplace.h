#pragma once

// A game window stays where it belongs, whatever a window manager does with it: it is placed,
// centred on the game's screen, before it is shown, and what moves, stretches, minimises or
// unmaps it from outside is undone, in bounded bursts where the outside insists, and once more
// when the player lets go of a window they held.

#include "core/testaccess.h"

#include <QElapsedTimer>
#include <QObject>
#include <QPoint>
#include <QRect>
#include <QSize>
#include <QTimer>

#include <optional>

class QByteArray;
class QScreen;
class QWidget;

namespace kelvarn::kit {

class KeepInPlace final : public QObject {
public:
    // Keeps `window`, a top-level widget of `size` that outlives this object, in place. A window
    // drawn smaller to fit a small screen (`scale` below 1, see GameWindow) is placed within the
    // screen's available area, clear of its panels; one at its own size, as it always was, on
    // the whole screen.
    KeepInPlace(QWidget& window, QSize size, qreal scale = 1.0);

    // Where the window belongs on `screen`: its own size, centred, rounded down on both axes;
    // along an axis where it is longer than the screen, from the screen's edge, so that its
    // top-left corner, where its controls begin, stays on the screen.
    [[nodiscard]] static QRect placeOn(const QRect& screen, QSize size);

    // The screen the game's windows appear on: the one its first window appeared on, or the
    // primary screen before that; and the part of it the desktop's panels leave free, in Qt's
    // pixels. Null and an empty area where there is no screen.
    [[nodiscard]] static QScreen* homeScreen();
    [[nodiscard]] static QRect availableArea();

    // Called by the window's setVisible before the toolkit shows or hides it: a window about to
    // be shown comes back as it was made, and asks the window manager for its place before it
    // is mapped, so that it appears there at once.
    void beforeShown();
    void beforeHidden();

    // Brings the shown window to the front with the focus, at its place.
    void present();

    // What the X server says of the window, handed on by its nativeEvent.
    void noticeNative(const QByteArray& eventType, void* message);

    // Whether a button of the pointer is held down, as the X server says; off X11, never. A
    // test stands in for the player's hand with a function of its own (null: the X server).
    using ButtonsHeld = bool (*)();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    friend struct kelvarn::TestAccess;

    static void setButtonsHeldProbe(ButtonsHeld probe);
    // A test's screen instead of the home screen's available area (nothing: the screen's again).
    static void setAvailableAreaProbe(std::optional<QRect> area);
    static bool buttonsHeld();
    // How many times the window was put back since it was created, whether a put-back is due,
    // and whether it waits for the player to let go of it.
    [[nodiscard]] int putBacks() const { return m_putBacksTotal; }
    [[nodiscard]] bool puttingBack() const { return m_putBack.isActive(); }
    [[nodiscard]] bool waitingForRelease() const { return m_release.isActive(); }

    [[nodiscard]] QRect place() const;
    [[nodiscard]] bool displaced() const;
    void noticeShown();
    void noticeDisplacement();
    void putBack();
    void noticeRelease();
    void startBurst();
    void rejoin();
    void mapAtPlace();
    void askForPlace();

    QWidget& m_window;
    QSize m_size;
    qreal m_scale;
    // The timers belong to the window, as every timer of a game window does (see GameWindow).
    QTimer m_putBack;
    // Looks at the pointer's buttons while the player holds a displaced window, until they let go.
    QTimer m_release;
    // Maps the window again should the window manager never say it let go of the withdrawn window.
    QTimer m_rejoin;
    QElapsedTimer m_sinceDisplaced;
    QElapsedTimer m_sinceSizeAsked;
    int m_putBacksInBurst { 0 };
    int m_putBacksTotal { 0 };
    bool m_unmappedByOthers { false };
    bool m_rejoinedInBurst { false };
    bool m_rejoining { false };
    // Where the window asked to be mapped, which is not its place under a window manager that
    // shifts new windows (see x11::newWindowShift), and whether it still waits for such a one to
    // map it.
    QPoint m_asked;
    bool m_awaitingMap { false };
};

} // namespace kelvarn::kit
