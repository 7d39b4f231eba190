#pragma once

// What assistive technology reads of the game: each window as a screen reader walks it (its
// controls line by line, the decoration left out), the pictures and labels that act as buttons
// as buttons it can press, lettering as text or headings, the text box's whole text as one run,
// a label's shown text through the text interface, and the picture buttons as push buttons that
// lead a say-all into a panel that stands for them (see Panel). The toolkit's own reading stands
// for every other object.

namespace kelvarn::kit {

// Installs the game's reading. Called once by the program before its first window is built (and
// by the tests and tools that read windows as a screen reader would): the toolkit keeps the first
// accessible object it makes for a widget, and a window asks for one as soon as it sets its title.
void installAccessibility();

} // namespace kelvarn::kit
