/*
 * Turns a table of control rows into child widgets of a window, in one pass from first to last
 * row. Each row picks its parent, creates the widget for its kind, then receives name, geometry,
 * font and state. The name comes first in importance: later rows find their panel by it, as does
 * the control template afterwards.
 */
#include "art/form.h"

#include "art/fonts.h"

namespace kelvarn::art {

QFont fontFor(const Font& font)
{
    switch (font.face) {
    case Face::Blackletter:
        return blackletter(font.points, font.bold);
    case Face::Sans:
        return sans(font.points, font.bold);
    case Face::None:
        break;
    }
    // Fallback for Face::None: 8.25 points at 96 dots per inch gives 11 pixels.
    return sans(8.25, false);
}

void buildForm(QWidget* window, std::span<const Control> controls)
{
    for (const Control& row : controls) {
        const QString name = QString::fromUtf16(row.name);
        const QString text = row.text ? QString::fromUtf16(row.text) : QString();
        QWidget* parent = window;
        QPoint origin;
        if (row.parent) {
            // The lookup goes by object name, so the panel's row must come before its children.
            parent = window->findChild<QWidget*>(QString::fromUtf16(row.parent));
            Q_ASSERT(parent);
            // Qt places children relative to their parent: with a panel at (100, 50), a row at
            // (110, 70) lands at (10, 20). This holds for panels lying directly in the window.
            origin = parent->pos();
        }

        QWidget* control = nullptr;
        switch (row.kind) {
        case Kind::PictureButton:
            Q_ASSERT(row.picture);
            control = new PictureButton(*row.picture, text, parent);
            break;
        case Kind::Picture:
        case Kind::ClickPicture: {
            Q_ASSERT(row.picture);
            auto* view = new PictureView(*row.picture, parent);
            view->setClickable(row.kind == Kind::ClickPicture);
            if (!text.isEmpty())
                view->setAccessibleName(text);
            control = view;
            break;
        }
        case Kind::Label:
        case Kind::OpaqueLabel:
        case Kind::ClickLabel: {
            auto* label = new TextLabel(text, parent);
            label->setOpaque(row.kind == Kind::OpaqueLabel);
            label->setClickable(row.kind == Kind::ClickLabel);
            if (row.centred)
                label->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
            control = label;
            break;
        }
        case Kind::Line:
            control = new Line(QPoint(row.left, row.top) - origin, QPoint(row.width, row.height) - origin, parent);
            break;
        case Kind::Outline:
            control = new Outline(parent);
            break;
        case Kind::Panel:
            control = new Panel(parent);
            break;
        case Kind::TextBox:
            control = new TextBox(text, parent);
            break;
        }
        control->setObjectName(name);
        // A line's width and height hold its end point, not a size.
        if (row.kind != Kind::Line)
            control->setGeometry(row.left - origin.x(), row.top - origin.y(), row.width, row.height);
        // Without a face the control keeps the font it inherits.
        if (row.font.face != Face::None)
            control->setFont(fontFor(row.font));
        control->setEnabled(row.enabled);
        if (!row.visible)
            control->setVisible(false);
    }
}

} // namespace kelvarn::art
