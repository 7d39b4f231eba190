#pragma once

// What the game gets ready once its first window is on the screen: every face of the windows
// still to come, loaded with the fallbacks it needs. Then opening a window loads no font, and
// how many fonts the machine has does not show in it. (Pictures are painted by the window that
// shows them, as it is built.)

#include <QFont>
#include <QList>

class QWidget;

namespace kelvarn::art {

// The faces the windows use, in their sizes and weights (the style's font table).
QList<QFont> windowFonts();

// Loads each face as its text needs it: the characters the game writes, the parentheses the
// blackletter face leaves to the sans face included.
void loadFonts();

// Loads every face once `window` has been painted for the first time: the first frame waits for
// nothing but what it shows.
void loadFontsAfterFirstPaint(QWidget* window);

} // namespace kelvarn::art
