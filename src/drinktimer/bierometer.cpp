/*
 * Shows the window that times one drink: a stopwatch holds the state and the time text, four
 * buttons steer it, and a timer feeds it ticks. Clicks go to the stopwatch, whose signals bring
 * each change back through showState(), where the time, buttons, focus and timer are set from it.
 * The player is read from the scoreboard once, as the window is built. Ok hands the measured text
 * to the records and then emits closed(); Abbrechen emits closed() alone.
 */
#include "drinktimer/bierometer.h"

#include "art/controls.h"
#include "art/form.h"
#include "drinktimer/records.h"
#include "scoreboard/scoreboard.h"

#include <QPushButton>

namespace kelvarn {

using namespace art;

namespace {

constexpr Font timeFont { Face::Blackletter, 48, false };
constexpr Font playerFont { Face::Blackletter, 15.75, false };

// Back to front; the buttons come last, in their keyboard order.
constexpr Control form[] = {
    { u"Shape1", Kind::Outline, 80, 48, 297, 105 },
    { u"Zeit", Kind::Label, 104, 48, 169, 73, u"0.00", {}, timeFont },
    { u"Image1", Kind::Picture, 240, 61, 119, 59, u"Sek.", Picture::SchriftzugSek },
    { u"Image10", Kind::Picture, 136, 120, 128, 30, u"von Spieler", Picture::SchriftzugVonSpieler },
    { u"AktSpieler", Kind::Label, 256, 120, 25, 25, u"0", {}, playerFont },
    { u"Image7", Kind::Picture, 24, 88, 49, 49, nullptr, Picture::Wuerfelbild1 },
    { u"Image9", Kind::Picture, 8, 48, 49, 49, nullptr, Picture::Wuerfelbild5 },
    { u"Line4", Kind::Line, 56, 88, 56, 96 },
    { u"Line3", Kind::Line, 24, 96, 56, 96 },
    { u"Image3", Kind::Picture, 392, 8, 49, 49, nullptr, Picture::Wuerfelbild5 },
    { u"Image8", Kind::Picture, 384, 264, 49, 49, nullptr, Picture::Wuerfelbild4 },
    { u"Image4", Kind::Picture, 352, 240, 49, 49, nullptr, Picture::Wuerfelbild3 },
    { u"Line1", Kind::Line, 400, 264, 400, 288 },
    { u"Line2", Kind::Line, 384, 288, 400, 288 },
    { u"Image5", Kind::Picture, 32, 224, 49, 49, nullptr, Picture::Wuerfelbild2 },
    { u"Image6", Kind::Picture, 320, 304, 49, 49, nullptr, Picture::Wuerfelbild1 },
    { u"Image2", Kind::Picture, 88, 320, 49, 49, nullptr, Picture::Wuerfelbild6 },

    { u"Start", Kind::PictureButton, 56, 160, 169, 49, u"Start", Picture::SchriftzugStart },
    { u"Stopp", Kind::PictureButton, 232, 160, 169, 49, u"Stop", Picture::SchriftzugStop, noFont, true, false },
    { u"Ok", Kind::PictureButton, 160, 216, 129, 41, u"Ok", Picture::SchriftzugOk, noFont, true, false },
    { u"Abbrechen", Kind::PictureButton, 160, 264, 129, 41, u"Abbrechen", Picture::SchriftzugAbbrechen,
        noFont, true, false },
};

} // namespace

Bierometer::Bierometer(Scoreboard& scoreboard, Clock& clock, Timings timings)
    : GameWindow(QStringLiteral("Bierometer"), QStringLiteral("Form1"), QSize(463, 360))
    , m_scoreboard(scoreboard)
    , m_stopwatch(clock, scoreboard.locale())
{
    // The controls must exist before the lookups by name below, and the pointers before
    // showState() runs at the end.
    buildForm(this, form);
    m_zeit = control<TextLabel>(this, u"Zeit");
    m_player = control<TextLabel>(this, u"AktSpieler");
    // showState() pairs these by index with its enabled[], and showEvent() takes the first one as
    // Start, so the order must stay Start, Stopp, Ok, Abbrechen.
    m_buttons = { control<QPushButton>(this, u"Start"), control<QPushButton>(this, u"Stopp"),
        control<QPushButton>(this, u"Ok"), control<QPushButton>(this, u"Abbrechen") };
    auto [start, stopp, ok, abbrechen] = m_buttons;
    m_player->setText(scoreboard.text(Scoreboard::Field::Trinker));

    m_zaehler.setObjectName(QStringLiteral("Zähler"));
    m_zaehler.setParent(this);
    // A coarse timer, the default, may be off by about five percent of its interval.
    m_zaehler.setTimerType(Qt::PreciseTimer);
    m_zaehler.setInterval(timings.intervalMs);
    connect(&m_zaehler, &QTimer::timeout, &m_stopwatch, &Stopwatch::onTimerEvent);
    connect(&m_stopwatch, &Stopwatch::textChanged, this, &Bierometer::showState);
    connect(&m_stopwatch, &Stopwatch::stateChanged, this, &Bierometer::showState);

    // Once the window has been left (hidden until it is discarded), a late click changes nothing.
    connect(start, &QPushButton::clicked, this, [this] {
        if (isVisible() && m_stopwatch.startEnabled())
            m_stopwatch.start();
    });
    connect(stopp, &QPushButton::clicked, this, [this] {
        if (isVisible() && m_stopwatch.stopEnabled())
            m_stopwatch.stop();
    });
    connect(ok, &QPushButton::clicked, this, &Bierometer::clickOk);
    connect(abbrechen, &QPushButton::clicked, this, [this] {
        if (isVisible() && m_stopwatch.cancelEnabled())
            Q_EMIT closed();
    });
    setFocusProxy(start);
    setAccessibleName(QStringLiteral("Bierometer"));
    for (const char* lettering : { "Image1", "Image10" })
        findChild<PictureView*>(QLatin1String(lettering))->setReadAs(PictureView::ReadAs::Text);
    // The running time changes a hundred times a second: a screen reader hears it when the
    // clock starts and stops, and with the focus on Ok and Abbrechen once it has stopped.
    m_zeit->setQuiet(true);
    // Connected after showState(), and Qt calls slots in the order of connection, so the label
    // already holds the final text when it is announced.
    connect(&m_stopwatch, &Stopwatch::stateChanged, m_zeit, &TextLabel::announce);
    showState();
}

void Bierometer::showEvent(QShowEvent* event)
{
    GameWindow::showEvent(event);
    m_buttons[0]->setFocus(Qt::OtherFocusReason);
}

void Bierometer::clickOk()
{
    if (!isVisible() || !m_stopwatch.okEnabled())
        return;
    // Receivers of closed() find the drink already recorded.
    Records(m_scoreboard).recordDrink(m_stopwatch.text());
    Q_EMIT closed();
}

// Sets the window from the stopwatch alone, so it may run any number of times: it is called for
// changes of the text as well as of the state.
void Bierometer::showState()
{
    m_zeit->setText(m_stopwatch.text());
    const bool enabled[] = { m_stopwatch.startEnabled(), m_stopwatch.stopEnabled(), m_stopwatch.okEnabled(),
        m_stopwatch.cancelEnabled() };
    // With a measured text of 3.27 for player 2, both buttons are described as "3.27 Sek. von
    // Spieler 2".
    if (m_stopwatch.okEnabled()) {
        const QString measured = m_stopwatch.text() + QStringLiteral(" Sek. von Spieler ") + m_player->text();
        for (QPushButton* b : { m_buttons[2], m_buttons[3] })
            b->setAccessibleDescription(measured);
    }
    QPushButton* focusNext = nullptr;
    bool focusLost = false;
    for (std::size_t i = 0; i < m_buttons.size(); ++i) {
        QPushButton* b = m_buttons[i];
        // Asked before setEnabled(), because Qt takes the focus from a widget as it is disabled,
        // and hasFocus() would then be false.
        focusLost = focusLost || (b->hasFocus() && !enabled[i]);
        b->setEnabled(enabled[i]);
        // The first enabled button in the order of m_buttons wins: with Ok and Abbrechen both
        // enabled, Ok gets the focus.
        if (enabled[i] && !focusNext)
            focusNext = b;
    }
    // The next step of timing a drink is always where the keyboard is.
    if (focusLost && focusNext)
        focusNext->setFocus(Qt::OtherFocusReason);

    const bool run = m_stopwatch.timerShouldRun();
    // QTimer::start() on a running timer begins its interval again, so an unguarded call at each
    // text change would keep pushing the next tick back.
    if (run && !m_zaehler.isActive())
        m_zaehler.start();
    else if (!run && m_zaehler.isActive())
        m_zaehler.stop();
}

} // namespace kelvarn
