// Renders every window of the game in its main states to PNG files, offscreen:
//   QT_QPA_PLATFORM=offscreen render_windows [folder]   (default docs/screenshots)

#include "art/controls.h"
#include "art/fonts.h"
#include "art/pictures.h"
#include "core/clock.h"
#include "core/randomsource.h"
#include "scoreboard/scoreboard.h"
#include "windows/navigator.h"

#include <QApplication>
#include <QDir>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <cstdio>

using namespace kelvarn;

namespace {

// A clock that stands still until told otherwise, so the pictures come out the same every time.
class StillClock final : public Clock {
public:
    double secondsSinceMidnight() const override { return 45296.5; }
    std::int64_t monotonicMs() const override { return m_ms; }
    std::int64_t m_ms = 0;
};

QString g_folder;

void save(QWidget* window, const QString& name)
{
    const QString path = g_folder + u'/' + name + QStringLiteral(".png");
    if (!window->grab().save(path))
        std::fprintf(stderr, "could not write %s\n", qPrintable(path));
    else
        std::printf("%s\n", qPrintable(path));
}

template<typename T>
T* child(QWidget* window, const char16_t* name)
{
    return window->findChild<T*>(QString::fromUtf16(name));
}

} // namespace

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    art::registerFonts();
    art::setDevicePixelRatio(app.devicePixelRatio());
    g_folder = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral("docs/screenshots");
    QDir().mkpath(g_folder);

    Scoreboard scoreboard { QLocale(QLocale::German, QLocale::Germany) };
    StillClock clock;
    DiceGenerator dice(20261221);
    Navigator navigator(scoreboard, clock, dice, NavigatorTimings { 1, 1 });
    navigator.start();

    Wilkommen* welcome = navigator.wilkommen();
    save(welcome, QStringLiteral("wilkommen"));
    child<QLineEdit>(welcome, u"AnzSpieler")->setText(QStringLiteral("abc"));
    welcome->clickOk();
    save(welcome, QStringLiteral("wilkommen-fehler"));

    QTest::mouseClick(child<art::TextLabel>(welcome, u"Label1"), Qt::LeftButton);
    save(navigator.regeln(), QStringLiteral("regeln"));
    child<QPushButton>(navigator.regeln(), u"Command1")->click();

    child<QLineEdit>(navigator.wilkommen(), u"AnzSpieler")->setText(QStringLiteral("12"));
    navigator.wilkommen()->clickOk();
    Spielfeld* board = navigator.spielfeld();
    save(board, QStringLiteral("spielfeld"));

    // Throw until a drink is due, saving the board as it rolls and as it is judged.
    auto* wurf = child<QPushButton>(board, u"cmdWURF");
    bool rolledShown = false;
    for (int turn = 0; turn < 200; ++turn) {
        wurf->click();
        wurf->click();
        wurf->click();
        if (!rolledShown) {
            QTest::qWait(40);
            save(board, QStringLiteral("spielfeld-wurf"));
            rolledShown = true;
        }
        if (!QTest::qWaitFor([&] { return !board->board().dieTimerRunning(3); }, 10000))
            return 1;
        if (board->board().messenEnabled()) {
            save(board, QStringLiteral("spielfeld-trinken"));
            break;
        }
        child<QPushButton>(board, u"Ausgeführt")->click();
    }

    child<QPushButton>(board, u"Messen")->click();
    Bierometer* timer = navigator.bierometer();
    save(timer, QStringLiteral("bierometer"));
    child<QPushButton>(timer, u"Start")->click();
    clock.m_ms += 4370;
    timer->stopwatch().onTimerEvent();
    child<QPushButton>(timer, u"Stopp")->click();
    save(timer, QStringLiteral("bierometer-gestoppt"));
    child<QPushButton>(timer, u"Ok")->click();
    save(board, QStringLiteral("spielfeld-ausgefuehrt"));
    child<QPushButton>(board, u"Ausgeführt")->click();
    save(board, QStringLiteral("spielfeld-naechster"));

    QTest::mouseClick(child<art::TextLabel>(board, u"Label1"), Qt::LeftButton);
    save(navigator.eigenschaften(), QStringLiteral("eigenschaften"));
    child<QPushButton>(navigator.eigenschaften(), u"Ok")->click();

    // Play on to the penalty after the 80th turn.
    while (!navigator.strafe()) {
        if (board->board().cmdWURFEnabled()) {
            wurf->click();
            wurf->click();
            wurf->click();
            if (!QTest::qWaitFor([&] { return !board->board().dieTimerRunning(3); }, 10000))
            return 1;
        }
        if (board->board().messenEnabled()) {
            child<QPushButton>(board, u"Messen")->click();
            child<QPushButton>(navigator.bierometer(), u"Start")->click();
            clock.m_ms += 2500 + 10 * (board->board().state().Runde % 7) * 37;
            child<QPushButton>(navigator.bierometer(), u"Stopp")->click();
            child<QPushButton>(navigator.bierometer(), u"Ok")->click();
        }
        child<QPushButton>(board, u"Ausgeführt")->click();
    }
    save(navigator.strafe(), QStringLiteral("strafe"));
    return 0;
}
