#include "windows/strafe.h"

#include "art/controls.h"
#include "art/form.h"

namespace kelvarn {

using namespace art;

namespace {

constexpr Font text { Face::Blackletter, 12, true };
constexpr Font heading { Face::Blackletter, 20.25, true };

// Back to front, as the texts and dice overlap.
constexpr Control form[] = {
    { u"Label1", Kind::Label, 120, 32, 193, 33, u"Bestrafung", {}, heading },
    { u"Image1", Kind::Picture, 288, 32, 49, 49, nullptr, Picture::Wuerfelbild1 },
    { u"Image3", Kind::Picture, 32, 8, 49, 49, nullptr, Picture::Wuerfelbild6 },
    { u"Label2", Kind::Label, 48, 88, 273, 49, u"Folgender Spieler wird mit einem Kurzen bestraft:", {}, text },
    { u"Label3", Kind::Label, 48, 136, 65, 25, u"Spieler", {}, text },
    { u"Opfer", Kind::Label, 112, 136, 17, 25, u"0", {}, text },
    { u"Label8", Kind::Label, 128, 136, 193, 81, u", wegen seiner ausgesprochen schlechten Trinkleistung", {}, text },
    { u"Label7", Kind::Label, 136, 328, 193, 97,
        u"darf wegen besonderer Tinkleistung ein weitern Kurzen an ein beliebiges  Opfer ausschenken.", {}, text },
    { u"Image5", Kind::Picture, 312, 304, 49, 49, nullptr, Picture::Wuerfelbild4 },
    { u"Label5", Kind::Label, 48, 224, 57, 25, u"Spieler", {}, text },
    { u"Opfer2", Kind::Label, 112, 224, 17, 25, u"0", {}, text },
    { u"Label6", Kind::Label, 128, 224, 193, 97,
        u", wegen der Gerechtigkeits halber, da er bisher weitgehendst verschont wurde", {}, text },
    { u"Label4", Kind::Label, 48, 328, 57, 25, u"Spieler", {}, text },
    { u"Henker", Kind::Label, 112, 328, 17, 25, u"0", {}, text },
    { u"Image2", Kind::Picture, 16, 368, 49, 49, nullptr, Picture::Wuerfelbild5 },
    { u"Image4", Kind::Picture, 40, 392, 49, 49, nullptr, Picture::Wuerfelbild2 },
    { u"Line1", Kind::Line, 40, 416, 40, 392 },
    { u"Line2", Kind::Line, 64, 392, 40, 392 },
    { u"Image6", Kind::ClickPicture, 120, 440, 126, 42, u"Ok", Picture::SchriftzugOk },
};

} // namespace

Strafe::Strafe(const Scoreboard& scoreboard)
    : GameWindow(QStringLiteral("Strafe"), QStringLiteral("Form1"), QSize(371, 501))
{
    using Field = Scoreboard::Field;
    buildForm(this, form);
    // The die Image5 lies on the top-right corner of Label7's box. Our face fits more of a line
    // into the box than the one it was measured for, and the second line ran on under the die:
    // the text wraps short of the die's left edge instead, with a little air before it.
    constexpr int air = 2;
    auto* label7 = control<TextLabel>(this, u"Label7");
    const auto* corner = control<PictureView>(this, u"Image5");
    label7->setContentsMargins(0, 0, label7->geometry().right() - corner->x() + 1 + air, 0);
    findChild<TextLabel*>(QStringLiteral("Opfer"))->setText(scoreboard.text(Field::LangsamstesBSpieler));
    findChild<TextLabel*>(QStringLiteral("Opfer2"))->setText(scoreboard.text(Field::SpWenigste));
    findChild<TextLabel*>(QStringLiteral("Henker"))->setText(scoreboard.text(Field::SchnellstesBSpieler));
    auto* ok = findChild<PictureView*>(QStringLiteral("Image6"));
    connect(ok, &PictureView::clicked, this, &Strafe::okClicked);
    setFocusPolicy(Qt::NoFocus);
    setAccessibleName(QStringLiteral("Bestrafung"));
    // The Ok picture is the one way back to the board; as a clickable picture it takes the focus,
    // so that the keyboard is not stuck here: Space or Enter on it does what its click does.
    ok->setFocus(Qt::OtherFocusReason);
}

} // namespace kelvarn
