/*
 * Builds the window with the table of the game's records and keeps its figures in step with the
 * scoreboard. A compile-time check ties the list of label names to the scoreboard's fields, so
 * that a field's number can serve as an index into the labels. The constructor creates the
 * controls, finds the labels, writes the current texts and then subscribes to changes; after that,
 * a change goes straight into one label, even while the window is hidden. At a show event the
 * table is read back from its labels and becomes Ok's description. Ok only sends a signal; the
 * window's owner does the hiding.
 */
#include "windows/eigenschaften.h"

#include "kit/controls.h"
#include "kit/form.h"
#include "windows/eigenschaftennames.h"

#include <QMap>
#include <QPushButton>

#include <algorithm>
#include <iterator>

namespace kelvarn {

using namespace art;
using namespace kit;

namespace {

using names = EigenschaftenNames;

// Back to front: pictures and lines, then the table's container and its labels, then the button.
// The fields' labels have no text of their own: they show the scoreboard's, from the start.
constexpr Control form[] = {
    { .name = names::Image3_0, .kind = Kind::Picture, .left = 256, .top = 16, .width = 49, .height = 49,
        .picture = Picture::Wuerfelbild5 },
    { .name = names::Image3_1, .kind = Kind::Picture, .left = 48, .top = 304, .width = 49, .height = 49,
        .picture = Picture::Wuerfelbild6 },
    { .name = names::Image3_4, .kind = Kind::Picture, .left = 136, .top = 16, .width = 49, .height = 49,
        .picture = Picture::Wuerfelbild3 },
    { .name = names::Image3_2, .kind = Kind::Picture, .left = 160, .top = 48, .width = 49, .height = 49,
        .picture = Picture::Wuerfelbild2 },
    { .name = names::Image3_3, .kind = Kind::Picture, .left = 264, .top = 312, .width = 49, .height = 49,
        .picture = Picture::Wuerfelbild5 },
    { .name = names::Image3_5, .kind = Kind::Picture, .left = 8, .top = 56, .width = 49, .height = 49,
        .picture = Picture::Wuerfelbild2 },
    { .name = names::Image3_6, .kind = Kind::Picture, .left = 352, .top = 272, .width = 49, .height = 49,
        .picture = Picture::Wuerfelbild4 },
    { .name = names::Image3_7, .kind = Kind::Picture, .left = 296, .top = 328, .width = 49, .height = 49,
        .picture = Picture::Wuerfelbild1 },
    { .name = names::Line3, .kind = Kind::Line, .left = 184, .top = 48, .right = 160, .bottom = 48 },
    { .name = names::Line4, .kind = Kind::Line, .left = 160, .top = 64, .right = 160, .bottom = 48 },
    { .name = names::Line2, .kind = Kind::Line, .left = 304, .top = 328, .right = 288, .bottom = 328 },
    { .name = names::Line1, .kind = Kind::Line, .left = 296, .top = 360, .right = 296, .bottom = 328 },

    { .name = names::onLine, .kind = Kind::OpaqueLabel, .left = 336, .top = 80, .width = 49, .height = 17,
        .font = fonts::small, .visible = false },
    { .name = names::AktSpieler, .kind = Kind::Label, .left = 328, .top = 304, .width = 65, .height = 17,
        .font = fonts::small, .visible = false },
    { .name = names::Trinker, .kind = Kind::Label, .left = 328, .top = 320, .width = 81, .height = 17,
        .font = fonts::small, .visible = false },

    { .name = names::Frame1, .kind = Kind::Panel, .left = 56, .top = 104, .width = 305, .height = 169 },
    { .name = names::Label1, .kind = Kind::Label, .left = 64, .top = 112, .width = 113, .height = 17,
        .text = u"Teilnehmende Spieler:", .font = fonts::small, .parent = names::Frame1 },
    { .name = names::AnzSpieler, .kind = Kind::Label, .left = 200, .top = 112, .width = 33, .height = 17,
        .font = fonts::small, .parent = names::Frame1 },
    { .name = names::Label2, .kind = Kind::Label, .left = 64, .top = 136, .width = 113, .height = 17,
        .text = u"Schnellstes Bierchen:", .font = fonts::small, .parent = names::Frame1 },
    { .name = names::SchnellstesB, .kind = Kind::Label, .left = 200, .top = 136, .width = 33, .height = 17,
        .font = fonts::small, .parent = names::Frame1 },
    { .name = names::Label6, .kind = Kind::Label, .left = 232, .top = 136, .width = 33, .height = 17,
        .text = u"Sek.", .font = fonts::small, .parent = names::Frame1 },
    { .name = names::Label5, .kind = Kind::Label, .left = 264, .top = 136, .width = 57, .height = 17,
        .text = u"von Spieler", .font = fonts::small, .parent = names::Frame1 },
    { .name = names::SchnellstesBSpieler, .kind = Kind::Label, .left = 328, .top = 136, .width = 25, .height = 17,
        .font = fonts::small, .parent = names::Frame1 },
    { .name = names::Label3, .kind = Kind::Label, .left = 64, .top = 160, .width = 113, .height = 17,
        .text = u"Langsamstes Bierchen:", .font = fonts::small, .parent = names::Frame1 },
    { .name = names::LangsamstesB, .kind = Kind::Label, .left = 200, .top = 160, .width = 33, .height = 17,
        .font = fonts::small, .parent = names::Frame1 },
    { .name = names::Label7, .kind = Kind::Label, .left = 232, .top = 160, .width = 33, .height = 17,
        .text = u"Sek.", .font = fonts::small, .parent = names::Frame1 },
    { .name = names::Label4, .kind = Kind::Label, .left = 264, .top = 160, .width = 57, .height = 17,
        .text = u"von Spieler", .font = fonts::small, .parent = names::Frame1 },
    { .name = names::LangsamstesBSpieler, .kind = Kind::Label, .left = 328, .top = 160, .width = 25, .height = 17,
        .font = fonts::small, .parent = names::Frame1 },
    { .name = names::Label8, .kind = Kind::Label, .left = 64, .top = 184, .width = 113, .height = 17,
        .text = u"Am meisten getrunken:", .font = fonts::small, .parent = names::Frame1 },
    { .name = names::AnzMeiste, .kind = Kind::Label, .left = 200, .top = 184, .width = 25, .height = 17,
        .font = fonts::small, .parent = names::Frame1 },
    { .name = names::Label10, .kind = Kind::Label, .left = 232, .top = 184, .width = 41, .height = 17,
        .text = u"Bier", .font = fonts::small, .parent = names::Frame1 },
    { .name = names::Label12, .kind = Kind::Label, .left = 264, .top = 184, .width = 57, .height = 17,
        .text = u"von Spieler", .font = fonts::small, .parent = names::Frame1 },
    { .name = names::SpMeiste, .kind = Kind::Label, .left = 328, .top = 184, .width = 17, .height = 17,
        .font = fonts::small, .parent = names::Frame1 },
    { .name = names::Label9, .kind = Kind::Label, .left = 64, .top = 208, .width = 121, .height = 17,
        .text = u"Am wenigsten getrunken:", .font = fonts::small, .parent = names::Frame1 },
    { .name = names::AnzWenigste, .kind = Kind::Label, .left = 200, .top = 208, .width = 25, .height = 17,
        .font = fonts::small, .parent = names::Frame1 },
    { .name = names::Label11, .kind = Kind::Label, .left = 232, .top = 208, .width = 41, .height = 17,
        .text = u"Bier", .font = fonts::small, .parent = names::Frame1 },
    { .name = names::Label13, .kind = Kind::Label, .left = 264, .top = 208, .width = 57, .height = 17,
        .text = u"von Spieler", .font = fonts::small, .parent = names::Frame1 },
    { .name = names::SpWenigste, .kind = Kind::Label, .left = 328, .top = 208, .width = 17, .height = 17,
        .font = fonts::small, .parent = names::Frame1 },
    { .name = names::Label14, .kind = Kind::Label, .left = 64, .top = 232, .width = 121, .height = 17,
        .text = u"Insgesamt getrunken:", .font = fonts::small, .parent = names::Frame1 },
    { .name = names::insBier, .kind = Kind::Label, .left = 200, .top = 232, .width = 25, .height = 17,
        .font = fonts::small, .parent = names::Frame1 },
    { .name = names::Label15, .kind = Kind::Label, .left = 232, .top = 232, .width = 41, .height = 17,
        .text = u"Bier", .font = fonts::small, .parent = names::Frame1 },
    { .name = names::Label16, .kind = Kind::Label, .left = 64, .top = 256, .width = 105, .height = 17,
        .text = u"Gespielte Runden:", .font = fonts::small, .parent = names::Frame1 },
    { .name = names::Runden, .kind = Kind::Label, .left = 200, .top = 256, .width = 33, .height = 17,
        .font = fonts::small, .parent = names::Frame1 },

    { .name = names::Ok, .kind = Kind::PictureButton, .left = 144, .top = 304, .width = 121, .height = 41,
        .lettering = u"Ok", .picture = Picture::SchriftzugOk },
};

// Both strings must end in a zero. The field's characters are widened one at a time, so the
// comparison fits plain ASCII names.
constexpr bool sameName(const char16_t* label, const char* field)
{
    // Runs on while either string has characters left, so a name that is only the beginning of the
    // other does not pass: "Ok" against "Okay" compares the closing zero with 'a' and fails there,
    // before either pointer moves past its end.
    for (; *label || *field; ++label, ++field)
        if (*label != char16_t(*field))
            return false;
    return true;
}

// A field's label is found by the field's place in the list, and carries the field's name.
constexpr bool labelsNamedByTheirFields()
{
    // Comes before the loop, which walks only the scoreboard's count: a surplus name at the end
    // would go unnoticed, and a missing one would be read past the end of the list.
    if (std::size(names::fields) != Scoreboard::fieldCount)
        return false;
    // Two things must hold at each place i: the scoreboard's entry there is Field(i), and the
    // label there has that entry's name. Swapping two entries in just one of the lists breaks the
    // build instead of showing a figure in the wrong row.
    for (std::size_t i = 0; i < Scoreboard::fieldCount; ++i)
        if (Scoreboard::fields[i].field != Scoreboard::Field(i)
            || !sameName(names::fields[i], Scoreboard::fields[i].name))
            return false;
    return true;
}
// Whoever adds, removes or reorders a scoreboard field must change the list of label names in the
// same way, or this stops the compilation.
static_assert(labelsNamedByTheirFields());

} // namespace

// The scoreboard is not stored: it is read here once and afterwards reaches the window through the
// connection alone, which Qt drops when either of the two objects is destroyed.
Eigenschaften::Eigenschaften(Scoreboard& scoreboard)
    : GameWindow(QStringLiteral("Eigenschaften"), QStringLiteral("Form3"), QSize(407, 377))
{
    // Must come first, since the lookups below find the controls by the names the form gives them.
    buildForm(this, form);
    // Looks each label up once and keeps it at its field's number. This has to be finished before
    // the first showField, which uses the pointer without testing it.
    for (std::size_t i = 0; i < m_fields.size(); ++i)
        m_fields[i] = control<TextLabel>(this, names::fields[i]);
    // Fills in the present texts, because a signal tells nothing of what happened before it was
    // connected. The same method serves the later changes, so first and later texts take one path.
    for (const auto& info : Scoreboard::fields)
        showField(info.field, scoreboard.text(info.field));
    // The signal brings the field and its new text, so the slot need not ask the scoreboard again.
    // Only the label changes here; Ok's description is put together anew at the next show event.
    connect(&scoreboard, &Scoreboard::fieldChanged, this, &Eigenschaften::showField);
    // Kept as a plain QPushButton, which is enough for the focus and the description; the
    // connection below looks the same button up as a PictureButton for its activated signal.
    m_ok = control<QPushButton>(this, names::Ok);
    m_table = control<Panel>(this, names::Frame1);
    // The table is what Ok stands for: a screen reader that reads on from Ok (a say-all from the
    // focus) reads the table's labels, each caption before its value, where Ok's description
    // alone would not be read.
    m_table->setReadAfter(m_ok);
    // Focus given to the window itself passes to Ok.
    setFocusProxy(m_ok);
    setAccessibleName(QStringLiteral("Statistik"));
    // Signal to signal, with no slot between. The navigator answers okClicked by hiding this
    // window and showing the one it was opened over; the window object stays, and goes on
    // receiving the scoreboard's changes.
    connect(control<PictureButton>(this, names::Ok), &PictureButton::activated, this, &Eigenschaften::okClicked);
}

// Qt can send a show event more than once in a window's life, for instance after it was minimised,
// so the work here must bear repeating.
void Eigenschaften::showEvent(QShowEvent* event)
{
    // Before the focus lands on Ok (given by the common showing), which a screen reader then
    // reads with the table; the description touches nothing the window manager sees.
    describeTable();
    GameWindow::showEvent(event);
}

// Runs from the constructor and for each fieldChanged. The enum value is the index, as the
// static_assert guarantees for the listed fields; at() throws for a value outside the array rather
// than writing through a stray pointer.
void Eigenschaften::showField(Scoreboard::Field field, const QString& text)
{
    m_fields.at(std::size_t(field))->setText(text);
}

// The table as a screen reader reads it with Ok, the one control that takes the focus, when the
// window appears, and in a say-all by a screen reader that reads the focused control's
// description: each row's caption, value, unit and player in one sentence,
// "Schnellstes Bierchen: 0,82 Sek. von Spieler 2".
void Eigenschaften::describeTable()
{
    // Keyed by the label's y, and QMap iterates in ascending key order, so the rows come out top
    // to bottom. Labels belong together only when their y is exactly equal: one set a pixel lower
    // would become a sentence of its own.
    QMap<int, QList<TextLabel*>> rows;
    // Direct children of the panel only, which leaves out onLine, AktSpieler and Trinker, as they
    // lie on the window itself. isHidden asks for the label's own setting and does not depend on
    // whether the window is up yet.
    for (TextLabel* label : m_table->findChildren<TextLabel*>(QString(), Qt::FindDirectChildrenOnly))
        if (!label->isHidden())
            rows[label->y()].append(label);
    QStringList sentences;
    for (QList<TextLabel*>& row : rows) {
        // Left to right gives the spoken order, whatever order the form lists the labels in. In
        // the row at 136 the form's left edges 64, 200, 232, 264 and 328 give caption, value,
        // unit, "von Spieler" and player.
        std::sort(row.begin(), row.end(), [](const TextLabel* a, const TextLabel* b) { return a->x() < b->x(); });
        QStringList words;
        // as_const keeps the loop from detaching the implicitly shared list.
        for (const TextLabel* label : std::as_const(row))
            words.append(label->text().trimmed());
        // A row may have fewer parts: the last one holds just a caption and a value, and becomes
        // "Gespielte Runden: 3" when three rounds are shown.
        sentences.append(words.join(u' '));
    }
    // join puts its separator between sentences only, so the full stop that opens the added text
    // closes the last row's sentence.
    const QString description = sentences.join(QStringLiteral(". ")) + QStringLiteral(". Strg+Q: Beenden.");
    // Set only when the text differs, so that showing an unchanged table again does not announce a
    // new description to the screen reader.
    if (m_ok->accessibleDescription() != description)
        m_ok->setAccessibleDescription(description);
}

} // namespace kelvarn
