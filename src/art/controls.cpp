/*
 * Draws the small widgets a window is put together from: buttons and views that show a picture,
 * text labels, lines, outlines, grey panels and an entry field. Pictures are fetched by their
 * enumerator at each paint, so a widget keeps only which picture it shows. Views and labels let
 * the mouse through to what lies beneath until they are made clickable; then a left press and
 * release inside them emits clicked. Black on grey is forced through the palette, whatever colours
 * the desktop theme brings.
 */
#include "art/controls.h"

#include <QMouseEvent>
#include <QPainter>
#include <QStyle>
#include <QStyleOptionButton>
#include <QStyleOptionFocusRect>

#include <unordered_map>

namespace kelvarn::art {

namespace {

// The greyed look of a disabled button's picture, made once per picture.
const QPixmap& greyed(Picture picture, const QStyle* style)
{
    // Keyed by picture alone, so the style of the first request decides the look for the rest of
    // the run. References into an unordered_map survive later insertions, which lets callers hold
    // the result.
    static std::unordered_map<int, QPixmap> cache;
    auto [it, inserted] = cache.try_emplace(static_cast<int>(picture));
    if (inserted) {
        QStyleOption option;
        // The style may blend the disabled look towards the palette's window colour, so it is
        // given the grey the button stands on.
        option.palette.setColor(QPalette::Window, QColor(windowGrey));
        it->second = style->generatedIconPixmap(QIcon::Disabled, pixmap(picture), &option);
    }
    return it->second;
}

// Works on a copy and leaves the other roles alone. The disabled group is set too, so text stays
// black when a widget is disabled.
QPalette blackOnGrey(QPalette palette)
{
    for (auto group : { QPalette::Active, QPalette::Inactive, QPalette::Disabled }) {
        palette.setColor(group, QPalette::Window, QColor(windowGrey));
        palette.setColor(group, QPalette::Button, QColor(windowGrey));
        palette.setColor(group, QPalette::WindowText, Qt::black);
        palette.setColor(group, QPalette::ButtonText, Qt::black);
        palette.setColor(group, QPalette::Text, Qt::black);
    }
    return palette;
}

} // namespace

PictureButton::PictureButton(Picture picture, const QString& lettering, QWidget* parent)
    : QPushButton(parent)
    , m_picture(picture)
{
    // Without this a button inside a dialog could become the one that Enter presses.
    setAutoDefault(false);
    setDefault(false);
    setFocusPolicy(Qt::StrongFocus);
    setPalette(blackOnGrey(palette()));
    // The lettering is part of the picture, so a screen reader gets it only from here.
    setAccessibleName(lettering);
    setToolTip(QString());
}

void PictureButton::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    QStyleOptionButton option;
    initStyleOption(&option);
    // The style draws just the bevel, raised or sunken; text or icon would end up beneath the
    // picture.
    option.text.clear();
    option.icon = QIcon();
    style()->drawControl(QStyle::CE_PushButtonBevel, &option, &painter, this);

    const QPixmap& face = isEnabled() ? pixmap(m_picture) : greyed(m_picture, style());
    const QSizeF faceSize = face.deviceIndependentSize();
    // Negative when the picture is larger than the button, which then shows its middle part.
    QPointF topLeft((width() - faceSize.width()) / 2.0, (height() - faceSize.height()) / 2.0);
    if (isDown())
        topLeft += QPointF(1, 1);
    // Inside the bevel, so that the button still reads as a button; what does not fit is background.
    painter.setClipRect(rect().adjusted(2, 2, -2, -2));
    // Rounding down keeps the picture on whole coordinates: 100 wide in a button of 353 gives
    // 126.5, drawn at 126.
    painter.drawPixmap(QPointF(std::floor(topLeft.x()), std::floor(topLeft.y())), face);
    painter.setClipping(false);

    if (hasFocus()) {
        QStyleOptionFocusRect focus;
        focus.initFrom(this);
        focus.rect = rect().adjusted(5, 5, -5, -5);
        focus.backgroundColor = QColor(windowGrey);
        style()->drawPrimitive(QStyle::PE_FrameFocusRect, &focus, &painter, this);
        // A dotted rectangle is easy to miss on grey lettering: draw a solid one as well.
        painter.setPen(QPen(Qt::black, 1, Qt::DotLine));
        painter.setBrush(Qt::NoBrush);
        // A one-pixel pen reaches one pixel past the rectangle's width, hence 5 on the far sides
        // for an even margin of 4: at width 100 the frame covers 4 to 95.
        painter.drawRect(rect().adjusted(4, 4, -5, -5));
    }
}

PictureView::PictureView(Picture picture, QWidget* parent)
    : QWidget(parent)
    , m_picture(picture)
{
    setAttribute(Qt::WA_OpaquePaintEvent, false);
    setAttribute(Qt::WA_TransparentForMouseEvents, true);
    setFocusPolicy(Qt::NoFocus);
    setAccessibleName(name(picture));
}

void PictureView::setPicture(Picture picture)
{
    // Setting the same picture again neither repaints nor emits pictureChanged.
    if (picture == m_picture)
        return;
    m_picture = picture;
    update();
    Q_EMIT pictureChanged(picture);
}

void PictureView::setClickable(bool clickable)
{
    m_clickable = clickable;
    setAttribute(Qt::WA_TransparentForMouseEvents, !clickable);
    setCursor(Qt::ArrowCursor);
}

void PictureView::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    const QPixmap& shown = pixmap(m_picture);
    // Compared in device-independent units, so a high-resolution pixmap of the right size is drawn
    // unscaled; any other is stretched to the widget without keeping its proportions.
    if (shown.deviceIndependentSize().toSize() == size()) {
        painter.drawPixmap(0, 0, shown);
    } else {
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        painter.drawPixmap(rect(), shown);
    }
}

void PictureView::mousePressEvent(QMouseEvent* event)
{
    m_pressed = m_clickable && event->button() == Qt::LeftButton;
}

void PictureView::mouseReleaseEvent(QMouseEvent* event)
{
    // The press must have begun here and the release must still be inside, so dragging off cancels
    // the click.
    const bool click = m_pressed && event->button() == Qt::LeftButton && rect().contains(event->position().toPoint());
    m_pressed = false;
    if (click)
        Q_EMIT clicked();
}

TextLabel::TextLabel(const QString& text, QWidget* parent)
    : QLabel(text, parent)
{
    setTextFormat(Qt::PlainText);
    setWordWrap(true);
    setAlignment(Qt::AlignLeft | Qt::AlignTop);
    setMargin(0);
    setIndent(0);
    setContentsMargins(0, 0, 0, 0);
    setFocusPolicy(Qt::NoFocus);
    setPalette(blackOnGrey(palette()));
    setAutoFillBackground(false);
    setAttribute(Qt::WA_TransparentForMouseEvents, true);
}

// The background colour is stored in either case but filled in only when opaque is true.
void TextLabel::setOpaque(bool opaque, QRgb background)
{
    QPalette p = palette();
    p.setColor(QPalette::Window, QColor(background));
    setPalette(p);
    setAutoFillBackground(opaque);
}

void TextLabel::setClickable(bool clickable)
{
    m_clickable = clickable;
    setAttribute(Qt::WA_TransparentForMouseEvents, !clickable);
}

void TextLabel::mousePressEvent(QMouseEvent* event)
{
    m_pressed = m_clickable && event->button() == Qt::LeftButton;
}

void TextLabel::mouseReleaseEvent(QMouseEvent* event)
{
    const bool click = m_pressed && event->button() == Qt::LeftButton && rect().contains(event->position().toPoint());
    m_pressed = false;
    if (click)
        Q_EMIT clicked();
}

Line::Line(QPoint from, QPoint to, QWidget* parent)
    : QWidget(parent)
{
    // The whole widget is painted black, so a slanted line would come out as a filled box.
    Q_ASSERT(from.x() == to.x() || from.y() == to.y());
    // Both end points count: (10, 5) to (110, 5) gives a widget 101 wide and 1 high.
    const QRect box = QRect(from, to).normalized();
    setGeometry(box.x(), box.y(), std::max(1, box.width()), std::max(1, box.height()));
    setAttribute(Qt::WA_TransparentForMouseEvents, true);
    setFocusPolicy(Qt::NoFocus);
}

void Line::paintEvent(QPaintEvent*)
{
    QPainter(this).fillRect(rect(), Qt::black);
}

Outline::Outline(QWidget* parent)
    : QWidget(parent)
{
    setAttribute(Qt::WA_TransparentForMouseEvents, true);
    setFocusPolicy(Qt::NoFocus);
}

void Outline::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setPen(QPen(Qt::black, 1));
    painter.setBrush(Qt::NoBrush);
    // One less each way, or the right and bottom edges would fall outside the widget.
    painter.drawRect(rect().adjusted(0, 0, -1, -1));
}

Panel::Panel(QWidget* parent)
    : QWidget(parent)
{
    setPalette(blackOnGrey(palette()));
    setAutoFillBackground(true);
    setFocusPolicy(Qt::NoFocus);
}

// QLineEdit's default limit of 32767 characters would cut a longer paste short.
TextBox::TextBox(const QString& text, QWidget* parent)
    : QLineEdit(text, parent)
{
    setFocusPolicy(Qt::StrongFocus);
    // Typed text has no length limit: whatever is pasted is read, and rejected if it is no count.
    setMaxLength(std::numeric_limits<int>::max());
}

} // namespace kelvarn::art
