#pragma once

// The drink timer's stopwatch: Ready, then Running while the player drinks, then Stopped with the
// time frozen. The displayed text is the only store of the time; every tick reads it by the
// locale, adds one hundredth and writes it back, so the players see 0.01, 0.02, ... 0.1, ... 1,
// 1.01 with their own decimal separator. How many ticks are due is paced by a monotonic clock,
// so the display shows real hundredths however irregularly the timer events arrive.

#include "core/clock.h"

#include <QLocale>
#include <QObject>
#include <QString>
#include <QStringView>

#include <chrono>
#include <cstdint>

namespace kelvarn {

class Stopwatch final : public QObject {
    Q_OBJECT

public:
    enum class State { Ready, Running, Stopped };
    Q_ENUM(State)

    // The interval for the window's timer (a Qt::PreciseTimer). The display counts hundredths,
    // so one event per hundredth shows every value; a faster timer would only wake the machine
    // to find nothing due, and no screen refreshes more than a hundred times a second anyway.
    // The interval sets only how stale the display can get, never the time: each event catches
    // up on whatever the clock says is due, and stop() freezes the exact elapsed hundredths.
    static constexpr std::chrono::milliseconds timerInterval { 10 };

    // Shown until the first tick, and the time when the drink is stopped before any tick. It is
    // written with a point whatever the locale, and always read as zero.
    static constexpr QStringView initialText = u"0.00";

    // Up to this many missing ticks are applied one by one, as the timer would have; a longer
    // gap (the machine was suspended, the event loop was blocked) jumps straight to the text of
    // the elapsed count, which is the same text (see textForTicks) at a cost independent of it.
    static constexpr std::int64_t catchUpLimit = 1000;

    explicit Stopwatch(Clock& clock, const QLocale& locale = QLocale(), QObject* parent = nullptr);

    const QString& text() const { return m_text; }
    State state() const { return m_state; }
    // The hundredths shown so far.
    std::int64_t ticks() const { return m_ticks; }

    bool timerShouldRun() const { return m_state == State::Running; }
    bool startEnabled() const { return m_state == State::Ready; }
    bool stopEnabled() const { return m_state == State::Running; }
    bool okEnabled() const { return m_state == State::Stopped; }
    bool cancelEnabled() const { return m_state == State::Stopped; }

    // The click on `Start`: the drink begins now. Only in Ready; there is no restart.
    void start();
    // A timer event: the display catches up with the hundredths elapsed since start().
    // Ignored unless Running, so an event still queued when the timer stops changes nothing.
    void onTimerEvent();
    // The click on `Stopp`: the display catches up to this moment and freezes. Only in Running.
    void stop();

    // The text after a number of ticks from initialText: the count in hundredths written by the
    // locale. Reading k hundredths back gives the double nearest k/100, and adding 0.01 lands
    // within a few units in the last place of (k+1)/100; printing at 15 significant digits
    // rounds that error away while the count has at most 15 digits (some 300 000 years), so the
    // text a tick writes is always the exact count and never drifts from this one.
    static QString textForTicks(std::int64_t ticks, const QLocale& locale);

Q_SIGNALS:
    void textChanged(const QString& text);
    void stateChanged(kelvarn::Stopwatch::State state);

private:
    std::int64_t dueTicks() const;
    void catchUp();
    QString nextText(const QString& text) const;
    void setState(State state);

    Clock& m_clock;
    QLocale m_locale;
    State m_state { State::Ready };
    QString m_text { initialText.toString() };
    std::int64_t m_ticks { 0 };
    std::int64_t m_startMs { 0 };
};

} // namespace kelvarn
