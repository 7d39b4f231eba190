#pragma once

// The look every window of the game shares: no border, no title bar, not in the task bar, the
// window grey, a fixed size, the small sans face as the window font. And the place: a game
// window stays where it belongs, whatever a window manager does with it.

#include <QElapsedTimer>
#include <QPointer>
#include <QSize>
#include <QString>
#include <QTimer>
#include <QWidget>

class QScreen;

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

    // Where the window belongs on `screen`: its own size, centred, rounded down on both axes;
    // along an axis where it is longer than the screen, from the screen's edge, so that its
    // top-left corner, where its controls begin, stays on the screen.
    [[nodiscard]] static QRect placeOn(const QRect& screen, QSize size);

    // Whether a button of the pointer is held down, as the X server says; off X11, never. A
    // test stands in for the player's hand with a function of its own (null: the X server).
    using ButtonsHeld = bool (*)();
    static void setButtonsHeldProbe(ButtonsHeld probe);

    // How many times the window was put back since it was created, and whether a put-back is
    // due; for the tests.
    [[nodiscard]] int putBacks() const { return m_putBacksTotal; }
    [[nodiscard]] bool puttingBack() const { return m_putBack.isActive(); }
    [[nodiscard]] bool waitingForRelease() const { return m_release.isActive(); }

    // Whether assistive technology may have met the window's controls yet: it has once control
    // went back to the event loop after the window was built, since a screen reader's questions
    // are answered between handlers only.
    [[nodiscard]] bool metByAssistiveTechnology() const { return m_metWhileHidden; }

Q_SIGNALS:
    // Somebody outside the game (the window manager, Alt+F4) asked the window to close.
    void closeRequested();

protected:
    // Windows that override this call it first: it marks the native window for the window
    // manager before it is mapped, and gives the focus to the window's first control.
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void changeEvent(QEvent* event) override;
    void moveEvent(QMoveEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    bool nativeEvent(const QByteArray& eventType, void* message, qintptr* result) override;

private:
    [[nodiscard]] QScreen* homeScreen() const;
    [[nodiscard]] QRect place() const;
    [[nodiscard]] bool displaced() const;
    void noticeDisplacement();
    void putBack();
    void noticeRelease();
    void startBurst();
    void rejoin();
    void mapAtPlace();
    void askForPlace();

    QSize m_size;
    // Every timer of a game window, here and in the windows built on this class, is a member of
    // the window, which gives it its lifetime, and has the window as its QObject parent, so that
    // code that knows only the window (the run-time error box, which stops them all) reaches
    // every one. Tests reach a given timer through its window's accessor, never by name.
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
    // shifts new windows (see newWindowShift), and whether it still waits for that mapping.
    QPoint m_asked;
    bool m_awaitingMap { false };
    bool m_metWhileHidden { false };
};

} // namespace kelvarn::kit
