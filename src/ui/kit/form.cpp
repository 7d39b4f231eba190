#include "kit/form.h"

#include "art/fonts.h"
#include "kit/gamewindow.h"

#include <vector>

namespace kelvarn::kit {

void missingControl(const QWidget* window, const char16_t* name)
{
    qFatal("%s has no control %s of the kind asked for", qPrintable(window->objectName()),
        qPrintable(QString::fromUtf16(name)));
}

namespace {

// A row that asks for what its kind cannot do is a fault in a window's table, found the first
// time the window is built, in every build.
[[noreturn]] void malformedRow(const Control& row, const char* why)
{
    qFatal("form row %s: %s", qPrintable(QString::fromUtf16(row.name)), why);
}

QString fromRow(const char16_t* text)
{
    return text ? QString::fromUtf16(text) : QString();
}

// The scale the window is drawn at: a game window's own, 1 for anything else.
qreal scaleOf(const QWidget* window)
{
    const auto* game = qobject_cast<const GameWindow*>(window);
    return game ? game->scale() : 1.0;
}

// A row's box at the window's scale, in the window's coordinates: its edges scaled, not its
// size, so that boxes that meet in the table meet on the screen.
QRect scaledBox(const Control& row, qreal scale)
{
    const int left = scaledEdge(row.left, scale), top = scaledEdge(row.top, scale);
    return { left, top, scaledEdge(row.left + row.width, scale) - left, scaledEdge(row.top + row.height, scale) - top };
}

// What a row says of its control beyond its kind, place and content, set once it is built.
void describe(QWidget* window, QWidget* control, const Control& row)
{
    if (row.accessibleName)
        control->setAccessibleName(fromRow(row.accessibleName));
    auto* view = qobject_cast<PictureView*>(control);
    if ((row.labelFor || row.readAs != PictureView::ReadAs::Automatic) && !view)
        malformedRow(row, "only a picture labels another control or is read as text or a heading");
    if (view) {
        view->setReadAs(row.readAs);
        if (row.labelFor)
            view->setLabelFor(kit::control<QWidget>(window, row.labelFor));
    }
    auto* label = qobject_cast<TextLabel*>(control);
    if ((row.quiet || row.notice || row.key || row.wrapsBefore) && !label)
        malformedRow(row, "only a label is quiet, a notice, has a key or wraps short of a picture");
    if (row.key && row.kind != Kind::ClickLabel)
        malformedRow(row, "only a clickable label has a key");
    if (label) {
        if (row.quiet)
            label->setQuiet(true);
        label->setNotice(row.notice);
        if (row.key) {
            const QKeySequence key(QString::fromUtf16(row.key), QKeySequence::PortableText);
            if (key.isEmpty())
                malformedRow(row, "a key QKeySequence cannot read");
            label->setKey(key);
        }
        if (row.wrapsBefore) {
            // The label's own box is kept, for its place and its click area; only the text
            // stops short.
            const int air = scaledEdge(2, scaleOf(window));
            const QWidget* obstacle = kit::control<QWidget>(window, row.wrapsBefore);
            const int right = label->geometry().right() - obstacle->geometry().left() + 1 + air;
            label->setContentsMargins(0, 0, right, 0);
        }
    }
}

} // namespace

void buildForm(QWidget* window, std::span<const Control> controls)
{
    // The controls' faces are the embedded ones: registered before the first control can lay
    // out text, and no sooner, so that a window can be put on the screen before any font work.
    art::registerFonts();
    const qreal scale = scaleOf(window);
    std::vector<QWidget*> built;
    built.reserve(controls.size());
    for (const Control& row : controls) {
        const QString name = QString::fromUtf16(row.name);
        const QString text = fromRow(row.text);
        const QString lettering = fromRow(row.lettering);
        QWidget* parent = window;
        QPoint origin;
        if (row.parent) {
            parent = kit::control<Panel>(window, row.parent);
            origin = parent->pos();
        }

        QWidget* control = nullptr;
        switch (row.kind) {
        case Kind::PictureButton: {
            if (!row.picture)
                malformedRow(row, "a picture button without its picture");
            auto* button = new PictureButton(*row.picture, lettering, parent);
            button->setScale(scale);
            control = button;
            break;
        }
        case Kind::Picture:
        case Kind::ClickPicture: {
            if (!row.picture)
                malformedRow(row, "a picture without its picture");
            auto* view = new PictureView(*row.picture, parent);
            view->setScale(scale);
            view->setClickable(row.kind == Kind::ClickPicture);
            if (!lettering.isEmpty())
                view->setAccessibleName(lettering);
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
        case Kind::Line: {
            // The end points are pixels of the line, each at its scaled place: lines that meet
            // at a point meet there drawn smaller too, and a line stays one pixel wide.
            const QPoint from(scaledEdge(row.left, scale), scaledEdge(row.top, scale));
            const QPoint to(scaledEdge(row.right, scale), scaledEdge(row.bottom, scale));
            control = Stroke::line(from - origin, to - origin, parent);
            break;
        }
        case Kind::Outline:
            control = Stroke::outline(parent);
            break;
        case Kind::Panel:
            control = new Panel(parent);
            break;
        case Kind::TextBox: {
            auto* box = new TextBox(text, parent);
            if (row.font)
                box->setFace(art::font(*row.font, scale));
            control = box;
            break;
        }
        }
        // Painted with the window, so that neither showing it nor playing on it paints a picture;
        // a picture no window built so far shows is not painted at all.
        // A window drawn smaller shows a picture at its own size painted at the scale, and
        // stretches it from the one at its own size.
        if (row.picture) {
            art::pixmap(*row.picture);
            if (scale != 1.0)
                art::pixmap(*row.picture, scale);
        }
        control->setObjectName(name);
        if (row.kind != Kind::Line)
            control->setGeometry(scaledBox(row, scale).translated(-origin));
        if (row.font && row.kind != Kind::TextBox)
            control->setFont(art::font(*row.font, scale));
        control->setEnabled(row.enabled);
        if (!row.visible)
            control->setVisible(false);
        else if (window->isVisible())
            control->show(); // a window already on its way to the screen shows what is added to it
        built.push_back(control);
    }
    // Once every row is built: a label may name a control that comes after it.
    for (std::size_t i = 0; i < built.size(); ++i)
        describe(window, built[i], controls[i]);
}

} // namespace kelvarn::kit
