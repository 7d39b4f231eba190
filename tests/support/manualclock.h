#pragma once

// A clock that moves only when the test moves it.

#include "core/clock.h"

#include <QtGlobal>

#include <cmath>
#include <cstdint>

namespace kelvarn::test {

class ManualClock final : public Clock {
public:
    explicit ManualClock(double secondsSinceMidnight = 12 * 3600.0, std::int64_t monotonicMs = 0)
        : m_seconds(secondsSinceMidnight)
        , m_monotonicMs(monotonicMs)
    {
    }

    double secondsSinceMidnight() const override { return m_seconds; }
    std::int64_t monotonicMs() const override { return m_monotonicMs; }

    // Sets the time of day alone; the monotonic clock does not follow it.
    void setSecondsSinceMidnight(double seconds) { m_seconds = seconds; }

    // The monotonic clock alone moves on; the time of day, which the dice mix in, stands.
    void advanceMonotonic(std::int64_t ms)
    {
        Q_ASSERT(ms >= 0);
        m_monotonicMs += ms;
    }

    // Both clocks move on together; the time of day wraps at midnight.
    void advance(std::int64_t ms)
    {
        Q_ASSERT(ms >= 0);
        m_monotonicMs += ms;
        m_seconds = std::fmod(m_seconds + static_cast<double>(ms) / 1000.0, secondsPerDay);
    }

    static constexpr double secondsPerDay = 86400.0;

private:
    double m_seconds;
    std::int64_t m_monotonicMs;
};

} // namespace kelvarn::test
