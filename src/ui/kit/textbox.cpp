#include "kit/textbox.h"

#include <QAccessible>
#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QDrag>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QIcon>
#include <QInputMethod>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>
#include <QStyle>
#include <QStyleHints>
#include <QStyleOptionFrame>
#include <QTextCharFormat>

#include <algorithm>
#include <bitset>
#include <limits>
#include <utility>

namespace kelvarn::kit {

namespace {

// The toolkit's line edit keeps its text this far inside the style's contents rectangle.
constexpr int horizontalMargin = 2;
// How much text around the scroll position and the cursor is laid out: this many code units on
// either side, and one more for each pixel of the box's width, enough to fill the line from
// wherever it is scrolled to.
constexpr qsizetype stretchAround = 256;
// Marks beyond this many on one base are left out of the layout: they stack on the same spot,
// far above the line, where nobody sees them, and shaping them all takes seconds.
constexpr qsizetype marksShown = 64;
// How far the text surrounding the cursor reaches for an input method, on either side.
constexpr qsizetype surroundingReach = 1024;
// The text's direction is that of its first strong character within this much of its start.
constexpr qsizetype directionProbe = 4096;

// The shortcut a context menu shows beside a word, as the desktop asks (none for UnknownKey).
QString accelerator(QKeySequence::StandardKey key)
{
    if (QCoreApplication::testAttribute(Qt::AA_DontShowShortcutsInContextMenus)
        || !QGuiApplication::styleHints()->showShortcutsInContextMenus())
        return QString();
    const QString shortcut = QKeySequence(key).toString(QKeySequence::NativeText);
    return shortcut.isEmpty() ? QString() : u'\t' + shortcut;
}

// The toolkit's words, in the toolkit's translations where the game has them.
QString lineEditWord(const char* text)
{
    return QCoreApplication::translate("QLineEdit", text);
}

bool acceptableInput(const QKeyEvent* event)
{
    const QString text = event->text();
    if (text.isEmpty())
        return false;
    const QChar c = text.at(0);
    // Joiners and direction marks, which Ctrl+Shift types on some keyboards.
    if (c.category() == QChar::Other_Format)
        return true;
    // Ctrl and Ctrl+Shift are commands; AltGr (Ctrl+Alt) types.
    if (event->modifiers() == Qt::ControlModifier || event->modifiers() == (Qt::ShiftModifier | Qt::ControlModifier))
        return false;
    if (c.isPrint() || c.category() == QChar::Other_PrivateUse)
        return true;
    return c.isHighSurrogate() && text.size() > 1 && text.at(1).isLowSurrogate();
}

// Whether Left and Right leave a selection at its edge, as on the X11 desktops, or step on from
// the cursor, as the toolkit's Windows keyboard scheme does (its offscreen platform has that one).
// The toolkit keeps the scheme to itself, so its own line edit is asked, once.
bool arrowsStopAtSelectionEdge()
{
    static const bool atEdge = [] {
        QLineEdit probe(QStringLiteral("ab"));
        probe.selectAll();
        QKeyEvent left(QEvent::KeyPress, Qt::Key_Left, Qt::NoModifier);
        QCoreApplication::sendEvent(&probe, &left);
        return probe.cursorPosition() == 0;
    }();
    return atEdge;
}

} // namespace

// The stretch of the text that is laid out: the text from `from` to `to`, with each run of marks
// beyond marksShown on one base left out (a cut), and control characters shown as blanks.
struct TextBox::Shown {
    struct Cut {
        qsizetype shownAt;
        qsizetype textFrom;
        qsizetype textTo;
    };

    qsizetype from = 0;
    qsizetype to = 0;
    bool reachesEnd = false;
    std::vector<Cut> cuts;
    QTextLayout layout;
    int ascent = 0;

    qsizetype toShown(qsizetype position) const
    {
        position = std::clamp(position, from, to);
        qsizetype shown = position - from;
        for (const Cut& cut : cuts) {
            if (position >= cut.textTo)
                shown -= cut.textTo - cut.textFrom;
            else if (position > cut.textFrom)
                shown -= position - cut.textFrom;
            else
                break;
        }
        return shown;
    }

    // A position at a cut is the end of the marks left out: where the cursor stands after them.
    qsizetype toText(qsizetype shown) const
    {
        qsizetype position = from + shown;
        for (const Cut& cut : cuts) {
            if (shown < cut.shownAt)
                break;
            position += cut.textTo - cut.textFrom;
        }
        return std::min(position, to);
    }

    QTextLine line() const { return layout.lineAt(0); }
};

TextBox::TextBox(const QString& text, QWidget* parent)
    : QWidget(parent)
    , m_line(text)
{
    // As the toolkit's line edit sets itself up.
    setCursor(Qt::IBeamCursor);
    setFocusPolicy(Qt::StrongFocus);
    setAttribute(Qt::WA_InputMethodEnabled);
    setSizePolicy(QSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed, QSizePolicy::LineEdit));
    setBackgroundRole(QPalette::Base);
    setAttribute(Qt::WA_KeyCompression);
    setMouseTracking(true);
    setAcceptDrops(true);
    setAttribute(Qt::WA_MacShowFocusRect);
    m_mouseYThreshold = QGuiApplication::styleHints()->mouseQuickSelectionThreshold();
    m_toldCursor = m_toldAnchor = m_line.cursor();
}

TextBox::~TextBox() = default;

void TextBox::setFace(const QFont& font)
{
    m_withFallbacks = font;
    QFont face = font;
    face.setFamilies({ font.families().value(0, font.family()) });
    face.setStyleStrategy(QFont::NoFontMerging);
    setFont(face);
}

// Only what the player brought in is looked at, each character once: a paste of ten million
// digits asks the face about one.
void TextBox::takeFallbacksFor(const QString& inserted)
{
    if (inserted.isEmpty() || !(font().styleStrategy() & QFont::NoFontMerging))
        return;
    const QFontMetrics face(font());
    std::bitset<0x10000> asked;
    for (qsizetype i = 0; i < inserted.size(); ++i) {
        char32_t character = inserted.at(i).unicode();
        if (QChar::isHighSurrogate(character) && i + 1 < inserted.size() && inserted.at(i + 1).isLowSurrogate()) {
            character = QChar::surrogateToUcs4(inserted.at(i), inserted.at(i + 1));
            ++i;
        }
        if (character < asked.size()) {
            if (asked[character])
                continue;
            asked[character] = true;
        }
        if (!face.inFontUcs4(character)) {
            setFont(m_withFallbacks);
            return;
        }
    }
}

template <typename Operation>
void TextBox::change(Operation&& operation, bool edited)
{
    operation();
    const std::vector<EditableLine::Change> changes = m_line.takeChanges();
    const bool telling = QAccessible::isActive();
    for (const EditableLine::Change& done : changes) {
        // The scroll position stays with the text it stood at.
        const qsizetype removedEnd = done.at + done.removed.size();
        if (m_origin >= removedEnd)
            m_origin += done.inserted.size() - done.removed.size();
        else if (m_origin > done.at)
            m_origin = done.at;
        if (telling) {
            if (!done.removed.isEmpty()) {
                QAccessibleTextRemoveEvent removed(this, int(done.at), done.removed);
                QAccessible::updateAccessibility(&removed);
            }
            if (!done.inserted.isEmpty()) {
                QAccessibleTextInsertEvent inserted(this, int(done.at), done.inserted);
                QAccessible::updateAccessibility(&inserted);
            }
        }
        if (edited)
            takeFallbacksFor(done.inserted);
    }
    m_origin = std::clamp<qsizetype>(m_origin, 0, m_line.size());

    const qsizetype oldCursor = std::exchange(m_toldCursor, m_line.cursor());
    const qsizetype oldAnchor = std::exchange(m_toldAnchor, m_line.anchor());
    const bool hadSelection = oldCursor != oldAnchor;
    const bool cursorMoved = oldCursor != m_line.cursor();
    const bool selectionChanged = (hadSelection || m_line.hasSelection())
        && (oldCursor != m_line.cursor() || oldAnchor != m_line.anchor() || !changes.empty());
    if (!changes.empty() || cursorMoved || selectionChanged)
        invalidate();

    if (!changes.empty()) {
        if (edited)
            Q_EMIT textEdited(text());
        Q_EMIT textChanged(text());
    }
    if (selectionChanged) {
        if (m_preedit.isEmpty()) {
            QStyleOptionFrame option;
            initStyleOption(&option);
            setCursorVisible(m_line.hasSelection()
                    ? style()->styleHint(QStyle::SH_BlinkCursorWhenTextSelected, &option, this)
                    : hasFocus());
        }
        Q_EMIT this->selectionChanged();
        if (telling) {
            QAccessibleTextSelectionEvent selection(this, selectionStart(), selectionEnd());
            selection.setCursorPosition(cursorPosition());
            QAccessible::updateAccessibility(&selection);
        }
    }
    if (cursorMoved) {
        Q_EMIT cursorPositionChanged(int(oldCursor), cursorPosition());
        // With a selection, the selection's event tells of the cursor.
        if (telling && !m_line.hasSelection()) {
            QAccessibleTextCursorEvent moved(this, cursorPosition());
            QAccessible::updateAccessibility(&moved);
        }
    }
    update();
    updateMicroFocus();
}

void TextBox::setText(const QString& text)
{
    const QString old = m_line.text();
    m_origin = 0;
    m_hscroll = 0;
    m_line.setText(text);
    m_line.takeChanges();
    const bool changed = old != text;
    change([] {}, false);
    if (changed)
        Q_EMIT textChanged(this->text());
    // Told as a whole once the cursor has moved, as the toolkit's line edit tells a new text.
    if (changed && QAccessible::isActive()) {
        if (old.isEmpty()) {
            QAccessibleTextInsertEvent event(this, 0, text);
            event.setCursorPosition(cursorPosition());
            QAccessible::updateAccessibility(&event);
        } else if (text.isEmpty()) {
            QAccessibleTextRemoveEvent event(this, 0, old);
            event.setCursorPosition(cursorPosition());
            QAccessible::updateAccessibility(&event);
        } else {
            QAccessibleTextUpdateEvent event(this, 0, old, text);
            event.setCursorPosition(cursorPosition());
            QAccessible::updateAccessibility(&event);
        }
    }
}

void TextBox::clear()
{
    change(
        [this] {
            m_line.selectAll();
            m_line.removeSelection(EditableLine::Kind::Whole);
            m_line.separate();
        },
        false);
}

void TextBox::insert(const QString& text)
{
    change([&] { m_line.insert(text, EditableLine::Kind::Typing); });
}

void TextBox::setCursorPosition(int position)
{
    moveCursor(position, false);
}

void TextBox::moveCursor(qsizetype to, bool select)
{
    change([&] { m_line.moveCursor(to, select); });
}

void TextBox::setSelection(int start, int length)
{
    if (start < 0 || start > m_line.size())
        return;
    change([&] {
        if (length == 0)
            m_line.moveCursor(start, false);
        else
            m_line.setSelection(start, qsizetype(start) + length);
    });
}

void TextBox::selectAll()
{
    change([this] { m_line.selectAll(); });
}

void TextBox::deselect()
{
    change([this] { m_line.deselect(); });
}

void TextBox::setReadOnly(bool readOnly)
{
    if (m_readOnly == readOnly)
        return;
    m_readOnly = readOnly;
    setAttribute(Qt::WA_InputMethodEnabled, !readOnly);
    updateBlinking();
    update();
}

void TextBox::undo()
{
    if (!isUndoAvailable())
        return;
    change([this] { m_line.undo(); });
}

void TextBox::redo()
{
    if (!isRedoAvailable())
        return;
    change([this] { m_line.redo(); });
}

void TextBox::cut()
{
    if (m_readOnly || !hasSelectedText())
        return;
    copy();
    change([this] { m_line.removeSelection(EditableLine::Kind::Whole); });
}

void TextBox::copy() const
{
    const QString selected = selectedText();
    if (!selected.isEmpty())
        QGuiApplication::clipboard()->setText(selected, QClipboard::Clipboard);
}

void TextBox::paste()
{
    pasteFrom(QClipboard::Clipboard);
}

void TextBox::pasteFrom(int mode)
{
    if (m_readOnly)
        return;
    const QString clip = QGuiApplication::clipboard()->text(QClipboard::Mode(mode));
    if (clip.isEmpty() && !hasSelectedText())
        return;
    change([&] {
        m_line.separate();
        m_line.insert(clip, EditableLine::Kind::Whole);
    });
}

void TextBox::deleteSelected()
{
    if (!hasSelectedText())
        return;
    change([this] {
        m_line.removeSelection(EditableLine::Kind::Whole);
        m_line.separate();
    });
}

QRect TextBox::contentsArea() const
{
    QStyleOptionFrame option;
    initStyleOption(&option);
    return style()->subElementRect(QStyle::SE_LineEditContents, &option, this);
}

void TextBox::initStyleOption(QStyleOptionFrame* option) const
{
    option->initFrom(this);
    option->rect = contentsRect();
    option->lineWidth = style()->pixelMetric(QStyle::PM_DefaultFrameWidth, option, this);
    option->midLineWidth = 0;
    option->state |= QStyle::State_Sunken;
    if (m_readOnly)
        option->state |= QStyle::State_ReadOnly;
    option->features = QStyleOptionFrame::None;
}

Qt::LayoutDirection TextBox::textDirection() const
{
    const QStringView start = QStringView(text()).first(std::min(m_line.size(), directionProbe));
    if (start.isEmpty())
        return Qt::LeftToRight;
    return start.isRightToLeft() ? Qt::RightToLeft : Qt::LeftToRight;
}

void TextBox::invalidate()
{
    m_shown.reset();
}

const TextBox::Shown& TextBox::shown() const
{
    if (m_shown)
        return *m_shown;
    auto shown = std::make_unique<Shown>();
    const QString& whole = text();
    const qsizetype size = whole.size();
    const qsizetype cursor = m_line.cursor();
    const qsizetype around = stretchAround + std::max(0, width());

    // A cursor far from the scroll position (Home, End, a click of assistive technology) scrolls
    // as the toolkit's line edit would: it stands at the right edge after a move to the right,
    // at the left edge after one to the left.
    auto* self = const_cast<TextBox*>(this);
    if (std::abs(cursor - m_origin) > 4 * around) {
        self->m_hscroll = cursor > m_origin ? -(contentsArea().width() - 2 * horizontalMargin - 1) : 0;
        self->m_origin = cursor;
    }
    const qsizetype low = std::min(m_origin, cursor);
    const qsizetype high = std::max(m_origin, cursor);
    qsizetype from = low - around <= 0 ? 0 : m_line.previousCursorPosition(low - around + 1);
    qsizetype to = std::min(size, high + around);
    if (to < size && whole.at(to - 1).isHighSurrogate())
        ++to;

    QString string;
    string.reserve(to - from);
    qsizetype marks = 0;
    for (qsizetype at = from; at < to;) {
        const QChar c = whole.at(at);
        char32_t code = c.unicode();
        if (c.isHighSurrogate() && at + 1 < size && whole.at(at + 1).isLowSurrogate())
            code = QChar::surrogateToUcs4(c, whole.at(at + 1));
        const qsizetype units = QChar::requiresSurrogates(code) ? 2 : 1;
        if (EditableLine::carriesOnCluster(code)) {
            if (marks >= marksShown) {
                qsizetype end = at;
                while (end < size) {
                    char32_t next = whole.at(end).unicode();
                    if (whole.at(end).isHighSurrogate() && end + 1 < size)
                        next = QChar::surrogateToUcs4(whole.at(end), whole.at(end + 1));
                    if (!EditableLine::carriesOnCluster(next))
                        break;
                    end += QChar::requiresSurrogates(next) ? 2 : 1;
                }
                shown->cuts.push_back({ string.size(), at, end });
                at = end;
                to = std::max(to, end);
                marks = 0;
                continue;
            }
            marks += units;
        } else {
            marks = 0;
        }
        string.append(EditableLine::shownAsBlank(c) ? QChar(u' ') : c);
        if (units == 2)
            string.append(whole.at(at + 1));
        at += units;
    }
    shown->from = from;
    shown->to = to;
    shown->reachesEnd = to == size;

    QTextLayout& layout = shown->layout;
    layout.setCacheEnabled(true);
    layout.setText(string);
    layout.setFont(font());
    QTextOption option = layout.textOption();
    option.setTextDirection(Qt::LayoutDirectionAuto);
    option.setFlags(QTextOption::IncludeTrailingSpaces);
    layout.setTextOption(option);
    if (!m_preedit.isEmpty()) {
        const qsizetype at = shown->toShown(cursor);
        layout.setPreeditArea(int(at), m_preedit);
        QList<QTextLayout::FormatRange> formats = m_preeditFormats;
        for (QTextLayout::FormatRange& range : formats)
            range.start += int(at);
        layout.setFormats(formats);
    }
    layout.beginLayout();
    const QTextLine line = layout.createLine();
    layout.endLayout();
    shown->ascent = qRound(line.ascent());
    m_shown = std::move(shown);
    return *m_shown;
}

void TextBox::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    const QPalette palette = this->palette();

    QStyleOptionFrame panel;
    initStyleOption(&panel);
    style()->drawPrimitive(QStyle::PE_PanelLineEdit, &panel, &painter, this);
    const QRect area = style()->subElementRect(QStyle::SE_LineEditContents, &panel, this);
    painter.setClipRect(area);

    const Shown& laid = shown();
    const QTextLine line = laid.line();
    const QFontMetrics metrics = fontMetrics();
    const Qt::LayoutDirection direction = textDirection();
    const Qt::Alignment alignment = QStyle::visualAlignment(direction, Qt::AlignLeft | Qt::AlignVCenter);
    // Centred, as the line edit places its line: as tall as the font, or as the ink of what is
    // shown where that is taller (marks stacked on a letter).
    const int lineHeight = std::max(metrics.boundingRect(laid.layout.text() + m_preedit).height(), metrics.height());
    m_vscroll = area.y() + (area.height() - lineHeight + 1) / 2;
    const QRect lineRect(area.x() + horizontalMargin, m_vscroll, area.width() - 2 * horizontalMargin, lineHeight);

    const qsizetype cursorAt = laid.toShown(m_line.cursor()) + (m_preedit.isEmpty() ? 0 : m_preeditCursor);
    const int cix = qRound(line.cursorToX(int(cursorAt)));
    // The line edit's scrolling, on the stretch laid out: the text beyond it, where there is any,
    // lies beyond the line's edges.
    int hscroll = qRound(line.cursorToX(int(laid.toShown(m_origin)))) + m_hscroll;
    const bool wholeShown = laid.from == 0 && laid.reachesEnd;
    const int widthUsed = laid.reachesEnd ? qRound(line.naturalTextWidth()) + 1 : std::numeric_limits<int>::max() / 2;
    if (wholeShown && widthUsed <= lineRect.width()) {
        if (alignment & Qt::AlignRight)
            hscroll = widthUsed - lineRect.width() + 1;
        else
            hscroll = 0;
    } else if (cix - hscroll >= lineRect.width()) {
        hscroll = cix - lineRect.width() + 1;
    } else if (cix - hscroll < 0 && hscroll < widthUsed) {
        hscroll = cix;
    } else if (widthUsed - hscroll < lineRect.width()) {
        hscroll = widthUsed - lineRect.width() + 1;
    } else {
        hscroll = std::max(0, hscroll);
    }
    // Kept against the character at the line's left edge, which stays in the stretch laid out
    // around the next cursor.
    const int originShown = line.xToCursor(hscroll, QTextLine::CursorOnCharacter);
    m_origin = laid.toText(originShown);
    m_hscroll = hscroll - qRound(line.cursorToX(originShown));

    // Kept on the font's baseline when a fallback's ascent is taller.
    const QPoint topLeft = lineRect.topLeft() - QPoint(hscroll, laid.ascent - metrics.ascent());
    painter.setPen(palette.text().color());
    QList<QTextLayout::FormatRange> selections;
    if (m_line.hasSelection()) {
        const qsizetype start = laid.toShown(m_line.selectionStart());
        const qsizetype end = laid.toShown(m_line.selectionEnd());
        QTextLayout::FormatRange selection;
        selection.start = int(start);
        selection.length = int(end - start);
        selection.format.setBackground(palette.brush(QPalette::Highlight));
        selection.format.setForeground(palette.brush(QPalette::HighlightedText));
        selections.append(selection);
    }
    laid.layout.draw(&painter, topLeft, selections, area);
    if (m_cursorVisible && !m_readOnly && !m_hideCursor && m_blinkOn)
        laid.layout.drawCursor(&painter, topLeft, int(cursorAt), style()->pixelMetric(QStyle::PM_TextCursorWidth, &panel));
}

int TextBox::xToPosition(int x) const
{
    const Shown& laid = shown();
    const QRect area = contentsArea();
    const int hscroll = qRound(laid.line().cursorToX(int(laid.toShown(m_origin)))) + m_hscroll;
    int at = laid.line().xToCursor(x - (area.x() - hscroll + horizontalMargin), QTextLine::CursorBetweenCharacters);
    if (!m_preedit.isEmpty()) {
        const qsizetype preeditAt = laid.toShown(m_line.cursor());
        if (at > preeditAt)
            at = int(std::max(preeditAt, at - m_preedit.size()));
    }
    return int(laid.toText(at));
}

int TextBox::cursorPositionAt(const QPoint& position) const
{
    return xToPosition(position.x());
}

QRect TextBox::cursorRect() const
{
    const Shown& laid = shown();
    const QTextLine line = laid.line();
    const qsizetype cursorAt = laid.toShown(m_line.cursor()) + (m_preedit.isEmpty() ? 0 : m_preeditCursor);
    const int cix = qRound(line.cursorToX(int(cursorAt)));
    const int width = style()->pixelMetric(QStyle::PM_TextCursorWidth);
    const QRect around(cix - 5, 0, width + 9, qRound(line.height()) + 1);
    const QRect area = contentsArea();
    const int hscroll = qRound(line.cursorToX(int(laid.toShown(m_origin)))) + m_hscroll;
    return around.translated(area.x() - hscroll + horizontalMargin, m_vscroll - laid.ascent + fontMetrics().ascent());
}

QRect TextBox::characterRect(int offset) const
{
    const Shown& laid = shown();
    if (offset < laid.from || offset >= laid.to || offset >= m_line.size())
        return {};
    const QTextLine line = laid.line();
    const qsizetype at = laid.toShown(offset);
    const qsizetype next = laid.toShown(m_line.nextCursorPosition(offset));
    const QRect area = contentsArea();
    const int hscroll = qRound(line.cursorToX(int(laid.toShown(m_origin)))) + m_hscroll;
    const qreal left = line.cursorToX(int(at));
    const qreal right = next > at ? line.cursorToX(int(next)) : left;
    const int x = area.x() + horizontalMargin - hscroll + qRound(std::min(left, right));
    const int width = qRound(std::abs(right - left));
    const QFontMetrics metrics = fontMetrics();
    return QRect(x, m_vscroll, std::max(width, right != left ? 1 : 0), metrics.height());
}

void TextBox::setCursorVisible(bool visible)
{
    if (m_cursorVisible == visible)
        return;
    m_cursorVisible = visible;
    update();
}

void TextBox::setBlinking(bool blinking)
{
    if (m_blinking == blinking)
        return;
    m_blinking = blinking;
    if (blinking)
        connect(QGuiApplication::styleHints(), &QStyleHints::cursorFlashTimeChanged, this, &TextBox::updateBlinking);
    else
        disconnect(QGuiApplication::styleHints(), &QStyleHints::cursorFlashTimeChanged, this, &TextBox::updateBlinking);
    updateBlinking();
}

// As the line edit blinks: at half the desktop's flash time while focused, steady where the
// flash time is 0 (as the game sets it), never while hidden, read-only or unfocused.
void TextBox::updateBlinking()
{
    m_blinkTimer.stop();
    if (m_blinking && !m_readOnly) {
        const int flashTime = QGuiApplication::styleHints()->cursorFlashTime();
        if (flashTime >= 2)
            m_blinkTimer.start(flashTime / 2, this);
    }
    m_blinkOn = true;
    update();
}

void TextBox::timerEvent(QTimerEvent* event)
{
    if (event->timerId() == m_blinkTimer.timerId()) {
        m_blinkOn = !m_blinkOn;
        update();
    } else if (event->timerId() == m_tripleClickTimer.timerId()) {
        m_tripleClickTimer.stop();
    } else {
        QWidget::timerEvent(event);
    }
}

bool TextBox::event(QEvent* event)
{
    switch (event->type()) {
    case QEvent::ShortcutOverride:
        shortcutOverride(static_cast<QKeyEvent*>(event));
        break;
    case QEvent::KeyRelease:
        updateBlinking();
        break;
    case QEvent::Show:
        if (hasFocus()) {
            setBlinking(true);
            QStyleOptionFrame option;
            initStyleOption(&option);
            if ((!hasSelectedText() && m_preedit.isEmpty())
                || style()->styleHint(QStyle::SH_BlinkCursorWhenTextSelected, &option, this))
                setCursorVisible(true);
        }
        break;
    case QEvent::Hide:
        // Nothing blinks on a hidden window, even one that keeps its focus.
        m_blinkTimer.stop();
        break;
    case QEvent::StyleChange:
        m_mouseYThreshold = QGuiApplication::styleHints()->mouseQuickSelectionThreshold();
        invalidate();
        break;
    case QEvent::ContextMenu:
        if (!m_preedit.isEmpty())
            return true;
        break;
    default:
        break;
    }
    return QWidget::event(event);
}

void TextBox::shortcutOverride(QKeyEvent* event) const
{
    if (event->matches(QKeySequence::Copy) || event->matches(QKeySequence::MoveToNextWord)
        || event->matches(QKeySequence::MoveToPreviousWord) || event->matches(QKeySequence::MoveToStartOfLine)
        || event->matches(QKeySequence::MoveToEndOfLine) || event->matches(QKeySequence::MoveToStartOfDocument)
        || event->matches(QKeySequence::MoveToEndOfDocument) || event->matches(QKeySequence::SelectNextWord)
        || event->matches(QKeySequence::SelectPreviousWord) || event->matches(QKeySequence::SelectStartOfLine)
        || event->matches(QKeySequence::SelectEndOfLine) || event->matches(QKeySequence::SelectStartOfBlock)
        || event->matches(QKeySequence::SelectEndOfBlock) || event->matches(QKeySequence::SelectStartOfDocument)
        || event->matches(QKeySequence::SelectAll) || event->matches(QKeySequence::SelectEndOfDocument)) {
        event->accept();
    } else if (event->matches(QKeySequence::Paste) || event->matches(QKeySequence::Cut)
        || event->matches(QKeySequence::Redo) || event->matches(QKeySequence::Undo)
        || event->matches(QKeySequence::DeleteCompleteLine)) {
        if (!m_readOnly)
            event->accept();
    } else if (event->modifiers() == Qt::NoModifier || event->modifiers() == Qt::ShiftModifier
        || event->modifiers() == Qt::KeypadModifier) {
        if (event->key() < Qt::Key_Escape) {
            if (!m_readOnly)
                event->accept();
        } else {
            switch (event->key()) {
            case Qt::Key_Delete:
            case Qt::Key_Backspace:
                if (!m_readOnly)
                    event->accept();
                break;
            case Qt::Key_Home:
            case Qt::Key_End:
            case Qt::Key_Left:
            case Qt::Key_Right:
                event->accept();
                break;
            default:
                break;
            }
        }
    }
}

void TextBox::keyPressEvent(QKeyEvent* event)
{
    handleKey(event);
    if (event->isAccepted())
        updateBlinking();
}

// The keys of the toolkit's line edit, as it takes them on X11.
void TextBox::handleKey(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Enter || event->key() == Qt::Key_Return) {
        QGuiApplication::inputMethod()->commit();
        event->ignore();
        return;
    }
    const auto is = [event](QKeySequence::StandardKey key) { return event->matches(key); };
    const auto wordForward = [this](bool select) { moveCursor(m_line.nextWordPosition(m_line.cursor()), select); };
    const auto wordBackward = [this](bool select) { moveCursor(m_line.previousWordPosition(m_line.cursor()), select); };
    const auto eraseSelection = [this] { change([this] { m_line.removeSelection(EditableLine::Kind::Whole); }); };
    const bool leftToRight = textDirection() == Qt::LeftToRight;
    // Where the arrow to the next (or the previous) character takes the cursor, as the text runs.
    const auto charStep = [this, leftToRight](bool next) {
        return next == leftToRight ? m_line.nextCursorPosition(m_line.cursor()) : m_line.previousCursorPosition(m_line.cursor());
    };
    bool unknown = false;

    if (is(QKeySequence::Undo)) {
        undo();
    } else if (is(QKeySequence::Redo)) {
        redo();
    } else if (is(QKeySequence::SelectAll)) {
        selectAll();
    } else if (is(QKeySequence::Copy)) {
        copy();
    } else if (is(QKeySequence::Paste)) {
        const bool selection = event->modifiers() == (Qt::ControlModifier | Qt::ShiftModifier) && event->key() == Qt::Key_Insert;
        pasteFrom(selection ? QClipboard::Selection : QClipboard::Clipboard);
    } else if (is(QKeySequence::Cut)) {
        cut();
    } else if (is(QKeySequence::DeleteEndOfLine)) {
        if (!m_readOnly) {
            change([this] { m_line.setSelection(m_line.cursor(), m_line.size()); });
            copy();
            eraseSelection();
        }
    } else if (is(QKeySequence::MoveToStartOfLine) || is(QKeySequence::MoveToStartOfBlock)) {
        moveCursor(0, false);
    } else if (is(QKeySequence::MoveToEndOfLine) || is(QKeySequence::MoveToEndOfBlock)) {
        moveCursor(m_line.size(), false);
    } else if (is(QKeySequence::SelectStartOfLine) || is(QKeySequence::SelectStartOfBlock)) {
        moveCursor(0, true);
    } else if (is(QKeySequence::SelectEndOfLine) || is(QKeySequence::SelectEndOfBlock)) {
        moveCursor(m_line.size(), true);
    } else if (is(QKeySequence::MoveToNextChar) || is(QKeySequence::MoveToPreviousChar)) {
        // A selection is left at its edge on that side, where the desktop's keys do so.
        const bool next = is(QKeySequence::MoveToNextChar);
        if (hasSelectedText() && arrowsStopAtSelectionEdge())
            moveCursor(next ? m_line.selectionEnd() : m_line.selectionStart(), false);
        else
            moveCursor(charStep(next), false);
    } else if (is(QKeySequence::SelectNextChar) || is(QKeySequence::SelectPreviousChar)) {
        moveCursor(charStep(is(QKeySequence::SelectNextChar)), true);
    } else if (is(QKeySequence::MoveToNextWord)) {
        leftToRight ? wordForward(false) : wordBackward(false);
    } else if (is(QKeySequence::MoveToPreviousWord)) {
        leftToRight ? wordBackward(false) : wordForward(false);
    } else if (is(QKeySequence::SelectNextWord)) {
        leftToRight ? wordForward(true) : wordBackward(true);
    } else if (is(QKeySequence::SelectPreviousWord)) {
        leftToRight ? wordBackward(true) : wordForward(true);
    } else if (is(QKeySequence::Delete)) {
        if (!m_readOnly)
            change([this] { m_line.deleteForward(); });
    } else if (is(QKeySequence::DeleteEndOfWord) || is(QKeySequence::DeleteStartOfWord)) {
        // The selection, or the word from the cursor on (or back to its start).
        if (!m_readOnly) {
            if (!hasSelectedText())
                is(QKeySequence::DeleteEndOfWord) ? wordForward(true) : wordBackward(true);
            if (hasSelectedText())
                eraseSelection();
        }
    } else if (is(QKeySequence::DeleteCompleteLine)) {
        if (!m_readOnly) {
            change([this] { m_line.selectAll(); });
            copy();
            eraseSelection();
        }
    } else if (event->modifiers() & Qt::ControlModifier) {
        if (event->key() == Qt::Key_Backspace) {
            if (!m_readOnly) {
                wordBackward(true);
                change([this] { m_line.deleteForward(); });
            }
        } else {
            unknown = true;
        }
    } else if (event->key() == Qt::Key_Backspace) {
        if (!m_readOnly)
            change([this] { m_line.backspace(); });
    } else {
        unknown = true;
    }

    if (unknown && !m_readOnly && acceptableInput(event)) {
        change([&] { m_line.insert(event->text(), EditableLine::Kind::Typing); });
        event->accept();
        return;
    }
    if (unknown) {
        event->ignore();
        return;
    }
    // What is selected by the keyboard is the X11 primary selection, as on every X11 desktop.
    if (QGuiApplication::clipboard()->supportsSelection() && hasSelectedText())
        QGuiApplication::clipboard()->setText(selectedText(), QClipboard::Selection);
    event->accept();
}

void TextBox::inputMethodEvent(QInputMethodEvent* event)
{
    if (m_readOnly) {
        event->ignore();
        return;
    }
    const bool gettingInput = !event->commitString().isEmpty() || event->preeditString() != m_preedit
        || event->replacementLength() > 0;
    change([&] {
        if (gettingInput)
            m_line.removeSelection(EditableLine::Kind::Typing);
        const qsizetype cursor = m_line.cursor();
        if (event->replacementLength() > 0 || !event->commitString().isEmpty()) {
            const qsizetype start = std::clamp<qsizetype>(cursor + event->replacementStart(), 0, m_line.size());
            const qsizetype end = std::clamp<qsizetype>(start + event->replacementLength(), start, m_line.size());
            m_line.setSelection(start, end);
            m_line.insert(event->commitString(), EditableLine::Kind::Typing);
        }
        for (const QInputMethodEvent::Attribute& attribute : event->attributes()) {
            if (attribute.type == QInputMethodEvent::Selection)
                m_line.setSelection(attribute.start, qsizetype(attribute.start) + attribute.length);
        }
    });
    m_preedit = event->preeditString();
    m_preeditCursor = int(m_preedit.size());
    m_hideCursor = false;
    m_preeditFormats.clear();
    for (const QInputMethodEvent::Attribute& attribute : event->attributes()) {
        if (attribute.type == QInputMethodEvent::Cursor) {
            m_preeditCursor = attribute.start;
            m_hideCursor = !attribute.length;
        } else if (attribute.type == QInputMethodEvent::TextFormat) {
            const QTextCharFormat format = qvariant_cast<QTextFormat>(attribute.value).toCharFormat();
            if (format.isValid())
                m_preeditFormats.append({ attribute.start, attribute.length, format });
        }
    }
    invalidate();
    update();
    updateMicroFocus();
}

QVariant TextBox::inputMethodQuery(Qt::InputMethodQuery query) const
{
    return inputMethodQuery(query, QVariant());
}

// The text around the cursor goes to the input method in a bounded stretch, which the
// toolkit's input methods take as they take a paragraph of a longer document.
QVariant TextBox::inputMethodQuery(Qt::InputMethodQuery query, QVariant argument) const
{
    const qsizetype surroundingStart = std::max<qsizetype>(0, m_line.cursor() - surroundingReach);
    const auto position = [&](qsizetype at) { return QVariant(int(std::clamp(at - surroundingStart, qsizetype(0), 2 * surroundingReach))); };
    switch (query) {
    case Qt::ImEnabled:
        return isEnabled() && !m_readOnly;
    case Qt::ImCursorRectangle:
        return cursorRect();
    case Qt::ImAnchorRectangle: {
        const QRect cursor = cursorRect();
        if (!hasSelectedText())
            return cursor;
        const Shown& laid = shown();
        const int x = qRound(laid.line().cursorToX(int(laid.toShown(m_line.anchor()))));
        const int cix = qRound(laid.line().cursorToX(int(laid.toShown(m_line.cursor()))));
        return cursor.translated(x - cix, 0);
    }
    case Qt::ImFont:
        return font();
    case Qt::ImCursorPosition: {
        const QPointF at = argument.toPointF();
        if (!at.isNull())
            return position(xToPosition(qRound(at.x())));
        return position(m_line.cursor());
    }
    case Qt::ImAbsolutePosition:
        return cursorPosition();
    case Qt::ImSurroundingText: {
        const qsizetype end = std::min(m_line.size(), m_line.cursor() + surroundingReach);
        return text().mid(surroundingStart, end - surroundingStart);
    }
    case Qt::ImCurrentSelection:
        return text().mid(m_line.selectionStart(), std::min(m_line.selectionEnd() - m_line.selectionStart(), surroundingReach));
    case Qt::ImMaximumTextLength:
        return std::numeric_limits<int>::max();
    case Qt::ImAnchorPosition:
        return position(m_line.anchor());
    case Qt::ImReadOnly:
        return m_readOnly;
    case Qt::ImTextBeforeCursor:
        return text().mid(surroundingStart, m_line.cursor() - surroundingStart);
    case Qt::ImTextAfterCursor:
        return text().mid(m_line.cursor(), surroundingReach);
    default:
        return QWidget::inputMethodQuery(query);
    }
}

void TextBox::mousePressEvent(QMouseEvent* event)
{
    m_pressedAt = event->position().toPoint();
    if (event->button() == Qt::RightButton)
        return;
    if (m_tripleClickTimer.isActive()
        && (event->position().toPoint() - m_tripleClick).manhattanLength() < QApplication::startDragDistance()) {
        selectAll();
        return;
    }
    const bool mark = event->modifiers() & Qt::ShiftModifier;
    moveCursor(xToPosition(event->position().toPoint().x()), mark);
}

void TextBox::mouseMoveEvent(QMouseEvent* event)
{
    if (!(event->buttons() & Qt::LeftButton))
        return;
    const QPoint at = event->position().toPoint();
    if (m_mouseYThreshold > 0 && at.y() > m_pressedAt.y() + m_mouseYThreshold)
        moveCursor(textDirection() == Qt::RightToLeft ? 0 : m_line.size(), true);
    else if (m_mouseYThreshold > 0 && at.y() + m_mouseYThreshold < m_pressedAt.y())
        moveCursor(textDirection() == Qt::RightToLeft ? m_line.size() : 0, true);
    else
        moveCursor(xToPosition(at.x()), true);
}

void TextBox::mouseReleaseEvent(QMouseEvent* event)
{
    QClipboard* clipboard = QGuiApplication::clipboard();
    if (!clipboard->supportsSelection())
        return;
    if (event->button() == Qt::LeftButton) {
        if (hasSelectedText())
            clipboard->setText(selectedText(), QClipboard::Selection);
    } else if (!m_readOnly && event->button() == Qt::MiddleButton) {
        deselect();
        pasteFrom(QClipboard::Selection);
    }
}

void TextBox::mouseDoubleClickEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton)
        return;
    if (!m_preedit.isEmpty())
        QGuiApplication::inputMethod()->commit();
    const auto [start, end] = m_line.wordAt(xToPosition(event->position().toPoint().x()));
    change([&, start = start, end = end] {
        m_line.moveCursor(start, false);
        m_line.moveCursor(end, true);
    });
    m_tripleClickTimer.start(QApplication::doubleClickInterval(), this);
    m_tripleClick = event->position().toPoint();
}

void TextBox::focusInEvent(QFocusEvent* event)
{
    // Reached by the keyboard, the box selects all it holds, for the player to type over it.
    if (event->reason() == Qt::TabFocusReason || event->reason() == Qt::BacktabFocusReason
        || event->reason() == Qt::ShortcutFocusReason) {
        if (!hasSelectedText())
            selectAll();
    }
    setBlinking(true);
    QStyleOptionFrame option;
    initStyleOption(&option);
    if ((!hasSelectedText() && m_preedit.isEmpty())
        || style()->styleHint(QStyle::SH_BlinkCursorWhenTextSelected, &option, this))
        setCursorVisible(true);
    update();
}

void TextBox::focusOutEvent(QFocusEvent* event)
{
    const Qt::FocusReason reason = event->reason();
    if (reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason)
        deselect();
    setCursorVisible(false);
    setBlinking(false);
    QWidget::focusOutEvent(event);
}

void TextBox::changeEvent(QEvent* event)
{
    switch (event->type()) {
    case QEvent::ActivationChange:
        if (!palette().isEqual(QPalette::Active, QPalette::Inactive))
            update();
        break;
    case QEvent::FontChange:
    case QEvent::StyleChange:
    case QEvent::LayoutDirectionChange:
        invalidate();
        update();
        break;
    default:
        break;
    }
    QWidget::changeEvent(event);
}

void TextBox::resizeEvent(QResizeEvent* event)
{
    invalidate();
    QWidget::resizeEvent(event);
}

QMenu* TextBox::makeContextMenu()
{
    auto* menu = new QMenu(this);
    menu->setObjectName(QStringLiteral("qt_edit_menu"));
    // One entry as the toolkit's line edit has it: its word, its shortcut, its theme icon.
    const auto add = [this, menu](const char* word, QKeySequence::StandardKey key, bool enabled,
                         const QString& iconName, auto act) {
        QAction* action = menu->addAction(lineEditWord(word) + accelerator(key));
        action->setEnabled(enabled);
        const QIcon icon = QIcon::fromTheme(iconName);
        if (!icon.isNull())
            action->setIcon(icon);
        connect(action, &QAction::triggered, this, act);
    };
    if (!m_readOnly) {
        add("&Undo", QKeySequence::Undo, isUndoAvailable(), QStringLiteral("edit-undo"), &TextBox::undo);
        add("&Redo", QKeySequence::Redo, isRedoAvailable(), QStringLiteral("edit-redo"), &TextBox::redo);
        menu->addSeparator();
        add("Cu&t", QKeySequence::Cut, hasSelectedText(), QStringLiteral("edit-cut"), &TextBox::cut);
    }
    add("&Copy", QKeySequence::Copy, hasSelectedText(), QStringLiteral("edit-copy"), &TextBox::copy);
    if (!m_readOnly) {
        // Whether there is text, not the text itself, which may be megabytes of another program's
        // (an empty text offered counts as text: it pastes nothing).
        const QMimeData* offered = QGuiApplication::clipboard()->mimeData();
        add("&Paste", QKeySequence::Paste, offered && offered->hasText(), QStringLiteral("edit-paste"),
            &TextBox::paste);
        add("Delete", QKeySequence::UnknownKey, !text().isEmpty() && hasSelectedText(),
            QStringLiteral("edit-delete"), &TextBox::deleteSelected);
    }
    if (!menu->isEmpty())
        menu->addSeparator();
    add("Select All", QKeySequence::SelectAll, !text().isEmpty() && !m_line.allSelected(),
        QStringLiteral("edit-select-all"), &TextBox::selectAll);
    return menu;
}

void TextBox::contextMenuEvent(QContextMenuEvent* event)
{
    QMenu* menu = makeContextMenu();
    menu->setAttribute(Qt::WA_DeleteOnClose);
    menu->popup(event->globalPos());
}

void TextBox::dragEnterEvent(QDragEnterEvent* event)
{
    dragMoveEvent(event);
}

void TextBox::dragMoveEvent(QDragMoveEvent* event)
{
    if (m_readOnly || !event->mimeData()->hasFormat(QStringLiteral("text/plain")))
        return;
    event->acceptProposedAction();
    moveCursor(xToPosition(event->position().toPoint().x()), false);
    m_cursorVisible = true;
    update();
}

void TextBox::dragLeaveEvent(QDragLeaveEvent*)
{
    setCursorVisible(false);
}

void TextBox::dropEvent(QDropEvent* event)
{
    const QString dropped = event->mimeData()->text();
    if (dropped.isNull() || m_readOnly) {
        event->ignore();
        update();
        return;
    }
    moveCursor(xToPosition(event->position().toPoint().x()), false);
    m_cursorVisible = false;
    event->acceptProposedAction();
    change([&] {
        m_line.separate();
        m_line.insert(dropped, EditableLine::Kind::Whole);
    });
}

} // namespace kelvarn::kit
