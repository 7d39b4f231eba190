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
    double secondsSinceMidnight() const override;
    std::int64_t monotonicMs() const override;
    static SystemClock& instance();
};

} // namespace kelvarn
