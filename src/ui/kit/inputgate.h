#pragma once

// Keeps a hidden window deaf. Nothing the player does to a window that is not shown changes the
// game, whichever way it arrives; each way has one guard, and this is the one list of them:
//
// - mouse, wheel, touch, tablet and keys from the window system (typing, Space or Enter on the
//   focused control, the corner keys F1, F2 and Ctrl+Q), queued for a window a move has hidden:
//   a burst of clicks on the board's " ?" still holds clicks for the board when the first of
//   them has hidden it. The InputGate below, installed by GameWindow::showEvent on every game
//   window, drops every such event at a hidden window's native window, before any control sees it.
// - a screen reader's press on a label or a clickable picture, and any other call of its click,
//   ends in Clickable::click (kit/controls.h), which ignores a control that is hidden or disabled.
// - a screen reader's press on a push button is the toolkit's animated click, whose clicked
//   signal comes a tenth of a second later, past the gate, when a move may have hidden the
//   window: a PictureButton (kit/controls.h) says activated() only while it is enabled and
//   shown, and the windows connect to that alone, never to clicked.
// - a click the model's state disables, from wherever it comes: the models refuse it
//   (Board::clickWurf, clickAusgefuehrt, clickMessen, Stopwatch::start and stop do nothing while
//   their button is disabled), whoever calls them; the window handlers that act before the model
//   is asked look at the same flag first (Spielfeld::clickMessen opens the drink timer,
//   Bierometer::clickOk and cancel close it).
// - work a window queued for later (the board built ahead after the first key) looks again,
//   when it runs, whether its window is still shown (Navigator::buildBoardAhead).
// - timer ticks are not guarded, on purpose: the dice and the drink timer run on while their
//   window is hidden, as the game wants, and change only their own window.
// The navigator then makes the move a window asks for without a check of its own: the request
// came through one of these. It keeps only the checks of state (a window already open, the board
// built once).

#include <QObject>
#include <QPointer>
#include <QWidget>

class QWindow;

namespace kelvarn::kit {

class InputGate final : public QObject {
    Q_OBJECT
public:
    // Guards `window` from now on (GameWindow does, each time it is shown); safe to call again
    // for a window already guarded. The window must have its native window (it has once shown).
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
