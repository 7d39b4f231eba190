// libFuzzer target: arbitrary bytes typed into the real welcome window, whose Ok either rejects
// them (error label, scoreboard untouched) or accepts a count of 1 to 20. The first byte picks
// the locale and whether the rest is UTF-8 or raw UTF-16.

#include "numberchecks.h"
#include "wilkommencheck.h"

#include <QApplication>

#include <cstdint>
#include <cstdio>
#include <cstdlib>

namespace {

void quietOffscreenStacking(QtMsgType type, const QMessageLogContext& context, const QString& message)
{
    // The offscreen platform says at every window shown that it cannot stack windows, and the
    // font engine at every script it has no shaping for; neither is about the game.
    if (message == u"This plugin does not support raise()" || message.startsWith(u"OpenType support missing"))
        return;
    std::fprintf(stderr, "%s\n", qPrintable(qFormatLogMessage(type, context, message)));
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    qInstallMessageHandler(quietOffscreenStacking);
    // Qt takes its own options out of the arguments it is given: hand it only the name.
    static int qtArgc = 1;
    static char* qtArgv[] = { (*argv)[0], nullptr };
    static QApplication* application = new QApplication(qtArgc, qtArgv);
    (void)application;
    (void)argc;
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size == 0)
        return 0;
    const auto& locales = kelvarn::fuzz::numberLocales();
    const std::uint8_t how = data[0];
    const QLocale& locale = locales[how % locales.size()].locale;
    const QString typed = (how & 0x80) ? kelvarn::fuzz::fromUtf16Bytes(data + 1, size - 1)
                                       : kelvarn::fuzz::fromUtf8Bytes(data + 1, size - 1);
    if (const auto broken = kelvarn::fuzz::checkWelcomeOk(typed, locale)) {
        std::fprintf(stderr, "broken rule: %s\n", qPrintable(*broken));
        std::abort();
    }
    return 0;
}
