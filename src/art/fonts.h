#pragma once

// The game's two faces, embedded in the program: a blackletter face for the lettering and a
// small sans face for the labels. Registered once at start, so that the game looks the same on
// every machine, whatever fonts it has.

#include <QFont>

namespace kelvarn::art {

// Registers the embedded fonts with the application; call once after QGuiApplication exists.
// Returns false if a face could not be registered (the game then falls back to system fonts).
bool registerFonts();

// The family names the embedded fonts register under.
QString blackletterFamily();
QString sansFamily();

// "Lucida Blackletter" and "MS Sans Serif" at a point size, as the windows ask for them.
QFont blackletter(qreal pointSize, bool bold);
QFont sans(qreal pointSize, bool bold);

} // namespace kelvarn::art
