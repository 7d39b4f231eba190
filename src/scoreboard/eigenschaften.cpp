/*
 * Lays out the statistics window from a constant table of controls and keeps its labels equal to
 * the scoreboard. The constructor creates the controls, copies in the current value of each
 * scoreboard field, then subscribes to later changes. The first fill and the updates both go
 * through one slot, which finds the label by the field's name, so the names in the table are the
 * link to the scoreboard. Data flows one way: nothing here writes to the scoreboard. A click on Ok
 * leaves as a signal, and whoever receives it decides what happens to the window.
 */
#include "scoreboard/eigenschaften.h"

#include "art/form.h"

#include <QPushButton>

namespace kelvarn {

using namespace art;

namespace {

// Back to front: pictures and lines, then the table's container and its labels, then the button.
constexpr Control form[] = {
    { u"Image3(0)", Kind::Picture, 256, 16, 49, 49, nullptr, Picture::Wuerfelbild5 },
    { u"Image3(1)", Kind::Picture, 48, 304, 49, 49, nullptr, Picture::Wuerfelbild6 },
    { u"Image3(4)", Kind::Picture, 136, 16, 49, 49, nullptr, Picture::Wuerfelbild3 },
    { u"Image3(2)", Kind::Picture, 160, 48, 49, 49, nullptr, Picture::Wuerfelbild2 },
    { u"Image3(3)", Kind::Picture, 264, 312, 49, 49, nullptr, Picture::Wuerfelbild5 },
    { u"Image3(5)", Kind::Picture, 8, 56, 49, 49, nullptr, Picture::Wuerfelbild2 },
    { u"Image3(6)", Kind::Picture, 352, 272, 49, 49, nullptr, Picture::Wuerfelbild4 },
    { u"Image3(7)", Kind::Picture, 296, 328, 49, 49, nullptr, Picture::Wuerfelbild1 },
    { u"Line3", Kind::Line, 184, 48, 160, 48 },
    { u"Line4", Kind::Line, 160, 64, 160, 48 },
    { u"Line2", Kind::Line, 304, 328, 288, 328 },
    { u"Line1", Kind::Line, 296, 360, 296, 328 },

    { u"onLine", Kind::OpaqueLabel, 336, 80, 49, 17, u"0", {}, small, false },
    { u"AktSpieler", Kind::Label, 328, 304, 65, 17, u"0", {}, small, false },
    { u"Trinker", Kind::Label, 328, 320, 81, 17, u"0", {}, small, false },

    { u"Frame1", Kind::Panel, 56, 104, 305, 169 },
    { u"Label1", Kind::Label, 64, 112, 113, 17, u"Teilnehmende Spieler:", {}, small, true, true, u"Frame1" },
    { u"AnzSpieler", Kind::Label, 200, 112, 33, 17, u"0", {}, small, true, true, u"Frame1" },
    { u"Label2", Kind::Label, 64, 136, 113, 17, u"Schnellstes Bierchen:", {}, small, true, true, u"Frame1" },
    { u"SchnellstesB", Kind::Label, 200, 136, 33, 17, u"9.99", {}, small, true, true, u"Frame1" },
    { u"Label6", Kind::Label, 232, 136, 33, 17, u"Sek.", {}, small, true, true, u"Frame1" },
    { u"Label5", Kind::Label, 264, 136, 57, 17, u"von Spieler", {}, small, true, true, u"Frame1" },
    { u"SchnellstesBSpieler", Kind::Label, 328, 136, 25, 17, u"0", {}, small, true, true, u"Frame1" },
    { u"Label3", Kind::Label, 64, 160, 113, 17, u"Langsamstes Bierchen:", {}, small, true, true, u"Frame1" },
    { u"LangsamstesB", Kind::Label, 200, 160, 33, 17, u"0", {}, small, true, true, u"Frame1" },
    { u"Label7", Kind::Label, 232, 160, 33, 17, u"Sek.", {}, small, true, true, u"Frame1" },
    { u"Label4", Kind::Label, 264, 160, 57, 17, u"von Spieler", {}, small, true, true, u"Frame1" },
    { u"LangsamstesBSpieler", Kind::Label, 328, 160, 25, 17, u"0", {}, small, true, true, u"Frame1" },
    { u"Label8", Kind::Label, 64, 184, 113, 17, u"Am meisten getrunken:", {}, small, true, true, u"Frame1" },
    { u"AnzMeiste", Kind::Label, 200, 184, 25, 17, u"0", {}, small, true, true, u"Frame1" },
    { u"Label10", Kind::Label, 232, 184, 41, 17, u"Bier", {}, small, true, true, u"Frame1" },
    { u"Label12", Kind::Label, 264, 184, 57, 17, u"von Spieler", {}, small, true, true, u"Frame1" },
    { u"SpMeiste", Kind::Label, 328, 184, 17, 17, u"0", {}, small, true, true, u"Frame1" },
    { u"Label9", Kind::Label, 64, 208, 121, 17, u"Am wenigsten getrunken:", {}, small, true, true, u"Frame1" },
    { u"AnzWenigste", Kind::Label, 200, 208, 25, 17, u"10", {}, small, true, true, u"Frame1" },
    { u"Label11", Kind::Label, 232, 208, 41, 17, u"Bier", {}, small, true, true, u"Frame1" },
    { u"Label13", Kind::Label, 264, 208, 57, 17, u"von Spieler", {}, small, true, true, u"Frame1" },
    { u"SpWenigste", Kind::Label, 328, 208, 17, 17, u"1", {}, small, true, true, u"Frame1" },
    { u"Label14", Kind::Label, 64, 232, 121, 17, u"Insgesamt getrunken:", {}, small, true, true, u"Frame1" },
    { u"insBier", Kind::Label, 200, 232, 25, 17, u"0", {}, small, true, true, u"Frame1" },
    { u"Label15", Kind::Label, 232, 232, 41, 17, u"Bier", {}, small, true, true, u"Frame1" },
    { u"Label16", Kind::Label, 64, 256, 105, 17, u"Gespielte Runden:", {}, small, true, true, u"Frame1" },
    { u"Runden", Kind::Label, 200, 256, 33, 17, u"0", {}, small, true, true, u"Frame1" },

    { u"Ok", Kind::PictureButton, 144, 304, 121, 41, u"Ok", Picture::SchriftzugOk },
};

} // namespace

Eigenschaften::Eigenschaften(Scoreboard& scoreboard)
    : GameWindow(QStringLiteral("Eigenschaften"), QStringLiteral("Form3"), QSize(407, 377))
{
    // Has to come first: the lookups by name below search the children made from the table.
    buildForm(this, form);
    // The change signal only reports later changes, so the present values are fetched once here.
    // They replace the starting texts of the table, which would otherwise stay until a field next
    // changed.
    for (const auto& info : Scoreboard::fields)
        showField(info.field, scoreboard.text(info.field));
    // Runs whether or not the window is visible, so showing it again needs no refresh. With this
    // window as the receiver, Qt drops the connection when the window is destroyed.
    connect(&scoreboard, &Scoreboard::fieldChanged, this, &Eigenschaften::showField);
    auto* ok = findChild<QPushButton*>(QStringLiteral("Ok"));
    // Focus given to the window itself is passed on to the button.
    setFocusProxy(ok);
    setAccessibleName(QStringLiteral("Statistik"));
    // One signal is wired straight to another; the window does not hide or close itself here.
    connect(ok, &QPushButton::clicked, this, &Eigenschaften::okClicked);
}

void Eigenschaften::showEvent(QShowEvent* event)
{
    GameWindow::showEvent(event);
    // Repeated at each showing, so the focus returns to the button wherever it was before. The
    // result is used without a check, so the table must keep a push button named "Ok".
    findChild<QPushButton*>(QStringLiteral("Ok"))->setFocus(Qt::OtherFocusReason);
}

void Eigenschaften::showField(Scoreboard::Field field, const QString& text)
{
    // The search covers children at any depth and matches the exact name: a new AnzSpieler of "5"
    // lands in the label of that name beside "Teilnehmende Spieler:". A field with no such label
    // is skipped silently, so renaming a table row stops its updates without an error.
    if (auto* label = findChild<TextLabel*>(QLatin1String(Scoreboard::name(field))))
        label->setText(text);
}

} // namespace kelvarn
