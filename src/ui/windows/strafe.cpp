#include "windows/strafe.h"

#include "kit/controls.h"
#include "kit/form.h"
#include "windows/strafenames.h"

namespace kelvarn {

using namespace art;
using namespace kit;

namespace {

using names = StrafeNames;

// Back to front, as the texts and dice overlap.
constexpr Control form[] = {
    { .name = names::Label1, .kind = Kind::Label, .left = 120, .top = 32, .width = 193, .height = 33,
        .text = u"Bestrafung", .font = fonts::heading },
    { .name = names::Image1, .kind = Kind::Picture, .left = 288, .top = 32, .width = 49, .height = 49,
        .picture = Picture::Wuerfelbild1 },
    { .name = names::Image3, .kind = Kind::Picture, .left = 32, .top = 8, .width = 49, .height = 49,
        .picture = Picture::Wuerfelbild6 },
    { .name = names::Label2, .kind = Kind::Label, .left = 48, .top = 88, .width = 273, .height = 49,
        .text = u"Folgender Spieler wird mit einem Kurzen bestraft:", .font = fonts::text },
    { .name = names::Label3, .kind = Kind::Label, .left = 48, .top = 136, .width = 65, .height = 25,
        .text = u"Spieler", .font = fonts::text },
    { .name = names::Opfer, .kind = Kind::Label, .left = 112, .top = 136, .width = 17, .height = 25,
        .text = u"0", .font = fonts::text },
    { .name = names::Label8, .kind = Kind::Label, .left = 128, .top = 136, .width = 193, .height = 81,
        .text = u", wegen seiner ausgesprochen schlechten Trinkleistung", .font = fonts::text },
    // The die Image5 lies on the top-right corner of this box. Our face fits more of a line into
    // the box than the one it was measured for, and the second line ran on under the die: the
    // text wraps short of the die instead.
    { .name = names::Label7, .kind = Kind::Label, .left = 136, .top = 328, .width = 193, .height = 97,
        .text = u"darf wegen besonderer Tinkleistung ein weitern Kurzen an ein beliebiges  Opfer ausschenken.",
        .font = fonts::text, .wrapsBefore = names::Image5 },
    { .name = names::Image5, .kind = Kind::Picture, .left = 312, .top = 304, .width = 49, .height = 49,
        .picture = Picture::Wuerfelbild4 },
    { .name = names::Label5, .kind = Kind::Label, .left = 48, .top = 224, .width = 57, .height = 25,
        .text = u"Spieler", .font = fonts::text },
    { .name = names::Opfer2, .kind = Kind::Label, .left = 112, .top = 224, .width = 17, .height = 25,
        .text = u"0", .font = fonts::text },
    { .name = names::Label6, .kind = Kind::Label, .left = 128, .top = 224, .width = 193, .height = 97,
        .text = u", wegen der Gerechtigkeits halber, da er bisher weitgehendst verschont wurde", .font = fonts::text },
    { .name = names::Label4, .kind = Kind::Label, .left = 48, .top = 328, .width = 57, .height = 25,
        .text = u"Spieler", .font = fonts::text },
    { .name = names::Henker, .kind = Kind::Label, .left = 112, .top = 328, .width = 17, .height = 25,
        .text = u"0", .font = fonts::text },
    { .name = names::Image2, .kind = Kind::Picture, .left = 16, .top = 368, .width = 49, .height = 49,
        .picture = Picture::Wuerfelbild5 },
    { .name = names::Image4, .kind = Kind::Picture, .left = 40, .top = 392, .width = 49, .height = 49,
        .picture = Picture::Wuerfelbild2 },
    { .name = names::Line1, .kind = Kind::Line, .left = 40, .top = 416, .right = 40, .bottom = 392 },
    { .name = names::Line2, .kind = Kind::Line, .left = 64, .top = 392, .right = 40, .bottom = 392 },
    { .name = names::Image6, .kind = Kind::ClickPicture, .left = 120, .top = 440, .width = 126, .height = 42,
        .lettering = u"Ok", .picture = Picture::SchriftzugOk },
};

} // namespace

Strafe::Strafe(const Scoreboard& scoreboard)
    : GameWindow(QStringLiteral("Strafe"), QStringLiteral("Form1"), QSize(371, 501))
{
    using Field = Scoreboard::Field;
    buildForm(this, form);
    control<TextLabel>(this, names::Opfer)->setText(scoreboard.text(Field::LangsamstesBSpieler));
    control<TextLabel>(this, names::Opfer2)->setText(scoreboard.text(Field::SpWenigste));
    control<TextLabel>(this, names::Henker)->setText(scoreboard.text(Field::SchnellstesBSpieler));
    // The Ok picture is the one way back to the board; as a clickable picture it takes the focus
    // (it is the window's first control), so that the keyboard is not stuck here: Space or Enter
    // on it does what its click does.
    auto* ok = control<PictureView>(this, names::Image6);
    connect(ok, &PictureView::clicked, this, &Strafe::okClicked);
    setFocusPolicy(Qt::NoFocus);
    setAccessibleName(QStringLiteral("Bestrafung"));
    setAccessibleDescription(QStringLiteral("Ok führt zurück. Strg+Q: Beenden."));
    // Ok, the one control with the focus, stands for the page: a screen reader that reads on from
    // it reads the page from the top; one that reads the focused control's description hears the
    // three sentences, each with its player, when the window appears and in a say-all.
    setReadFromTopBy(ok);
    auto said = [this](const char16_t* name) { return control<TextLabel>(this, name)->text(); };
    ok->setAccessibleDescription(said(names::Label2) + u' ' + said(names::Label3) + u' ' + said(names::Opfer)
        + said(names::Label8) + QStringLiteral(". ") + said(names::Label5) + u' ' + said(names::Opfer2)
        + said(names::Label6) + QStringLiteral(". ") + said(names::Label4) + u' ' + said(names::Henker) + u' '
        + said(names::Label7));
}

} // namespace kelvarn
