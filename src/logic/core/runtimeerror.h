#pragma once

// A run-time error (a number that cannot be read, an overflow, an index out of range) ends the
// game. The logic reports it here and knows nothing of how it is shown: the program with windows
// installs a handler that tells the player, tests install one that throws.

#include <QString>

#include <functional>

namespace kelvarn {

// Calls the installed handler, which may throw (tests) but never comes back into the game; once
// it returns, or without one, the message goes to stderr and the program ends with a failure.
[[noreturn]] void runtimeError(const QString& message);

// Returns the previous handler.
using RuntimeErrorHandler = std::function<void(const QString&)>;
RuntimeErrorHandler setRuntimeErrorHandler(RuntimeErrorHandler handler);

} // namespace kelvarn
