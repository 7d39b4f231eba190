/*
 * Lays out the drink timer from a table of controls and ties it to a stopwatch, which holds the
 * timing state; the window keeps none of its own. Start and Stop go straight to the stopwatch,
 * whose signals lead back to one refresh that rereads text, button states and whether the timer
 * should run. That timer in turn drives the stopwatch, closing the loop. Ok hands the stopped time
 * to the records before the window reports itself closed, while Abbrechen reports the same without
 * touching them.
 */
#include "windows/bierometer.h"

#include "kit/controls.h"
#include "kit/form.h"
#include "kit/showstate.h"
#include "windows/bierometernames.h"
#include "drinktimer/records.h"
#include "scoreboard/scoreboard.h"

#include <QPushButton>

namespace kelvarn {

using namespace art;
using namespace kit;

namespace {

using names = BierometerNames;

// Back to front; the buttons come last, in their keyboard order.
constexpr Control form[] = {
    { .name = names::Shape1, .kind = Kind::Outline, .left = 80, .top = 48, .width = 297, .height = 105 },
    // The running time changes a hundred times a second: a screen reader hears it when the clock
    // starts and stops, and with the focus on Ok and Abbrechen once it has stopped.
    { .name = names::Zeit, .kind = Kind::Label, .left = 104, .top = 48, .width = 169, .height = 73,
        .text = u"0.00", .font = fonts::drinkTime, .quiet = true },
    { .name = names::Image1, .kind = Kind::Picture, .left = 240, .top = 61, .width = 119, .height = 59,
        .lettering = u"Sek.", .picture = Picture::SchriftzugSek, .readAs = PictureView::ReadAs::Text },
    { .name = names::Image10, .kind = Kind::Picture, .left = 136, .top = 120, .width = 128, .height = 30,
        .lettering = u"von Spieler", .picture = Picture::SchriftzugVonSpieler,
        .readAs = PictureView::ReadAs::Text },
    { .name = names::AktSpieler, .kind = Kind::Label, .left = 256, .top = 120, .width = 25, .height = 25,
        .text = u"0", .font = fonts::drinker },
    { .name = names::Image7, .kind = Kind::Picture, .left = 24, .top = 88, .width = 49, .height = 49,
        .picture = Picture::Wuerfelbild1 },
    { .name = names::Image9, .kind = Kind::Picture, .left = 8, .top = 48, .width = 49, .height = 49,
        .picture = Picture::Wuerfelbild5 },
    { .name = names::Line4, .kind = Kind::Line, .left = 56, .top = 88, .right = 56, .bottom = 96 },
    { .name = names::Line3, .kind = Kind::Line, .left = 24, .top = 96, .right = 56, .bottom = 96 },
    { .name = names::Image3, .kind = Kind::Picture, .left = 392, .top = 8, .width = 49, .height = 49,
        .picture = Picture::Wuerfelbild5 },
    { .name = names::Image8, .kind = Kind::Picture, .left = 384, .top = 264, .width = 49, .height = 49,
        .picture = Picture::Wuerfelbild4 },
    { .name = names::Image4, .kind = Kind::Picture, .left = 352, .top = 240, .width = 49, .height = 49,
        .picture = Picture::Wuerfelbild3 },
    { .name = names::Line1, .kind = Kind::Line, .left = 400, .top = 264, .right = 400, .bottom = 288 },
    { .name = names::Line2, .kind = Kind::Line, .left = 384, .top = 288, .right = 400, .bottom = 288 },
    { .name = names::Image5, .kind = Kind::Picture, .left = 32, .top = 224, .width = 49, .height = 49,
        .picture = Picture::Wuerfelbild2 },
    { .name = names::Image6, .kind = Kind::Picture, .left = 320, .top = 304, .width = 49, .height = 49,
        .picture = Picture::Wuerfelbild1 },
    { .name = names::Image2, .kind = Kind::Picture, .left = 88, .top = 320, .width = 49, .height = 49,
        .picture = Picture::Wuerfelbild6 },

    { .name = names::Start, .kind = Kind::PictureButton, .left = 56, .top = 160, .width = 169, .height = 49,
        .lettering = u"Start", .picture = Picture::SchriftzugStart },
    { .name = names::Stopp, .kind = Kind::PictureButton, .left = 232, .top = 160, .width = 169, .height = 49,
        .lettering = u"Stop", .picture = Picture::SchriftzugStop, .enabled = false },
    { .name = names::Ok, .kind = Kind::PictureButton, .left = 160, .top = 216, .width = 129, .height = 41,
        .lettering = u"Ok", .picture = Picture::SchriftzugOk, .enabled = false },
    { .name = names::Abbrechen, .kind = Kind::PictureButton, .left = 160, .top = 264, .width = 129, .height = 41,
        .lettering = u"Abbrechen", .picture = Picture::SchriftzugAbbrechen, .enabled = false },
};

} // namespace

// The scoreboard is held by reference, so it must outlive the window. The drinker is read from it
// once, here: a later change of that field does not reach a window already built.
Bierometer::Bierometer(Scoreboard& scoreboard, Clock& clock)
    : GameWindow(QStringLiteral("Bierometer"), QStringLiteral("Form1"), QSize(463, 360))
    , m_scoreboard(scoreboard)
    , m_stopwatch(clock, scoreboard.locale())
{
    // Comes first: the lookups below find by name the controls this creates from the table.
    buildForm(this, form);
    m_zeit = control<TextLabel>(this, names::Zeit);
    m_player = control<TextLabel>(this, names::AktSpieler);
    // The position in this array matters: showState() pairs it index by index with its list of
    // enabled states, and takes 2 and 3 as Ok and Abbrechen.
    m_buttons = { control<QPushButton>(this, names::Start), control<QPushButton>(this, names::Stopp),
        control<QPushButton>(this, names::Ok), control<QPushButton>(this, names::Abbrechen) };
    QPushButton* start = m_buttons[0];
    m_player->setText(scoreboard.text(Scoreboard::Field::Trinker));

    m_zaehler.setObjectName(QStringLiteral("Zähler"));
    // Being a member, the timer is destroyed before the QObject base deletes its children, and
    // takes itself off the parent's list then, so it is not deleted twice.
    m_zaehler.setParent(this);
    m_zaehler.setTimerType(Qt::PreciseTimer);
    m_zaehler.setInterval(int(Stopwatch::timerInterval.count()));
    connect(&m_zaehler, &QTimer::timeout, &m_stopwatch, &Stopwatch::onTimerEvent);
    connect(&m_stopwatch, &Stopwatch::textChanged, this, &Bierometer::showState);
    // Connected ahead of the announcement further down: Qt calls slots in the order of their
    // connection, so the label already has the new text when it is announced.
    connect(&m_stopwatch, &Stopwatch::stateChanged, this, &Bierometer::showState);

    connect(control<PictureButton>(this, names::Start), &PictureButton::activated, &m_stopwatch, &Stopwatch::start);
    connect(control<PictureButton>(this, names::Stopp), &PictureButton::activated, &m_stopwatch, &Stopwatch::stop);
    connect(control<PictureButton>(this, names::Ok), &PictureButton::activated, this, &Bierometer::clickOk);
    connect(control<PictureButton>(this, names::Abbrechen), &PictureButton::activated, this, &Bierometer::cancel);
    // Focus given to the window itself lands on Start, the one button the table leaves enabled.
    setFocusProxy(start);
    setAccessibleName(QStringLiteral("Bierometer"));
    // What a screen reader says when the window appears: who drinks, and the key that ends the game.
    setAccessibleDescription(QStringLiteral("Spieler %1 trinkt. Strg+Q: Beenden.").arg(m_player->text()));
    // The quiet time is told when the clock starts and when it stops.
    connect(&m_stopwatch, &Stopwatch::stateChanged, m_zeit, &TextLabel::announce);
    // Last, because it uses the label, player and button pointers set above; from here on the
    // stopwatch's signals call it.
    showState();
}

void Bierometer::clickOk()
{
    // The time is taken only once it is stopped.
    if (!m_stopwatch.okEnabled())
        return;
    // Recorded before the signal, since a directly connected slot runs inside the emit and may
    // read the scoreboard at once. What is recorded is the very text the label shows.
    Records(m_scoreboard).recordDrink(m_stopwatch.text());
    Q_EMIT closed();
}

// Ignored unless the stopwatch allows cancelling, whatever the button looks like.
void Bierometer::cancel()
{
    if (m_stopwatch.cancelEnabled())
        Q_EMIT closed();
}

// Sets everything afresh from the stopwatch, so it can run after either signal and any number of
// times.
void Bierometer::showState()
{
    m_zeit->setText(m_stopwatch.text());
    // Same order as m_buttons: Start, Stopp, Ok, Abbrechen.
    const bool enabled[] = { m_stopwatch.startEnabled(), m_stopwatch.stopEnabled(), m_stopwatch.okEnabled(),
        m_stopwatch.cancelEnabled() };
    // Done before the buttons are enabled, so that a button gaining the focus there already has
    // its description. With the text 4.37 and player 2 it reads "4.37 Sek. von Spieler 2".
    if (m_stopwatch.okEnabled()) {
        const QString measured = m_stopwatch.text() + QStringLiteral(" Sek. von Spieler ") + m_player->text();
        for (QPushButton* b : { m_buttons[2], m_buttons[3] })
            b->setAccessibleDescription(measured);
    }
    // The next step of timing a drink is always where the keyboard is.
    enableButtons(this, m_buttons, enabled);
    // The timer is started and stopped only from here: pressing Start reaches it through the
    // stopwatch's change of state.
    runWhile(m_zaehler, m_stopwatch.timerShouldRun());
}

} // namespace kelvarn
