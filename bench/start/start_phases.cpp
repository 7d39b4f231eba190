// Where the game's start goes: the steps of the game's main() one by one, timed from main()
// on, up to the first window being exposed and painted, and then what the game does after its
// first frame. With --floor the same for the bare window of bench/floor, with --floor --label
// for the floor with its one line of text. What happens before main() (loading the libraries)
// is the difference to mapwait's figure from exec.
//
//   start_phases [--floor [--label] | --split]
//
// --split does what Navigator::start() does step by step (the welcome window shown, its
// controls, the hidden statistics window), to see which of them the start waits for.
//
// Lines starting with "@" are for bench/run-all.sh.

#include "art/fonts.h"
#include "art/pictures.h"
#include "kit/accessibility.h"
#include "kit/warmup.h"
#include "core/clock.h"
#include "core/randomsource.h"
#include "scoreboard/scoreboard.h"
#include "windows/eigenschaften.h"
#include "windows/navigator.h"
#include "windows/wilkommen.h"

#include <QApplication>
#include <QColor>
#include <QLabel>
#include <QLocale>
#include <QPalette>
#include <QTimer>
#include <QWidget>
#include <QWindow>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace {

using Steady = std::chrono::steady_clock;

// Marks the end of the first expose of a window: Qt Widgets paints the window inside it.
class ExposeWatch final : public QApplication {
public:
    using QApplication::QApplication;
    std::optional<Steady::time_point> exposeStart;
    std::optional<Steady::time_point> exposeEnd;

    bool notify(QObject* receiver, QEvent* event) override
    {
        const bool firstExpose = !exposeEnd && event->type() == QEvent::Expose && receiver->isWindowType()
            && static_cast<QWindow*>(receiver)->isVisible();
        if (!firstExpose)
            return QApplication::notify(receiver, event);
        exposeStart = Steady::now();
        const bool result = QApplication::notify(receiver, event);
        if (static_cast<QWindow*>(receiver)->isExposed()) {
            exposeEnd = Steady::now();
            // exit, not quit: quit first asks the windows to close, and the game's windows refuse.
            QTimer::singleShot(0, this, [] { QCoreApplication::exit(0); });
        } else {
            exposeStart.reset();
        }
        return result;
    }
};

struct Phases {
    Steady::time_point last = Steady::now();
    std::vector<std::pair<const char*, double>> steps;
    void mark(const char* name, Steady::time_point at = Steady::now())
    {
        steps.emplace_back(name, std::chrono::duration<double, std::milli>(at - last).count());
        last = at;
    }
};

} // namespace

int main(int argc, char* argv[])
{
    const auto has = [&](const char* option) {
        for (int i = 1; i < argc; ++i)
            if (!std::strcmp(argv[i], option))
                return true;
        return false;
    };
    const bool floor = has("--floor");
    const bool label = floor && has("--label");
    const bool split = has("--split");
    Phases phases;
    ExposeWatch app(argc, argv);
    phases.mark("QApplication");

    QWidget* bare = nullptr;
    std::optional<kelvarn::Scoreboard> scoreboard;
    std::optional<kelvarn::DiceGenerator> dice;
    std::optional<kelvarn::Navigator> navigator;
    std::unique_ptr<kelvarn::Wilkommen> welcome;
    std::unique_ptr<kelvarn::Eigenschaften> statistics;
    if (floor) {
        bare = new QWidget(nullptr, Qt::Tool | Qt::FramelessWindowHint);
        bare->setFixedSize(385, 532);
        QPalette palette = bare->palette();
        palette.setColor(QPalette::Window, QColor(192, 192, 192));
        bare->setPalette(palette);
        bare->setAutoFillBackground(true);
        if (label)
            (new QLabel(QStringLiteral("Spieler 1 ist am Zug..."), bare))->setGeometry(24, 240, 217, 20);
        bare->show();
        phases.mark("window shown");
    } else {
        // As the game's main() does it.
        kelvarn::kit::installAccessibility();
        QApplication::setApplicationName(QStringLiteral("Kelvarn"));
        QApplication::setQuitOnLastWindowClosed(false);
        QApplication::setCursorFlashTime(0);
        QApplication::setFont(kelvarn::art::font(kelvarn::art::fonts::small));
        kelvarn::art::setDevicePixelRatio(app.devicePixelRatio());
        scoreboard.emplace(QLocale());
        dice.emplace();
        phases.mark("settings");
        if (split) {
            welcome = std::make_unique<kelvarn::Wilkommen>(*scoreboard, kelvarn::Wilkommen::Controls::OnceShown);
            welcome->show();
            welcome->present();
            phases.mark("welcome shown");
            welcome->buildControls();
            phases.mark("its controls built");
            statistics = std::make_unique<kelvarn::Eigenschaften>(*scoreboard);
            phases.mark("Eigenschaften built");
        } else {
            navigator.emplace(*scoreboard, kelvarn::SystemClock::instance(), *dice);
            navigator->start();
            phases.mark("start (welcome shown)");
        }
    }
    QTimer::singleShot(10000, &app, [] { QCoreApplication::exit(1); });
    QApplication::exec();
    if (!app.exposeEnd) {
        std::fprintf(stderr, "start_phases: no window was exposed\n");
        return 1;
    }
    phases.mark("to first expose", *app.exposeStart);
    phases.mark("first paint", *app.exposeEnd);
    double total = 0;
    for (const auto& [name, ms] : phases.steps)
        total += ms;
    // What the game does once its first frame is painted, before a player can have typed.
    if (!floor) {
        phases.last = Steady::now();
        kelvarn::kit::loadFonts();
        phases.mark("after: faces loaded");
    }

    for (const auto& [name, ms] : phases.steps)
        std::printf("%-24s %8.2f ms\n", name, ms);
    std::printf("%-24s %8.2f ms\n", "main() to painted", total);
    const char* prefix = label ? "phase.floor_label" : floor ? "phase.floor" : split ? "phase.split" : "phase.game";
    for (const auto& [name, ms] : phases.steps) {
        std::string key = name;
        for (char& c : key)
            if (c == ' ' || c == '(' || c == ')' || c == ':')
                c = '_';
        std::printf("@ %s.%s %.3f\n", prefix, key.c_str(), ms);
    }
    std::printf("@ %s.total %.3f\n", prefix, total);
    delete bare;
    return 0;
}
