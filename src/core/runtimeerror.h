#pragma once

// A run-time error (a number that cannot be read, an overflow, an index out of range) ends the
// game with an error message. This is the one place that does it.

#include <QString>

#include <functional>

namespace kelvarn {

[[noreturn]] void runtimeError(const QString& message);

// Tests replace the message box and the exit by a handler of their own, which must not return
// (it throws). Returns the previous handler.
using RuntimeErrorHandler = std::function<void(const QString&)>;
RuntimeErrorHandler setRuntimeErrorHandler(RuntimeErrorHandler handler);

} // namespace kelvarn
