/*
 * Builds a fixed page of game rules from a table, in which each rule is a row of dice, a short
 * text and an icon, with ruled lines between the rows and an Ok button below. The constructor
 * turns the table into child controls, then finds some of them again by object name to add what a
 * screen reader needs. The page holds no game state and does not close itself: Ok is only passed
 * on as okClicked, and Navigator then shows the previous window and discards this one. Focus is
 * put on Ok at each showing, so the page can be left by keyboard.
 */
#include "windows/regeln.h"

#include "art/controls.h"
#include "art/form.h"

#include <QPushButton>

namespace kelvarn {

using namespace art;

namespace {

// Short names keep each throw readable in the table below. There is none for a five, because no
// row shows that face.
constexpr Picture one = Picture::Wuerfelbild1;
constexpr Picture two = Picture::Wuerfelbild2;
constexpr Picture three = Picture::Wuerfelbild3;
constexpr Picture four = Picture::Wuerfelbild4;
constexpr Picture six = Picture::Wuerfelbild6;

// Back to front: each rule's text lies behind its icon.
constexpr Control form[] = {
    { u"Image2", Kind::Picture, 72, 16, 224, 78, u"Regeln", Picture::SchriftzugRegeln },
    { u"Image28", Kind::Picture, 224, 80, 199, 23, nullptr, Picture::Unterzeile },

    { u"Image1", Kind::Picture, 16, 120, 49, 49, nullptr, one },
    { u"Image3", Kind::Picture, 80, 120, 49, 49, nullptr, one },
    { u"Label2", Kind::Label, 224, 136, 153, 17, u"0.1l Bier selber trinken", {}, small },
    { u"Image21", Kind::Picture, 352, 120, 59, 53, u"Bier", Picture::SymbolBier },

    { u"Image4", Kind::Picture, 16, 184, 49, 49, nullptr, one },
    { u"Image5", Kind::Picture, 80, 184, 49, 49, nullptr, one },
    { u"Image6", Kind::Picture, 144, 184, 49, 49, nullptr, one },
    { u"Label1", Kind::Label, 224, 200, 153, 17, u"Eine runde Kurzen", {}, small },
    { u"Image27", Kind::Picture, 352, 184, 59, 53, u"Kurzen", Picture::SymbolKurzen },

    { u"Image7", Kind::Picture, 16, 248, 49, 49, nullptr, six },
    { u"Image8", Kind::Picture, 80, 248, 49, 49, nullptr, six },
    { u"Label3", Kind::Label, 224, 256, 105, 33, u"Nächster muss 0.1l Bier trinken", {}, small },
    { u"Image22", Kind::Picture, 352, 248, 59, 53, u"Bier", Picture::SymbolBier },

    { u"Image10", Kind::Picture, 16, 312, 49, 49, nullptr, six },
    { u"Image9", Kind::Picture, 80, 312, 49, 49, nullptr, six },
    { u"Image11", Kind::Picture, 144, 312, 49, 49, nullptr, six },
    { u"Label4", Kind::Label, 224, 320, 113, 33, u"Nachster muss 0.2l Bier trinken", {}, small },
    { u"Image23", Kind::Picture, 352, 312, 59, 53, u"Bier", Picture::SymbolBier },

    { u"Image15", Kind::Picture, 16, 376, 49, 49, nullptr, one },
    { u"Image16", Kind::Picture, 80, 376, 49, 49, nullptr, two },
    { u"Image17", Kind::Picture, 144, 376, 49, 49, nullptr, four },
    { u"Label5", Kind::Label, 224, 376, 121, 57,
        u" Derjenige der am wenigsten bisher getrunken hat, muss 0.1l Bier trinken", {}, small },
    { u"Image24", Kind::Picture, 352, 376, 59, 53, u"Gerechtigkeitswurf", Picture::SymbolGerecht },

    { u"Image12", Kind::Picture, 16, 440, 49, 49, nullptr, three },
    { u"Image13", Kind::Picture, 80, 440, 49, 49, nullptr, three },
    { u"Image14", Kind::Picture, 144, 440, 49, 49, nullptr, three },
    { u"Label6", Kind::Label, 224, 456, 145, 17, u"Richtungswechsel", {}, small },
    { u"Image25", Kind::Picture, 352, 440, 59, 53, u"Richtungswechsel", Picture::SymbolRichtungswechsel },

    { u"Image18", Kind::Picture, 16, 504, 49, 49, nullptr, two },
    { u"Image19", Kind::Picture, 80, 504, 49, 49, nullptr, two },
    { u"Image20", Kind::Picture, 144, 504, 49, 49, nullptr, two },
    { u"Label7", Kind::Label, 224, 512, 129, 41,
        u"Bei Pasch mit 2,4 oder 5 ist der Aktuelle Spieler nochmal an der Reihe", {}, small },
    { u"Image26", Kind::Picture, 352, 504, 59, 53, u"Pasch", Picture::SymbolPasch },

    { u"Line1", Kind::Line, 16, 176, 416, 176 },
    { u"Line2", Kind::Line, 16, 240, 416, 240 },
    { u"Line3", Kind::Line, 16, 304, 416, 304 },
    { u"Line4", Kind::Line, 16, 368, 416, 368 },
    { u"Line5", Kind::Line, 16, 432, 416, 432 },
    { u"Line6", Kind::Line, 16, 496, 416, 496 },
    { u"Line8", Kind::Line, 16, 560, 416, 560 },
    { u"Line7", Kind::Line, 216, 120, 216, 560 },
    { u"Line9", Kind::Line, 16, 584, 416, 584 },

    { u"Label8", Kind::Label, 16, 565, 401, 17,
        u"Tipp: Vor Spielbeginn sollten erst einmal die Spielernummern festgelegt werden", {}, small,
        true, true, nullptr, true },
    { u"Command1", Kind::PictureButton, 160, 608, 121, 41, u"Ok", Picture::SchriftzugOk },
};

} // namespace

// The size must hold every box in the table, as positions are fixed: Ok ends at 608 + 41 = 649 of
// 658, and the widest picture at 224 + 199 = 423 of 429.
Regeln::Regeln()
    : GameWindow(QStringLiteral("Regeln"), QStringLiteral("Form1"), QSize(429, 658))
{
    // Must come first: the lookups below search the children this creates, and findChild returns
    // null for a name that the table does not have.
    buildForm(this, form);
    auto* ok = findChild<QPushButton*>(QStringLiteral("Command1"));
    // Focus given to the window itself is handed on to Ok.
    setFocusProxy(ok);
    setAccessibleName(QStringLiteral("Regeln"));
    findChild<PictureView*>(QStringLiteral("Image2"))->setReadAs(PictureView::ReadAs::Heading);
    // The table gives this picture no lettering, so its spoken words are set here, and it is read
    // as text.
    auto* credit = findChild<PictureView*>(QStringLiteral("Image28"));
    credit->setAccessibleName(QStringLiteral("Ein Würfelspiel von Kelvarn"));
    credit->setReadAs(PictureView::ReadAs::Text);
    // Here the dice are no decoration: they say which throw each rule is for.
    for (auto* view : findChildren<PictureView*>()) {
        // Compares by picture, not by object name, so a die added to the table is named without a
        // change here. Image1 and Image3 both show face 1 and become "Würfel: 1"; a picture that
        // matches no face keeps the name it has.
        for (int pips = 1; pips <= 6; ++pips)
            if (view->picture() == dieFace(pips))
                view->setAccessibleName(QStringLiteral("Würfel: %1").arg(pips));
    }
    // Signal to signal: the window does not hide itself here, the receiver makes the move.
    connect(ok, &QPushButton::clicked, this, &Regeln::okClicked);
}

// Runs at every showing, inside the show() call and so before Navigator's present().
void Regeln::showEvent(QShowEvent* event)
{
    GameWindow::showEvent(event);
    findChild<QPushButton*>(QStringLiteral("Command1"))->setFocus(Qt::OtherFocusReason);
}

} // namespace kelvarn
