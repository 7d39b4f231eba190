#include "core/clock.h"

#include <QDateTime>
#include <QElapsedTimer>

namespace kelvarn {

namespace {

constexpr std::int64_t msPerDay = 24 * 60 * 60 * 1000;

// The local time's distance from UTC, read once per run. Local time read afresh on every die
// tick would look up the time zone file each time; the time of day only stirs the dice, so a
// change of summer time during a run may shift it by an hour.
std::int64_t utcOffsetMs()
{
    static const std::int64_t offset = std::int64_t(QDateTime::currentDateTime().offsetFromUtc()) * 1000;
    return offset;
}

} // namespace

double SystemClock::secondsSinceMidnight() const
{
    return secondsSinceMidnight(QDateTime::currentMSecsSinceEpoch(), utcOffsetMs());
}

double SystemClock::secondsSinceMidnight(std::int64_t msSinceEpoch, std::int64_t utcOffsetMs)
{
    const std::int64_t local = (msSinceEpoch + utcOffsetMs) % msPerDay;
    return double(local < 0 ? local + msPerDay : local) / 1000.0;
}

std::int64_t SystemClock::monotonicMs() const
{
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
