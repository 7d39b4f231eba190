#pragma once

// The look every window of the game shares: no border, no title bar, not in the task bar, the
// window grey, a fixed size, the small sans face as the window font. And the place: a game
// window stays where it belongs, whatever a window manager does with it (see KeepInPlace).

#include "core/testaccess.h"
#include "kit/keepinplace.h"

#include <QKeyCombination>
#include <QPointer>
#include <QSize>
#include <QString>
#include <QWidget>

#include <functional>
#include <vector>

namespace kelvarn::kit {

// An edge of a control, or of the window, at the window's scale: where two controls of a form meet
// at the window's own size, they meet drawn smaller too, since both are cut at the same edge.
[[nodiscard]] inline int scaledEdge(int edge, qreal scale)
{
    return scale == 1.0 ? edge : qRound(edge * scale);
}

class GameWindow : public QWidget {
    Q_OBJECT
public:
    // A window of `size`, drawn at the scale at which it fits its screen (see scaleToFit).
    GameWindow(const QString& objectName, const QString& title, QSize size);

    // How much smaller than its own size the window is drawn: 1 wherever it fits its screen.
    [[nodiscard]] qreal scale() const { return m_scale; }

    // The scale at which a window of `size` fits whole in `available`, a screen's area that its
    // panels leave free: 1 where it fits as it is; else with a little air to each edge, in
    // 32nds, never below a quarter.
    [[nodiscard]] static qreal scaleToFit(QSize size, const QRect& available);
    static constexpr int smallScreenMargin = 8;

    // Showing a window places it first, centred on the game's screen, so that the window
    // manager is asked for that place before the window is mapped and it appears there at once.
    void setVisible(bool visible) override;

    // Brings the shown window to the front with the focus, at its place.
    void present();

    // The desktop's key to quit a program, which ends the game from every window as the window
    // manager's close request does.
    static constexpr QKeyCombination quitKey { Qt::ControlModifier, Qt::Key_Q };

    // The window's keys, in one table: the quit key, and the corner labels' keys, which each
    // label gives its window (TextLabel::setKey). A key is the window's whichever of its controls
    // has the focus, before that control sees it (the text box takes every key it is let go of),
    // and it acts when it is let go, as Space on a button does: by then a screen reader has been
    // told of the key, before the move opens a window and tells it of a whole new one.
    //
    // `owner` gives the key up when it goes; the key of a later owner stands before an earlier
    // one's (the " x" label's Ctrl+Q before the window's own).
    void setKey(QKeyCombination key, const QObject* owner, std::function<void()> act);
    void removeKeys(const QObject* owner);

    // The control that stands for the whole window, on a page whose one control takes the focus
    // and comes last (the rules' Ok, the penalty's): a screen reader that reads on from it (a
    // say-all from the focus) reads the window from its top, and ends before the control.
    void setReadFromTopBy(QWidget* control) { m_readFromTopBy = control; }
    QWidget* readFromTopBy() const { return m_readFromTopBy; }

Q_SIGNALS:
    // Somebody asked the window to close: the window manager (Alt+F4), or the player with the
    // quit key on a window whose focus let it through.
    void closeRequested();

protected:
    // Windows that override this call it first: it marks the native window for the window
    // manager before it is mapped, guards it against input while hidden (kit/inputgate.h), and
    // gives the focus to the window's first control.
    void showEvent(QShowEvent* event) override;
    // Windows that override this call it first: a window that becomes the active one tells a
    // screen reader what it is about (see describeActivatedWindow).
    void changeEvent(QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    // The window's keys, taken from every key event for one of its controls.
    bool eventFilter(QObject* watched, QEvent* event) override;
    bool nativeEvent(const QByteArray& eventType, void* message, qintptr* result) override;

private:
    friend struct kelvarn::TestAccess;

    qreal m_scale;
    // Every timer of a game window, here and in the windows built on this class, is a member of
    // the window (or of a member, as the put-back timers are), which gives it its lifetime, and
    // has the window as its QObject parent, so that code that knows only the window (the
    // run-time error box, which stops them all) reaches every one. Tests reach a given timer
    // through its window's accessor, never by name.
    KeepInPlace m_keepInPlace;
    struct Key {
        QKeyCombination combination;
        QPointer<const QObject> owner;
        std::function<void()> act;
        // Went down on this window, and has not been let go since.
        bool down = false;
    };
    // A key down on a window that goes away, or that the keyboard leaves, is let go elsewhere: a
    // release that comes here later belongs to a press this window never saw.
    void forgetKeysDown();
    std::vector<Key> m_keys;
    QPointer<QWidget> m_readFromTopBy;
};

} // namespace kelvarn::kit
