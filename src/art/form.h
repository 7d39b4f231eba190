#pragma once

// A window's controls as one table, read line by line against the window's layout: object name,
// kind, place and size, content, font and initial state. Rows are built in order, so a later row
// lies in front of an earlier one where they overlap.

#include "art/controls.h"
#include "art/pictures.h"

#include <QString>
#include <QWidget>

#include <optional>
#include <span>

namespace kelvarn::art {

enum class Kind {
    PictureButton, // lettering picture on a push button
    Picture,       // a picture at its own size, or stretched to the box
    ClickPicture,  // a picture that acts as a button
    Label,         // transparent text label
    OpaqueLabel,   // text label on the window grey
    ClickLabel,    // transparent text label that reacts to clicks
    Line,          // from (left, top) to (right, bottom): x2 in width, y2 in height
    Outline,       // 1-pixel black rectangle
    Panel,         // borderless grey container; later rows may name it as their parent
    TextBox,       // one-line text box
};

enum class Face { None, Blackletter, Sans };

struct Font {
    Face face = Face::None;
    double points = 0;
    bool bold = false;
};

inline constexpr Font noFont {};
inline constexpr Font corner { Face::Sans, 9.75, true };
inline constexpr Font small { Face::Sans, 8.25, false };

struct Control {
    const char16_t* name;
    Kind kind;
    int left;
    int top;
    int width; // for a line: the x of its end point
    int height; // for a line: the y of its end point
    const char16_t* text = nullptr; // caption, or a button's lettering for its accessible name
    std::optional<Picture> picture = std::nullopt;
    Font font = noFont;
    bool visible = true;
    bool enabled = true;
    const char16_t* parent = nullptr; // a Panel built earlier; positions stay window coordinates
    bool centred = false;
};

// Builds the rows into the window. Every control gets its row's name as object name.
void buildForm(QWidget* window, std::span<const Control> controls);

// The control a row of the window's form built, by its name.
template<typename T>
T* control(const QWidget* window, const char16_t* name)
{
    T* found = window->findChild<T*>(QString::fromUtf16(name));
    Q_ASSERT(found);
    return found;
}

QFont fontFor(const Font& font);

} // namespace kelvarn::art
