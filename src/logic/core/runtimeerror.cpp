#include "core/runtimeerror.h"

#include <cstdio>
#include <cstdlib>
#include <utility>

namespace kelvarn {

namespace {
RuntimeErrorHandler& handler()
{
    static RuntimeErrorHandler current;
    return current;
}
} // namespace

RuntimeErrorHandler setRuntimeErrorHandler(RuntimeErrorHandler next)
{
    return std::exchange(handler(), std::move(next));
}

void runtimeError(const QString& message)
{
    if (handler())
        handler()(message);
    std::fprintf(stderr, "kelvarn: %s\n", qPrintable(message));
    std::fflush(stderr);
    // The code that reported the error cannot go on (it has no value to go on with), so the
    // program ends here, whatever the handler did.
    std::exit(EXIT_FAILURE);
}

} // namespace kelvarn
