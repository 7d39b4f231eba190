// How far the drink timer's display strays from real time: a Stopwatch on the system clock,
// driven by a real QTimer at the window's interval, measured against an independent
// nanosecond timer for a number of seconds.
//
//   stopwatch_accuracy [seconds=60] [--interval ms]
//
// Before each timer event the display shows what it showed since the previous one, so that is
// where it lags most; the lag there is the staleness the players could see. After the event and
// after the stop the display should equal the real elapsed hundredths (within one, since the
// stopwatch's clock counts whole milliseconds).

#include "core/clock.h"
#include "drinktimer/stopwatch.h"
#include "core/numbers.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QLocale>
#include <QTimer>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <ctime>
#include <limits>

using kelvarn::Stopwatch;

namespace {

struct Options {
    int seconds = 60;
    int intervalMs = int(Stopwatch::timerInterval.count());
};

bool parse(int argc, char** argv, Options& options)
{
    for (int i = 1; i < argc; ++i) {
        const QByteArray arg(argv[i]);
        bool ok = true;
        if (arg == "--interval" && i + 1 < argc)
            options.intervalMs = QByteArray(argv[++i]).toInt(&ok);
        else
            options.seconds = arg.toInt(&ok);
        if (!ok || options.seconds <= 0 || options.intervalMs <= 0)
            return false;
    }
    return true;
}

std::int64_t shownHundredths(const Stopwatch& watch, const QLocale& locale)
{
    if (watch.text() == Stopwatch::initialText)
        return 0;
    const auto value = kelvarn::readNumber(watch.text(), locale);
    Q_ASSERT(value);
    return std::llround(*value * 100.0);
}

struct Extremes {
    std::int64_t least = std::numeric_limits<std::int64_t>::max();
    std::int64_t most = std::numeric_limits<std::int64_t>::min();
    void add(std::int64_t value)
    {
        least = std::min(least, value);
        most = std::max(most, value);
    }
    long long worst() const { return static_cast<long long>(std::max(-least, most)); }
};

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    Options options;
    if (!parse(argc, argv, options)) {
        std::fprintf(stderr, "usage: %s [seconds] [--interval ms]\n", argv[0]);
        return 2;
    }

    const QLocale locale;
    Stopwatch watch(kelvarn::SystemClock::instance(), locale);
    QTimer timer;
    timer.setTimerType(Qt::PreciseTimer);
    timer.setInterval(options.intervalMs);

    QElapsedTimer real;
    auto realHundredths = [&real] { return real.nsecsElapsed() / 10'000'000; };

    Extremes beforeEvent; // shown minus real, just before an event updates the display
    Extremes afterEvent;  // shown minus real, just after
    std::int64_t events = 0;
    std::int64_t lastEventNs = 0;
    std::int64_t longestGapNs = 0;
    QObject::connect(&timer, &QTimer::timeout, &watch, [&] {
        const std::int64_t now = real.nsecsElapsed();
        longestGapNs = std::max(longestGapNs, now - lastEventNs);
        lastEventNs = now;
        beforeEvent.add(shownHundredths(watch, locale) - now / 10'000'000);
        watch.onTimerEvent();
        afterEvent.add(shownHundredths(watch, locale) - realHundredths());
        ++events;
    });

    std::int64_t finalDifference = 0;
    std::int64_t finalReal = 0;
    QTimer::singleShot(std::chrono::seconds(options.seconds), Qt::PreciseTimer, &app, [&] {
        watch.stop();
        finalReal = realHundredths();
        finalDifference = shownHundredths(watch, locale) - finalReal;
        timer.stop();
        app.quit();
    });

    const std::clock_t cpuStart = std::clock();
    watch.start();
    real.start();
    timer.start();
    app.exec();
    const double cpuMs = 1000.0 * double(std::clock() - cpuStart) / CLOCKS_PER_SEC;

    std::printf("interval:                        %d ms (Qt::PreciseTimer), %d s\n", options.intervalMs,
                options.seconds);
    std::printf("timer events:                    %lld (%.1f per second), longest gap %.1f ms\n",
                static_cast<long long>(events), double(events) / options.seconds, double(longestGapNs) / 1e6);
    std::printf("shown - real before each event:  %lld to %lld hundredths, worst %lld\n",
                static_cast<long long>(beforeEvent.least), static_cast<long long>(beforeEvent.most), beforeEvent.worst());
    std::printf("shown - real after each event:   %lld to %lld hundredths, worst %lld\n",
                static_cast<long long>(afterEvent.least), static_cast<long long>(afterEvent.most), afterEvent.worst());
    std::printf("shown - real at stop (final):    %lld hundredths (shown %s, real %lld)\n",
                static_cast<long long>(finalDifference), qPrintable(watch.text()), static_cast<long long>(finalReal));
    std::printf("cpu time:                        %.1f ms (%.2f ms per second)\n", cpuMs, cpuMs / options.seconds);
    return 0;
}
