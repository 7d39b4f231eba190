/*
 * Keeps a line of text with its cursor, anchor and undo history, and works out where the cursor
 * may stop in it. Insertions, erasures and replacements end in edit, which swaps the text through
 * exchange and then extends the last history step or adds a new one. undo and redo send the stored
 * changes through exchange again, so they too land in the list that takeChanges hands out. Steps
 * before m_done are applied, those from it on can be redone, and m_separated keeps the next edit
 * from joining the last step. The cursor and word searches only read the text.
 */
#include "kit/editableline.h"

#include <QTextBoundaryFinder>

#include <algorithm>

namespace kelvarn::kit {

namespace {

// How far the cluster search looks at once. Clusters of real writing are a few code units long;
// a longer one is followed over its marks (see carriesOnCluster).
constexpr qsizetype clusterStretch = 1024;
// A boundary found this close to the start of the stretch looked at may be the stretch's own.
constexpr qsizetype stretchEdge = 64;

bool plainBeforeMarks(char16_t c)
{
    // Below the combining marks nothing joins a cluster, nor asks the next character to (the
    // control characters are blanks on the screen, and so for the cursor too).
    return c < 0x300;
}

// The stretch as the cursor sees it: with its control characters shown as blanks.
QString shownStretch(QStringView stretch)
{
    // One blank stands in for one code unit, so a boundary found in this copy is at the same
    // offset in the text. It also keeps a carriage return and line feed two stops, as on the quick
    // path of the searches.
    QString shown = stretch.toString();
    for (QChar& c : shown)
        if (EditableLine::shownAsBlank(c))
            c = u' ';
    return shown;
}

} // namespace

// The first text is not recorded as a change; takeChanges reports only what happens after it.
EditableLine::EditableLine(const QString& text)
    : m_text(text)
    , m_cursor(text.size())
    , m_anchor(text.size())
{
}

QString EditableLine::selectedText() const
{
    if (!hasSelection())
        return QString();
    if (allSelected())
        return m_text;
    return m_text.mid(selectionStart(), selectionEnd() - selectionStart());
}

void EditableLine::setText(const QString& text)
{
    // A null and an empty QString compare equal, so going from one to the other needs the isNull
    // test to be recorded.
    if (text != m_text || text.isNull() != m_text.isNull())
        m_changes.push_back({ 0, m_text, text });
    m_text = text;
    m_history.clear();
    m_done = 0;
    m_separated = true;
    m_cursor = m_anchor = m_text.size();
}

void EditableLine::moveCursor(qsizetype to, bool select)
{
    to = std::clamp<qsizetype>(to, 0, size());
    // Only a real move ends the current undo step: a call that leaves the cursor where it is lets
    // typing go on in the same step.
    if (to != m_cursor)
        separate();
    m_cursor = to;
    if (!select)
        m_anchor = to;
}

void EditableLine::setSelection(qsizetype anchor, qsizetype cursor)
{
    anchor = std::clamp<qsizetype>(anchor, 0, size());
    cursor = std::clamp<qsizetype>(cursor, 0, size());
    if (cursor != m_cursor)
        separate();
    m_anchor = anchor;
    m_cursor = cursor;
}

void EditableLine::insert(const QString& text, Kind kind)
{
    // Empty text with a selection still goes on, and simply removes the selection.
    if (text.isEmpty() && !hasSelection())
        return;
    edit(selectionStart(), selectionEnd() - selectionStart(), text, kind);
}

void EditableLine::removeSelection(Kind kind)
{
    if (hasSelection())
        edit(selectionStart(), selectionEnd() - selectionStart(), QString(), kind);
}

void EditableLine::backspace()
{
    if (hasSelection()) {
        removeSelection(Kind::Whole);
        return;
    }
    if (m_cursor == 0)
        return;
    // A surrogate pair goes as a whole, since taking its low half alone would leave a broken
    // character. A combining mark goes alone: "e" followed by U+0301 leaves "e".
    qsizetype from = m_cursor - 1;
    if (from > 0 && m_text.at(from).isLowSurrogate() && m_text.at(from - 1).isHighSurrogate())
        --from;
    edit(from, m_cursor - from, QString(), Kind::Erasing);
}

void EditableLine::deleteForward()
{
    if (hasSelection()) {
        removeSelection(Kind::Whole);
        return;
    }
    // At the end of the text the search returns the cursor itself, and nothing is recorded.
    const qsizetype to = nextCursorPosition(m_cursor);
    if (to > m_cursor)
        edit(m_cursor, to - m_cursor, QString(), Kind::Erasing);
}

void EditableLine::replace(qsizetype start, qsizetype end, const QString& text)
{
    start = std::clamp<qsizetype>(start, 0, size());
    // An end before the start is raised to it: 5 to 2 becomes an empty range at 5, a plain
    // insertion.
    end = std::clamp<qsizetype>(end, start, size());
    if (start == end && text.isEmpty())
        return;
    separate();
    // edit stores the cursor and anchor it finds as the state before the step, so undo brings the
    // old text back with this range selected.
    m_anchor = start;
    m_cursor = end;
    edit(start, end - start, text, Kind::Whole);
}

QString EditableLine::exchange(qsizetype at, qsizetype length, const QString& inserted)
{
    QString removed;
    if (at == 0 && length == m_text.size()) {
        // The whole text goes: handed over, and the new one shared, not copied.
        removed = std::exchange(m_text, inserted);
    } else {
        removed = m_text.mid(at, length);
        m_text.replace(at, length, inserted);
    }
    // Undo and redo pass here as well, so a reader who applies these changes in order keeps up
    // with the text.
    m_changes.push_back({ at, removed, inserted });
    return removed;
}

void EditableLine::edit(qsizetype at, qsizetype length, const QString& inserted, Kind kind)
{
    // Taken before the cursor is set below; undo puts these back.
    const qsizetype cursorBefore = m_cursor;
    const qsizetype anchorBefore = m_anchor;
    QString removed = exchange(at, length, inserted);
    m_cursor = m_anchor = at + inserted.size();

    // A new edit drops what could still be redone: with 5 steps and m_done at 2, the last 3 go.
    // After this the last applied step is also the last in the vector.
    m_history.erase(m_history.begin() + qsizetype(m_done), m_history.end());
    Step* last = m_done > 0 ? &m_history[m_done - 1] : nullptr;
    bool joined = false;
    if (last && !m_separated && last->kind == kind && kind != Kind::Whole) {
        Change& previous = last->changes.back();
        // Typing joins only where the earlier insertion ends: "a" put in at 3 and "b" at 4 become
        // one change inserting "ab" at 3. If the first letter replaced a selection, the removed
        // text stays in that change, and one undo restores it.
        if (kind == Kind::Typing && length == 0 && previous.at + previous.inserted.size() == at) {
            previous.inserted += inserted;
            joined = true;
        } else if (kind == Kind::Erasing && inserted.isEmpty() && previous.inserted.isEmpty()) {
            // With "e" removed at 4, a Backspace at 3 gives 3 + 1 == 4: the change now starts at 3
            // and has removed "de". For Delete the position stays and the text grows at its end.
            if (at + length == previous.at) { // Backspace, once more
                previous.removed.prepend(removed);
                previous.at = at;
                joined = true;
            } else if (at == previous.at) { // Delete, once more
                previous.removed += removed;
                joined = true;
            }
        }
    }
    if (!joined) {
        m_history.push_back({ { Change { at, std::move(removed), inserted } }, kind, cursorBefore, anchorBefore });
        // push_back may have moved the steps, so the pointer is taken afresh.
        last = &m_history.back();
        m_done = m_history.size();
    }
    // A joined step keeps the cursor from before its first edit and takes the one after its
    // latest.
    last->cursorAfter = m_cursor;
    last->anchorAfter = m_anchor;
    m_separated = kind == Kind::Whole;
}

void EditableLine::undo()
{
    if (!isUndoAvailable())
        return;
    const Step& step = m_history[--m_done];
    // Backwards, because each position holds for the text as it was when that change was made.
    for (auto change = step.changes.rbegin(); change != step.changes.rend(); ++change)
        exchange(change->at, change->inserted.size(), change->removed);
    m_cursor = step.cursorBefore;
    m_anchor = step.anchorBefore;
    m_separated = true;
}

void EditableLine::redo()
{
    if (!isRedoAvailable())
        return;
    const Step& step = m_history[m_done++];
    for (const Change& change : step.changes)
        exchange(change.at, change.removed.size(), change.inserted);
    m_cursor = step.cursorAfter;
    m_anchor = step.anchorAfter;
    m_separated = true;
}

bool EditableLine::shownAsBlank(QChar c)
{
    // Tab is left out here, but blankAt still counts it as a blank through isSpace.
    return (c.unicode() < 0x20 && c.unicode() != 0x09) || c == QChar::LineSeparator || c == QChar::ParagraphSeparator;
}

bool EditableLine::carriesOnCluster(char32_t c)
{
    switch (QChar::category(c)) {
    case QChar::Mark_NonSpacing:
    case QChar::Mark_SpacingCombining:
    case QChar::Mark_Enclosing:
        return true;
    default:
        // The zero-width joiners and the emoji's skin tones.
        return c == 0x200C || c == 0x200D || (c >= 0x1F3FB && c <= 0x1F3FF);
    }
}

char32_t EditableLine::codePointAt(qsizetype position) const
{
    const QChar c = m_text.at(position);
    // An unpaired surrogate is returned as it is and counts as one code unit, so the loops that
    // step by requiresSurrogates still advance.
    if (c.isHighSurrogate() && position + 1 < size() && m_text.at(position + 1).isLowSurrogate())
        return QChar::surrogateToUcs4(c, m_text.at(position + 1));
    return c.unicode();
}

char32_t EditableLine::codePointBefore(qsizetype position) const
{
    const QChar c = m_text.at(position - 1);
    if (c.isLowSurrogate() && position >= 2 && m_text.at(position - 2).isHighSurrogate())
        return QChar::surrogateToUcs4(m_text.at(position - 2), c);
    return c.unicode();
}

qsizetype EditableLine::nextCursorPosition(qsizetype position) const
{
    position = std::clamp<qsizetype>(position, 0, size());
    if (position == size())
        return position;
    if (plainBeforeMarks(m_text.at(position).unicode())
        && (position + 1 == size() || plainBeforeMarks(m_text.at(position + 1).unicode())))
        return position + 1;

    qsizetype end = std::min(size(), position + clusterStretch);
    // The stretch must not end between the halves of a surrogate pair.
    if (end < size() && m_text.at(end - 1).isHighSurrogate())
        ++end;
    const QString stretch = shownStretch(QStringView(m_text).sliced(position, end - position));
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, stretch);
    finder.setPosition(0);
    const qsizetype found = finder.toNextBoundary();
    if (found <= 0)
        return end;
    // A boundary at the end of the stretch may come only from the cut. For a base with 3000 marks
    // at 0, the finder gives 1024 and the loop below goes on to 3001.
    if (position + found < end || end == size())
        return position + found;
    // A cluster longer than the stretch: its marks run on.
    qsizetype at = end;
    while (at < size()) {
        const char32_t c = codePointAt(at);
        if (!carriesOnCluster(c))
            break;
        at += QChar::requiresSurrogates(c) ? 2 : 1;
    }
    return at;
}

qsizetype EditableLine::previousCursorPosition(qsizetype position) const
{
    position = std::clamp<qsizetype>(position, 0, size());
    if (position == 0)
        return 0;
    if (plainBeforeMarks(m_text.at(position - 1).unicode())
        && (position == 1 || plainBeforeMarks(m_text.at(position - 2).unicode())))
        return position - 1;

    qsizetype start = std::max<qsizetype>(0, position - clusterStretch);
    if (start > 0 && m_text.at(start).isLowSurrogate())
        --start;
    const QString stretch = shownStretch(QStringView(m_text).sliced(start, position - start));
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, stretch);
    finder.setPosition(stretch.size());
    const qsizetype found = finder.toPreviousBoundary();
    // Near a cut start the finder may lack the context to tell a true boundary. From 5000 the
    // stretch starts at 3976; a cluster of 3 units gives 1021, well past the edge, and so 4997.
    if (start == 0 || found > stretchEdge)
        return start + std::max<qsizetype>(found, 0);
    // No boundary in the stretch: a cluster longer than it, whose base lies before its marks.
    qsizetype at = position;
    while (at > 0) {
        const char32_t c = codePointBefore(at);
        // The step comes before the test so that the base, which ends the walk, is included in the
        // cluster.
        at -= QChar::requiresSurrogates(c) ? 2 : 1;
        if (!carriesOnCluster(c))
            break;
    }
    return at;
}

bool EditableLine::separatesWords(QChar c)
{
    // Characters not listed, such as the underscore and the backslash, belong to the word around
    // them.
    switch (c.unicode()) {
    case u'.': case u',': case u'?': case u'!': case u'@': case u'#': case u'$': case u':':
    case u';': case u'-': case u'<': case u'>': case u'[': case u']': case u'(': case u')':
    case u'{': case u'}': case u'=': case u'/': case u'+': case u'%': case u'&': case u'^':
    case u'*': case u'\'': case u'"': case u'`': case u'~': case u'|':
        return true;
    default:
        return false;
    }
}

bool EditableLine::blankAt(qsizetype position) const
{
    const QChar c = m_text.at(position);
    return shownAsBlank(c) || c.isSpace();
}

qsizetype EditableLine::nextWordPosition(qsizetype position) const
{
    const qsizetype length = size();
    qsizetype at = std::clamp<qsizetype>(position, 0, length);
    if (at == length)
        return at;
    // A run of separators is a stop of its own, and the blanks after either kind of run are
    // skipped with it: "foo, bar" stops at 3, 5 and 8.
    if (separatesWords(m_text.at(at))) {
        ++at;
        while (at < length && separatesWords(m_text.at(at)))
            ++at;
    } else {
        while (at < length && !blankAt(at) && !separatesWords(m_text.at(at)))
            ++at;
    }
    while (at < length && blankAt(at))
        ++at;
    return at;
}

qsizetype EditableLine::previousWordPosition(qsizetype position) const
{
    qsizetype at = std::clamp<qsizetype>(position, 0, size());
    // Blanks are skipped first here, so going back lands on the starts of runs: "foo, bar" from
    // its end stops at 5, 3 and 0.
    while (at > 0 && blankAt(at - 1))
        --at;
    if (at > 0 && separatesWords(m_text.at(at - 1))) {
        --at;
        while (at > 0 && separatesWords(m_text.at(at - 1)))
            --at;
    } else {
        while (at > 0 && !blankAt(at - 1) && !separatesWords(m_text.at(at - 1)))
            --at;
    }
    return at;
}

std::pair<qsizetype, qsizetype> EditableLine::wordAt(qsizetype position) const
{
    position = std::clamp<qsizetype>(position, 0, size());
    // Searching back from one further on makes a position at the start of a word find that word:
    // in "foo bar", 4 gives 4 to 7, where searching from 4 itself would reach "foo".
    const qsizetype next = std::min(position + 1, size());
    const qsizetype start = previousWordPosition(next);
    qsizetype end = nextWordPosition(start);
    // Takes off the blanks nextWordPosition ran over, but not past the position asked for: in "foo
    // bar", 1 gives an end of 4, cut to 3.
    while (end > position && m_text.at(end - 1).isSpace())
        --end;
    return { start, end };
}

} // namespace kelvarn::kit
