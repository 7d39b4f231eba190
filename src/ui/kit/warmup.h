#pragma once

// What the game gets ready once its first window is on the screen: every face of the windows
// still to come, loaded with the fallbacks it needs. Then opening a window loads no font, and
// how many fonts the machine has does not show in it. (Pictures are painted by the window that
// shows them, as it is built.)

#include <QFont>
#include <QList>

#include <functional>

class QObject;
class QWidget;

namespace kelvarn::kit {

// The fonts of art::fonts::all, as a window's controls have them.
QList<QFont> windowFonts();

// Loads each face as its text needs it: the characters the game writes, the parentheses the
// blackletter face leaves to the sans face included.
void loadFonts();

// The same, one face per pass of the event loop, so that a key pressed meanwhile waits for one
// face at most; then runs `then`. Stops if `context` goes first.
void loadFontsStepwise(QObject* context, std::function<void()> then);

// Runs `work` once, as soon as `window` has put out its first complete frame: painted while it
// has the focus, so with the entry's focus ring and text cursor, and that paint handed to the
// window system. Where the window manager gives it no focus, a second after its first paint.
// Nothing runs if the window goes first.
void afterCompleteFrame(QWidget* window, std::function<void()> work);

// Runs `work` once, on the pass of the event loop after the player's first key or button press
// in `window`. Nothing runs if the window goes first.
void afterFirstInput(QWidget* window, std::function<void()> work);

// Hands the heap the start used for a moment (the font database's lists as it was filled, the
// outlines of the lettering) back to the system.
void returnStartMemory();

} // namespace kelvarn::kit
