#pragma once

// A whole game for window tests: the navigator with its windows, a fixed-seed generator, a clock
// that moves only when told, and helpers that click as a player clicks.

#include "kit/accessibility.h"
#include "kit/controls.h"
#include "windows/spielfeldnames.h"
#include "core/randomsource.h"
#include "windows/bierometernames.h"
#include "scoreboard/scoreboard.h"
#include "support/control.h"
#include "support/manualclock.h"
#include "support/pace.h"
#include "support/quietstacking.h"
#include "support/require.h"
#include "windows/navigator.h"
#include "windows/wilkommennames.h"

#include <QElapsedTimer>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>

#include <memory>

namespace kelvarn::test {

struct GameFixture {
    explicit GameFixture(const QLocale& locale = QLocale(QLocale::German, QLocale::Germany), std::uint64_t seed = 1,
                         NavigatorTimings timings = { 0, 0 })
        : scoreboard(locale)
        , dice(seed)
        , navigator(scoreboard, clock, dice)
    {
        setTimings(navigator, timings);
        quietOffscreenStacking();
        // As the game's main() has it: a screen reader reads the windows as the game's own.
        kit::installAccessibility();
        navigator.start();
    }

    // The lookup of support/control.h, under the name the window tests use.
    template<typename T = QWidget>
    static T* control(const QWidget* window, QAnyStringView name)
    {
        return test::control<T>(window, name);
    }

    [[nodiscard]] static bool click(QWidget* control)
    {
        KELVARN_REQUIRE(control);
        QTest::mouseClick(control, Qt::LeftButton, {}, QPoint(control->width() / 2, control->height() / 2));
        return true;
    }

    [[nodiscard]] static bool clickButton(const QWidget* window, const char16_t* name)
    {
        auto* button = control<QPushButton>(window, name);
        KELVARN_REQUIRE2(button, qPrintable(QString::fromUtf16(name)));
        KELVARN_REQUIRE2(button->isEnabled(), qPrintable(QString::fromUtf16(name)));
        return click(button);
    }

    // Types a count on the welcome window and clicks its Ok.
    [[nodiscard]] bool enterPlayers(const QString& typed)
    {
        QWidget* welcome = navigator.wilkommen();
        KELVARN_REQUIRE(welcome);
        auto* entry = control<kit::TextBox>(welcome, WilkommenNames::AnzSpieler);
        KELVARN_REQUIRE(entry);
        entry->setText(typed);
        return clickButton(welcome, WilkommenNames::Ok);
    }

    Spielfeld* board() const { return navigator.spielfeld(); }

    // Three clicks on "Würfeln", then the timers run until the throw is judged.
    [[nodiscard]] bool throwDice()
    {
        KELVARN_REQUIRE(board());
        for (int i = 0; i < 3; ++i)
            KELVARN_REQUIRE(clickButton(board(), SpielfeldNames::cmdWURF));
        KELVARN_REQUIRE(runUntil([this] { return !TestAccess::board(*board()).dieTimerRunning(3); }));
        return true;
    }

    // Lets the timers run (as fast as their intervals allow) until the condition holds.
    template<typename Condition>
    [[nodiscard]] static bool runUntil(Condition condition, int timeoutMs = 20000)
    {
        QElapsedTimer elapsed;
        elapsed.start();
        while (!condition()) {
            if (elapsed.hasExpired(timeoutMs))
                return false;
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        }
        return true;
    }

    // Times a drink of the given length on the drink timer and confirms it with Ok.
    [[nodiscard]] bool timeDrink(std::int64_t ms, bool confirm = true)
    {
        KELVARN_REQUIRE(clickButton(board(), SpielfeldNames::Messen));
        QWidget* timer = navigator.window<Bierometer>();
        KELVARN_REQUIRE(timer);
        KELVARN_REQUIRE(clickButton(timer, BierometerNames::Start));
        clock.advance(ms);
        KELVARN_REQUIRE(clickButton(timer, BierometerNames::Stopp));
        return clickButton(timer, confirm ? BierometerNames::Ok : BierometerNames::Abbrechen);
    }

    // One whole turn: throw, time a drink if one is due, complete the turn.
    [[nodiscard]] bool playTurn(std::int64_t drinkMs = 3000)
    {
        KELVARN_REQUIRE(throwDice());
        if (TestAccess::board(*board()).messenEnabled())
            KELVARN_REQUIRE(timeDrink(drinkMs));
        return clickButton(board(), SpielfeldNames::Ausgefuehrt);
    }

    // The game's windows, those that exist.
    QList<QWidget*> windows() const
    {
        QList<QWidget*> all;
        for (QWidget* w : navigator.windows())
            if (w)
                all.append(w);
        return all;
    }

    int visibleWindows() const
    {
        int count = 0;
        for (QWidget* w : windows())
            count += w->isVisible() ? 1 : 0;
        return count;
    }

    Scoreboard scoreboard;
    ManualClock clock;
    DiceGenerator dice;
    Navigator navigator;
};

} // namespace kelvarn::test
