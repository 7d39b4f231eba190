/*
 * Builds the page that explains the throws: one row per rule with its dice, text and symbol, a tip
 * below, and an Ok button. The page is fixed, taking nothing from the game and changing nothing
 * after construction. The constructor first creates the controls from the form, then reads the
 * dice's accessible names and the labels' texts back from them and joins these into one
 * description on Ok, so that seen and spoken rules have one source. Ok sends a signal, on which
 * the navigator returns to the earlier window and discards this one; the next opening makes a new
 * page.
 */
#include "windows/regeln.h"

#include "kit/controls.h"
#include "kit/form.h"
#include "windows/regelnnames.h"

#include <QPushButton>
#include <QStringList>

#include <utility>

namespace kelvarn {

using namespace art;
using namespace kit;

namespace {

using names = RegelnNames;

// Short names for the die faces the form uses, to keep its rows readable. There is none for the
// five because no five is drawn: the last rule shows three 2s and mentions the fives only in its
// text and its accessible name.
constexpr Picture one = Picture::Wuerfelbild1;
constexpr Picture two = Picture::Wuerfelbild2;
constexpr Picture three = Picture::Wuerfelbild3;
constexpr Picture four = Picture::Wuerfelbild4;
constexpr Picture six = Picture::Wuerfelbild6;

// Back to front: each rule's text lies behind its icon. A rule's first die reads as the throw the
// rule is for, as the table means its dice: two dice are any two of the three, the dice of the
// justice throw come in any order, the 2s of the last rule stand for 4s and 5s too. The other
// dice of a rule are then decoration.
constexpr Control form[] = {
    { .name = names::Image2, .kind = Kind::Picture, .left = 72, .top = 16, .width = 224, .height = 78,
        .lettering = u"Regeln", .picture = Picture::SchriftzugRegeln, .readAs = PictureView::ReadAs::Heading },
    { .name = names::Image28, .kind = Kind::Picture, .left = 224, .top = 80, .width = 199, .height = 23,
        .lettering = u"Ein Würfelspiel von Kelvarn", .picture = Picture::Unterzeile,
        .readAs = PictureView::ReadAs::Text },

    { .name = names::Image1, .kind = Kind::Picture, .left = 16, .top = 120, .width = 49, .height = 49,
        .picture = one, .accessibleName = u"Zwei Einsen und ein beliebiger dritter Würfel",
        .readAs = PictureView::ReadAs::Text },
    { .name = names::Image3, .kind = Kind::Picture, .left = 80, .top = 120, .width = 49, .height = 49,
        .picture = one },
    { .name = names::Label2, .kind = Kind::Label, .left = 224, .top = 136, .width = 153, .height = 17,
        .text = u"0.1l Bier selber trinken", .font = fonts::small },
    { .name = names::Image21, .kind = Kind::Picture, .left = 352, .top = 120, .width = 59, .height = 53,
        .lettering = u"Bier", .picture = Picture::SymbolBier },

    { .name = names::Image4, .kind = Kind::Picture, .left = 16, .top = 184, .width = 49, .height = 49,
        .picture = one, .accessibleName = u"Drei Einsen",
        .readAs = PictureView::ReadAs::Text },
    { .name = names::Image5, .kind = Kind::Picture, .left = 80, .top = 184, .width = 49, .height = 49,
        .picture = one },
    { .name = names::Image6, .kind = Kind::Picture, .left = 144, .top = 184, .width = 49, .height = 49,
        .picture = one },
    { .name = names::Label1, .kind = Kind::Label, .left = 224, .top = 200, .width = 153, .height = 17,
        .text = u"Eine runde Kurzen", .font = fonts::small },
    { .name = names::Image27, .kind = Kind::Picture, .left = 352, .top = 184, .width = 59, .height = 53,
        .lettering = u"Kurzen", .picture = Picture::SymbolKurzen },

    { .name = names::Image7, .kind = Kind::Picture, .left = 16, .top = 248, .width = 49, .height = 49,
        .picture = six, .accessibleName = u"Zwei Sechsen und ein beliebiger dritter Würfel",
        .readAs = PictureView::ReadAs::Text },
    { .name = names::Image8, .kind = Kind::Picture, .left = 80, .top = 248, .width = 49, .height = 49,
        .picture = six },
    { .name = names::Label3, .kind = Kind::Label, .left = 224, .top = 256, .width = 105, .height = 33,
        .text = u"Nächster muss 0.1l Bier trinken", .font = fonts::small },
    { .name = names::Image22, .kind = Kind::Picture, .left = 352, .top = 248, .width = 59, .height = 53,
        .lettering = u"Bier", .picture = Picture::SymbolBier },

    { .name = names::Image10, .kind = Kind::Picture, .left = 16, .top = 312, .width = 49, .height = 49,
        .picture = six, .accessibleName = u"Drei Sechsen",
        .readAs = PictureView::ReadAs::Text },
    { .name = names::Image9, .kind = Kind::Picture, .left = 80, .top = 312, .width = 49, .height = 49,
        .picture = six },
    { .name = names::Image11, .kind = Kind::Picture, .left = 144, .top = 312, .width = 49, .height = 49,
        .picture = six },
    { .name = names::Label4, .kind = Kind::Label, .left = 224, .top = 320, .width = 113, .height = 33,
        .text = u"Nachster muss 0.2l Bier trinken", .font = fonts::small },
    { .name = names::Image23, .kind = Kind::Picture, .left = 352, .top = 312, .width = 59, .height = 53,
        .lettering = u"Bier", .picture = Picture::SymbolBier },

    { .name = names::Image15, .kind = Kind::Picture, .left = 16, .top = 376, .width = 49, .height = 49,
        .picture = one, .accessibleName = u"Eine Eins, eine Zwei und eine Vier, in beliebiger Reihenfolge",
        .readAs = PictureView::ReadAs::Text },
    { .name = names::Image16, .kind = Kind::Picture, .left = 80, .top = 376, .width = 49, .height = 49,
        .picture = two },
    { .name = names::Image17, .kind = Kind::Picture, .left = 144, .top = 376, .width = 49, .height = 49,
        .picture = four },
    { .name = names::Label5, .kind = Kind::Label, .left = 224, .top = 376, .width = 121, .height = 57,
        .text = u" Derjenige der am wenigsten bisher getrunken hat, muss 0.1l Bier trinken", .font = fonts::small },
    { .name = names::Image24, .kind = Kind::Picture, .left = 352, .top = 376, .width = 59, .height = 53,
        .lettering = u"Gerechtigkeitswurf", .picture = Picture::SymbolGerecht },

    { .name = names::Image12, .kind = Kind::Picture, .left = 16, .top = 440, .width = 49, .height = 49,
        .picture = three, .accessibleName = u"Drei Dreien",
        .readAs = PictureView::ReadAs::Text },
    { .name = names::Image13, .kind = Kind::Picture, .left = 80, .top = 440, .width = 49, .height = 49,
        .picture = three },
    { .name = names::Image14, .kind = Kind::Picture, .left = 144, .top = 440, .width = 49, .height = 49,
        .picture = three },
    { .name = names::Label6, .kind = Kind::Label, .left = 224, .top = 456, .width = 145, .height = 17,
        .text = u"Richtungswechsel", .font = fonts::small },
    { .name = names::Image25, .kind = Kind::Picture, .left = 352, .top = 440, .width = 59, .height = 53,
        .lettering = u"Richtungswechsel", .picture = Picture::SymbolRichtungswechsel },

    { .name = names::Image18, .kind = Kind::Picture, .left = 16, .top = 504, .width = 49, .height = 49,
        .picture = two, .accessibleName = u"Drei Zweien, drei Vieren oder drei Fünfen",
        .readAs = PictureView::ReadAs::Text },
    { .name = names::Image19, .kind = Kind::Picture, .left = 80, .top = 504, .width = 49, .height = 49,
        .picture = two },
    { .name = names::Image20, .kind = Kind::Picture, .left = 144, .top = 504, .width = 49, .height = 49,
        .picture = two },
    { .name = names::Label7, .kind = Kind::Label, .left = 224, .top = 512, .width = 129, .height = 41,
        .text = u"Bei Pasch mit 2,4 oder 5 ist der Aktuelle Spieler nochmal an der Reihe", .font = fonts::small },
    { .name = names::Image26, .kind = Kind::Picture, .left = 352, .top = 504, .width = 59, .height = 53,
        .lettering = u"Pasch", .picture = Picture::SymbolPasch },

    { .name = names::Line1, .kind = Kind::Line, .left = 16, .top = 176, .right = 416, .bottom = 176 },
    { .name = names::Line2, .kind = Kind::Line, .left = 16, .top = 240, .right = 416, .bottom = 240 },
    { .name = names::Line3, .kind = Kind::Line, .left = 16, .top = 304, .right = 416, .bottom = 304 },
    { .name = names::Line4, .kind = Kind::Line, .left = 16, .top = 368, .right = 416, .bottom = 368 },
    { .name = names::Line5, .kind = Kind::Line, .left = 16, .top = 432, .right = 416, .bottom = 432 },
    { .name = names::Line6, .kind = Kind::Line, .left = 16, .top = 496, .right = 416, .bottom = 496 },
    { .name = names::Line8, .kind = Kind::Line, .left = 16, .top = 560, .right = 416, .bottom = 560 },
    { .name = names::Line7, .kind = Kind::Line, .left = 216, .top = 120, .right = 216, .bottom = 560 },
    { .name = names::Line9, .kind = Kind::Line, .left = 16, .top = 584, .right = 416, .bottom = 584 },

    { .name = names::Label8, .kind = Kind::Label, .left = 16, .top = 565, .width = 401, .height = 17,
        .text = u"Tipp: Vor Spielbeginn sollten erst einmal die Spielernummern festgelegt werden", .font = fonts::small,
        .centred = true },
    { .name = names::Command1, .kind = Kind::PictureButton, .left = 160, .top = 608, .width = 121, .height = 41,
        .lettering = u"Ok", .picture = Picture::SchriftzugOk },
};

// Each rule's first die and its text, top to bottom.
constexpr std::pair<const char16_t*, const char16_t*> ruleRows[] = {
    { names::Image1, names::Label2 },
    { names::Image4, names::Label1 },
    { names::Image7, names::Label3 },
    { names::Image10, names::Label4 },
    { names::Image15, names::Label5 },
    { names::Image12, names::Label6 },
    { names::Image18, names::Label7 },
};

} // namespace

// The order of the steps matters: the form must exist before any lookup, and the rules are
// gathered from finished controls. The description can be made here once, rather than at each
// showing as in the statistics window, because no text on this page changes later.
Regeln::Regeln()
    : GameWindow(QStringLiteral("Regeln"), QStringLiteral("Form1"), QSize(429, 658))
{
    // Besides placing the controls, this has to give the first die of each rule the accessible
    // name from the table, since the loop below reads it back from the control. A first die
    // without one would leave its rule starting with a bare colon.
    buildForm(this, form);
    // The Ok button carries the name Command1 on this form. A plain QPushButton is enough for the
    // focus and the description.
    auto* ok = control<QPushButton>(this, names::Command1);
    // Focus given to the window passes on to Ok, so the description set on Ok below is the one a
    // screen reader meets when the page appears.
    setFocusProxy(ok);
    // Ok, the one control with the focus, stands for the page: a screen reader that reads on from
    // it reads the rules from the top; one that reads the focused control's description hears
    // each rule's throw and text, and the tip.
    setReadFromTopBy(ok);
    // One entry per pair in ruleRows, in that order, made of the throw, a colon and the rule's
    // text; the first becomes "Zwei Einsen und ein beliebiger dritter Würfel: 0.1l Bier selber
    // trinken". The pairs follow the rows on the page and not the numbers in the names: Image1
    // goes with Label2, Image4 with Label1. A new rule needs its pair there as well as its
    // controls in the form, or it is drawn but not read. trimmed() matters for Label5, whose text
    // starts with a blank and would otherwise have two after the colon.
    QStringList rules;
    for (const auto& [dice, text] : ruleRows)
        rules.append(control<QWidget>(this, dice)->accessibleName() + QStringLiteral(": ")
            + control<TextLabel>(this, text)->text().trimmed());
    // The tip has no dice and therefore no pair in ruleRows, so it is added by hand. Coming last,
    // it is heard after the seven rules, just as it stands below them on the page.
    rules.append(control<TextLabel>(this, names::Label8)->text());
    // join sets ". " between the eight entries, and the full stop after the last is added
    // separately. The form's texts must therefore not end in a full stop of their own, or two
    // would follow each other.
    ok->setAccessibleDescription(rules.join(QStringLiteral(". ")) + u'.');
    // The name stays short because the description that follows carries the detail. That
    // description says "Sieben Regeln" in words, which matches the seven pairs in ruleRows but is
    // not counted from them: adding or removing a rule means changing the sentence too.
    setAccessibleName(QStringLiteral("Regeln"));
    // What a screen reader says when the window appears: its heading, what the page holds, and
    // the key that ends the game.
    setAccessibleDescription(QStringLiteral("Regeln. Ein Würfelspiel von Kelvarn. Sieben Regeln, jede mit ihren "
                                            "Würfeln, ihrem Text und ihrem Bild. Ok führt zurück. Strg+Q: Beenden."));
    // The same button again, this time as a PictureButton, the type that has the activated signal.
    // It is passed on as okClicked without any hiding here: the navigator shows the window the
    // rules were opened over and then discards this page. The click is still being handled at that
    // moment, so the page is hidden at once but deleted only when control is back in the event
    // loop.
    connect(control<PictureButton>(this, names::Command1), &PictureButton::activated, this, &Regeln::okClicked);
}

} // namespace kelvarn
