#include "core/randomsource.h"

#include <bit>
#include <random>

namespace kelvarn {

namespace {
constexpr std::uint64_t splitmix64(std::uint64_t x)
{
    x += 0x9E3779B97F4A7C15ull;
    x = (x ^ (x >> 30)) * 0xBF58476D1CE4E5B9ull;
    x = (x ^ (x >> 27)) * 0x94D049BB133111EBull;
    return x ^ (x >> 31);
}

constexpr std::uint64_t rotl(std::uint64_t x, int k)
{
    return (x << k) | (x >> (64 - k));
}
} // namespace

DiceGenerator::DiceGenerator()
{
    std::random_device device;
    for (auto& word : m_state)
        word = splitmix64((static_cast<std::uint64_t>(device()) << 32) ^ device());
    if (m_state == std::array<std::uint64_t, 4> {})
        seed(0);
}

DiceGenerator::DiceGenerator(std::uint64_t seedValue)
{
    seed(seedValue);
}

void DiceGenerator::seed(std::uint64_t seedValue)
{
    std::uint64_t x = seedValue;
    for (auto& word : m_state) {
        word = splitmix64(x);
        x += 0x9E3779B97F4A7C15ull;
    }
}

std::uint64_t DiceGenerator::next64()
{
    const std::uint64_t result = rotl(m_state[1] * 5, 7) * 9;
    const std::uint64_t t = m_state[1] << 17;
    m_state[2] ^= m_state[0];
    m_state[3] ^= m_state[1];
    m_state[1] ^= m_state[2];
    m_state[0] ^= m_state[3];
    m_state[2] ^= t;
    m_state[3] = rotl(m_state[3], 45);
    return result;
}

float DiceGenerator::next()
{
    // 24 bits fill a float's mantissa exactly, so the value is a multiple of 2^-24 below 1 and
    // R × 6 + 1 can never round up to 7.
    const auto bits = static_cast<std::uint32_t>(next64() >> 40);
    return static_cast<float>(bits) * 0x1p-24f;
}

void DiceGenerator::mixTime(double secondsSinceMidnight)
{
    // The counter makes every stir different even when the clock has not moved since the last
    // one, and the stir is xored in rather than assigned, so the state never falls back to a
    // value the time alone would determine.
    ++m_mixCount;
    const std::uint64_t time = std::bit_cast<std::uint64_t>(secondsSinceMidnight);
    std::uint64_t x = splitmix64(time ^ rotl(m_mixCount, 32));
    for (auto& word : m_state) {
        word ^= x;
        x = splitmix64(x);
    }
    if (m_state == std::array<std::uint64_t, 4> {})
        seed(m_mixCount);
    next64();
}

} // namespace kelvarn
