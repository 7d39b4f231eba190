#pragma once

// Where a window's lettering lies under another control: each text label and each lettering
// picture, paired with every control that the stacking puts in front of it and that hides what
// lies beneath (pictures, buttons, the text box, panels, opaque labels). Dice behind dice are
// meant to overlap and are left out.

#include "kit/controls.h"

#include <QAbstractButton>
#include <QImage>
#include <QList>
#include <QRect>
#include <QtMath>
#include <QWidget>

namespace kelvarn::test {

struct Covering {
    QWidget* behind;
    QWidget* front;
    QRect area; // window coordinates, inside the window
};

inline bool isDieFace(art::Picture picture)
{
    return picture >= art::Picture::Wuerfelbild1 && picture <= art::Picture::WuerfelbildLeer;
}

// Text labels and pictures that are not die faces: what carries lettering or drawing.
inline bool carriesLettering(const QWidget* control)
{
    if (qobject_cast<const kit::TextLabel*>(control))
        return true;
    const auto* view = qobject_cast<const kit::PictureView*>(control);
    return view && !isDieFace(view->picture());
}

// What hides the controls behind it; lines, outlines and transparent labels do not.
inline bool hidesWhatLiesBehind(const QWidget* control)
{
    if (const auto* label = qobject_cast<const kit::TextLabel*>(control))
        return label->autoFillBackground();
    return qobject_cast<const kit::PictureView*>(control) || qobject_cast<const QAbstractButton*>(control)
        || qobject_cast<const kit::TextBox*>(control) || qobject_cast<const kit::Panel*>(control);
}

// The controls in front of one, as built: the later siblings at its own level and at every
// level of its parents, up to the window.
inline QList<QWidget*> inFrontOf(QWidget* control, QWidget* window)
{
    QList<QWidget*> front;
    for (QWidget* level = control; level && level != window; level = level->parentWidget()) {
        const QObjectList& siblings = level->parentWidget()->children();
        for (qsizetype index = siblings.indexOf(level) + 1; index < siblings.size(); ++index) {
            auto* sibling = qobject_cast<QWidget*>(siblings.at(index));
            if (sibling && !sibling->isWindow())
                front.append(sibling);
        }
    }
    return front;
}

inline QRect inWindow(const QWidget* control, const QWidget* window)
{
    return QRect(control->mapTo(window, QPoint(0, 0)), control->size());
}

// Every place of the window where a control hides part of the lettering behind it. Only
// controls the player can see count: hidden fields, rule icons not shown, an unshown error text.
inline QList<Covering> coverings(QWidget* window)
{
    QList<Covering> found;
    for (QWidget* behind : window->findChildren<QWidget*>()) {
        if (!carriesLettering(behind) || !behind->isVisibleTo(window))
            continue;
        for (QWidget* front : inFrontOf(behind, window)) {
            if (!hidesWhatLiesBehind(front) || !front->isVisibleTo(window))
                continue;
            const QRect area = inWindow(behind, window) & inWindow(front, window) & window->rect();
            if (!area.isEmpty())
                found.append({ behind, front, area });
        }
    }
    return found;
}

// The pixels of the control's own lettering (at least half inked) in the area, in window
// coordinates, as the control paints itself at the screen's ratio.
inline int inkIn(QWidget* control, const QWidget* window, const QRect& area)
{
    const QImage image = control->grab().toImage().convertToFormat(QImage::Format_RGB32);
    const qreal ratio = image.devicePixelRatio();
    const QRect local = area.translated(-control->mapTo(window, QPoint(0, 0)));
    const QRect pixels(QPoint(qFloor(local.left() * ratio), qFloor(local.top() * ratio)),
        QPoint(qCeil((local.right() + 1) * ratio) - 1, qCeil((local.bottom() + 1) * ratio) - 1));
    int ink = 0;
    for (int y = pixels.top(); y <= pixels.bottom(); ++y)
        for (int x = pixels.left(); x <= pixels.right(); ++x)
            if (image.rect().contains(x, y))
                ink += qGray(image.pixel(x, y)) < 128 ? 1 : 0;
    return ink;
}

} // namespace kelvarn::test
