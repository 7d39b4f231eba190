#include "kit/controls.h"

#include "core/runtimeerror.h"
#include "kit/gamewindow.h"
#include "kit/readercache.h"

#include <QAccessible>
#include <QCoreApplication>
#include <QFontMetrics>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QStyle>
#include <QStyleOptionButton>
#include <QStyleOptionFocusRect>
// By its lower-case name: Qt 6.4 installs no <QApplicationStatic>.
#include <QtCore/qapplicationstatic.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <map>
#include <utility>
#include <vector>

namespace kelvarn::kit {

namespace {

// What the controls keep between two paints; it goes with the application that painted it. Only
// a control's paint asks for it, so always while an application runs; the toolkit frees it when
// the application object goes (its pixmaps may still be destroyed then), and a later
// application paints anew.
struct PaintCache {
    // The greyed look of a disabled button's picture, one per picture, at the ratio it was
    // made for: when the pictures are repainted at another ratio, so is the greyed look. The
    // buttons of a window drawn smaller have theirs per scale.
    std::array<QPixmap, art::pictureCount> greyed;
    std::map<qreal, std::array<QPixmap, art::pictureCount>> greyedScaled;
    // The distinct palettes the controls were painted with (the game has one).
    std::vector<QPalette> palettes;
};

Q_APPLICATION_STATIC(PaintCache, paintCacheOfApplication)

PaintCache& paintCache()
{
    return *paintCacheOfApplication;
}

const QPixmap& greyed(art::Picture picture, qreal scale, const QStyle* style)
{
    const QPixmap& source = art::pixmap(picture, scale);
    auto& store = scale == 1.0 ? paintCache().greyed : paintCache().greyedScaled[scale];
    QPixmap& made = store.at(static_cast<std::size_t>(picture));
    if (made.isNull() || made.devicePixelRatio() != source.devicePixelRatio()) {
        QStyleOption option;
        option.palette.setColor(QPalette::Window, QColor(windowGrey));
        made = style->generatedIconPixmap(QIcon::Disabled, source, &option);
        made.setDevicePixelRatio(source.devicePixelRatio());
    }
    return made;
}

// The style caches the bevels and frames it paints in QPixmapCache, keyed by, among others, the
// palette's cacheKey(). A palette set on a widget is always a copy of its own, with a key of its
// own, so every window built anew would add a fresh set of bevels that nobody asks for again.
// Handed one palette object for all equal palettes, the style finds the bevels it made before.
QPalette sharedPalette(const QPalette& palette)
{
    std::vector<QPalette>& palettes = paintCache().palettes;
    auto found = std::find(palettes.begin(), palettes.end(), palette);
    if (found == palettes.end())
        found = palettes.insert(palettes.end(), palette);
    // A copy shares the palette's data, and with it the key; the colour group in use (disabled,
    // inactive) is the widget's own and no part of either.
    QPalette shared = *found;
    shared.setCurrentColorGroup(palette.currentColorGroup());
    return shared;
}

// How far in from a control's edge a focus mark or a bevel's inside lies at the window's scale.
int inset(int pixels, qreal scale)
{
    return scale == 1.0 ? pixels : qRound(pixels * scale);
}

// The style's focus frame is faint beside black lettering on grey: a black dotted one goes with it.
void paintFocusMark(QPainter& painter, const QWidget* control, const QStyle* style, QRect inner)
{
    QStyleOptionFocusRect focus;
    focus.initFrom(control);
    focus.palette = sharedPalette(focus.palette);
    focus.rect = inner.adjusted(1, 1, 0, 0);
    focus.backgroundColor = QColor(windowGrey);
    style->drawPrimitive(QStyle::PE_FrameFocusRect, &focus, &painter, control);
    painter.setPen(QPen(Qt::black, 1, Qt::DotLine));
    painter.setBrush(Qt::NoBrush);
    painter.drawRect(inner);
}

} // namespace

void Clickable::setClickable(bool clickable)
{
    m_clickable = clickable;
    m_control.setAttribute(Qt::WA_TransparentForMouseEvents, !clickable);
    clickableChanged(clickable);
}

void Clickable::click()
{
    // isVisible(): nothing on a hidden window reacts, whoever presses it.
    if (m_clickable && m_control.isEnabled() && m_control.isVisible())
        emitClicked();
}

// A click is a left press and a release inside the control, as on a button.
void Clickable::mousePressed(const QMouseEvent* event)
{
    m_pressed = m_clickable && event->button() == Qt::LeftButton;
}

void Clickable::mouseReleased(const QMouseEvent* event)
{
    const bool pressed = std::exchange(m_pressed, false);
    if (pressed && event->button() == Qt::LeftButton && m_control.rect().contains(event->position().toPoint()))
        click();
}

PictureButton::PictureButton(art::Picture picture, const QString& lettering, QWidget* parent)
    : QPushButton(parent)
    , m_picture(picture)
{
    setAutoDefault(false);
    setDefault(false);
    setFocusPolicy(Qt::StrongFocus);
    setPalette(blackOnGrey(palette()));
    setAccessibleName(lettering);
    setToolTip(QString());
    // isVisible(): the button and every window it sits on are shown.
    connect(this, &QAbstractButton::clicked, this, [this] {
        if (isEnabled() && isVisible())
            Q_EMIT activated();
    });
}

void PictureButton::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    QStyleOptionButton option;
    initStyleOption(&option);
    option.text.clear();
    option.icon = QIcon();
    option.palette = sharedPalette(option.palette);
    style()->drawControl(QStyle::CE_PushButtonBevel, &option, &painter, this);

    const QPixmap& face = isEnabled() ? art::pixmap(m_picture, m_scale) : greyed(m_picture, m_scale, style());
    const QSizeF faceSize = face.deviceIndependentSize();
    QPointF topLeft((width() - faceSize.width()) / 2.0, (height() - faceSize.height()) / 2.0);
    if (isDown())
        topLeft += QPointF(1, 1);
    // Inside the bevel, so that the button still reads as a button; what does not fit is background.
    painter.setClipRect(rect().adjusted(2, 2, -2, -2));
    painter.drawPixmap(QPointF(std::floor(topLeft.x()), std::floor(topLeft.y())), face);
    painter.setClipping(false);

    if (hasFocus()) {
        const int near = inset(4, m_scale), far = inset(5, m_scale);
        paintFocusMark(painter, this, style(), rect().adjusted(near, near, -far, -far));
    }
}

PictureView::PictureView(art::Picture picture, QWidget* parent)
    : QWidget(parent)
    , Clickable(static_cast<QWidget&>(*this))
    , m_picture(picture)
{
    setAttribute(Qt::WA_OpaquePaintEvent, false);
    setAttribute(Qt::WA_TransparentForMouseEvents, true);
    setFocusPolicy(Qt::NoFocus);
}

bool PictureView::isDecoration() const
{
    return !isClickable() && m_readAs == ReadAs::Automatic && accessibleName().isEmpty();
}

void PictureView::setVisible(bool visible)
{
    if (visible && isHidden())
        renewAccessibility(this);
    QWidget::setVisible(visible);
}

void PictureView::setPicture(art::Picture picture)
{
    if (picture == m_picture)
        return;
    m_picture = picture;
    update();
    Q_EMIT pictureChanged(picture);
}

void PictureView::clickableChanged(bool clickable)
{
    setCursor(Qt::ArrowCursor);
    // A picture that acts as a button is one for the keyboard too.
    setFocusPolicy(clickable ? Qt::StrongFocus : Qt::NoFocus);
}

void PictureView::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    const QPixmap& shown = art::pixmap(m_picture);
    if (m_scale != 1.0 && ownSizeAtScale()) {
        // Painted for this scale: drawn pixel for pixel, as crisp as at the picture's own size.
        painter.drawPixmap(0, 0, art::pixmap(m_picture, m_scale));
    } else if (shown.deviceIndependentSize().toSize() == size()) {
        painter.drawPixmap(0, 0, shown);
    } else {
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        painter.drawPixmap(rect(), shown);
    }
    if (hasFocus()) {
        const int near = inset(2, m_scale), far = inset(3, m_scale);
        paintFocusMark(painter, this, style(), rect().adjusted(near, near, -far, -far));
    }
}

bool PictureView::ownSizeAtScale() const
{
    // The box is cut at the scaled edges of the picture's own box, a pixel either way from the
    // picture's size times the scale.
    const QSize own = art::size(m_picture) * m_scale;
    return std::abs(own.width() - width()) <= 1 && std::abs(own.height() - height()) <= 1;
}

void PictureView::mousePressEvent(QMouseEvent* event)
{
    mousePressed(event);
}

void PictureView::mouseReleaseEvent(QMouseEvent* event)
{
    mouseReleased(event);
}

void PictureView::keyPressEvent(QKeyEvent* event)
{
    if (isClickable() && !event->isAutoRepeat()) {
        // Space presses on the way down and clicks on the way up, as on a push button.
        if (event->key() == Qt::Key_Space) {
            m_spaceDown = true;
            return;
        }
        if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
            click();
            return;
        }
    }
    QWidget::keyPressEvent(event);
}

void PictureView::keyReleaseEvent(QKeyEvent* event)
{
    if (isClickable() && event->key() == Qt::Key_Space && !event->isAutoRepeat()) {
        const bool wasDown = m_spaceDown;
        m_spaceDown = false;
        if (wasDown)
            click();
        return;
    }
    QWidget::keyReleaseEvent(event);
}

void PictureView::focusInEvent(QFocusEvent* event)
{
    QWidget::focusInEvent(event);
    update();
}

void PictureView::focusOutEvent(QFocusEvent* event)
{
    m_spaceDown = false;
    QWidget::focusOutEvent(event);
    update();
}

TextLabel::TextLabel(const QString& text, QWidget* parent)
    : QLabel(text, parent)
    , Clickable(static_cast<QWidget&>(*this))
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

void TextLabel::setOpaque(bool opaque, QRgb background)
{
    QPalette p = palette();
    p.setColor(QPalette::Window, QColor(background));
    setPalette(p);
    setAutoFillBackground(opaque);
}

void TextLabel::setQuiet(bool quiet)
{
    m_quiet = quiet;
    // The toolkit announces a label's new text only while the label has no accessible name of
    // its own; the name given here is never read (the interface reads the text).
    setAccessibleName(quiet ? objectName() + QStringLiteral(" (quiet)") : QString());
}

void TextLabel::announce()
{
    // A notice appears anew with its new text: a screen reader says a notification as it shows,
    // and a changed name only where the focus is.
    QAccessibleEvent event(this, m_notice && isVisible() ? QAccessible::ObjectShow : QAccessible::NameChanged);
    QAccessible::updateAccessibility(&event);
}

void TextLabel::setLead(const QString& lead)
{
    m_lead = lead;
}

void TextLabel::setKey(const QKeySequence& key)
{
    m_key = key;
    auto* window = qobject_cast<GameWindow*>(this->window());
    // A keyed label sits on a game window: its form is built into one.
    if (!window)
        runtimeError(QStringLiteral("The key of %1 has no game window").arg(objectName()));
    window->removeKeys(this);
    if (!m_key.isEmpty())
        window->setKey(m_key[0], this, [this] { click(); });
}

void TextLabel::setVisible(bool visible)
{
    if (visible && isHidden())
        renewAccessibility(this);
    QLabel::setVisible(visible);
}

void TextLabel::mousePressEvent(QMouseEvent* event)
{
    mousePressed(event);
}

void TextLabel::mouseReleaseEvent(QMouseEvent* event)
{
    mouseReleased(event);
}

Stroke::Stroke(Shape shape, QWidget* parent)
    : QWidget(parent)
    , m_shape(shape)
{
    setAttribute(Qt::WA_TransparentForMouseEvents, true);
    setFocusPolicy(Qt::NoFocus);
}

Stroke* Stroke::line(QPoint from, QPoint to, QWidget* parent)
{
    Q_ASSERT(from.x() == to.x() || from.y() == to.y());
    auto* line = new Stroke(Shape::Line, parent);
    // Both end points are pixels of the line, whichever way it is given: the lines that mark a
    // die's corner must meet there. QRect(from, to).normalized() would not do, since it takes a
    // rectangle given backwards as one pixel smaller at both ends.
    line->setGeometry(QRect(QPoint(std::min(from.x(), to.x()), std::min(from.y(), to.y())),
        QPoint(std::max(from.x(), to.x()), std::max(from.y(), to.y()))));
    return line;
}

Stroke* Stroke::outline(QWidget* parent)
{
    return new Stroke(Shape::Outline, parent);
}

void Stroke::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    switch (m_shape) {
    case Shape::Line:
        painter.fillRect(rect(), Qt::black);
        break;
    case Shape::Outline:
        painter.setPen(QPen(Qt::black, 1));
        painter.setBrush(Qt::NoBrush);
        painter.drawRect(rect().adjusted(0, 0, -1, -1));
        break;
    }
}

Panel::Panel(QWidget* parent)
    : QWidget(parent)
{
    setPalette(blackOnGrey(palette()));
    setAutoFillBackground(true);
    setFocusPolicy(Qt::NoFocus);
}

} // namespace kelvarn::kit
