#pragma once

// Keeps a hidden window deaf. The window system queues input for a window as it comes; a burst
// of clicks on the board's " ?" can still hold clicks for the board when the first of them has
// already hidden it and opened the rules. Those late clicks, and keys, must change nothing: the
// gate drops every input event that reaches a game window while it is not visible.

#include <QObject>
#include <QPointer>
#include <QWidget>

class QWindow;

namespace kelvarn::kit {

class InputGate final : public QObject {
    Q_OBJECT
public:
    // Guards `window` from now on; safe to call again for a window already guarded. The window
    // must have its native window (it has once it was shown).
    static void guard(QWidget* window);

    // Mouse, wheel, key, touch and tablet input: what a player does to a window.
    static bool isInput(const QEvent* event);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    explicit InputGate(QWidget* window);

    QPointer<QWidget> m_window;
    QPointer<QWindow> m_handle;
};

} // namespace kelvarn::kit
