#pragma once

// The kinds of control every window is built from. Each window declares its controls in a
// table (see form.h); these classes give them their shared look.

#include "art/pictures.h"
#include "kit/palette.h"
#include "kit/textbox.h"

#include <QKeySequence>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QWidget>

namespace kelvarn::kit {

// A push button whose whole face is a lettering picture: centred, clipped at the edges, greyed
// while disabled, with a visible focus mark. It carries no caption; its accessible name is the
// lettering.
//
// What it does is connected to activated(), never to clicked(): activated() comes only while the
// button is enabled and shown. A screen reader's press is the toolkit's animated click, whose
// clicked() comes a tenth of a second after the press, when a move may have hidden the window or
// a throw disabled the button; a click() called from anywhere goes the same way.
class PictureButton final : public QPushButton {
    Q_OBJECT
public:
    PictureButton(art::Picture picture, const QString& lettering, QWidget* parent);
    art::Picture picture() const { return m_picture; }
    // The scale of the window that shows it (below 1 on a small screen): its lettering is drawn
    // at that scale of its size, and its focus mark as far in from the edge.
    void setScale(qreal scale) { m_scale = scale; }
    qreal scale() const { return m_scale; }

Q_SIGNALS:
    // The button was clicked, by any way, while it was enabled and its window shown.
    void activated();

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    art::Picture m_picture;
    qreal m_scale = 1.0;
};

// What lets a picture or a label act as a button although it is none: a left press and a release
// inside it click it, the keyboard or assistive technology may click it too, and assistive
// technology sees a button it can press. Only a clickable control that is enabled and shown
// reacts, whoever presses it. The control hands on its mouse events and says its click.
class Clickable {
public:
    // Clicks are reported only where the control acts as a button.
    void setClickable(bool clickable);
    bool isClickable() const { return m_clickable; }
    // What a click does, for the mouse, the keyboard and assistive technology alike.
    void click();

protected:
    explicit Clickable(QWidget& control)
        : m_control(control)
    {
    }
    ~Clickable() = default;
    Clickable(const Clickable&) = delete;
    Clickable& operator=(const Clickable&) = delete;

    void mousePressed(const QMouseEvent* event);
    void mouseReleased(const QMouseEvent* event);

private:
    virtual void emitClicked() = 0;
    // What else a control changes as it becomes clickable or stops being so.
    virtual void clickableChanged(bool clickable) { Q_UNUSED(clickable); }

    QWidget& m_control;
    bool m_clickable = false;
    bool m_pressed = false;
};

// A picture at its own size, or stretched to the control's box. It can take over the shared
// pixmap of another picture (a die slot taking a face from the store) without painting anything.
//
// What a screen reader makes of it: a picture nobody named is decoration and is left out of the
// accessibility tree; a named one is read as an image, or as text or a heading where it is
// lettering. A clickable picture acts as a button: it takes the keyboard focus, shows a focus
// mark, and Space or Enter presses it as a click does.
class PictureView final : public QWidget, public Clickable {
    Q_OBJECT
public:
    enum class ReadAs {
        Automatic, // decoration while unnamed, an image once named
        Image,
        Text,
        Heading,
    };

    PictureView(art::Picture picture, QWidget* parent);
    art::Picture picture() const { return m_picture; }
    // The scale of the window that shows it (below 1 on a small screen): a picture shown at its
    // own size is drawn at that scale of it, painted for it, and its focus mark as far in.
    void setScale(qreal scale) { m_scale = scale; }
    qreal scale() const { return m_scale; }
    void setVisible(bool visible) override;
    void setPicture(art::Picture picture);

    void setReadAs(ReadAs readAs) { m_readAs = readAs; }
    ReadAs readAs() const { return m_readAs; }
    // Decoration: nothing a screen reader should read.
    bool isDecoration() const;
    // Lettering that names another control (the text box beside it).
    void setLabelFor(QWidget* control) { m_labelFor = control; }
    QWidget* labelFor() const { return m_labelFor; }

Q_SIGNALS:
    void clicked();
    void pictureChanged(kelvarn::art::Picture picture);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    void emitClicked() override { Q_EMIT clicked(); }
    void clickableChanged(bool clickable) override;
    // Whether its box is the picture's own size at the window's scale.
    bool ownSizeAtScale() const;

    art::Picture m_picture;
    qreal m_scale = 1.0;
    ReadAs m_readAs = ReadAs::Automatic;
    QPointer<QWidget> m_labelFor;
    bool m_spaceDown = false;
};

// A label: black text, left-aligned, wrapped at word boundaries inside its fixed box, cut where it
// does not fit; transparent unless made opaque. A clickable label reports clicks and never takes
// the keyboard focus; assistive technology sees it as a button it can press.
//
// A screen reader reads a label's text (or its accessible name, where one is set). A quiet label
// still reads its current text but does not announce every change: a text that changes a
// hundred times a second (the running stopwatch) would drown everything else. announce() tells
// once that the text has changed.
//
// A notice is news for the players (the board's message, the welcome window's error): a screen
// reader meets it as a notification, and says it when it appears and whenever announce() tells
// of a new text, wherever the keyboard focus is.
//
// A label may have a lead: words a screen reader hears before its text, which the label does not
// show (the faces of the throw that the board's message judges).
//
// A clickable label may have a key: pressed and let go on the label's window, it clicks the label,
// through the same guards as a mouse click (nothing on a hidden window reacts). The label gives
// its key to its window, a GameWindow (kit/gamewindow.h), which keeps the table of its keys.
class TextLabel final : public QLabel, public Clickable {
    Q_OBJECT
public:
    TextLabel(const QString& text, QWidget* parent);
    void setOpaque(bool opaque, QRgb background = windowGrey);
    void setQuiet(bool quiet);
    bool isQuiet() const { return m_quiet; }
    void setNotice(bool notice) { m_notice = notice; }
    bool isNotice() const { return m_notice; }
    void announce();
    // A screen reader is told of it with the text that follows: set it before that text.
    void setLead(const QString& lead);
    const QString& lead() const { return m_lead; }
    void setKey(const QKeySequence& key);
    QKeySequence key() const { return m_key; }

    void setVisible(bool visible) override;

Q_SIGNALS:
    void clicked();

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    void emitClicked() override { Q_EMIT clicked(); }

    bool m_quiet = false;
    bool m_notice = false;
    QString m_lead;
    QKeySequence m_key;
};

// A figure drawn in 1-pixel solid black strokes: a line between two points (horizontal or
// vertical), or a rectangle's outline, transparent inside. It takes no input and says nothing to a
// screen reader.
class Stroke final : public QWidget {
    Q_OBJECT
public:
    // Both end points are pixels of the line.
    static Stroke* line(QPoint from, QPoint to, QWidget* parent);
    // The outline of the box it is given.
    static Stroke* outline(QWidget* parent);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    enum class Shape { Line, Outline };
    Stroke(Shape shape, QWidget* parent);

    Shape m_shape;
};

// A borderless container in the window grey.
//
// A panel may stand for a control of its window: the statistics' table for Ok, whose description
// holds it. A screen reader that reads on from that control (a say-all from the focus) then reads
// the panel through, in its reading order, before what follows the control, and does not come
// back to the control from the panel's end.
class Panel final : public QWidget {
    Q_OBJECT
public:
    explicit Panel(QWidget* parent);
    void setReadAfter(QWidget* control) { m_readAfter = control; }
    QWidget* readAfter() const { return m_readAfter; }

private:
    QPointer<QWidget> m_readAfter;
};

// The one-line text box is kit/textbox.h.

} // namespace kelvarn::kit
