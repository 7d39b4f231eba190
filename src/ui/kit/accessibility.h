#pragma once

// What assistive technology reads of the game: each window as a screen reader walks it (its
// controls line by line, the decoration left out), the pictures and labels that act as buttons
// as buttons it can press, lettering as text or headings, and the text box's whole text as one
// run. The toolkit's own reading stands for every other object.

namespace kelvarn::kit {

// Installs the game's reading. Called once by the program before its first window is built (and
// by the tests and tools that read windows as a screen reader would): the toolkit keeps the first
// accessible object it makes for a widget, and a window asks for one as soon as it sets its title.
void installAccessibility();

} // namespace kelvarn::kit
