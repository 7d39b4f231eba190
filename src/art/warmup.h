#pragma once

// What the game gets ready once its first window is on the screen: every picture, and every
// face of the windows still to come loaded with the fallbacks it needs. Then opening a window
// paints no picture and loads no font, and how many fonts the machine has does not show in it.

#include <QFont>
#include <QList>

class QWidget;

namespace kelvarn::art {

// The faces the windows use, in their sizes and weights (the style's font table).
QList<QFont> windowFonts();

// Loads each face as its text needs it: the characters the game writes, the parentheses the
// blackletter face leaves to the sans face included.
void loadFonts();

// Paints every picture and loads every face, once `window` has been painted for the first time:
// the first frame waits for nothing but what it shows.
void warmUpAfterFirstPaint(QWidget* window);

} // namespace kelvarn::art
