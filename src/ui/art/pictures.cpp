#include "art/pictures.h"

#include "art/fonts.h"
#include "art/perapplication.h"

#include <QColor>
#include <QFont>
#include <QGuiApplication>
#include <QPainter>
#include <QPainterPath>
#include <QPainterPathStroker>
#include <QPolygonF>
#include <QRectF>
#include <QTransform>
#include <QtMath>

#include <cmath>
#include <initializer_list>
#include <map>
#include <memory>
#include <optional>
#include <vector>

namespace kelvarn::art {

namespace {

// The four colours of every opaque picture; the window grey doubles as the background, so the
// lettering and the icons blend into the window that shows them.
const QColor black(0, 0, 0);
const QColor white(255, 255, 255);
const QColor grey(192, 192, 192);
const QColor midGrey(128, 128, 128);

// The program icon's own colours.
const QColor yellow(255, 255, 0);
const QColor navy(0, 0, 128);

// A box of whole pixels, both ends included: where a picture's lettering is inked (the table
// `lettering` below gives one per lettering picture).
struct PixelBox {
    int left;
    int right;
    int top;
    int bottom;

    // The same box as an area of the picture: pixel n covers n .. n + 1.
    [[nodiscard]] QRectF area() const { return { qreal(left), qreal(top), qreal(right - left + 1), qreal(bottom - top + 1) }; }
};

// Pictures are drawn in the pixels of their size at ratio 1, the size the table in pictures.h
// gives them; the painter is scaled for other ratios. At ratio 1 nothing is antialiased, so the
// picture holds nothing but its palette colours.
class Canvas final {
public:
    Canvas(QPainter& painter, qreal ratio)
        : m_painter(painter)
    {
        m_painter.setRenderHint(QPainter::Antialiasing, ratio != 1.0);
        m_painter.scale(ratio, ratio);
        m_painter.setPen(Qt::NoPen);
    }

    void fill(const QPainterPath& path, const QColor& colour)
    {
        m_painter.fillPath(path, colour);
    }

    void fill(const QRectF& rect, const QColor& colour)
    {
        QPainterPath path;
        path.addRect(rect);
        fill(path, colour);
    }

    // Strokes are turned into outlines first, so that a line looks the same filled at 1x
    // without antialiasing as at 2x with it.
    void stroke(const QPainterPath& path, qreal width, const QColor& colour,
        Qt::PenCapStyle cap = Qt::RoundCap, Qt::PenJoinStyle join = Qt::RoundJoin)
    {
        QPainterPathStroker stroker;
        stroker.setWidth(width);
        stroker.setCapStyle(cap);
        stroker.setJoinStyle(join);
        fill(stroker.createStroke(path).simplified(), colour);
    }

    QPainter& painter() { return m_painter; }

private:
    QPainter& m_painter;
};

QPainterPath ellipse(qreal cx, qreal cy, qreal rx, qreal ry)
{
    QPainterPath path;
    path.addEllipse(QPointF(cx, cy), rx, ry);
    return path;
}

QPainterPath rect(qreal left, qreal top, qreal right, qreal bottom)
{
    QPainterPath path;
    path.addRect(QRectF(QPointF(left, top), QPointF(right, bottom)));
    return path;
}

// The letterings painted outside the table `lettering` below.
constexpr const char16_t* paschText = u"Pasch";
constexpr const char16_t* okInitial = u"O";
constexpr const char16_t* bannerText = u"Kelvarn";
constexpr const char16_t* underlineText = u"Ein Würfelspiel von Kelvarn";

QPainterPath textPath(const QString& text, qreal pixelSize, qreal spacing, QFont font = letteringFont())
{
    font.setPixelSize(qRound(pixelSize));
    font.setLetterSpacing(QFont::AbsoluteSpacing, spacing);
    font.setKerning(true);
    QPainterPath path;
    path.addText(0, 0, font, text);
    return path;
}

// The text as an outline whose bounds are exactly the given area. Set plainly, the blackletter
// face comes out narrower than the ink boxes of the table `lettering`, so the missing width is
// shared between broadening the letters (up to a limit, beyond which blackletter stops looking
// like itself) and opening the spacing between them.
QPainterPath fittedText(const QString& text, const QRectF& area)
{
    constexpr qreal size = 100;
    constexpr qreal maxBroadening = 1.7;
    const QPainterPath plain = textPath(text, size, 0);
    const QRectF plainBounds = plain.boundingRect();
    const qreal scale = area.height() / plainBounds.height();
    const qreal widening = area.width() / scale / plainBounds.width();
    const qreal broadening = qBound(1.0 / maxBroadening, std::pow(widening, 0.85), maxBroadening);
    const qreal spacedWidth = plainBounds.width() * widening / broadening;

    qreal spacing = 0;
    if (text.size() > 1) {
        constexpr qreal probe = 10;
        const qreal widthPerSpacing = (textPath(text, size, probe).boundingRect().width() - plainBounds.width()) / probe;
        if (widthPerSpacing > 0)
            spacing = qBound(-0.05 * size, (spacedWidth - plainBounds.width()) / widthPerSpacing, 0.2 * size);
    }
    const QPainterPath spaced = spacing == 0 ? plain : textPath(text, size, spacing);
    const QRectF bounds = spaced.boundingRect();

    QTransform fit;
    fit.translate(area.left(), area.top());
    fit.scale(area.width() / bounds.width(), area.height() / bounds.height());
    fit.translate(-bounds.left(), -bounds.top());
    return fit.map(spaced);
}

void paintLettering(Canvas& canvas, const QString& text, PixelBox ink)
{
    canvas.fill(fittedText(text, ink.area()), black);
}

// Small lettering in the thin script face at its own proportions: as high as the area, ending
// at its right edge. Squeezed or stretched, a line this small stops reading as words.
QPainterPath scriptText(const QString& text, const QRectF& area)
{
    QFont font = letteringFont();
    font.setFamilies({ scriptFamily() });
    font.setItalic(true);
    font.setHintingPreference(QFont::PreferNoHinting);
    const QPainterPath plain = textPath(text, 100, 0, font);
    const QRectF bounds = plain.boundingRect();
    const qreal scale = area.height() / bounds.height();
    QTransform fit;
    fit.translate(area.right() - bounds.width() * scale, area.top());
    fit.scale(scale, scale);
    fit.translate(-bounds.left(), -bounds.top());
    return fit.map(plain);
}

struct Pip {
    qreal x;
    qreal y;
};

// Pip centres in pixel coordinates: pixel n has its centre at n.
constexpr Pip pipTopLeft { 14, 13.5 }, pipTopRight { 82, 15.5 }, pipMiddleLeft { 14, 46.5 },
    pipCentre { 47, 46.5 }, pipMiddleRight { 82, 46.5 }, pipBottomLeft { 15, 79.5 },
    pipBottomRight { 82, 79.5 };
constexpr qreal pipWidth = 19;
constexpr qreal pipHeight = 18;

std::vector<Pip> pipsOf(Picture face)
{
    switch (face) {
    case Picture::Wuerfelbild1:
        return { pipCentre };
    case Picture::Wuerfelbild2:
        return { { 84, 13.5 }, { 16, 79.5 } };
    case Picture::Wuerfelbild3:
        return { pipTopLeft, pipCentre, pipBottomRight };
    case Picture::Wuerfelbild4:
        return { pipTopLeft, pipTopRight, pipBottomLeft, pipBottomRight };
    case Picture::Wuerfelbild5:
        return { pipTopLeft, pipTopRight, pipBottomLeft, pipBottomRight, pipCentre };
    case Picture::Wuerfelbild6:
        return { pipTopLeft, pipTopRight, pipMiddleLeft, pipMiddleRight, pipBottomLeft, pipBottomRight };
    default:
        return {};
    }
}

// At 1x the pips are set pixel by pixel: a pixel is black when its centre lies in the
// ellipse, which makes every pip exactly 19 × 18 and symmetric about its centre.
void setPipPixels(QImage& image, Pip pip)
{
    const qreal rx = pipWidth / 2;
    const qreal ry = pipHeight / 2;
    const QRgb ink = black.rgb();
    for (int y = qFloor(pip.y - ry); y <= qCeil(pip.y + ry); ++y) {
        for (int x = qFloor(pip.x - rx); x <= qCeil(pip.x + rx); ++x) {
            const qreal dx = (x - pip.x) / rx;
            const qreal dy = (y - pip.y) / ry;
            if (dx * dx + dy * dy <= 1.0 && image.rect().contains(x, y))
                image.setPixel(x, y, ink);
        }
    }
}

QImage renderDie(Picture face, qreal ratio, QSize pixels)
{
    QImage image(pixels, QImage::Format_RGB32);
    image.fill(white);
    if (ratio == 1.0) {
        for (const Pip& pip : pipsOf(face))
            setPipPixels(image, pip);
    } else {
        QPainter painter(&image);
        Canvas canvas(painter, ratio);
        // Pixel n covers n .. n + 1 on the canvas, so its centre is n + 0.5.
        for (const Pip& pip : pipsOf(face))
            canvas.fill(ellipse(pip.x + 0.5, pip.y + 0.5, pipWidth / 2, pipHeight / 2), black);
    }
    image.setDevicePixelRatio(ratio);
    return image;
}

// The mug stands in 27..70 × 15..72; the icon for a fair share cuts the same mug in two.
void paintMug(Canvas& canvas)
{
    // Handle: a rectangular bracket on the right.
    QPainterPath handle = rect(57, 36, 71, 63).subtracted(rect(57, 40, 67, 59));
    canvas.fill(handle, black);

    // Body: black outline around three mid-grey staves.
    canvas.fill(rect(31, 28, 60, 73), black);
    canvas.fill(rect(33, 28, 58, 71), midGrey);
    canvas.fill(rect(41, 28, 42, 71), black);
    canvas.fill(rect(49, 28, 50, 71), black);

    // Bubbles rising in the beer.
    const Pip bubbles[] = { { 36.5, 41.5 }, { 38, 54 }, { 35.5, 64.5 }, { 45.5, 47.5 }, { 46, 61 },
        { 45, 35 }, { 54, 40.5 }, { 53.5, 52 }, { 55, 63.5 }, { 37.5, 33 } };
    for (const Pip& bubble : bubbles)
        canvas.fill(ellipse(bubble.x, bubble.y, 1.6, 1.6), grey);

    // The head: a cloud of froth on the rim, spilling over on both sides.
    QPainterPath froth;
    froth.setFillRule(Qt::WindingFill);
    froth.addPath(ellipse(33.5, 24.5, 6.5, 6));
    froth.addPath(ellipse(41, 20.5, 6.5, 5.5));
    froth.addPath(ellipse(50, 20, 6, 5));
    froth.addPath(ellipse(57.5, 24, 5.5, 5.5));
    froth.addPath(rect(30, 23, 61, 32));
    froth.addPath(ellipse(30, 33.5, 3, 6.5)); // running down the left side
    froth.addPath(ellipse(58.5, 32, 2.5, 4.5)); // a shorter drip on the right
    froth.addPath(ellipse(45.5, 31.5, 3, 3.5));
    canvas.fill(froth.simplified(), black);

    // Light flecks in the froth keep it from reading as a solid lid.
    const Pip flecks[] = { { 35, 24 }, { 42, 20.5 }, { 50.5, 21 }, { 56.5, 25.5 }, { 46, 26 }, { 38.5, 28.5 } };
    for (const Pip& fleck : flecks)
        canvas.fill(ellipse(fleck.x, fleck.y, 1.5, 1.3), grey);
}

void paintBier(Canvas& canvas)
{
    paintMug(canvas);
}

void paintGerecht(Canvas& canvas)
{
    constexpr qreal cut = 46;
    constexpr qreal lift = 6;
    constexpr qreal drop = 5;
    QPainter& painter = canvas.painter();

    painter.save();
    painter.translate(0, -lift);
    painter.setClipRect(QRectF(0, 0, 99, cut));
    paintMug(canvas);
    painter.restore();

    painter.save();
    painter.translate(0, drop);
    painter.setClipRect(QRectF(0, cut, 99, 95));
    paintMug(canvas);
    painter.restore();

    // The cut itself, right across the picture.
    canvas.fill(rect(7, cut - 1.5, 91, cut + 0.5), black);
}

// A small tumbler, wider at the top, in the area left..left + 31 × top..top + 31.
void paintShotGlass(Canvas& canvas, qreal left, qreal top)
{
    constexpr qreal width = 31;
    constexpr qreal height = 31;
    constexpr qreal taper = 5;
    constexpr qreal rim = 2.5;
    const qreal right = left + width;
    const qreal bottom = top + height;
    const qreal cx = left + width / 2;

    // Outline of the glass body, then its inside.
    QPainterPath body;
    body.moveTo(left, top + rim);
    body.lineTo(left + taper, bottom);
    body.lineTo(right - taper, bottom);
    body.lineTo(right, top + rim);
    body.closeSubpath();
    body.addPath(ellipse(cx, top + rim, width / 2, rim));
    canvas.fill(body.simplified(), black);

    QPainterPath inside;
    inside.moveTo(left + 2, top + rim);
    inside.lineTo(left + taper + 1.6, bottom - 4);
    inside.lineTo(right - taper - 1.6, bottom - 4);
    inside.lineTo(right - 2, top + rim);
    inside.closeSubpath();
    canvas.fill(inside, grey);

    // The schnapps, filled to a little below the rim, with its surface seen slightly from above.
    const qreal level = top + 10;
    const qreal levelInset = 2 + (taper - 0.4) * (level - top - rim) / (height - rim);
    QPainterPath liquid = inside.intersected(rect(left, level, right, bottom));
    liquid.addPath(ellipse(cx, level, width / 2 - levelInset, 1.8));
    canvas.fill(liquid.simplified(), midGrey);
    canvas.stroke(ellipse(cx, level, width / 2 - levelInset, 1.8), 1.0, black);

    // The opening of the glass and a glint on its wall.
    canvas.fill(ellipse(cx, top + rim, width / 2 - 2, rim - 1.2), grey);
    QPainterPath glint;
    glint.moveTo(left + 5.5, top + rim + 4);
    glint.lineTo(left + 8, bottom - 8);
    canvas.stroke(glint, 1.2, white, Qt::FlatCap);
}

void paintKurzen(Canvas& canvas)
{
    paintShotGlass(canvas, 9, 12);
    paintShotGlass(canvas, 51, 15);
    paintShotGlass(canvas, 20, 47);
    paintShotGlass(canvas, 60, 48);
}

// A small die showing two, turned by the given angle about its centre.
void paintSmallDie(Canvas& canvas, qreal cx, qreal cy, qreal degrees)
{
    constexpr qreal side = 21;
    QPainter& painter = canvas.painter();
    painter.save();
    painter.translate(cx, cy);
    painter.rotate(degrees);
    QPainterPath outer;
    outer.addRoundedRect(QRectF(-side / 2, -side / 2, side, side), 3.5, 3.5);
    canvas.fill(outer, black);
    QPainterPath field;
    field.addRoundedRect(QRectF(-side / 2 + 2, -side / 2 + 2, side - 4, side - 4), 2, 2);
    canvas.fill(field, white);
    canvas.fill(ellipse(-4.5, -4.5, 2.6, 2.6), black);
    canvas.fill(ellipse(4.5, 4.5, 2.6, 2.6), black);
    painter.restore();
}

void paintPasch(Canvas& canvas)
{
    paintSmallDie(canvas, 22, 14.5, -12);
    paintSmallDie(canvas, 71, 17, 9);
    paintSmallDie(canvas, 48, 72.5, 7);
    canvas.fill(fittedText(QString::fromUtf16(paschText), QRectF(8, 31, 77, 27)), black);
}

// An arc of the ring (angles in degrees, counter-clockwise from three o'clock, as QPainterPath
// counts them), ending in an arrow head that points on along the ring.
void paintArrowArc(Canvas& canvas, QPointF centre, qreal radius, qreal thickness, qreal from, qreal span)
{
    const QRectF box(centre.x() - radius, centre.y() - radius, 2 * radius, 2 * radius);
    QPainterPath arc;
    arc.arcMoveTo(box, from);
    arc.arcTo(box, from, span);
    canvas.stroke(arc, thickness, black, Qt::FlatCap, Qt::RoundJoin);

    const qreal end = qDegreesToRadians(from + span);
    // On screen y grows downwards, so the angle's sine is subtracted.
    const QPointF onRing(centre.x() + radius * qCos(end), centre.y() - radius * qSin(end));
    const QPointF outward(qCos(end), -qSin(end));
    const qreal sense = span > 0 ? 1.0 : -1.0;
    const QPointF along(-qSin(end) * sense, -qCos(end) * sense);

    constexpr qreal headLength = 16;
    constexpr qreal headHalfWidth = 11.5;
    QPainterPath head;
    head.moveTo(onRing + outward * headHalfWidth - along * 1.0);
    head.lineTo(onRing + along * headLength);
    head.lineTo(onRing - outward * headHalfWidth - along * 1.0);
    head.closeSubpath();
    canvas.fill(head, black);
}

void paintRichtungswechsel(Canvas& canvas)
{
    const QPointF centre(49, 48);
    constexpr qreal radius = 31.5;
    constexpr qreal thickness = 9;
    // Left arrow: from the upper right over the top and down the left side.
    paintArrowArc(canvas, centre, radius, thickness, 28, 150);
    // Right arrow: from the lower left under the bottom and up the right side.
    paintArrowArc(canvas, centre, radius, thickness, 208, 150);
}

void paintProgrammsymbol(Canvas& canvas)
{
    // Glass: yellow beer in a tumbler, outlined in navy on the sides and the bottom only.
    QPainterPath glass;
    glass.moveTo(5, 11);
    glass.lineTo(9, 31);
    glass.lineTo(23, 31);
    glass.lineTo(27, 11);
    glass.closeSubpath();
    canvas.fill(glass, navy);
    QPainterPath beer;
    beer.moveTo(6.2, 11);
    beer.lineTo(10, 30);
    beer.lineTo(22, 30);
    beer.lineTo(25.8, 11);
    beer.closeSubpath();
    canvas.fill(beer, yellow);
    QPainterPath glint;
    glint.moveTo(9.5, 15);
    glint.lineTo(11.5, 27);
    canvas.stroke(glint, 1.0, white, Qt::FlatCap);

    // Froth crown rising above the rim.
    QPainterPath froth;
    froth.setFillRule(Qt::WindingFill);
    froth.addPath(ellipse(8.5, 10, 3.5, 3.5));
    froth.addPath(ellipse(13.5, 7, 4.5, 4.5));
    froth.addPath(ellipse(19.5, 6.5, 4, 4));
    froth.addPath(ellipse(24, 9.5, 3.5, 3.5));
    froth.addPath(rect(5, 9, 27, 14));
    canvas.fill(froth.simplified(), white);

    const QPointF specks[] = { { 11, 8 }, { 17, 5 }, { 21, 9 }, { 8, 12 }, { 15, 11 }, { 24, 12 } };
    for (const QPointF& speck : specks)
        canvas.fill(QRectF(speck, QSizeF(1, 1)), black);
}

struct LetteringInfo {
    Picture picture;
    const char16_t* text;
    PixelBox ink;
};

constexpr LetteringInfo lettering[] = {
    { Picture::SchriftzugWuerfeln, u"Würfeln", { 92, 270, 16, 66 } },
    { Picture::SchriftzugAusgefuehrt, u"Ausgeführt", { 43, 285, 16, 66 } },
    { Picture::SchriftzugBierometer, u"Bierometer", { 53, 295, 16, 57 } },
    { Picture::SchriftzugStart, u"Start", { 38, 125, 12, 39 } },
    { Picture::SchriftzugStop, u"Stop", { 47, 123, 10, 43 } },
    { Picture::SchriftzugAbbrechen, u"Abbrechen", { 12, 128, 11, 35 } },
    { Picture::SchriftzugRegeln, u"Regeln", { 18, 212, 5, 72 } },
    { Picture::SchriftzugAnzahlSpieler, u"Anzahl Spieler:", { 10, 147, 5, 24 } },
    { Picture::SchriftzugVonSpieler, u"von Spieler", { 12, 114, 4, 25 } },
    { Picture::SchriftzugSek, u"Sek.", { 13, 102, 6, 47 } },
};

} // namespace

// The lettering must come from the embedded faces even when a picture is painted before the game
// has registered its fonts (tests, tools). It is in the blackletter face alone (no parenthesis
// among the letterings): without the sans face behind it in the list, its font engine asks for
// no fallbacks, which would sort every installed face before the welcome window's first frame.
QFont letteringFont()
{
    registerFonts();
    QFont font = blackletter(12, false);
    font.setFamilies({ blackletterFamily() });
    return font;
}

QStringList letteringTexts()
{
    QStringList texts;
    for (const LetteringInfo& entry : lettering)
        texts.append(QString::fromUtf16(entry.text));
    for (const char16_t* text : { paschText, okInitial, bannerText, underlineText })
        texts.append(QString::fromUtf16(text));
    return texts;
}

namespace {

// The face's k closes its arm into a loop, which at the buttons' size reads as a b. The O is the
// face's; the k is drawn here, a stem cut like the face's strokes with an arm and a leg that open
// to the right.
void paintOk(Canvas& canvas)
{
    canvas.fill(fittedText(QString::fromUtf16(okInitial), PixelBox { 47, 64, 11, 30 }.area()), black);

    // Each stroke a closed outline, corner by corner.
    const auto outline = [](std::initializer_list<QPointF> corners) {
        QPainterPath path;
        path.addPolygon(QPolygonF(QList<QPointF>(corners)));
        path.closeSubpath();
        return path;
    };
    const QPainterPath stem = outline({ { 70, 13 }, { 74, 11 }, { 74, 29.5 }, { 75.5, 31 }, { 71.5, 31 }, { 70, 29.5 } });
    const QPainterPath arm = outline({ { 74, 21 }, { 79.5, 16 }, { 83, 16 }, { 83, 18.5 }, { 74, 24.5 } });
    const QPainterPath leg = outline({ { 74, 23 }, { 77, 23 }, { 81.5, 29 }, { 83, 29 }, { 83, 31 }, { 78.5, 31 }, { 74, 25.5 } });

    QPainterPath k;
    k.setFillRule(Qt::WindingFill);
    k.addPath(stem);
    k.addPath(arm);
    k.addPath(leg);
    canvas.fill(k.simplified(), black);
}

// The welcome window lays three of its dice on the banner, and they are to cover only its
// background. In the banner's pixels they take 152..200 × 0..16, 256..304 × 0..32 and
// 64..112 × 64..74: the name ends before the right-hand die and keeps its tall letters out of
// the middle one, and the address runs under the right-hand die, right of the left one.
void paintTitelbanner(Canvas& canvas)
{
    canvas.fill(fittedText(QString::fromUtf16(bannerText), PixelBox { 26, 250, 7, 55 }.area()), black);
    canvas.fill(scriptText(QStringLiteral("www.kelvarn.de"), PixelBox { 150, 306, 57, 68 }.area()), black);
}

void paintUnterzeile(Canvas& canvas)
{
    canvas.fill(fittedText(QString::fromUtf16(underlineText), PixelBox { 10, 185, 2, 18 }.area()), black);
}

void paintOnCanvas(Picture picture, Canvas& canvas)
{
    for (const LetteringInfo& entry : lettering) {
        if (entry.picture == picture) {
            paintLettering(canvas, QString::fromUtf16(entry.text), entry.ink);
            return;
        }
    }
    switch (picture) {
    case Picture::SymbolBier:
        paintBier(canvas);
        break;
    case Picture::SymbolKurzen:
        paintKurzen(canvas);
        break;
    case Picture::SymbolPasch:
        paintPasch(canvas);
        break;
    case Picture::SymbolRichtungswechsel:
        paintRichtungswechsel(canvas);
        break;
    case Picture::SymbolGerecht:
        paintGerecht(canvas);
        break;
    case Picture::SchriftzugOk:
        paintOk(canvas);
        break;
    case Picture::Titelbanner:
        paintTitelbanner(canvas);
        break;
    case Picture::Unterzeile:
        paintUnterzeile(canvas);
        break;
    case Picture::Programmsymbol:
        paintProgrammsymbol(canvas);
        break;
    default:
        Q_ASSERT_X(false, "kelvarn::art::render", "picture without a painter");
        break;
    }
}

bool isDie(Picture picture)
{
    return picture >= Picture::Wuerfelbild1 && picture <= Picture::WuerfelbildLeer;
}

QImage renderScaled(Picture picture, qreal ratio, QSize pixels)
{
    if (isDie(picture))
        return renderDie(picture, ratio, pixels);

    const bool icon = picture == Picture::Programmsymbol;
    QImage image(pixels, icon ? QImage::Format_ARGB32 : QImage::Format_RGB32);
    if (icon)
        image.fill(Qt::transparent);
    else
        image.fill(grey);
    {
        QPainter painter(&image);
        Canvas canvas(painter, ratio);
        paintOnCanvas(picture, canvas);
    }
    return image;
}

using Pixmaps = std::array<std::unique_ptr<QPixmap>, pictureCount>;

struct PixmapCache {
    std::optional<qreal> ratio;
    // Made on first use only: a pixmap cannot exist before the application object.
    Pixmaps pixmaps;
    // The same for the windows drawn smaller on a small screen, a store per scale (the game has
    // one or two at most).
    std::map<qreal, Pixmaps> scaled;
};

// The pixmaps are shared with every window, and go with the application: destroying them after
// the application object is gone is not safe, and the ratio they are painted at is its screen's.
PixmapCache& cache()
{
    return perApplication<PixmapCache>();
}

std::size_t indexOf(Picture picture)
{
    const auto index = static_cast<std::size_t>(picture);
    Q_ASSERT(index < pictureCount);
    return index;
}

// The picture at `scale` of its size, painted at `ratio` times that and marked with `ratio`.
QPixmap paintedAtScale(Picture picture, qreal ratio, qreal scale)
{
    const QSize logical = size(picture);
    const qreal painted = ratio * scale;
    const QSize pixels(qRound(logical.width() * painted), qRound(logical.height() * painted));
    QImage image = renderScaled(picture, painted, pixels);
    image.setDevicePixelRatio(ratio);
    return QPixmap::fromImage(image);
}

} // namespace

const PictureInfo& info(Picture picture)
{
    return catalogue.at(indexOf(picture));
}

QString name(Picture picture)
{
    return QString::fromUtf16(info(picture).name);
}

QSize size(Picture picture)
{
    const PictureInfo& entry = info(picture);
    return { entry.width, entry.height };
}

QImage render(Picture picture, qreal devicePixelRatio)
{
    Q_ASSERT(devicePixelRatio > 0);
    const QSize logical = size(picture);
    const QSize pixels(qRound(logical.width() * devicePixelRatio), qRound(logical.height() * devicePixelRatio));
    QImage image = renderScaled(picture, devicePixelRatio, pixels);
    image.setDevicePixelRatio(devicePixelRatio);
    return image;
}

QImage renderProgramIcon(int size)
{
    Q_ASSERT(size > 0);
    const QSize logical = art::size(Picture::Programmsymbol);
    QImage image = renderScaled(Picture::Programmsymbol, qreal(size) / logical.width(), QSize(size, size));
    return image;
}

void paintProgramIcon(QPainter& painter, qreal size)
{
    Q_ASSERT(size > 0);
    painter.save();
    Canvas canvas(painter, size / art::size(Picture::Programmsymbol).width());
    paintProgrammsymbol(canvas);
    painter.restore();
}

void setDevicePixelRatio(qreal ratio)
{
    Q_ASSERT(ratio > 0);
    PixmapCache& pixmaps = cache();
    if (pixmaps.ratio == ratio)
        return;
    pixmaps.ratio = ratio;
    // Pixmaps handed out already are repainted in place, so every holder keeps the same object.
    for (std::size_t index = 0; index < pictureCount; ++index) {
        if (pixmaps.pixmaps[index])
            *pixmaps.pixmaps[index] = QPixmap::fromImage(render(catalogue[index].picture, ratio));
        for (auto& [scale, store] : pixmaps.scaled)
            if (store[index])
                *store[index] = paintedAtScale(catalogue[index].picture, ratio, scale);
    }
}

qreal devicePixelRatio()
{
    const PixmapCache& pixmaps = cache();
    if (pixmaps.ratio)
        return *pixmaps.ratio;
    return qGuiApp != nullptr ? qGuiApp->devicePixelRatio() : 1.0;
}

const QPixmap& pixmap(Picture picture)
{
    PixmapCache& pixmaps = cache();
    const std::size_t index = indexOf(picture);
    if (!pixmaps.pixmaps[index]) {
        if (!pixmaps.ratio)
            pixmaps.ratio = devicePixelRatio();
        pixmaps.pixmaps[index] = std::make_unique<QPixmap>(QPixmap::fromImage(render(picture, *pixmaps.ratio)));
    }
    return *pixmaps.pixmaps[index];
}

const QPixmap& pixmap(Picture picture, qreal scale)
{
    Q_ASSERT(scale > 0 && scale <= 1.0);
    if (scale == 1.0)
        return pixmap(picture);
    PixmapCache& pixmaps = cache();
    const std::size_t index = indexOf(picture);
    std::unique_ptr<QPixmap>& stored = pixmaps.scaled[scale][index];
    if (!stored) {
        if (!pixmaps.ratio)
            pixmaps.ratio = devicePixelRatio();
        stored = std::make_unique<QPixmap>(paintedAtScale(picture, *pixmaps.ratio, scale));
    }
    return *stored;
}

void prepareAll()
{
    for (const PictureInfo& entry : catalogue)
        pixmap(entry.picture);
}

} // namespace kelvarn::art
