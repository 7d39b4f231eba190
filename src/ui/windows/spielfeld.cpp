#include "windows/spielfeld.h"

#include "kit/controls.h"
#include "kit/form.h"
#include "kit/showstate.h"
#include "windows/spielfeldnames.h"

#include <QEvent>
#include <QPushButton>
#include <QStringList>

#include <iterator>
#include <utility>

namespace kelvarn {

using namespace art;
using namespace kit;

namespace {

using names = SpielfeldNames;

// Back to front; the buttons come last, in their keyboard order.
constexpr Control form[] = {
    // The store of die pictures lies below the window and is never shown: the slots take their
    // faces from it, each face's picture the one its pips have.
    { .name = names::Wuerfel1, .kind = Kind::Picture, .left = 120, .top = 576, .width = 99, .height = 96,
        .picture = dieFace(1), .visible = false },
    { .name = names::Wuerfel2, .kind = Kind::Picture, .left = 208, .top = 664, .width = 99, .height = 96,
        .picture = dieFace(2), .visible = false },
    { .name = names::Wuerfel3, .kind = Kind::Picture, .left = 296, .top = 576, .width = 99, .height = 96,
        .picture = dieFace(3), .visible = false },
    { .name = names::Wuerfel4, .kind = Kind::Picture, .left = 384, .top = 664, .width = 99, .height = 96,
        .picture = dieFace(4), .visible = false },
    { .name = names::Wuerfel5, .kind = Kind::Picture, .left = 472, .top = 576, .width = 99, .height = 96,
        .picture = dieFace(5), .visible = false },
    { .name = names::Wuerfel6, .kind = Kind::Picture, .left = 568, .top = 664, .width = 99, .height = 96,
        .picture = dieFace(6), .visible = false },
    { .name = names::WuerfelNix, .kind = Kind::Picture, .left = 32, .top = 664, .width = 99, .height = 96,
        .picture = dieFace(0), .visible = false },

    { .name = names::Shape1, .kind = Kind::Outline, .left = 16, .top = 232, .width = 353, .height = 121 },
    { .name = names::Aktion, .kind = Kind::OpaqueLabel, .left = 24, .top = 240, .width = 217, .height = 105,
        .text = u"???", .font = fonts::message, .notice = true },
    { .name = names::Gerecht, .kind = Kind::Picture, .left = 256, .top = 248, .width = 99, .height = 95,
        .lettering = u"Gerechtigkeitswurf", .picture = Picture::SymbolGerecht, .visible = false },
    { .name = names::Pasch, .kind = Kind::Picture, .left = 256, .top = 248, .width = 99, .height = 95,
        .lettering = u"Pasch", .picture = Picture::SymbolPasch, .visible = false },
    { .name = names::Bier, .kind = Kind::Picture, .left = 256, .top = 248, .width = 99, .height = 95,
        .lettering = u"Bier", .picture = Picture::SymbolBier, .visible = false },
    { .name = names::Kurzen, .kind = Kind::Picture, .left = 256, .top = 248, .width = 99, .height = 95,
        .lettering = u"Kurzen", .picture = Picture::SymbolKurzen, .visible = false },
    { .name = names::Richtungswechsel, .kind = Kind::Picture, .left = 256, .top = 248, .width = 99, .height = 95,
        .lettering = u"Richtungswechsel", .picture = Picture::SymbolRichtungswechsel, .visible = false },
    // The corner labels read as what they do, not as their signs. They take no focus; their keys
    // do what their clicks do: F1, the desktop's help key, the rules; F2, the key beside it and
    // free on every desktop, the statistics; Ctrl+Q, the desktop's key to quit a program, the
    // end (not Escape, which means "cancel" and would end an evening by accident).
    { .name = names::Label3, .kind = Kind::ClickLabel, .left = 0, .top = 0, .width = 17, .height = 17,
        .text = u" ?", .font = fonts::corner, .accessibleName = u"Regeln", .key = u"F1" },
    { .name = names::Label2, .kind = Kind::ClickLabel, .left = 368, .top = 0, .width = 25, .height = 17,
        .text = u" x", .font = fonts::corner, .accessibleName = u"Beenden", .key = u"Ctrl+Q" },
    { .name = names::Label1, .kind = Kind::ClickLabel, .left = 368, .top = 517, .width = 17, .height = 17,
        .text = u">>", .font = fonts::corner, .accessibleName = u"Statistik", .key = u"F2" },

    { .name = names::Frame1, .kind = Kind::Panel, .left = 16, .top = 104, .width = 353, .height = 121 },
    { .name = names::Wuerfel_1, .kind = Kind::Picture, .left = 32, .top = 120, .width = 99, .height = 96,
        .picture = Picture::WuerfelbildLeer, .parent = names::Frame1 },
    { .name = names::Wuerfel_2, .kind = Kind::Picture, .left = 144, .top = 120, .width = 99, .height = 96,
        .picture = Picture::WuerfelbildLeer, .parent = names::Frame1 },
    { .name = names::Wuerfel_3, .kind = Kind::Picture, .left = 256, .top = 120, .width = 99, .height = 96,
        .picture = Picture::WuerfelbildLeer, .parent = names::Frame1 },

    { .name = names::cmdWURF, .kind = Kind::PictureButton, .left = 16, .top = 16, .width = 353, .height = 81,
        .lettering = u"Würfeln", .picture = Picture::SchriftzugWuerfeln },
    { .name = names::Ausgefuehrt, .kind = Kind::PictureButton, .left = 16, .top = 368, .width = 353, .height = 65,
        .lettering = u"Ausgeführt", .picture = Picture::SchriftzugAusgefuehrt, .enabled = false },
    { .name = names::Messen, .kind = Kind::PictureButton, .left = 16, .top = 448, .width = 353, .height = 65,
        .lettering = u"Bierometer", .picture = Picture::SchriftzugBierometer, .enabled = false },
};

// The board keeps what it finds by these lists' places: a slot by its number, a store face by its
// pips, an icon by its RuleIcon.
static_assert(std::size(names::slots) == 3 && std::size(names::store) == 7 && std::size(names::icons) == 5);
static_assert(int(RuleIcon::Gerecht) == 0 && int(RuleIcon::Richtungswechsel) == 4);

// What a screen reader says for a die slot: "Würfel 1: 5", or "Würfel 1: leer" for the blank die.
QString dieSlotName(int slot, int face)
{
    const QString shows = face == 0 ? QStringLiteral("leer") : QString::number(face);
    return QStringLiteral("Würfel %1: %2").arg(slot).arg(shows);
}

} // namespace

// "Würfel: 6, 4, 6. ", the faces the slots show, left to right.
QString Spielfeld::thrownFaces() const
{
    QStringList faces;
    for (int slot = 1; slot <= 3; ++slot)
        faces.append(QString::number(m_board.slotFace(slot)));
    return QStringLiteral("Würfel: ") + faces.join(QStringLiteral(", ")) + QStringLiteral(". ");
}

Spielfeld::Spielfeld(Scoreboard& scoreboard, Clock& clock, RandomSource& random, GameStart gameStart)
    : GameWindow(QStringLiteral("Spielfeld"), QStringLiteral("   "), QSize(385, 532))
    , m_board(scoreboard, clock, random)
{
    buildForm(this, form);
    // Only the board carries the program's icon; the desktop entry gives launchers theirs.
    setWindowIcon(QIcon(pixmap(Picture::Programmsymbol)));

    m_buttons = { control<QPushButton>(this, names::cmdWURF), control<QPushButton>(this, names::Ausgefuehrt),
        control<QPushButton>(this, names::Messen) };
    for (std::size_t i = 0; i < m_slots.size(); ++i)
        m_slots[i] = control<PictureView>(this, names::slots[i]);
    for (std::size_t i = 0; i < m_store.size(); ++i)
        m_store[i] = control<PictureView>(this, names::store[i]);
    for (std::size_t i = 0; i < m_icons.size(); ++i)
        m_icons[i] = control<PictureView>(this, names::icons[i]);
    m_aktion = control<TextLabel>(this, names::Aktion);
    QPushButton* wurf = m_buttons[0];
    setFocusProxy(wurf);
    setAccessibleName(QStringLiteral("Spielfeld"));
    setAccessibleDescription(QStringLiteral("F1: Regeln. F2: Statistik. Strg+Q: Beenden."));

    for (int die = 1; die <= 3; ++die) {
        QTimer& timer = m_wurf[die - 1];
        timer.setObjectName(QStringLiteral("Wurf%1").arg(die));
        timer.setParent(this);
        timer.setTimerType(Qt::PreciseTimer);
        timer.setInterval(Board::dieTimerIntervalMs);
        connect(&timer, &QTimer::timeout, this, [this, die] { m_board.tickWurf(die); });
    }

    connect(control<PictureButton>(this, names::cmdWURF), &PictureButton::activated, &m_board, &Board::clickWurf);
    connect(control<PictureButton>(this, names::Ausgefuehrt), &PictureButton::activated, &m_board,
        &Board::clickAusgefuehrt);
    connect(control<PictureButton>(this, names::Messen), &PictureButton::activated, this, &Spielfeld::clickMessen);
    connect(control<TextLabel>(this, names::Label1), &TextLabel::clicked, this, &Spielfeld::clickStandings);
    connect(control<TextLabel>(this, names::Label3), &TextLabel::clicked, this, &Spielfeld::rulesRequested);
    connect(control<TextLabel>(this, names::Label2), &TextLabel::clicked, this, &Spielfeld::endRequested);
    connect(&m_board, &Board::changed, this, &Spielfeld::showState);
    connect(&m_board, &Board::penaltyDue, this, &Spielfeld::penaltyDue);

    if (gameStart == GameStart::AtCreation)
        startGame();
}

void Spielfeld::startGame()
{
    if (m_gameStarted)
        return;
    m_gameStarted = true;
    m_board.newGame();
    showState();
}

void Spielfeld::enableAusgefuehrt()
{
    m_board.enableAusgefuehrt();
}

void Spielfeld::showEvent(QShowEvent* event)
{
    // A board built ahead starts its game at its first showing at the latest.
    startGame();
    // Back on the board, the keys work where the turn goes on: its first control is the first of
    // its buttons enabled.
    GameWindow::showEvent(event);
    // The message is said again once the board is back in front, after the window and the
    // focus, which a screen reader says first: a message changed while the board was hidden
    // (the turn a penalty interrupted) is heard too.
    m_announceOnActivation = true;
}

void Spielfeld::changeEvent(QEvent* event)
{
    GameWindow::changeEvent(event);
    if (event->type() == QEvent::ActivationChange && isActiveWindow() && std::exchange(m_announceOnActivation, false))
        m_aktion->announce();
}

void Spielfeld::clickMessen()
{
    // Asked before the drink timer is opened, which the board's refusal would come too late for.
    if (!m_board.messenEnabled())
        return;
    // The drink timer shows and the board hides before Messen is disabled.
    Q_EMIT drinkToBeTimed();
    m_board.clickMessen();
}

void Spielfeld::clickStandings()
{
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
    // The message that judges a throw comes as die 3 settles, its timer stopped by the same tick.
    const bool judged = m_dieThreeRolling && !m_board.dieTimerRunning(3);
    m_dieThreeRolling = m_board.dieTimerRunning(3);
    const bool news = m_aktion->text() != m_board.aktion();
    // A screen reader hears the judged throw's three faces before its message, with the message
    // and only then: the faces a roll flickers through are no news. The message stays read so
    // (with its dice) until the next one.
    if (news)
        m_aktion->setLead(judged ? thrownFaces() : QString());
    m_aktion->setText(m_board.aktion());
    for (int i = 0; i < 5; ++i)
        m_icons[i]->setVisible(m_board.visibleIcon() == RuleIcon(i));

    // The keyboard stays on the one button that moves the turn on.
    const bool enabled[] = { m_board.cmdWURFEnabled(), m_board.ausgefuehrtEnabled(), m_board.messenEnabled() };
    enableButtons(this, m_buttons, enabled);
    // After the focus has moved, so that a screen reader says the button first and the news last,
    // wherever the focus went; a message changed on the hidden board waits for its showing.
    if (news && isVisible())
        m_aktion->announce();

    for (int die = 1; die <= 3; ++die)
        runWhile(m_wurf[die - 1], m_board.dieTimerRunning(die));
}

} // namespace kelvarn
