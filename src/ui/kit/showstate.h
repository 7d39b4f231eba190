#pragma once

// How a window shows what its model says, the same in every window: the buttons the model
// enables, where the keyboard is, the timers the model runs.

#include <span>

class QPushButton;
class QTimer;
class QWidget;

namespace kelvarn::kit {

// The first control of the window's keyboard order that takes the focus now (enabled, not
// hidden), or null. Every game window gives it the focus at each showing, so that the keys work
// where the window begins.
QWidget* firstControl(const QWidget* window);
void focusFirstControl(QWidget* window);

// Enables each of `buttons` as `enabled` says, in their order. The keyboard stays on a button
// that works: a button disabled with the focus hands it on as the toolkit does, to the next
// control that takes it; where the focus is then on none of the buttons enabled, it goes to the
// first one enabled. Set on a hidden or inactive window, the focus waits there for the window
// to be shown.
void enableButtons(QWidget* window, std::span<QPushButton* const> buttons, std::span<const bool> enabled);

// Runs `timer` while the model says it runs: started when it should run and is not running (a
// running timer is not started anew, which would delay its next tick), stopped when it should not.
void runWhile(QTimer& timer, bool run);

} // namespace kelvarn::kit
