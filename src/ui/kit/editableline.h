#pragma once

// What the one-line text box holds and how a player edits it: the whole text as one string, the
// cursor and the selection's anchor, and an undo history that keeps only the pieces each edit took
// out and put in. Nothing here lays text out, so that every edit costs what it changes (and the
// move of the string's tail): a paste of megabytes is one step, shared with the clipboard's string
// until the player types into it, and undone by handing back the text it replaced.
//
// The cursor stops where the toolkit's line edit stops: between grapheme clusters for the arrow
// keys and Delete, after a code point for Backspace, and for the word keys at the edges of runs of
// blanks and of the punctuation the toolkit takes for word separators. A cluster is found in a
// bounded stretch around the cursor; one that runs on past it (a base with thousands of combining
// marks) is followed to its end over its marks alone.

#include <QString>
#include <QStringView>

#include <algorithm>
#include <utility>
#include <vector>

namespace kelvarn::kit {

class EditableLine {
public:
    // At `at`, `removed` gave way to `inserted`.
    struct Change {
        qsizetype at = 0;
        QString removed;
        QString inserted;
    };

    // How an edit joins the undo step before it, as in the toolkit's line edit: what is typed at
    // the end of what was typed just before is undone with it, and so is what Backspace or Delete
    // takes next to what they took just before; anything else is a step of its own.
    enum class Kind { Typing, Erasing, Whole };

    explicit EditableLine(const QString& text = QString());

    const QString& text() const { return m_text; }
    qsizetype size() const { return m_text.size(); }
    qsizetype cursor() const { return m_cursor; }
    qsizetype anchor() const { return m_anchor; }
    bool hasSelection() const { return m_anchor != m_cursor; }
    qsizetype selectionStart() const { return std::min(m_anchor, m_cursor); }
    qsizetype selectionEnd() const { return std::max(m_anchor, m_cursor); }
    bool allSelected() const { return selectionStart() == 0 && selectionEnd() == size() && size() > 0; }
    // The whole text, shared, when all of it is selected.
    QString selectedText() const;

    // A new text with no history, the cursor at its end.
    void setText(const QString& text);

    // The cursor to `to`; with `select` the selection runs from the anchor to it.
    void moveCursor(qsizetype to, bool select);
    // The selection from `anchor` to `cursor`, both kept within the text.
    void setSelection(qsizetype anchor, qsizetype cursor);
    void selectAll() { setSelection(0, size()); }
    void deselect() { m_anchor = m_cursor; }

    // The selection replaced by `text`, the cursor after it.
    void insert(const QString& text, Kind kind);
    void removeSelection(Kind kind);
    // The code point before the cursor, or the selection.
    void backspace();
    // The cluster after the cursor, or the selection.
    void deleteForward();
    // `start` to `end` replaced by `text`, as a step of its own; the cursor after it.
    void replace(qsizetype start, qsizetype end, const QString& text);

    bool isUndoAvailable() const { return m_done > 0; }
    bool isRedoAvailable() const { return m_done < m_history.size(); }
    void undo();
    void redo();
    // The next edit starts a step of its own.
    void separate() { m_separated = true; }

    // The changes made since the last call, in order.
    std::vector<Change> takeChanges() { return std::exchange(m_changes, {}); }

    // Where the cursor stops, next to `position`.
    qsizetype nextCursorPosition(qsizetype position) const;
    qsizetype previousCursorPosition(qsizetype position) const;
    qsizetype nextWordPosition(qsizetype position) const;
    qsizetype previousWordPosition(qsizetype position) const;
    // What a double click at `position` selects: the word there, without the blanks after it.
    std::pair<qsizetype, qsizetype> wordAt(qsizetype position) const;

    // Whether the toolkit shows the character as a blank (a control character, a line or
    // paragraph separator): the box shows it so too, and the cursor treats it so.
    static bool shownAsBlank(QChar c);
    // Whether a character carries on the cluster before it (a combining mark, a joiner, a
    // variation selector), however long that cluster already is.
    static bool carriesOnCluster(char32_t c);

private:
    struct Step {
        std::vector<Change> changes;
        Kind kind;
        qsizetype cursorBefore;
        qsizetype anchorBefore;
        qsizetype cursorAfter = 0;
        qsizetype anchorAfter = 0;
    };

    // Replaces `length` code units at `at` by `inserted` and records it in the history.
    void edit(qsizetype at, qsizetype length, const QString& inserted, Kind kind);
    // Replaces without recording; gives what was there.
    QString exchange(qsizetype at, qsizetype length, const QString& inserted);
    char32_t codePointAt(qsizetype position) const;
    char32_t codePointBefore(qsizetype position) const;
    bool blankAt(qsizetype position) const;
    static bool separatesWords(QChar c);

    QString m_text;
    qsizetype m_cursor = 0;
    qsizetype m_anchor = 0;
    std::vector<Step> m_history;
    std::size_t m_done = 0;
    bool m_separated = true;
    std::vector<Change> m_changes;
};

} // namespace kelvarn::kit
