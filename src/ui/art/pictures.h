#pragma once

// The game's pictures, each with its name and size in one table (`catalogue` below). Every
// picture is painted by code once, at the screen's device pixel ratio, and then shared: all
// controls that show a picture hold the same pixmap.

#include <QFont>
#include <QImage>
#include <QPixmap>
#include <QSize>
#include <QString>
#include <QStringList>

#include <array>
#include <cstddef>

class QPainter;

namespace kelvarn::art {

enum class Picture {
    Wuerfelbild1,
    Wuerfelbild2,
    Wuerfelbild3,
    Wuerfelbild4,
    Wuerfelbild5,
    Wuerfelbild6,
    WuerfelbildLeer,
    SymbolBier,
    SymbolKurzen,
    SymbolPasch,
    SymbolRichtungswechsel,
    SymbolGerecht,
    SchriftzugWuerfeln,
    SchriftzugAusgefuehrt,
    SchriftzugBierometer,
    SchriftzugOk,
    SchriftzugStart,
    SchriftzugStop,
    SchriftzugAbbrechen,
    SchriftzugRegeln,
    SchriftzugAnzahlSpieler,
    SchriftzugVonSpieler,
    SchriftzugSek,
    Titelbanner,
    Unterzeile,
    Programmsymbol,
};

struct PictureInfo {
    Picture picture;
    const char16_t* name; // umlauts included; the renderer's file name and the contact sheet's label
    int width;
    int height;
};

// Every picture once, in the enum's order: a picture's place here is its enum's value.
inline constexpr auto catalogue = std::to_array<PictureInfo>({
    { Picture::Wuerfelbild1, u"Würfelbild1", 99, 96 },
    { Picture::Wuerfelbild2, u"Würfelbild2", 99, 96 },
    { Picture::Wuerfelbild3, u"Würfelbild3", 99, 96 },
    { Picture::Wuerfelbild4, u"Würfelbild4", 99, 96 },
    { Picture::Wuerfelbild5, u"Würfelbild5", 99, 96 },
    { Picture::Wuerfelbild6, u"Würfelbild6", 99, 96 },
    { Picture::WuerfelbildLeer, u"WürfelbildLeer", 99, 96 },
    { Picture::SymbolBier, u"SymbolBier", 99, 95 },
    { Picture::SymbolKurzen, u"SymbolKurzen", 99, 95 },
    { Picture::SymbolPasch, u"SymbolPasch", 99, 95 },
    { Picture::SymbolRichtungswechsel, u"SymbolRichtungswechsel", 99, 95 },
    { Picture::SymbolGerecht, u"SymbolGerecht", 99, 95 },
    { Picture::SchriftzugWuerfeln, u"SchriftzugWürfeln", 354, 78 },
    { Picture::SchriftzugAusgefuehrt, u"SchriftzugAusgeführt", 349, 78 },
    { Picture::SchriftzugBierometer, u"SchriftzugBierometer", 349, 78 },
    { Picture::SchriftzugOk, u"SchriftzugOk", 126, 42 },
    { Picture::SchriftzugStart, u"SchriftzugStart", 173, 51 },
    { Picture::SchriftzugStop, u"SchriftzugStop", 173, 51 },
    { Picture::SchriftzugAbbrechen, u"SchriftzugAbbrechen", 140, 46 },
    { Picture::SchriftzugRegeln, u"SchriftzugRegeln", 224, 78 },
    { Picture::SchriftzugAnzahlSpieler, u"SchriftzugAnzahlSpieler", 161, 29 },
    { Picture::SchriftzugVonSpieler, u"SchriftzugVonSpieler", 128, 30 },
    { Picture::SchriftzugSek, u"SchriftzugSek", 119, 59 },
    { Picture::Titelbanner, u"Titelbanner", 319, 75 },
    { Picture::Unterzeile, u"Unterzeile", 199, 23 },
    { Picture::Programmsymbol, u"Programmsymbol", 32, 32 },
});
inline constexpr std::size_t pictureCount = catalogue.size();

namespace detail {
constexpr bool catalogueInEnumOrder()
{
    for (std::size_t i = 0; i < pictureCount; ++i)
        if (catalogue[i].picture != Picture(i))
            return false;
    return catalogue.back().picture == Picture::Programmsymbol;
}
} // namespace detail
static_assert(detail::catalogueInEnumOrder(), "the catalogue lists every picture once, in the enum's order");

const PictureInfo& info(Picture picture);
QString name(Picture picture);
QSize size(Picture picture);

// The die face with the given number of pips (1..6), the blank die for 0: the board's store of
// faces is built from it.
constexpr Picture dieFace(int pips)
{
    Q_ASSERT(pips >= 0 && pips <= 6);
    if (pips <= 0)
        return Picture::WuerfelbildLeer;
    return static_cast<Picture>(static_cast<int>(Picture::Wuerfelbild1) + (pips > 6 ? 6 : pips) - 1);
}

// Paints the picture anew at the given device pixel ratio: an image of size() × ratio pixels
// whose devicePixelRatio() is the ratio. At ratio 1 it is painted without antialiasing, in the
// picture's own colours only.
QImage render(Picture picture, qreal devicePixelRatio = 1.0);

// The shared pixmap of the picture, painted on first use at the ratio set by
// setDevicePixelRatio (the screen's, set at start). Every call returns the same pixmap.
const QPixmap& pixmap(Picture picture);
// The shared pixmap of the picture for a window drawn smaller, at `scale` (below 1, on a screen
// too small for the window): painted anew at the ratio times the scale, its lines and lettering as
// crisp as at the window's own size, and marked with the screen's ratio, so that it is drawn pixel
// for pixel at the picture's size times the scale. At scale 1 it is pixmap(picture) itself.
const QPixmap& pixmap(Picture picture, qreal scale);
// Changing the ratio repaints the pixmaps handed out so far in place, at every scale: they stay
// the same objects.
void setDevicePixelRatio(qreal ratio);
qreal devicePixelRatio();

// The face the pictures' lettering is drawn in, and every text lettered in it. The lettering
// is in this face alone, without fallbacks: every character of those texts is in it.
QFont letteringFont();
QStringList letteringTexts();

// Paints every picture of the catalogue at once, into the cache the windows draw from. The game
// leaves each window to paint its own as it is built (kit/warmup.h); the tests and the benchmarks
// measure and check the whole set with it.
void prepareAll();

// The program's icon, drawn afresh at a larger size (for the desktop's icon theme).
QImage renderProgramIcon(int size);
// The same icon's shapes, painted on any device (an SVG generator) as a square of `size`.
void paintProgramIcon(QPainter& painter, qreal size);

} // namespace kelvarn::art
