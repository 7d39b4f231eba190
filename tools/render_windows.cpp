// Renders every window of the game in its main states to PNG files, offscreen:
//   QT_QPA_PLATFORM=offscreen render_windows [folder]   (default docs/screenshots)

#include "kit/controls.h"
#include "art/fonts.h"
#include "art/pictures.h"
#include "windows/spielfeldnames.h"
#include "core/randomsource.h"
#include "windows/bierometernames.h"
#include "windows/eigenschaftennames.h"
#include "scoreboard/scoreboard.h"
#include "support/control.h"
#include "support/manualclock.h"
#include "support/quietstacking.h"
#include "support/testaccess.h"
#include "windows/navigator.h"
#include "windows/regelnnames.h"
#include "windows/wilkommennames.h"
#include "support/pace.h"

#include <QApplication>
#include <QDir>
#include <QPushButton>
#include <QTest>

#include <cstdio>

using namespace kelvarn;
using kelvarn::test::control;
using kelvarn::test::ManualClock;

namespace {

// Set once in main before the first save, and joined to each name with a slash, so the argument
// needs no trailing separator.
QString g_folder;

// Paints the window into a pixmap with grab and writes it as a PNG, the format taken from the
// suffix. A failed write is reported on stderr and the run goes on to the next picture.
void save(QWidget* window, const QString& name)
{
    const QString path = g_folder + u'/' + name + QStringLiteral(".png");
    if (!window->grab().save(path))
        std::fprintf(stderr, "could not write %s\n", qPrintable(path));
    else
        std::printf("%s\n", qPrintable(path));
}

// Rolls the dice thrown so far until they stand: each rolling die ticks once a round, die 1 first.
void rollOut(Spielfeld* board)
{
    for (bool rolling = true; rolling;) {
        rolling = false;
        for (int die = 1; die <= 3; ++die)
            if (TestAccess::board(*board).dieTimerRunning(die)) {
                TestAccess::board(*board).tickWurf(die);
                rolling = true;
            }
    }
}

} // namespace

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    test::quietOffscreenStacking();
    art::registerFonts();
    art::setDevicePixelRatio(app.devicePixelRatio());
    g_folder = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral("docs/screenshots");
    QDir().mkpath(g_folder);

    Scoreboard scoreboard { QLocale(QLocale::German, QLocale::Germany) };
    // Only the drinks move the clock, and only its monotonic side: the time of day, which the
    // dice mix in, stays at 12:34:56.5, the time docs/screenshots were drawn at.
    ManualClock clock(45296.5);
    DiceGenerator dice(20261221);
    // The dice tick by hand below, in a fixed order: three timers of a millisecond each took turns
    // as the machine let them, each drawing from the one generator, and the pictures changed from
    // run to run. The drink timer's ticks only show the time, which the clock gives.
    constexpr int never = 24 * 60 * 60 * 1000;
    Navigator navigator(scoreboard, clock, dice);
    test::setTimings(navigator, NavigatorTimings { never, 1 });
    navigator.start();

    Wilkommen* welcome = navigator.wilkommen();
    save(welcome, QStringLiteral("wilkommen"));
    control<kit::TextBox>(welcome, WilkommenNames::AnzSpieler)->setText(QStringLiteral("abc"));
    TestAccess::clickOk(*welcome);
    save(welcome, QStringLiteral("wilkommen-fehler"));

    QTest::mouseClick(control<kit::TextLabel>(welcome, WilkommenNames::Label1), Qt::LeftButton);
    save(navigator.window<Regeln>(), QStringLiteral("regeln"));
    control<QPushButton>(navigator.window<Regeln>(), RegelnNames::Command1)->click();

    control<kit::TextBox>(navigator.wilkommen(), WilkommenNames::AnzSpieler)->setText(QStringLiteral("12"));
    TestAccess::clickOk(*navigator.wilkommen());
    Spielfeld* board = navigator.spielfeld();
    save(board, QStringLiteral("spielfeld"));

    // Throw until a drink is due, saving the board as it rolls and as it is judged.
    auto* wurf = control<QPushButton>(board, SpielfeldNames::cmdWURF);
    bool rolledShown = false;
    for (int turn = 0; turn < 200; ++turn) {
        wurf->click();
        wurf->click();
        wurf->click();
        if (!rolledShown) {
            // As the board looks a few ticks into its first throw.
            for (int tick = 0; tick < 3; ++tick)
                for (int die = 1; die <= 3; ++die)
                    if (TestAccess::board(*board).dieTimerRunning(die))
                        TestAccess::board(*board).tickWurf(die);
            save(board, QStringLiteral("spielfeld-wurf"));
            rolledShown = true;
        }
        rollOut(board);
        if (TestAccess::board(*board).messenEnabled()) {
            save(board, QStringLiteral("spielfeld-trinken"));
            break;
        }
        control<QPushButton>(board, SpielfeldNames::Ausgefuehrt)->click();
    }

    control<QPushButton>(board, SpielfeldNames::Messen)->click();
    Bierometer* timer = navigator.window<Bierometer>();
    save(timer, QStringLiteral("bierometer"));
    control<QPushButton>(timer, BierometerNames::Start)->click();
    clock.advanceMonotonic(4370);
    TestAccess::stopwatch(*timer).onTimerEvent();
    control<QPushButton>(timer, BierometerNames::Stopp)->click();
    save(timer, QStringLiteral("bierometer-gestoppt"));
    control<QPushButton>(timer, BierometerNames::Ok)->click();
    save(board, QStringLiteral("spielfeld-ausgefuehrt"));
    control<QPushButton>(board, SpielfeldNames::Ausgefuehrt)->click();
    save(board, QStringLiteral("spielfeld-naechster"));

    QTest::mouseClick(control<kit::TextLabel>(board, SpielfeldNames::Label1), Qt::LeftButton);
    save(navigator.eigenschaften(), QStringLiteral("eigenschaften"));
    control<QPushButton>(navigator.eigenschaften(), EigenschaftenNames::Ok)->click();

    // Play on to the penalty after the 80th turn.
    while (!navigator.window<Strafe>()) {
        if (TestAccess::board(*board).cmdWURFEnabled()) {
            wurf->click();
            wurf->click();
            wurf->click();
            rollOut(board);
        }
        if (TestAccess::board(*board).messenEnabled()) {
            control<QPushButton>(board, SpielfeldNames::Messen)->click();
            control<QPushButton>(navigator.window<Bierometer>(), BierometerNames::Start)->click();
            clock.advanceMonotonic(2500 + 10 * (TestAccess::board(*board).state().Runde % 7) * 37);
            control<QPushButton>(navigator.window<Bierometer>(), BierometerNames::Stopp)->click();
            control<QPushButton>(navigator.window<Bierometer>(), BierometerNames::Ok)->click();
        }
        control<QPushButton>(board, SpielfeldNames::Ausgefuehrt)->click();
    }
    save(navigator.window<Strafe>(), QStringLiteral("strafe"));
    return 0;
}
