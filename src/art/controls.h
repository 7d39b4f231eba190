#pragma once

// The kinds of control every window is built from. Each window declares its controls in a
// table (see form.h); these classes give them their shared look.

#include "art/pictures.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QWidget>

namespace kelvarn::art {

// The window grey, red, green and blue 192 each.
inline constexpr QRgb windowGrey = qRgb(192, 192, 192);

// A push button whose whole face is a lettering picture: centred, clipped at the edges, greyed
// while disabled, with a visible focus mark. It carries no caption; its accessible name is the
// lettering.
class PictureButton final : public QPushButton {
    Q_OBJECT
public:
    PictureButton(Picture picture, const QString& lettering, QWidget* parent);
    Picture picture() const { return m_picture; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    Picture m_picture;
};

// A picture at its own size, or stretched to the control's box. It can take over the shared
// pixmap of another picture (a die slot taking a face from the store) without painting anything.
class PictureView final : public QWidget {
    Q_OBJECT
public:
    PictureView(Picture picture, QWidget* parent);
    Picture picture() const { return m_picture; }
    void setPicture(Picture picture);
    // Clicks are reported only where a picture acts as a button.
    void setClickable(bool clickable);

Q_SIGNALS:
    void clicked();
    void pictureChanged(kelvarn::art::Picture picture);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    Picture m_picture;
    bool m_clickable = false;
    bool m_pressed = false;
};

// A label: black text, left-aligned, wrapped at word boundaries inside its fixed box, cut where it
// does not fit; transparent unless made opaque. A clickable label reports clicks and never takes
// the keyboard focus.
class TextLabel final : public QLabel {
    Q_OBJECT
public:
    TextLabel(const QString& text, QWidget* parent);
    void setOpaque(bool opaque, QRgb background = windowGrey);
    void setClickable(bool clickable);

Q_SIGNALS:
    void clicked();

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    bool m_clickable = false;
    bool m_pressed = false;
};

// A 1-pixel solid black line between two points (horizontal or vertical).
class Line final : public QWidget {
    Q_OBJECT
public:
    Line(QPoint from, QPoint to, QWidget* parent);

protected:
    void paintEvent(QPaintEvent* event) override;
};

// A rectangle with a 1-pixel solid black outline, transparent inside.
class Outline final : public QWidget {
    Q_OBJECT
public:
    explicit Outline(QWidget* parent);

protected:
    void paintEvent(QPaintEvent* event) override;
};

// A borderless container in the window grey.
class Panel final : public QWidget {
    Q_OBJECT
public:
    explicit Panel(QWidget* parent);
};

// The one-line text box.
class TextBox final : public QLineEdit {
    Q_OBJECT
public:
    TextBox(const QString& text, QWidget* parent);
};

} // namespace kelvarn::art
