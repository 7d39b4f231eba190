#pragma once

namespace kelvarn::test {

// The offscreen platform says at every window shown that it cannot stack windows, which is
// about the platform and not about the game. Installs, once, a filter in front of the message
// handler in use that drops that message and passes every other on.
void quietOffscreenStacking();

} // namespace kelvarn::test
