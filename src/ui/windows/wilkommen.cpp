#include "windows/wilkommen.h"

#include "kit/controls.h"
#include "kit/form.h"
#include "kit/showstate.h"
#include "welcome/playercount.h"
#include "windows/wilkommennames.h"

#include <QPushButton>

#include <utility>

namespace kelvarn {

using namespace art;
using namespace kit;

namespace {

using names = WilkommenNames;

// Back to front.
constexpr Control form[] = {
    // The banner's lettering is the game's name: the page's heading.
    { .name = names::Image4, .kind = Kind::Picture, .left = -8, .top = 64, .width = 319, .height = 75,
        .lettering = u"Kelvarn", .picture = Picture::Titelbanner, .readAs = PictureView::ReadAs::Heading },
    { .name = names::Image1, .kind = Kind::Picture, .left = 104, .top = 8, .width = 49, .height = 49,
        .picture = Picture::Wuerfelbild2 },
    { .name = names::Image2, .kind = Kind::Picture, .left = 144, .top = 32, .width = 49, .height = 49,
        .picture = Picture::Wuerfelbild6 },
    { .name = names::Line1, .kind = Kind::Line, .left = 144, .top = 32, .right = 152, .bottom = 32 },
    { .name = names::Line2, .kind = Kind::Line, .left = 144, .top = 32, .right = 144, .bottom = 56 },
    { .name = names::Image3, .kind = Kind::Picture, .left = 248, .top = 48, .width = 49, .height = 49,
        .picture = Picture::Wuerfelbild5 },
    { .name = names::Image5, .kind = Kind::Picture, .left = 56, .top = 128, .width = 49, .height = 49,
        .picture = Picture::Wuerfelbild3 },
    { .name = names::Image7, .kind = Kind::Picture, .left = 264, .top = 200, .width = 49, .height = 49,
        .picture = Picture::Wuerfelbild1 },
    { .name = names::Image8, .kind = Kind::Picture, .left = 24, .top = 216, .width = 49, .height = 49,
        .picture = Picture::Wuerfelbild4 },
    { .name = names::Image6, .kind = Kind::Picture, .left = 64, .top = 184, .width = 161, .height = 29,
        .lettering = u"Anzahl Spieler:", .picture = Picture::SchriftzugAnzahlSpieler,
        .readAs = PictureView::ReadAs::Text, .labelFor = names::AnzSpieler },
    { .name = names::fehler, .kind = Kind::Label, .left = 184, .top = 216, .width = 97, .height = 17,
        .text = u"Eingabe ungültig", .font = fonts::small, .visible = false, .notice = true },
    // F1 is the desktop's help key; Ctrl+Q the desktop's key to quit a program, which no player
    // hits by accident (Escape would: it means "cancel" everywhere).
    { .name = names::Label1, .kind = Kind::ClickLabel, .left = 0, .top = 0, .width = 17, .height = 17,
        .text = u" ?", .font = fonts::corner, .accessibleName = u"Regeln", .key = u"F1" },
    { .name = names::Label2, .kind = Kind::ClickLabel, .left = 312, .top = 0, .width = 25, .height = 17,
        .text = u"x", .font = fonts::corner, .accessibleName = u"Beenden", .key = u"Ctrl+Q" },
    { .name = names::AnzSpieler, .kind = Kind::TextBox, .left = 232, .top = 184, .width = 25, .height = 25,
        .text = u"0", .font = fonts::text, .accessibleName = u"Anzahl Spieler:" },
    { .name = names::Ok, .kind = Kind::PictureButton, .left = 104, .top = 232, .width = 129, .height = 41,
        .lettering = u"Ok", .picture = Picture::SchriftzugOk },
};

} // namespace

Wilkommen::Wilkommen(Scoreboard& scoreboard, Controls controls)
    : GameWindow(QStringLiteral("Wilkommen"), QStringLiteral("Form2"), QSize(323, 283))
    , m_scoreboard(scoreboard)
{
    setAccessibleName(QStringLiteral("Wilkommen"));
    // What a screen reader says when the window appears: its question and its keys.
    setAccessibleDescription(QStringLiteral("Anzahl Spieler: eine Zahl von 1 bis 20 eingeben, dann Ok. "
                                            "F1: Regeln. Strg+Q: Beenden."));
    if (controls == Controls::Now)
        buildControls();
}

void Wilkommen::buildControls()
{
    if (std::exchange(m_built, true))
        return;
    buildForm(this, form);
    m_entry = control<TextBox>(this, names::AnzSpieler);
    m_fehler = control<TextLabel>(this, names::fehler);
    m_ok = control<QPushButton>(this, names::Ok);
    setTabOrder(m_entry, m_ok);
    setFocusProxy(m_entry);
    // A late Ok while the rules are read must not start a game behind them.
    connect(control<PictureButton>(this, names::Ok), &PictureButton::activated, this, &Wilkommen::clickOk);
    connect(control<TextLabel>(this, names::Label1), &TextLabel::clicked, this, &Wilkommen::rulesRequested);
    connect(control<TextLabel>(this, names::Label2), &TextLabel::clicked, this, &Wilkommen::endRequested);
    // Built after the showing gave the focus to no control.
    if (isVisible())
        focusFirstControl(this);
}

void Wilkommen::clickOk()
{
    if (!enterPlayerCount(m_scoreboard, m_entry->text())) {
        // A screen reader says the notice as it appears, and again at every rejected entry.
        if (m_fehler->isHidden())
            m_fehler->setVisible(true);
        else
            m_fehler->announce();
        // And with the box, when the player goes back to correct the entry. Not on Ok, which has
        // the focus: the toolkit tells of a changed description with the object instead of the
        // text, and a screen reader stumbles over that.
        m_entry->setAccessibleDescription(m_fehler->text());
        return;
    }
    Q_EMIT playerCountAccepted();
}

} // namespace kelvarn
