#pragma once

#include "core/testaccess.h"

// What the tests reach of the classes that keep it to themselves, each through a friend
// declaration of this struct: static functions only, grouped by the room of the class.
namespace kelvarn {

struct TestAccess {
    // The logic.

    // The window kit.

    // The windows.

    // The welcome window's Ok handler, as its button's click runs it once the window is shown
    // (a template, so that the tests of the logic need no header of a window).
    template<typename Wilkommen>
    static void clickOk(Wilkommen& welcome)
    {
        welcome.clickOk();
    }
};

} // namespace kelvarn
