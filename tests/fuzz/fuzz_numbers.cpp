// libFuzzer target: arbitrary bytes, read as UTF-8 and as raw UTF-16, go through the number
// readers and the player-count reader in the four locales the game is tested in. A broken rule
// aborts, so that libFuzzer keeps the input.

#include "numberchecks.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>

namespace {

void check(const QString& text)
{
    if (const auto broken = kelvarn::fuzz::checkNumber(text)) {
        std::fprintf(stderr, "broken rule: %s\n", qPrintable(*broken));
        std::abort();
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    check(kelvarn::fuzz::fromUtf8Bytes(data, size));
    check(kelvarn::fuzz::fromUtf16Bytes(data, size));
    return 0;
}
