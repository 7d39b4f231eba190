#include "kit/accessibility.h"

#include "kit/controls.h"
#include "kit/gamewindow.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QFontMetrics>

#include <algorithm>

namespace kelvarn::kit {

namespace {

// Decoration says nothing: the dice scattered over a window, its lines and frames.
bool isSilent(const QWidget* widget)
{
    if (const auto* view = qobject_cast<const PictureView*>(widget))
        return view->isDecoration();
    return qobject_cast<const Stroke*>(widget) != nullptr;
}

// Two controls are read on one line when they share at least half the height of the smaller.
bool onOneLine(const QRect& a, const QRect& b)
{
    const int shared = std::min(a.bottom(), b.bottom()) - std::max(a.top(), b.top()) + 1;
    return 2 * shared >= std::min(a.height(), b.height());
}

// The windows are built back to front, for their stacking; a reader wants them line by line, top
// to bottom and left to right, as the eye takes them in.
QList<QWidget*> inReadingOrder(QList<QWidget*> controls)
{
    std::stable_sort(controls.begin(), controls.end(),
        [](const QWidget* a, const QWidget* b) { return a->y() < b->y(); });
    QList<QWidget*> ordered;
    auto lineBegin = controls.begin();
    while (lineBegin != controls.end()) {
        const QRect first = (*lineBegin)->geometry();
        auto lineEnd = std::find_if(lineBegin, controls.end(),
            [&first](const QWidget* w) { return !onOneLine(first, w->geometry()); });
        QList<QWidget*> line(lineBegin, lineEnd);
        std::stable_sort(line.begin(), line.end(), [](const QWidget* a, const QWidget* b) { return a->x() < b->x(); });
        ordered.append(line);
        lineBegin = lineEnd;
    }
    return ordered;
}

// A window as a screen reader walks it: its controls in reading order, without the decoration.
class WindowAccessible final : public QAccessibleWidget {
public:
    explicit WindowAccessible(QWidget* window)
        : QAccessibleWidget(window, QAccessible::Window)
    {
    }

    int childCount() const override { return int(readable().size()); }

    QAccessibleInterface* child(int index) const override
    {
        const QList<QWidget*> children = readable();
        if (index < 0 || index >= children.size())
            return nullptr;
        return QAccessible::queryAccessibleInterface(children.at(index));
    }

    int indexOfChild(const QAccessibleInterface* child) const override
    {
        if (!child)
            return -1;
        return int(readable().indexOf(qobject_cast<QWidget*>(child->object())));
    }

private:
    QList<QWidget*> readable() const
    {
        QList<QWidget*> children;
        for (QObject* object : widget()->children()) {
            auto* child = qobject_cast<QWidget*>(object);
            if (child && !child->isWindow() && !isSilent(child))
                children.append(child);
        }
        return inReadingOrder(children);
    }
};

// A control that acts as a button, as assistive technology sees it: a push button to press while
// it is enabled; otherwise what it is of its own.
class ClickableAccessible : public QAccessibleWidget {
public:
    ClickableAccessible(QWidget* control, Clickable& clickable, QAccessible::Role ownRole)
        : QAccessibleWidget(control, ownRole)
        , m_clickable(clickable)
    {
    }

    QAccessible::Role role() const override
    {
        return m_clickable.isClickable() ? QAccessible::PushButton : ownRole();
    }

    QStringList actionNames() const override
    {
        QStringList names = QAccessibleWidget::actionNames();
        if (m_clickable.isClickable() && widget()->isEnabled())
            names.prepend(pressAction());
        return names;
    }

    void doAction(const QString& action) override
    {
        if (action == pressAction())
            m_clickable.click();
        else
            QAccessibleWidget::doAction(action);
    }

protected:
    bool isClickable() const { return m_clickable.isClickable(); }

private:
    virtual QAccessible::Role ownRole() const { return QAccessibleWidget::role(); }

    Clickable& m_clickable;
};

class PictureAccessible final : public ClickableAccessible {
public:
    explicit PictureAccessible(PictureView* view)
        : ClickableAccessible(view, *view, QAccessible::Graphic)
    {
    }

    QString text(QAccessible::Text kind) const override
    {
        if (view()->isDecoration())
            return QString();
        return QAccessibleWidget::text(kind);
    }

    QStringList keyBindingsForAction(const QString& action) const override
    {
        if (action == pressAction() && isClickable())
            return { QStringLiteral("Space") };
        return QAccessibleWidget::keyBindingsForAction(action);
    }

    QList<QPair<QAccessibleInterface*, QAccessible::Relation>> relations(QAccessible::Relation match) const override
    {
        auto related = QAccessibleWidget::relations(match);
        if ((match & QAccessible::Labelled) && view()->labelFor())
            if (QAccessibleInterface* labelled = QAccessible::queryAccessibleInterface(view()->labelFor()))
                related.append({ labelled, QAccessible::Labelled });
        return related;
    }

private:
    QAccessible::Role ownRole() const override
    {
        switch (view()->readAs()) {
        case PictureView::ReadAs::Text:
            return QAccessible::StaticText;
        case PictureView::ReadAs::Heading:
            return QAccessible::Heading;
        case PictureView::ReadAs::Automatic:
        case PictureView::ReadAs::Image:
            break;
        }
        return QAccessible::Graphic;
    }

    PictureView* view() const { return static_cast<PictureView*>(widget()); }
};

class LabelAccessible final : public ClickableAccessible {
public:
    explicit LabelAccessible(TextLabel* label)
        : ClickableAccessible(label, *label, QAccessible::StaticText)
    {
    }

    QString text(QAccessible::Text kind) const override
    {
        if (kind != QAccessible::Name)
            return QAccessibleWidget::text(kind);
        // A quiet label keeps a name of its own only to silence the toolkit's announcements.
        if (!label()->isQuiet() && !label()->accessibleName().isEmpty())
            return label()->accessibleName();
        return label()->text();
    }

    QAccessible::State state() const override
    {
        QAccessible::State state = QAccessibleWidget::state();
        state.readOnly = true;
        return state;
    }

    QStringList keyBindingsForAction(const QString& action) const override
    {
        if (action == pressAction() && isClickable() && !label()->key().isEmpty())
            return { label()->key().toString(QKeySequence::PortableText) };
        return QAccessibleWidget::keyBindingsForAction(action);
    }

private:
    QAccessible::Role ownRole() const override
    {
        return label()->isNotice() ? QAccessible::Notification : QAccessible::StaticText;
    }

    TextLabel* label() const { return static_cast<TextLabel*>(widget()); }
};

// The one-line text box as assistive technology reads it. The toolkit's own reading of a line
// edit gives the attributes of every character as a run of no length (from the offset asked for
// to the same offset); a screen reader that splits the line into runs to speak it then finds no
// run with text in it, and says nothing of what is in the box when the box gets the focus.
// Here the whole text is one run, as it is: the box has one font and no language of its own.
class TextBoxAccessible final : public QAccessibleWidget,
                                public QAccessibleTextInterface,
                                public QAccessibleEditableTextInterface {
public:
    explicit TextBoxAccessible(TextBox* box)
        : QAccessibleWidget(box, QAccessible::EditableText)
    {
    }

    void* interface_cast(QAccessible::InterfaceType type) override
    {
        if (type == QAccessible::TextInterface)
            return static_cast<QAccessibleTextInterface*>(this);
        if (type == QAccessible::EditableTextInterface)
            return box()->isReadOnly() ? nullptr : static_cast<QAccessibleEditableTextInterface*>(this);
        return QAccessibleWidget::interface_cast(type);
    }

    QString text(QAccessible::Text kind) const override
    {
        if (kind == QAccessible::Value)
            return box()->text();
        return QAccessibleWidget::text(kind);
    }

    void setText(QAccessible::Text kind, const QString& text) override
    {
        if (kind == QAccessible::Value)
            box()->setText(text);
        else
            QAccessibleWidget::setText(kind, text);
    }

    QAccessible::State state() const override
    {
        QAccessible::State state = QAccessibleWidget::state();
        state.editable = !box()->isReadOnly();
        state.readOnly = box()->isReadOnly();
        state.selectableText = true;
        return state;
    }

    // QAccessibleTextInterface
    void selection(int selectionIndex, int* startOffset, int* endOffset) const override
    {
        *startOffset = *endOffset = 0;
        if (selectionIndex != 0 || !box()->hasSelectedText())
            return;
        *startOffset = box()->selectionStart();
        *endOffset = box()->selectionEnd();
    }
    int selectionCount() const override { return box()->hasSelectedText() ? 1 : 0; }
    void addSelection(int startOffset, int endOffset) override { setSelection(0, startOffset, endOffset); }
    void removeSelection(int selectionIndex) override
    {
        if (selectionIndex == 0)
            box()->deselect();
    }
    void setSelection(int selectionIndex, int startOffset, int endOffset) override
    {
        if (selectionIndex != 0)
            return;
        const int start = clamped(startOffset);
        box()->setSelection(start, clamped(endOffset) - start);
    }
    int cursorPosition() const override { return box()->cursorPosition(); }
    void setCursorPosition(int position) override { box()->setCursorPosition(clamped(position)); }
    QString text(int startOffset, int endOffset) const override
    {
        const int start = clamped(startOffset);
        return box()->text().mid(start, std::max(0, clamped(endOffset) - start));
    }
    int characterCount() const override { return int(box()->text().size()); }
    QRect characterRect(int offset) const override
    {
        const QString shown = box()->displayText();
        if (offset < 0 || offset >= shown.size())
            return {};
        const QFontMetrics metrics = box()->fontMetrics();
        const QRect inside = box()->contentsRect().marginsRemoved(box()->textMargins());
        const int left = inside.left() + metrics.horizontalAdvance(shown.left(offset));
        const QRect local(left, inside.top(), metrics.horizontalAdvance(shown.at(offset)), inside.height());
        return QRect(box()->mapToGlobal(local.topLeft()), local.size());
    }
    int offsetAtPoint(const QPoint& point) const override { return box()->cursorPositionAt(box()->mapFromGlobal(point)); }
    void scrollToSubstring(int, int) override { }
    QString attributes(int offset, int* startOffset, int* endOffset) const override
    {
        *startOffset = 0;
        *endOffset = characterCount();
        if (offset < 0 || offset > characterCount())
            *startOffset = *endOffset = -1;
        return QString();
    }

    // QAccessibleEditableTextInterface
    void deleteText(int startOffset, int endOffset) override { replaceText(startOffset, endOffset, QString()); }
    void insertText(int offset, const QString& text) override { replaceText(offset, offset, text); }
    void replaceText(int startOffset, int endOffset, const QString& text) override
    {
        const int start = clamped(startOffset);
        QString changed = box()->text();
        changed.replace(start, std::max(0, clamped(endOffset) - start), text);
        box()->setText(changed);
    }

private:
    TextBox* box() const { return static_cast<TextBox*>(widget()); }
    int clamped(int offset) const { return std::clamp(offset, 0, characterCount()); }
};

QAccessibleInterface* accessibleFor(const QString&, QObject* object)
{
    if (auto* box = qobject_cast<TextBox*>(object))
        return new TextBoxAccessible(box);
    if (auto* view = qobject_cast<PictureView*>(object))
        return new PictureAccessible(view);
    if (auto* label = qobject_cast<TextLabel*>(object))
        return new LabelAccessible(label);
    if (auto* window = qobject_cast<GameWindow*>(object))
        return new WindowAccessible(window);
    return nullptr;
}

} // namespace

void installAccessibility()
{
    // The toolkit lists a factory once, however often it is installed.
    QAccessible::installFactory(&accessibleFor);
}

} // namespace kelvarn::kit
