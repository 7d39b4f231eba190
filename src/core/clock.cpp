/*
 * Serves the local time of day and a count of elapsed milliseconds, through one shared instance.
 */
#include "core/clock.h"

#include <QDateTime>
#include <QElapsedTimer>
#include <QTime>

namespace kelvarn {

double SystemClock::secondsSinceMidnight() const
{
    return QTime::currentTime().msecsSinceStartOfDay() / 1000.0;
}

std::int64_t SystemClock::monotonicMs() const
{
    // The first call sets the origin, so it returns about 0.
    static const QElapsedTimer origin = [] {
        QElapsedTimer timer;
        timer.start();
        return timer;
    }();
    return origin.elapsed();
}

SystemClock& SystemClock::instance()
{
    static SystemClock clock;
    return clock;
}

} // namespace kelvarn
