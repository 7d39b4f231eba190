/*
 * Builds the game's start window from a constant table of controls and turns a click on Ok into
 * either an accepted player count or a visible error. The constructor has the controls made first
 * and then finds them by object name, so the names in the table and in the lookups must stay the
 * same. The typed text goes through enterPlayerCount into the shared scoreboard. Success and the
 * clicks on the two corner labels leave the window only as signals, so what happens next is
 * decided by whoever is connected.
 */
#include "windows/wilkommen.h"

#include "art/controls.h"
#include "art/form.h"
#include "windows/playercount.h"

#include <QLineEdit>
#include <QPushButton>

namespace kelvarn {

using namespace art;

namespace {

// Has to be a constant expression, because the constexpr table below is initialised with it.
constexpr Font entryFont { Face::Blackletter, 12, true };

// Back to front.
constexpr Control form[] = {
    { u"Image4", Kind::Picture, -8, 64, 319, 75, nullptr, Picture::Titelbanner },
    { u"Image1", Kind::Picture, 104, 8, 49, 49, nullptr, Picture::Wuerfelbild2 },
    { u"Image2", Kind::Picture, 144, 32, 49, 49, nullptr, Picture::Wuerfelbild6 },
    { u"Line1", Kind::Line, 144, 32, 152, 32 },
    { u"Line2", Kind::Line, 144, 32, 144, 56 },
    { u"Image3", Kind::Picture, 248, 48, 49, 49, nullptr, Picture::Wuerfelbild5 },
    { u"Image5", Kind::Picture, 56, 128, 49, 49, nullptr, Picture::Wuerfelbild3 },
    { u"Image7", Kind::Picture, 264, 200, 49, 49, nullptr, Picture::Wuerfelbild1 },
    { u"Image8", Kind::Picture, 24, 216, 49, 49, nullptr, Picture::Wuerfelbild4 },
    { u"Image6", Kind::Picture, 64, 184, 161, 29, u"Anzahl Spieler:", Picture::SchriftzugAnzahlSpieler },
    { u"fehler", Kind::Label, 184, 216, 97, 17, u"Eingabe ungültig", {}, small, false },
    { u"Label1", Kind::ClickLabel, 0, 0, 17, 17, u" ?", {}, corner },
    { u"Label2", Kind::ClickLabel, 312, 0, 25, 17, u"x", {}, corner },
    { u"AnzSpieler", Kind::TextBox, 232, 184, 25, 25, u"0", {}, entryFont },
    { u"Ok", Kind::PictureButton, 104, 232, 129, 41, u"Ok", Picture::SchriftzugOk },
};

} // namespace

// The scoreboard is kept by reference, not copied, so it must outlive the window.
Wilkommen::Wilkommen(Scoreboard& scoreboard)
    : GameWindow(QStringLiteral("Wilkommen"), QStringLiteral("Form2"), QSize(323, 283))
    , m_scoreboard(scoreboard)
{
    // Must come before the lookups: findChild gives null for a control that does not exist yet,
    // and the results are used directly.
    buildForm(this, form);
    auto* entry = findChild<QLineEdit*>(QStringLiteral("AnzSpieler"));
    auto* ok = findChild<QPushButton*>(QStringLiteral("Ok"));
    setAccessibleName(QStringLiteral("Wilkommen"));
    // The banner's lettering is the game's name: the page's heading.
    auto* banner = findChild<PictureView*>(QStringLiteral("Image4"));
    banner->setAccessibleName(QStringLiteral("Kelvarn"));
    banner->setReadAs(PictureView::ReadAs::Heading);
    auto* question = findChild<PictureView*>(QStringLiteral("Image6"));
    question->setReadAs(PictureView::ReadAs::Text);
    question->setLabelFor(entry);
    entry->setAccessibleName(QStringLiteral("Anzahl Spieler:"));
    findChild<TextLabel*>(QStringLiteral("Label1"))->setAccessibleName(QStringLiteral("Regeln"));
    findChild<TextLabel*>(QStringLiteral("Label2"))->setAccessibleName(QStringLiteral("Beenden"));
    setTabOrder(entry, ok);
    // Focus given to the window as a whole lands in the box.
    setFocusProxy(entry);
    connect(ok, &QPushButton::clicked, this, &Wilkommen::clickOk);
    // Signal to signal: the window does nothing itself when the rules or the end are asked for.
    connect(findChild<TextLabel*>(QStringLiteral("Label1")), &TextLabel::clicked, this, &Wilkommen::rulesRequested);
    connect(findChild<TextLabel*>(QStringLiteral("Label2")), &TextLabel::clicked, this, &Wilkommen::endRequested);
}

void Wilkommen::showEvent(QShowEvent* event)
{
    GameWindow::showEvent(event);
    // Done on each show, not just once in the constructor, so the player can type at once when the
    // window comes back.
    findChild<QLineEdit*>(QStringLiteral("AnzSpieler"))->setFocus(Qt::OtherFocusReason);
}

void Wilkommen::clickOk()
{
    // Only on the welcome window the player sees: a late click while the rules are read must not
    // start a game behind them.
    if (!isVisible())
        return;
    const QString typed = findChild<QLineEdit*>(QStringLiteral("AnzSpieler"))->text();
    // The text is passed on as typed; a false result means that no count was accepted.
    if (!enterPlayerCount(m_scoreboard, typed)) {
        auto* fehler = findChild<TextLabel*>(QStringLiteral("fehler"));
        fehler->setVisible(true);
        // A screen reader says it with the focus, on Ok now and on the box when the player goes
        // back to correct the entry.
        findChild<QLineEdit*>(QStringLiteral("AnzSpieler"))->setAccessibleDescription(fehler->text());
        findChild<QPushButton*>(QStringLiteral("Ok"))->setAccessibleDescription(fehler->text());
        return;
    }
    // Comes last because the receiver may discard this window in response.
    Q_EMIT playerCountAccepted();
}

} // namespace kelvarn
