#pragma once

// A random source that hands out the values a test has queued, so that a throw can be played
// face by face. It remembers every time stirred into it.

#include "core/randomsource.h"

#include <QList>

#include <deque>

namespace kelvarn::test {

class ScriptedRandom final : public RandomSource {
public:
    // The value for which a roll shows the given face: the middle of its sixth of [0, 1).
    static float valueFor(int face) { return (static_cast<float>(face) - 0.5f) / 6.0f; }

    void push(float value) { m_values.push_back(value); }
    void pushFace(int face, int times = 1)
    {
        for (int i = 0; i < times; ++i)
            push(valueFor(face));
    }

    float next() override
    {
        ++m_draws;
        if (m_values.empty()) {
            m_exhausted = true;
            return 0.0f;
        }
        const float value = m_values.front();
        m_values.pop_front();
        return value;
    }

    void mixTime(double secondsSinceMidnight) override { m_mixedTimes.append(secondsSinceMidnight); }

    std::size_t pending() const { return m_values.size(); }
    // A draw was made after the script ran out: the test queued too little, or the game drew
    // more often than it should.
    bool exhausted() const { return m_exhausted; }
    int draws() const { return m_draws; }
    const QList<double>& mixedTimes() const { return m_mixedTimes; }

private:
    std::deque<float> m_values;
    bool m_exhausted { false };
    int m_draws { 0 };
    QList<double> m_mixedTimes;
};

} // namespace kelvarn::test
