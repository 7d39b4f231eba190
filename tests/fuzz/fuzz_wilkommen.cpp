// libFuzzer target: arbitrary bytes typed as the number of players and put through the welcome
// window's Ok, in plain logic: it either rejects them (the scoreboard untouched) or accepts a
// count of 1 to 20. The first byte picks the locale and whether the rest is UTF-8 or raw UTF-16.
// The window itself replays the corpus in tst_corpus.

#include "numberchecks.h"
#include "playercountcheck.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size == 0)
        return 0;
    const auto& locales = kelvarn::fuzz::numberLocales();
    const std::uint8_t how = data[0];
    const QLocale& locale = locales[how % locales.size()].locale;
    const QString typed = (how & 0x80) ? kelvarn::fuzz::fromUtf16Bytes(data + 1, size - 1)
                                       : kelvarn::fuzz::fromUtf8Bytes(data + 1, size - 1);
    if (const auto broken = kelvarn::fuzz::checkPlayerCountEntry(typed, locale)) {
        std::fprintf(stderr, "broken rule: %s\n", qPrintable(*broken));
        std::abort();
    }
    return 0;
}
