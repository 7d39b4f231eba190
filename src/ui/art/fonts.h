#pragma once

// The game's faces, embedded in the program: a blackletter face for the lettering, a small sans
// face for the labels and a thin script face for one line of the welcome banner. Registered
// once at start, so that the game looks the same on every machine, whatever fonts it has.

#include <QFont>

namespace kelvarn::art {

// Registers the embedded fonts with the application; call once after QGuiApplication exists.
// Returns false if a face could not be registered (the game then falls back to system fonts).
bool registerFonts();

// The family names the embedded fonts register under.
QString blackletterFamily();
QString sansFamily();
// A thin italic with the joined, slanted forms of handwriting, for the lettering pictures' small
// script lines; no window sets its text in it.
QString scriptFamily();

// "Lucida Blackletter" and "MS Sans Serif" at a point size, as the windows ask for them.
QFont blackletter(qreal pointSize, bool bold);
QFont sans(qreal pointSize, bool bold);

} // namespace kelvarn::art
