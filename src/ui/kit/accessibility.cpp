#include "kit/accessibility.h"

#include "kit/controls.h"
#include "kit/gamewindow.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QFontMetrics>
#include <QTextLayout>
#include <QtGlobal>

#include <algorithm>
#include <cmath>
#include <memory>
#include <tuple>
#include <utility>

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

using Relations = QList<QPair<QAccessibleInterface*, QAccessible::Relation>>;

// Qt 6.4 has no flow relations; 6.8 has them and hands them on to AT-SPI as flows-to, which a
// say-all follows before the tree's order.
#if QT_VERSION >= QT_VERSION_CHECK(6, 8, 0)
// The panel of the window that stands for a control (see Panel), if one does.
Panel* panelReadAfter(const QWidget* control)
{
    const auto panels = control->window()->findChildren<Panel*>();
    const auto found = std::find_if(panels.begin(), panels.end(),
        [control](const Panel* panel) { return panel->readAfter() == control; });
    return found != panels.end() ? *found : nullptr;
}

// Where a screen reader's reading goes on from a control where the tree's order would take it
// elsewhere: from a control that a panel stands for into the panel, which the tree has before the
// control; from the panel's last control on to what follows that control in the window, or to the
// window itself where nothing does: the tree's order would lead from the panel back to the control.
// On a window read from its top by a control (see GameWindow::setReadFromTopBy): from that
// control to the window's first object, and from the object the tree has just before it on to
// what follows it, or to the window itself where nothing does.
QAccessibleInterface* readsOnInWindow(QWidget* control)
{
    auto* window = qobject_cast<GameWindow*>(control->window());
    QWidget* start = window ? window->readFromTopBy() : nullptr;
    if (!start)
        return nullptr;
    QAccessibleInterface* page = QAccessible::queryAccessibleInterface(window);
    if (!page || page->childCount() == 0)
        return nullptr;
    const int at = page->indexOfChild(QAccessible::queryAccessibleInterface(start));
    if (at < 0)
        return nullptr;
    if (control == start)
        return at > 0 ? page->child(0) : nullptr;
    if (at == 0 || page->indexOfChild(QAccessible::queryAccessibleInterface(control)) != at - 1)
        return nullptr;
    return at + 1 < page->childCount() ? page->child(at + 1) : page;
}

QAccessibleInterface* readsOnTo(QWidget* control)
{
    if (QAccessibleInterface* next = readsOnInWindow(control))
        return next;
    if (Panel* panel = panelReadAfter(control)) {
        QAccessibleInterface* block = QAccessible::queryAccessibleInterface(panel);
        return block && block->childCount() > 0 ? block->child(0) : nullptr;
    }
    auto* panel = qobject_cast<Panel*>(control->parentWidget());
    if (!panel || !panel->readAfter())
        return nullptr;
    QAccessibleInterface* block = QAccessible::queryAccessibleInterface(panel);
    if (!block || block->indexOfChild(QAccessible::queryAccessibleInterface(control)) != block->childCount() - 1)
        return nullptr;
    QAccessibleInterface* window = QAccessible::queryAccessibleInterface(panel->readAfter()->window());
    if (!window)
        return nullptr;
    const int next = window->indexOfChild(QAccessible::queryAccessibleInterface(panel->readAfter())) + 1;
    return next > 0 && next < window->childCount() ? window->child(next) : window;
}

#endif

// The reading flow among a control's relations. A relation names what the other object is to this
// one: the next object flows from this.
void addReadingFlow(QWidget* control, QAccessible::Relation match, Relations& related)
{
#if QT_VERSION >= QT_VERSION_CHECK(6, 8, 0)
    if (match & QAccessible::FlowsFrom)
        if (QAccessibleInterface* next = readsOnTo(control))
            related.append({ next, QAccessible::FlowsFrom });
#else
    Q_UNUSED(control);
    Q_UNUSED(match);
    Q_UNUSED(related);
#endif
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

// A text a screen reader reads and cannot change: what `shown()` gives, one run, no caret and no
// selection. What lays the text out (where a character stands) is the control's own.
class ReadOnlyText : public QAccessibleTextInterface {
public:
    void selection(int, int* startOffset, int* endOffset) const override { *startOffset = *endOffset = 0; }
    int selectionCount() const override { return 0; }
    void addSelection(int, int) override { }
    void removeSelection(int) override { }
    void setSelection(int, int, int) override { }
    int cursorPosition() const override { return 0; }
    void setCursorPosition(int) override { }
    QString text(int startOffset, int endOffset) const override
    {
        const int start = clamped(startOffset);
        return shown().mid(start, std::max(0, clamped(endOffset) - start));
    }
    int characterCount() const override { return int(shown().size()); }
    void scrollToSubstring(int, int) override { }
    QString attributes(int offset, int* startOffset, int* endOffset) const override
    {
        *startOffset = 0;
        *endOffset = characterCount();
        if (offset < 0 || offset > characterCount())
            *startOffset = *endOffset = -1;
        return QString();
    }

protected:
    virtual QString shown() const = 0;
    int clamped(int offset) const { return std::clamp(offset, 0, characterCount()); }
};

// A picture as assistive technology reads it. Lettering read as text or as a heading offers its
// words through the text interface, read-only, as a label does: a screen reader that reads a
// window's objects one after the other (a say-all) reads their text, not their names.
class PictureAccessible final : public ClickableAccessible, public ReadOnlyText {
public:
    explicit PictureAccessible(PictureView* view)
        : ClickableAccessible(view, *view, QAccessible::Graphic)
    {
    }

    void* interface_cast(QAccessible::InterfaceType type) override
    {
        if (type == QAccessible::TextInterface)
            return readAsText() ? static_cast<QAccessibleTextInterface*>(this) : nullptr;
        return ClickableAccessible::interface_cast(type);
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
        addReadingFlow(widget(), match, related);
        return related;
    }

    // The words are drawn, not laid out: each character stands for the whole picture.
    QRect characterRect(int offset) const override
    {
        if (offset < 0 || offset >= characterCount())
            return {};
        return QRect(view()->mapToGlobal(QPoint(0, 0)), view()->size());
    }
    int offsetAtPoint(const QPoint& point) const override
    {
        return characterCount() > 0 && view()->rect().contains(view()->mapFromGlobal(point)) ? 0 : -1;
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
    bool readAsText() const
    {
        return !isClickable() && !view()->isDecoration()
            && (view()->readAs() == PictureView::ReadAs::Text || view()->readAs() == PictureView::ReadAs::Heading);
    }
    QString shown() const override { return view()->isVisible() ? view()->accessibleName() : QString(); }
};

// A label as assistive technology reads it: its name, and, where it is read as text, its text
// through the text interface, which is what a screen reader that reads a window's objects one
// after the other (a say-all) reads. The text is what the label shows: nothing while it is hidden
// (a hidden label would otherwise be read with the rest), else its whole text, read-only, one run
// in the label's font. A label that acts as a button is read by its name, as a button is: the
// corner's "?" would say nothing of what it does.
class LabelAccessible final : public ClickableAccessible, public ReadOnlyText {
public:
    explicit LabelAccessible(TextLabel* label)
        : ClickableAccessible(label, *label, QAccessible::StaticText)
    {
    }

    void* interface_cast(QAccessible::InterfaceType type) override
    {
        if (type == QAccessible::TextInterface)
            return isClickable() ? nullptr : static_cast<QAccessibleTextInterface*>(this);
        return ClickableAccessible::interface_cast(type);
    }

    QString text(QAccessible::Text kind) const override
    {
        if (kind != QAccessible::Name)
            return QAccessibleWidget::text(kind);
        // A quiet label keeps a name of its own only to silence the toolkit's announcements.
        if (!label()->isQuiet() && !label()->accessibleName().isEmpty())
            return label()->accessibleName();
        return label()->lead() + label()->text();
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

    Relations relations(QAccessible::Relation match) const override
    {
        Relations related = QAccessibleWidget::relations(match);
        addReadingFlow(widget(), match, related);
        return related;
    }

    // The lead is heard, not shown: its characters stand where the shown text begins.
    QRect characterRect(int offset) const override
    {
        if (offset < 0 || offset >= characterCount())
            return {};
        offset = std::max(0, offset - leadLength());
        const auto layout = laidOut();
        const QTextLine line = layout->lineForTextPosition(offset);
        if (!line.isValid())
            return {};
        const qreal left = line.cursorToX(offset);
        const qreal right = line.cursorToX(offset + 1);
        const QRect local = QRectF(std::min(left, right), line.y(), std::abs(right - left), line.height())
                                .toAlignedRect()
                                .translated(label()->contentsRect().topLeft());
        return QRect(label()->mapToGlobal(local.topLeft()), local.size());
    }
    int offsetAtPoint(const QPoint& point) const override
    {
        const QPointF local = label()->mapFromGlobal(point) - label()->contentsRect().topLeft();
        const auto layout = laidOut();
        for (int i = 0; i < layout->lineCount(); ++i) {
            const QTextLine line = layout->lineAt(i);
            if (local.y() >= line.y() && local.y() < line.y() + line.height() && local.x() >= 0
                && local.x() < line.naturalTextWidth())
                return std::min(leadLength() + line.xToCursor(local.x(), QTextLine::CursorOnCharacter),
                    characterCount() - 1);
        }
        return -1;
    }

private:
    QAccessible::Role ownRole() const override
    {
        return label()->isNotice() ? QAccessible::Notification : QAccessible::StaticText;
    }

    TextLabel* label() const { return static_cast<TextLabel*>(widget()); }
    // What is read: the lead, then the text shown.
    QString shown() const override { return label()->isVisible() ? label()->lead() + label()->text() : QString(); }
    int leadLength() const { return label()->isVisible() ? int(label()->lead().size()) : 0; }

    // The shown text in lines as the label wraps it, at word boundaries inside its box.
    std::unique_ptr<QTextLayout> laidOut() const
    {
        auto layout = std::make_unique<QTextLayout>(label()->isVisible() ? label()->text() : QString(), label()->font());
        QTextOption option(label()->alignment());
        option.setWrapMode(QTextOption::WordWrap);
        layout->setTextOption(option);
        const qreal width = label()->contentsRect().width();
        qreal top = 0;
        layout->beginLayout();
        for (QTextLine line = layout->createLine(); line.isValid(); line = layout->createLine()) {
            line.setLineWidth(width);
            line.setPosition(QPointF(0, top));
            top += line.height();
        }
        layout->endLayout();
        return layout;
    }
};

// A picture button, read as the toolkit reads a push button: the toolkit's own reading cannot be
// extended, and the statistics' Ok needs the reading flow into the table it stands for.
class PictureButtonAccessible final : public QAccessibleWidget {
public:
    explicit PictureButtonAccessible(PictureButton* button)
        : QAccessibleWidget(button, QAccessible::PushButton)
    {
        addControllingSignal(QStringLiteral("clicked()"));
    }

    QAccessible::State state() const override
    {
        QAccessible::State state = QAccessibleWidget::state();
        state.pressed = button()->isDown();
        state.defaultButton = button()->isDefault();
        return state;
    }

    QStringList actionNames() const override
    {
        QStringList names = QAccessibleWidget::actionNames();
        if (widget()->isEnabled())
            names.prepend(pressAction());
        return names;
    }

    void doAction(const QString& action) override
    {
        if (action != pressAction())
            QAccessibleWidget::doAction(action);
        else if (widget()->isEnabled())
            button()->animateClick();
    }

    QStringList keyBindingsForAction(const QString& action) const override
    {
        if (action == pressAction() && !button()->shortcut().isEmpty())
            return { button()->shortcut().toString(QKeySequence::PortableText) };
        return QAccessibleWidget::keyBindingsForAction(action);
    }

    Relations relations(QAccessible::Relation match) const override
    {
        Relations related = QAccessibleWidget::relations(match);
        addReadingFlow(widget(), match, related);
        return related;
    }

private:
    PictureButton* button() const { return static_cast<PictureButton*>(widget()); }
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
    // Pieces of the whole text, however long: a copy of what is asked for only.
    QString text(int startOffset, int endOffset) const override
    {
        const int start = clamped(startOffset);
        return box()->text().mid(start, std::max(0, clamped(endOffset) - start));
    }
    int characterCount() const override { return int(box()->text().size()); }
    // The toolkit finds characters and words by going over the whole text at each question; here
    // the box's own stops answer, which look at the text around the offset only. Lines,
    // sentences and paragraphs are the whole text, as for the toolkit.
    QString textAtOffset(int offset, QAccessible::TextBoundaryType boundary, int* startOffset, int* endOffset) const override
    {
        return piece(offset, boundary, 0, startOffset, endOffset);
    }
    QString textBeforeOffset(int offset, QAccessible::TextBoundaryType boundary, int* startOffset, int* endOffset) const override
    {
        return piece(offset, boundary, -1, startOffset, endOffset);
    }
    QString textAfterOffset(int offset, QAccessible::TextBoundaryType boundary, int* startOffset, int* endOffset) const override
    {
        return piece(offset, boundary, 1, startOffset, endOffset);
    }
    QRect characterRect(int offset) const override
    {
        const QRect local = box()->characterRect(offset);
        if (local.isNull())
            return {};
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
        box()->setSelection(start, std::max(0, clamped(endOffset) - start));
        box()->insert(text);
    }

private:
    TextBox* box() const { return static_cast<TextBox*>(widget()); }
    int clamped(int offset) const { return std::clamp(offset, 0, characterCount()); }

    // The character or word at the offset (`step` 0), the one before it (-1) or after it (1).
    QString piece(int offset, QAccessible::TextBoundaryType boundary, int step, int* startOffset, int* endOffset) const
    {
        *startOffset = *endOffset = -1;
        const int count = characterCount();
        if (offset == -2)
            offset = box()->cursorPosition();
        if (offset < 0 || offset > count)
            return QString();
        if (boundary != QAccessible::CharBoundary && boundary != QAccessible::WordBoundary) {
            if (step != 0)
                return QString();
            *startOffset = 0;
            *endOffset = count;
            return box()->text();
        }
        const auto span = [&](int at) -> std::pair<int, int> {
            if (boundary == QAccessible::CharBoundary)
                return { at, int(box()->line().nextCursorPosition(at)) };
            const auto [start, end] = box()->line().wordAt(at);
            return { int(start), int(end) };
        };
        auto [start, end] = span(offset);
        if (step < 0) {
            if (start == 0)
                return QString();
            const int before = boundary == QAccessible::CharBoundary ? int(box()->line().previousCursorPosition(start))
                                                                       : int(box()->line().previousWordPosition(start));
            std::tie(start, end) = span(before);
        } else if (step > 0) {
            if (end >= count)
                return QString();
            std::tie(start, end) = span(end);
        }
        *startOffset = start;
        *endOffset = end;
        return text(start, end);
    }
};

QAccessibleInterface* accessibleFor(const QString&, QObject* object)
{
    if (auto* box = qobject_cast<TextBox*>(object))
        return new TextBoxAccessible(box);
    if (auto* view = qobject_cast<PictureView*>(object))
        return new PictureAccessible(view);
    if (auto* label = qobject_cast<TextLabel*>(object))
        return new LabelAccessible(label);
    if (auto* button = qobject_cast<PictureButton*>(object))
        return new PictureButtonAccessible(button);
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
