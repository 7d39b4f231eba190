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

enum class Face { Blackletter, Sans };

// A face in a size and weight, as a window's text is set in it.
struct Font {
    Face face = Face::Sans;
    double points = 0;
    bool bold = false;
};

QFont font(const Font& font);
// The same face for a window drawn smaller, at `scale` (below 1, on a screen too small for the
// window): its pixel size times the scale, to the nearest pixel. At scale 1 it is font(font).
QFont font(const Font& font, qreal scale);

// Every font a window sets text in: the forms name their rows' fonts from here, the start gives
// the application the small face, and the warm-up loads exactly these, so that a font added to
// a window is loaded ahead with the others.
namespace fonts {
// Every window's own face, the application's from the start, and the statistics' labels.
inline constexpr Font small { Face::Sans, 8.25, false };
// The corner labels " ?", " x" and ">>".
inline constexpr Font corner { Face::Sans, 9.75, true };
// The board's message.
inline constexpr Font message { Face::Blackletter, 14.25, true };
// The penalty's sentences and the welcome window's count.
inline constexpr Font text { Face::Blackletter, 12, true };
// The penalty's heading.
inline constexpr Font heading { Face::Blackletter, 20.25, true };
// The drink timer's running time and its drinker.
inline constexpr Font drinkTime { Face::Blackletter, 48, false };
inline constexpr Font drinker { Face::Blackletter, 15.75, false };

inline constexpr Font all[] = { message, text, heading, drinkTime, drinker, corner, small };
} // namespace fonts

} // namespace kelvarn::art
