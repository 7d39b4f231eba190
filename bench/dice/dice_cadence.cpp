// The rhythm of a rolling die on the real board window: the game's Spielfeld shown on the X
// display (run it under Xvfb with QT_QPA_PLATFORM=xcb), thrown again and again with three
// quick clicks, every timeout of the die timers Wurf1..Wurf3 timestamped. A die is meant to
// tumble at 100 ms a roll; this prints how evenly it does, what one tick's handler costs and
// what repainting the board costs.
//
//   dice_cadence [--throws N] [--gap ms between the three clicks] [--rest ms between throws]
//
// Lines starting with "@" are for bench/run-all.sh.

#include "art/fonts.h"
#include "art/pictures.h"
#include "windows/spielfeld.h"
#include "windows/spielfeldnames.h"
#include "core/clock.h"
#include "core/randomsource.h"
#include "scoreboard/scoreboard.h"
#include "support/control.h"
#include "support/pace.h"

#include <QApplication>
#include <QPushButton>
#include <QThreadPool>
#include <QTimer>
#include <QWindow>

#include <algorithm>
#include <array>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <vector>

namespace {

using namespace kelvarn;
using Steady = std::chrono::steady_clock;

double msSince(Steady::time_point from, Steady::time_point to)
{
    return std::chrono::duration<double, std::milli>(to - from).count();
}

struct Series {
    std::vector<double> values;
    void add(double value) { values.push_back(value); }
    double mean() const
    {
        double sum = 0;
        for (double v : values)
            sum += v;
        return values.empty() ? 0 : sum / double(values.size());
    }
    double worst() const { return values.empty() ? 0 : *std::max_element(values.begin(), values.end()); }
    double least() const { return values.empty() ? 0 : *std::min_element(values.begin(), values.end()); }
    double deviation() const
    {
        const double m = mean();
        double sum = 0;
        for (double v : values)
            sum += (v - m) * (v - m);
        return values.size() < 2 ? 0 : std::sqrt(sum / double(values.size() - 1));
    }
    double percentile(double q) const
    {
        if (values.empty())
            return 0;
        std::vector<double> sorted = values;
        std::sort(sorted.begin(), sorted.end());
        return sorted[std::min(sorted.size() - 1, std::size_t(q * double(sorted.size())))];
    }
};

// Times the die timers' events (the tick handler with the window's update of its controls) and
// the board window's repaints, as the event loop delivers them.
class TimingApplication final : public QApplication {
public:
    using QApplication::QApplication;

    std::array<QObject*, 3> timers {};
    QWidget* window = nullptr;
    Series tickHandlerUs;
    Series repaintMs;

    bool notify(QObject* receiver, QEvent* event) override
    {
        const bool timerEvent = event->type() == QEvent::Timer
            && std::find(timers.begin(), timers.end(), receiver) != timers.end();
        const bool repaint = event->type() == QEvent::UpdateRequest && window
            && (receiver == window || receiver == window->windowHandle());
        if (!timerEvent && !repaint)
            return QApplication::notify(receiver, event);
        const Steady::time_point start = Steady::now();
        const bool result = QApplication::notify(receiver, event);
        const double ms = msSince(start, Steady::now());
        if (timerEvent)
            tickHandlerUs.add(ms * 1000.0);
        else
            repaintMs.add(ms);
        return result;
    }
};

void print(const char* key, const char* what, const Series& s, const char* unit)
{
    std::printf("%-28s n %5zu  mean %8.3f  sd %7.3f  min %8.3f  p99 %8.3f  worst %8.3f %s\n", what, s.values.size(),
                s.mean(), s.deviation(), s.least(), s.percentile(0.99), s.worst(), unit);
    std::printf("@ %s.n %zu\n@ %s.mean %.4f\n@ %s.worst %.4f\n@ %s.min %.4f\n@ %s.p99 %.4f\n", key, s.values.size(), key,
                s.mean(), key, s.worst(), key, s.least(), key, s.percentile(0.99));
}

} // namespace

int main(int argc, char* argv[])
{
    int throws = 16;
    int gapMs = 120;
    int restMs = 300;
    for (int i = 1; i < argc; ++i) {
        if (!std::strcmp(argv[i], "--throws") && i + 1 < argc)
            throws = std::max(1, std::atoi(argv[++i]));
        else if (!std::strcmp(argv[i], "--gap") && i + 1 < argc)
            gapMs = std::max(0, std::atoi(argv[++i]));
        else if (!std::strcmp(argv[i], "--rest") && i + 1 < argc)
            restMs = std::max(0, std::atoi(argv[++i]));
        else if (!std::strcmp(argv[i], "-platform") && i + 1 < argc)
            ++i; // Qt's own option
        else {
            std::fprintf(stderr, "usage: %s [--throws N] [--gap ms] [--rest ms]\n", argv[0]);
            return 2;
        }
    }

    TimingApplication app(argc, argv);
    QApplication::setCursorFlashTime(0);
    QThreadPool::globalInstance()->setExpiryTimeout(1000); // as the game's main() has it
    art::registerFonts();
    art::setDevicePixelRatio(app.devicePixelRatio());
    art::prepareAll();

    Scoreboard scoreboard { QLocale() };
    scoreboard.setInteger(Scoreboard::Field::AnzSpieler, 4);
    DiceGenerator dice;
    Spielfeld board(scoreboard, SystemClock::instance(), dice);
    board.show();
    board.present();

    auto* wurf = test::control<QPushButton>(&board, SpielfeldNames::cmdWURF);
    auto* ausgefuehrt = test::control<QPushButton>(&board, SpielfeldNames::Ausgefuehrt);
    auto* messen = test::control<QPushButton>(&board, SpielfeldNames::Messen);
    const std::array<QTimer*, 3> timers { &TestAccess::dieTimer(board, 1), &TestAccess::dieTimer(board, 2), &TestAccess::dieTimer(board, 3) };
    if (!wurf || !ausgefuehrt || !messen) {
        std::fprintf(stderr, "dice_cadence: the board window lacks cmdWURF, Ausgeführt or Messen\n");
        return 1;
    }
    std::copy(timers.begin(), timers.end(), app.timers.begin());
    app.window = &board;

    std::array<Series, 3> intervals;
    std::array<Series, 3> firstTick; // from the click to the first roll
    std::array<Steady::time_point, 3> last {};
    std::array<bool, 3> rolling {};
    std::array<Steady::time_point, 3> clicked {};
    int thrown = 0;

    std::function<void()> startThrow;
    auto completeTurn = [&] {
        if (messen->isEnabled()) {
            messen->click();
            board.enableAusgefuehrt();
        }
        ausgefuehrt->click();
        if (++thrown >= throws)
            // exit, not quit: quit first asks the windows to close, and the game's windows refuse.
            QTimer::singleShot(restMs, &app, [] { QCoreApplication::exit(0); });
        else
            QTimer::singleShot(restMs, &app, startThrow);
    };
    startThrow = [&] {
        for (int die = 0; die < 3; ++die)
            QTimer::singleShot(die * gapMs, &app, [&, die] {
                clicked[std::size_t(die)] = Steady::now();
                rolling[std::size_t(die)] = false;
                wurf->click();
            });
    };

    for (std::size_t d = 0; d < 3; ++d) {
        QObject::connect(timers[d], &QTimer::timeout, &app, [&, d] {
            const Steady::time_point now = Steady::now();
            if (rolling[d])
                intervals[d].add(msSince(last[d], now));
            else
                firstTick[d].add(msSince(clicked[d], now));
            rolling[d] = true;
            last[d] = now;
            // The third die's last tick judges the throw; the turn is then completed.
            if (d == 2 && !TestAccess::board(board).dieTimerRunning(3))
                QTimer::singleShot(restMs, &app, completeTurn);
        });
    }

    std::printf("%d throws on the board window (%s), clicks %d ms apart\n", throws,
                qPrintable(QGuiApplication::platformName()), gapMs);
    QTimer::singleShot(500, &app, startThrow);
    const int status = QApplication::exec();

    Series all;
    for (const Series& s : intervals)
        all.values.insert(all.values.end(), s.values.begin(), s.values.end());
    print("cadence.wurf1", "Wurf1 interval", intervals[0], "ms");
    print("cadence.wurf2", "Wurf2 interval", intervals[1], "ms");
    print("cadence.wurf3", "Wurf3 interval", intervals[2], "ms");
    print("cadence.all", "all dice, interval", all, "ms");
    print("cadence.first1", "click to first roll, die 1", firstTick[0], "ms");
    print("cadence.handler", "tick handler", app.tickHandlerUs, "us");
    print("cadence.repaint", "board repaint", app.repaintMs, "ms");
    return status;
}
