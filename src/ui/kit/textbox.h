#pragma once

// The one-line text box: where the welcome window asks for the number of players.
//
// It holds whatever it is given, however long (a player may paste megabytes), and stays quick
// with it: the text is kept whole in an EditableLine, and only a stretch of it around what the box
// shows is laid out and shaped, a few hundred code units around the scroll position, with a
// cluster of thousands of combining marks cut to its first marks. Where the whole text fits in
// that stretch the box is laid out, scrolled and painted exactly as the toolkit's line edit is,
// through the style, with the same margins, the same vertical placement and the same cursor;
// it takes the same keys, mouse gestures, input-method events and context menu, sets and pastes
// the X11 primary selection, and tells assistive technology of every change as a line edit does.

#include "kit/editableline.h"

#include <QBasicTimer>
#include <QFont>
#include <QPoint>
#include <QString>
#include <QTextLayout>
#include <QWidget>

#include <memory>

class QMenu;
class QStyleOptionFrame;

namespace kelvarn::kit {

class TextBox final : public QWidget {
    Q_OBJECT
public:
    TextBox(const QString& text, QWidget* parent);
    ~TextBox() override;

    // Draws the box's text in the font's first face alone, which holds every character the game
    // writes there. Only once the player types one it lacks does the box take on the whole font,
    // whose other faces and the system's fallbacks stand in for it: asking for those fallbacks
    // sorts every installed face, which the window's first frame does not wait for.
    void setFace(const QFont& font);
    // The font with its fallbacks, which the box takes on at the first character its face lacks.
    QFont fontWithFallbacks() const { return m_withFallbacks; }

    // What the box holds, with its cursor, selection and history.
    const EditableLine& line() const { return m_line; }
    // The whole text; shared, never copied.
    const QString& text() const { return m_line.text(); }
    // A new text, with no undo history and the cursor at its end; not the player's edit.
    void setText(const QString& text);
    // Everything removed, as a step the player may undo; not the player's edit either.
    void clear();
    // The selection replaced by `text`, as the player's edit.
    void insert(const QString& text);

    int cursorPosition() const { return int(m_line.cursor()); }
    void setCursorPosition(int position);
    // The cursor position nearest to a point of the box.
    int cursorPositionAt(const QPoint& position) const;
    bool hasSelectedText() const { return m_line.hasSelection(); }
    QString selectedText() const { return m_line.selectedText(); }
    // -1 without a selection, as for the toolkit's line edit.
    int selectionStart() const { return hasSelectedText() ? int(m_line.selectionStart()) : -1; }
    int selectionEnd() const { return hasSelectedText() ? int(m_line.selectionEnd()) : -1; }
    int selectionLength() const { return hasSelectedText() ? int(m_line.selectionEnd() - m_line.selectionStart()) : 0; }
    // From `start`, `length` code units, backwards where negative; the cursor at the far end.
    void setSelection(int start, int length);
    void selectAll();
    void deselect();

    bool isReadOnly() const { return m_readOnly; }
    void setReadOnly(bool readOnly);
    bool isUndoAvailable() const { return !m_readOnly && m_line.isUndoAvailable(); }
    bool isRedoAvailable() const { return !m_readOnly && m_line.isRedoAvailable(); }

    // Where the character at `offset` is drawn, in the box's coordinates; empty for a character
    // out of the stretch laid out.
    QRect characterRect(int offset) const;
    // A rectangle around the cursor, in the box's coordinates.
    QRect cursorRect() const;

    QVariant inputMethodQuery(Qt::InputMethodQuery query) const override;
    Q_INVOKABLE QVariant inputMethodQuery(Qt::InputMethodQuery query, QVariant argument) const;

public Q_SLOTS:
    void undo();
    void redo();
    void cut();
    void copy() const;
    void paste();

Q_SIGNALS:
    void textChanged(const QString& text);
    // Only for the player's edits, not for setText() or clear().
    void textEdited(const QString& text);
    void cursorPositionChanged(int oldPosition, int newPosition);
    void selectionChanged();

protected:
    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void inputMethodEvent(QInputMethodEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void timerEvent(QTimerEvent* event) override;
    void changeEvent(QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dragLeaveEvent(QDragLeaveEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    struct Shown;

    // Runs one operation on the line and then tells everyone what changed: the signals, assistive
    // technology, the input method and the screen. `edited`: the player's own edit.
    template <typename Operation>
    void change(Operation&& operation, bool edited = true);
    void moveCursor(qsizetype to, bool select);
    void pasteFrom(int mode);
    void deleteSelected();
    void handleKey(QKeyEvent* event);
    void shortcutOverride(QKeyEvent* event) const;
    QMenu* makeContextMenu();

    void takeFallbacksFor(const QString& inserted);
    void initStyleOption(QStyleOptionFrame* option) const;
    QRect contentsArea() const;
    // The stretch laid out around the scroll position and the cursor, made anew when stale.
    const Shown& shown() const;
    void invalidate();
    int xToPosition(int x) const;
    Qt::LayoutDirection textDirection() const;

    void setCursorVisible(bool visible);
    void setBlinking(bool blinking);
    void updateBlinking();

    EditableLine m_line;
    QFont m_withFallbacks;
    bool m_readOnly = false;

    // The preedit of the input method, shown at the cursor while it composes.
    QString m_preedit;
    QList<QTextLayout::FormatRange> m_preeditFormats;
    int m_preeditCursor = 0;
    bool m_hideCursor = false;

    // The scroll position: the offset of the line's left edge from the left of the text at
    // m_origin, in pixels, as the toolkit's line edit keeps it from one paint to the next.
    qsizetype m_origin = 0;
    int m_hscroll = 0;
    int m_vscroll = 0;
    mutable std::unique_ptr<Shown> m_shown;

    bool m_cursorVisible = false;
    bool m_blinkOn = true;
    bool m_blinking = false;
    QBasicTimer m_blinkTimer;
    QBasicTimer m_tripleClickTimer;
    QPoint m_tripleClick;
    QPoint m_pressedAt;
    int m_mouseYThreshold = 0;

    // The last cursor position and selection told, so that each change is told once.
    qsizetype m_toldCursor = 0;
    qsizetype m_toldAnchor = 0;
};

} // namespace kelvarn::kit
