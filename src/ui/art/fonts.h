#pragma once

// The game's faces, embedded in the program: a blackletter face for the lettering, a small sans
// face for the labels and a thin script face for one line of the welcome banner, so that the game
// looks the same on every machine, whatever fonts it has. They are registered with each
// application on first need, not by main: by the first form built (kit::buildForm, the welcome
// window's controls, built once the window is shown and on its way to the screen, so that the
// window is mapped before any font work) or by the first lettering painted (a picture painted
// before any form, in the tests and tools), whichever comes first.

#include <QFont>

namespace kelvarn::art {

// Registers the embedded fonts with the application's font database, once per application: a
// call after one that registered all three finds them and does nothing. Needs a QGuiApplication. Returns
// false if a face could not be registered (the family names then stay the faces' own, which no
// system face carries, so the toolkit falls back to a system face).
bool registerFonts();

// The family names the embedded fonts register under.
QString blackletterFamily();
QString sansFamily();
// A thin italic with the joined, slanted forms of handwriting, for the lettering pictures' small
// script lines; no window sets its text in it.
QString scriptFamily();

// A face at a point size (set as pixels at 96 dots per inch), unhinted. The blackletter face
// names the sans face after it, for the parentheses it lacks, and "Lucida Blackletter" last; the
// sans face names itself alone, condensed to 97 percent.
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
