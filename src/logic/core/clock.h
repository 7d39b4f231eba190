#pragma once

// Time as the game sees it. The board mixes the time of day into its dice; the drink timer
// counts real, monotonic time. Tests drive a clock of their own by hand.

#include <cstdint>

namespace kelvarn {

class Clock {
public:
    virtual ~Clock() = default;
    // Seconds since local midnight, with fractions.
    virtual double secondsSinceMidnight() const = 0;
    // Milliseconds of a monotonic clock with an arbitrary origin; never goes back.
    virtual std::int64_t monotonicMs() const = 0;
};

class SystemClock final : public Clock {
public:
    // From the system's UTC clock and the time zone's offset, which is read once per run.
    double secondsSinceMidnight() const override;
    std::int64_t monotonicMs() const override;
    // The time of day at a moment given in milliseconds since 1970 (UTC), at that offset.
    static double secondsSinceMidnight(std::int64_t msSinceEpoch, std::int64_t utcOffsetMs);
    static SystemClock& instance();
};

} // namespace kelvarn
