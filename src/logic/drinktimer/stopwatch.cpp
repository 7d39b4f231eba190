#include "drinktimer/stopwatch.h"

#include "core/runtimeerror.h"
#include "core/numbers.h"

#include <algorithm>

namespace kelvarn {

namespace {
constexpr double hundredth = 0.01;
constexpr std::int64_t msPerTick = 10;
} // namespace

Stopwatch::Stopwatch(Clock& clock, const QLocale& locale, QObject* parent)
    : QObject(parent)
    , m_clock(clock)
    , m_locale(locale)
{
}

void Stopwatch::start()
{
    if (m_state != State::Ready)
        return;
    m_startMs = m_clock.monotonicMs();
    setState(State::Running);
}

void Stopwatch::onTimerEvent()
{
    if (m_state == State::Running)
        catchUp();
}

void Stopwatch::stop()
{
    if (m_state != State::Running)
        return;
    catchUp();
    setState(State::Stopped);
}

QString Stopwatch::textForTicks(std::int64_t ticks, const QLocale& locale)
{
    if (ticks == 0)
        return initialText.toString();
    return formatNumber(double(ticks) / 100.0, locale);
}

std::int64_t Stopwatch::dueTicks() const
{
    // A clock that went back (it must not) would otherwise take hundredths away from the display.
    return std::max<std::int64_t>(0, (m_clock.monotonicMs() - m_startMs) / msPerTick);
}

void Stopwatch::catchUp()
{
    const std::int64_t due = dueTicks();
    if (due <= m_ticks)
        return;
    if (due - m_ticks > catchUpLimit) {
        m_text = textForTicks(due, m_locale);
    } else {
        for (std::int64_t i = m_ticks; i < due; ++i)
            m_text = nextText(m_text);
    }
    m_ticks = due;
    Q_EMIT textChanged(m_text);
}

QString Stopwatch::nextText(const QString& text) const
{
    // In a locale where the point is neither the decimal nor the group separator the initial
    // text is no number there; it means zero all the same.
    if (text == initialText)
        return formatNumber(hundredth, m_locale);
    const auto value = readNumber(text, m_locale);
    if (!value)
        runtimeError(QStringLiteral("Zeit holds no number: \"%1\"").arg(text));
    return formatNumber(*value + hundredth, m_locale);
}

void Stopwatch::setState(State state)
{
    m_state = state;
    Q_EMIT stateChanged(state);
}

} // namespace kelvarn
