#pragma once

// The one door the tests have to what a class keeps to itself: a class that lets its tests see a
// part of it declares `friend struct kelvarn::TestAccess;`, and the tests' own definition of it
// (tests/support/testaccess.h) says what they reach. The game itself never defines it.
namespace kelvarn {
struct TestAccess;
} // namespace kelvarn
