#pragma once

#include "core/testaccess.h"

// What the tests reach of the classes that keep it to themselves, each through a friend
// declaration of this struct: static functions only, grouped by the room of the class.
namespace kelvarn {

struct TestAccess {
    // The logic.

    // The window kit.

    // The windows.
};

} // namespace kelvarn
