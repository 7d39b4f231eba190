#pragma once

// The toolkit's start, as far as the game has a say in it: the window system it opens, what it
// finds in the environment as it starts, and what becomes of what it says while it opens the
// display. Everything here is set before the application object is made and settled once it is.

#include "program/commandline.h"
#include "program/runtimefolder.h"

#include <optional>

namespace kelvarn {

class DisplayOpening {
public:
    // Chooses the window system (see chooseWindowSystem in display.cpp), keeps the toolkit's
    // accessibility from starting a session bus, names the runtime folder or withholds the
    // temporary folder where the toolkit would make one of its own, leaves Qt 6.8's painting
    // threads unmade, and holds back what the toolkit says until the display is open. A display
    // that cannot be opened ends the program with one line of the game's and exit status 1.
    explicit DisplayOpening(const CommandLine& line);
    DisplayOpening(const DisplayOpening&) = delete;
    DisplayOpening& operator=(const DisplayOpening&) = delete;

    // The application is made: the temporary folder is the session's again, and what the
    // toolkit said on the way goes where it would have gone.
    void opened();

private:
    std::optional<RuntimeFolderWithheld> m_withheld;
};

} // namespace kelvarn
