#include "board/spielfeld.h"

#include "art/controls.h"
#include "art/form.h"

#include <QPushButton>

#include <algorithm>

namespace kelvarn {

using namespace art;

namespace {

constexpr Font messageFont { Face::Blackletter, 14.25, true };

// Back to front; the buttons come last, in their keyboard order.
constexpr Control form[] = {
    // The store of die pictures lies below the window and is never shown: the slots take their
    // faces from it.
    { u"Würfel1", Kind::Picture, 120, 576, 99, 96, nullptr, Picture::Wuerfelbild1, noFont, false },
    { u"Würfel2", Kind::Picture, 208, 664, 99, 96, nullptr, Picture::Wuerfelbild2, noFont, false },
    { u"Würfel3", Kind::Picture, 296, 576, 99, 96, nullptr, Picture::Wuerfelbild3, noFont, false },
    { u"Würfel4", Kind::Picture, 384, 664, 99, 96, nullptr, Picture::Wuerfelbild4, noFont, false },
    { u"Würfel5", Kind::Picture, 472, 576, 99, 96, nullptr, Picture::Wuerfelbild5, noFont, false },
    { u"Würfel6", Kind::Picture, 568, 664, 99, 96, nullptr, Picture::Wuerfelbild6, noFont, false },
    { u"WürfelNix", Kind::Picture, 32, 664, 99, 96, nullptr, Picture::WuerfelbildLeer, noFont, false },

    { u"Shape1", Kind::Outline, 16, 232, 353, 121 },
    { u"Aktion", Kind::OpaqueLabel, 24, 240, 217, 105, u"???", {}, messageFont },
    { u"Gerecht", Kind::Picture, 256, 248, 99, 95, u"Gerechtigkeitswurf", Picture::SymbolGerecht, noFont, false },
    { u"Pasch", Kind::Picture, 256, 248, 99, 95, u"Pasch", Picture::SymbolPasch, noFont, false },
    { u"Bier", Kind::Picture, 256, 248, 99, 95, u"Bier", Picture::SymbolBier, noFont, false },
    { u"Kurzen", Kind::Picture, 256, 248, 99, 95, u"Kurzen", Picture::SymbolKurzen, noFont, false },
    { u"Richtungswechsel", Kind::Picture, 256, 248, 99, 95, u"Richtungswechsel",
        Picture::SymbolRichtungswechsel, noFont, false },
    { u"Label3", Kind::ClickLabel, 0, 0, 17, 17, u" ?", {}, corner },
    { u"Label2", Kind::ClickLabel, 368, 0, 25, 17, u" x", {}, corner },
    { u"Label1", Kind::ClickLabel, 368, 517, 17, 17, u">>", {}, corner },

    { u"Frame1", Kind::Panel, 16, 104, 353, 121 },
    { u"Würfel(1)", Kind::Picture, 32, 120, 99, 96, nullptr, Picture::WuerfelbildLeer, noFont, true, true, u"Frame1" },
    { u"Würfel(2)", Kind::Picture, 144, 120, 99, 96, nullptr, Picture::WuerfelbildLeer, noFont, true, true, u"Frame1" },
    { u"Würfel(3)", Kind::Picture, 256, 120, 99, 96, nullptr, Picture::WuerfelbildLeer, noFont, true, true, u"Frame1" },

    { u"cmdWURF", Kind::PictureButton, 16, 16, 353, 81, u"Würfeln", Picture::SchriftzugWuerfeln },
    { u"Ausgeführt", Kind::PictureButton, 16, 368, 353, 65, u"Ausgeführt", Picture::SchriftzugAusgefuehrt,
        noFont, true, false },
    { u"Messen", Kind::PictureButton, 16, 448, 353, 65, u"Bierometer", Picture::SchriftzugBierometer,
        noFont, true, false },
};

const char16_t* const storeNames[] = { u"WürfelNix", u"Würfel1", u"Würfel2", u"Würfel3", u"Würfel4", u"Würfel5", u"Würfel6" };
const char16_t* const slotNames[] = { u"Würfel(1)", u"Würfel(2)", u"Würfel(3)" };

// In the order of RuleIcon.
const char16_t* const iconNames[] = { u"Gerecht", u"Pasch", u"Bier", u"Kurzen", u"Richtungswechsel" };
static_assert(int(RuleIcon::Gerecht) == 0 && int(RuleIcon::Richtungswechsel) == 4);

// What a screen reader says for a die slot: "Würfel 1: 5", or "Würfel 1: leer" for the blank die.
QString dieSlotName(int slot, int face)
{
    const QString shows = face == 0 ? QStringLiteral("leer") : QString::number(face);
    return QStringLiteral("Würfel %1: %2").arg(slot).arg(shows);
}

} // namespace

Spielfeld::Spielfeld(Scoreboard& scoreboard, Clock& clock, RandomSource& random, Timings timings)
    : GameWindow(QStringLiteral("Spielfeld"), QStringLiteral("   "), QSize(385, 532))
    , m_board(scoreboard, clock, random)
{
    buildForm(this, form);
    // Only the board carries the program's icon; the desktop entry gives launchers theirs.
    setWindowIcon(QIcon(pixmap(Picture::Programmsymbol)));

    m_buttons = { control<QPushButton>(this, u"cmdWURF"), control<QPushButton>(this, u"Ausgeführt"),
        control<QPushButton>(this, u"Messen") };
    for (int i = 0; i < 3; ++i)
        m_slots[i] = control<PictureView>(this, slotNames[i]);
    for (int i = 0; i < 7; ++i)
        m_store[i] = control<PictureView>(this, storeNames[i]);
    for (int i = 0; i < 5; ++i)
        m_icons[i] = control<PictureView>(this, iconNames[i]);
    m_aktion = control<TextLabel>(this, u"Aktion");
    auto [wurf, ausgefuehrt, messen] = m_buttons;
    setFocusProxy(wurf);
    setAccessibleName(QStringLiteral("Spielfeld"));
    // The corner labels read as what they do, not as their signs.
    control<TextLabel>(this, u"Label3")->setAccessibleName(QStringLiteral("Regeln"));
    control<TextLabel>(this, u"Label2")->setAccessibleName(QStringLiteral("Beenden"));
    control<TextLabel>(this, u"Label1")->setAccessibleName(QStringLiteral("Statistik"));

    for (int die = 1; die <= 3; ++die) {
        QTimer& timer = m_wurf[die - 1];
        timer.setObjectName(QStringLiteral("Wurf%1").arg(die));
        timer.setParent(this);
        timer.setTimerType(Qt::PreciseTimer);
        timer.setInterval(timings.dieIntervalMs);
        connect(&timer, &QTimer::timeout, this, [this, die] { m_board.tickWurf(die); });
    }

    // A click that reaches the board after it was hidden (queued before, or pressed by assistive
    // technology) moves nothing; a button clicked while disabled neither.
    connect(wurf, &QPushButton::clicked, this, [this] {
        if (isVisible() && m_board.cmdWURFEnabled())
            m_board.clickWurf();
    });
    connect(ausgefuehrt, &QPushButton::clicked, this, [this] {
        if (isVisible() && m_board.ausgefuehrtEnabled())
            m_board.clickAusgefuehrt();
    });
    connect(messen, &QPushButton::clicked, this, &Spielfeld::clickMessen);
    connect(control<TextLabel>(this, u"Label1"), &TextLabel::clicked, this, &Spielfeld::clickStandings);
    connect(control<TextLabel>(this, u"Label3"), &TextLabel::clicked, this, [this] {
        if (isVisible())
            Q_EMIT rulesRequested();
    });
    connect(control<TextLabel>(this, u"Label2"), &TextLabel::clicked, this, &Spielfeld::endRequested);
    connect(&m_board, &Board::changed, this, &Spielfeld::showState);
    connect(&m_board, &Board::penaltyDue, this, &Spielfeld::penaltyDue);

    m_board.newGame();
    showState();
}

void Spielfeld::enableAusgefuehrt()
{
    m_board.enableAusgefuehrt();
}

void Spielfeld::showEvent(QShowEvent* event)
{
    GameWindow::showEvent(event);
    // Back on the board, the keys work where the turn goes on.
    for (QPushButton* button : m_buttons) {
        if (button->isEnabled()) {
            button->setFocus(Qt::OtherFocusReason);
            break;
        }
    }
}

void Spielfeld::clickMessen()
{
    if (!isVisible() || !m_board.messenEnabled())
        return;
    // The drink timer shows and the board hides before Messen is disabled.
    Q_EMIT drinkToBeTimed();
    m_board.clickMessen();
}

void Spielfeld::clickStandings()
{
    if (!isVisible())
        return;
    m_board.clickStandings();
    Q_EMIT standingsRequested();
}

void Spielfeld::showState()
{
    for (int slot = 1; slot <= 3; ++slot) {
        const int face = m_board.slotFace(slot);
        const PictureView* store = m_store[face];
        PictureView* shown = m_slots[slot - 1];
        // Told again only when the face changes: a screen reader hears of every change.
        if (shown->picture() != store->picture() || shown->accessibleName().isEmpty()) {
            shown->setPicture(store->picture());
            shown->setAccessibleName(dieSlotName(slot, face));
        }
    }
    m_aktion->setText(m_board.aktion());
    for (int i = 0; i < 5; ++i)
        m_icons[i]->setVisible(m_board.visibleIcon() == RuleIcon(i));

    const auto& buttons = m_buttons;
    const bool enabled[] = { m_board.cmdWURFEnabled(), m_board.ausgefuehrtEnabled(), m_board.messenEnabled() };
    for (int i = 0; i < 3; ++i) {
        buttons[i]->setEnabled(enabled[i]);
        // Said with the button that has the focus, so that a screen reader reads the message
        // where the player is.
        if (buttons[i]->accessibleDescription() != m_board.aktion())
            buttons[i]->setAccessibleDescription(m_board.aktion());
    }
    // The keyboard stays on the one button that moves the turn on. Set while the board is hidden
    // or inactive, the focus waits there for the board to be shown again.
    QWidget* focused = focusWidget();
    const bool focusUsable = std::any_of(std::begin(buttons), std::end(buttons),
        [focused](const QPushButton* b) { return b == focused && b->isEnabled(); });
    if (!focusUsable) {
        for (int i = 0; i < 3; ++i) {
            if (enabled[i]) {
                buttons[i]->setFocus(Qt::OtherFocusReason);
                break;
            }
        }
    }

    for (int die = 1; die <= 3; ++die) {
        QTimer& timer = m_wurf[die - 1];
        const bool running = m_board.dieTimerRunning(die);
        if (running && !timer.isActive())
            timer.start();
        else if (!running && timer.isActive())
            timer.stop();
    }
}

} // namespace kelvarn
