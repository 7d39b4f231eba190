#pragma once

// A window's controls as one table, read line by line against the window's layout: object name,
// kind, place and size, content, font and initial state. Rows are built in order, so a later row
// lies in front of an earlier one where they overlap.

#include "kit/controls.h"
#include "art/fonts.h"
#include "art/pictures.h"

#include <QString>
#include <QWidget>

#include <optional>
#include <span>

namespace kelvarn::kit {

enum class Kind {
    PictureButton, // lettering picture on a push button
    Picture,       // a picture at its own size, or stretched to the box
    ClickPicture,  // a picture that acts as a button
    Label,         // transparent text label
    OpaqueLabel,   // text label on the window grey
    ClickLabel,    // transparent text label that reacts to clicks
    Line,          // from (left, top) to (right, bottom)
    Outline,       // 1-pixel black rectangle
    Panel,         // borderless grey container; later rows may name it as their parent
    TextBox,       // one-line text box
};

// One row: the columns a window leaves out keep these defaults, so a row names only what sets its
// control apart, and reads as what it is: `{ .name = names::Messen, .kind = Kind::PictureButton, ...,
// .enabled = false }`.
struct Control {
    const char16_t* name = nullptr;
    Kind kind = Kind::Picture;
    int left = 0;
    int top = 0;
    int width = 0;
    int height = 0;
    int right = 0; // a line's end point; (left, top) is where it starts
    int bottom = 0;
    const char16_t* text = nullptr; // a label's caption, a text box's content
    const char16_t* lettering = nullptr; // what a picture or a button spells: what it is read as
    std::optional<art::Picture> picture = std::nullopt;
    std::optional<art::Font> font = std::nullopt; // left out: the window's own
    bool visible = true;
    bool enabled = true;
    const char16_t* parent = nullptr; // a Panel built earlier; positions stay window coordinates
    bool centred = false;
    // What a screen reader calls the control where its text or lettering does not say what it
    // is or does: a corner label's sign, a die, a text box.
    const char16_t* accessibleName = nullptr;
    PictureView::ReadAs readAs = PictureView::ReadAs::Automatic;
    const char16_t* labelFor = nullptr; // the row whose control this picture's lettering names
    bool quiet = false; // a label whose changes a screen reader is told of only when asked
    bool notice = false; // a label whose texts are news a screen reader says wherever the focus is
    // The key that does what a click on this label does, as QKeySequence reads it ("F1").
    const char16_t* key = nullptr;
    // The row of a picture that lies on this label's box: the text wraps short of the picture's
    // left edge, with a little air, instead of running on under it.
    const char16_t* wrapsBefore = nullptr;
};

// Builds the rows into the window. Every control gets its row's name as object name.
void buildForm(QWidget* window, std::span<const Control> controls);

[[noreturn]] void missingControl(const QWidget* window, const char16_t* name);

// The control a row of the window's form built, by its name and kind. A window finds each control
// it keeps through here once, after buildForm; a name or kind that the form does not have is a
// fault in the window's code, and ends the game at once rather than at the first click.
template<typename T>
T* control(const QWidget* window, const char16_t* name)
{
    T* found = window->findChild<T*>(QString::fromUtf16(name));
    if (!found)
        missingControl(window, name);
    return found;
}

} // namespace kelvarn::kit
