/*
 * Checks the painted pictures and the embedded fonts by measuring rendered pixels instead of
 * comparing them with stored images. The helpers at the top reduce an image to black areas, an ink
 * box, a colour set or a count of uneven blocks, and the tests compare these with tables of
 * expected numbers. Many tests run row by row from a _data slot, often over the whole catalogue.
 * The device pixel ratio and the pixmaps kept for it are shared by the whole process, so a test
 * that depends on the ratio sets it first. The fonts have to be registered before the first test
 * runs.
 */
#include "art/fonts.h"
#include "art/pictures.h"

#include <QFile>
#include <QFontInfo>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QPixmap>
#include <QRect>
#include <QSet>
#include <QTest>

#include <algorithm>
#include <optional>
#include <vector>

using namespace kelvarn::art;

// Lets Picture be a column type of the test tables. The macro specialises a Qt template and
// therefore has to stand at global scope, outside the unnamed namespace below.
Q_DECLARE_METATYPE(kelvarn::art::Picture)

namespace {

// The alpha byte is 0xff in all six, as QImage::pixel() reports it for opaque pixels, so whole
// values can be compared without masking.
constexpr QRgb black = 0xff000000;
constexpr QRgb white = 0xffffffff;
constexpr QRgb grey = 0xffc0c0c0;
constexpr QRgb midGrey = 0xff808080;
constexpr QRgb yellow = 0xffffff00;
constexpr QRgb navy = 0xff000080;

// A connected black area. Width and height are those of its bounding box, while the centre is the
// mean of its pixel positions: columns 5 to 23 give a width of 19 and an x of 14.
struct Blob {
    double x; // centroid, in pixel indices
    double y;
    int width;
    int height;
};

// Connected areas of black pixels (4-neighbourhood), each with its centroid and extent.
std::vector<Blob> blackBlobs(const QImage& image)
{
    const int w = image.width();
    const int h = image.height();
    // One mark for each pixel, row after row. The element type is char because the fill below
    // takes a plain reference to a mark, which std::vector<bool> cannot give.
    std::vector<char> seen(std::size_t(w) * std::size_t(h), 0);
    std::vector<Blob> blobs;
    for (int y0 = 0; y0 < h; ++y0) {
        for (int x0 = 0; x0 < w; ++x0) {
            if (seen[std::size_t(y0) * w + x0] || image.pixel(x0, y0) != black)
                continue;
            std::vector<QPoint> stack { QPoint(x0, y0) };
            // A pixel is marked when it is pushed, not when it is popped. Otherwise two neighbours
            // could push the same pixel, and it would count twice in the centroid.
            seen[std::size_t(y0) * w + x0] = 1;
            double sx = 0;
            double sy = 0;
            int count = 0;
            QRect extent(x0, y0, 1, 1);
            while (!stack.empty()) {
                const QPoint p = stack.back();
                stack.pop_back();
                sx += p.x();
                sy += p.y();
                ++count;
                extent = extent.united(QRect(p, QSize(1, 1)));
                // Diagonal steps are left out, so two areas that touch only at a corner count as
                // two blobs.
                for (const QPoint d : { QPoint(1, 0), QPoint(-1, 0), QPoint(0, 1), QPoint(0, -1) }) {
                    const QPoint q = p + d;
                    if (q.x() < 0 || q.y() < 0 || q.x() >= w || q.y() >= h)
                        continue;
                    char& mark = seen[std::size_t(q.y()) * w + q.x()];
                    if (!mark && image.pixel(q) == black) {
                        mark = 1;
                        stack.push_back(q);
                    }
                }
            }
            // The count is at least 1, because the starting pixel is on the stack before the loop.
            // Eighteen full rows from 5 to 22 give a y of 13.5.
            blobs.push_back({ sx / count, sy / count, extent.width(), extent.height() });
        }
    }
    return blobs;
}

// The box of every pixel that differs from the background.
QRect inkBox(const QImage& image, QRgb background)
{
    // A null rectangle united with another gives the other one, so the first differing pixel sets
    // the box. An image of nothing but background returns the null rectangle.
    QRect box;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            if (image.pixel(x, y) != background)
                box = box.united(QRect(x, y, 1, 1));
        }
    }
    return box;
}

// A nearest-neighbour upscale by two consists of uniform 2 × 2 blocks only; count the others.
int nonUniformBlocks(const QImage& image)
{
    // Blocks start at even coordinates, as the pixels of a doubled image do. An odd last row or
    // column has no complete block and is left out.
    int count = 0;
    for (int y = 0; y + 1 < image.height(); y += 2) {
        for (int x = 0; x + 1 < image.width(); x += 2) {
            const QRgb p = image.pixel(x, y);
            if (image.pixel(x + 1, y) != p || image.pixel(x, y + 1) != p || image.pixel(x + 1, y + 1) != p)
                ++count;
        }
    }
    return count;
}

// Exact values are collected, alpha included, so a single blended edge pixel shows up as a colour
// of its own.
QSet<QRgb> coloursOf(const QImage& image)
{
    QSet<QRgb> colours;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x)
            colours.insert(image.pixel(x, y));
    }
    return colours;
}

// The range test holds only while the die faces stand next to each other in the enumeration, with
// the blank one last.
bool isDie(Picture picture)
{
    return picture >= Picture::Wuerfelbild1 && picture <= Picture::WuerfelbildLeer;
}

// Gives a test one row for each catalogue entry, named after the picture so that a failure says
// which one it was. The names hold umlauts, so they are converted to UTF-8 for newRow().
void addAllPictures()
{
    QTest::addColumn<Picture>("picture");
    for (const PictureInfo& entry : catalogue)
        QTest::newRow(QString::fromUtf16(entry.name).toUtf8().constData()) << entry.picture;
}

} // namespace

// Qt Test calls the slots in the order of their declaration and finds the rows of a test by its
// name with _data appended. Renaming a test without its _data slot would cut it off from its rows.
// Tests that share a table have a _data slot that merely forwards to the common one.
class TestPictures final : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();

    void namesKeepTheirUmlauts();
    void sizesAtOneX_data() { addAllPictures(); }
    void sizesAtOneX();
    void onlyPaletteColoursAtOneX_data() { addAllPictures(); }
    void onlyPaletteColoursAtOneX();
    void pipCentres_data();
    void pipCentres();
    void pipCentresAtTwoX_data() { pipCentres_data(); }
    void pipCentresAtTwoX();
    void blankDieIsPlainWhite();
    void inkBoxes_data();
    void inkBoxes();
    void twoXIsPaintedAnew_data();
    void twoXIsPaintedAnew();
    void pixmapIsShared();
    void ratioChangeKeepsTheSharedPixmap();
    void programIconAtLargerSizes_data();
    void programIconAtLargerSizes();
    void dieFaceNumbers();

    void fontsAreEmbedded();
    void fontFamiliesResolve();
    void fontPixelSizes_data();
    void fontPixelSizes();
    void blackletterParenthesesAreRound_data();
    void blackletterParenthesesAreRound();
    void okHasAnOpenK_data();
    void okHasAnOpenK();
    void bannerAddressIsThinScript_data() { okHasAnOpenK_data(); }
    void bannerAddressIsThinScript();
};

void TestPictures::initTestCase()
{
    // A failure here makes Qt Test skip all the other tests, so none of them measures lettering
    // drawn with a substitute font.
    QVERIFY(registerFonts());
}

// The catalogue's order is checked where it is written (pictures.h); its names keep their umlauts.
void TestPictures::namesKeepTheirUmlauts()
{
    // The enumerators are spelt with ae and ue while name() has to return the real letters, so the
    // two spellings must not be mixed up.
    QCOMPARE(name(Picture::SchriftzugAusgefuehrt), QStringLiteral("SchriftzugAusgeführt"));
    QCOMPARE(name(Picture::SchriftzugWuerfeln), QStringLiteral("SchriftzugWürfeln"));
    QCOMPARE(name(Picture::WuerfelbildLeer), QStringLiteral("WürfelbildLeer"));
}

void TestPictures::sizesAtOneX()
{
    QFETCH(Picture, picture);
    const QImage image = render(picture);
    QCOMPARE(image.size(), QSize(info(picture).width, info(picture).height));
    QCOMPARE(image.size(), size(picture));
    QCOMPARE(image.devicePixelRatio(), 1.0);
    // Only the program icon needs transparency around its shape. All other pictures are opaque and
    // carry no alpha channel.
    QCOMPARE(image.format(), picture == Picture::Programmsymbol ? QImage::Format_ARGB32 : QImage::Format_RGB32);
}

void TestPictures::onlyPaletteColoursAtOneX()
{
    QFETCH(Picture, picture);
    const QImage image = render(picture);
    const QSet<QRgb> colours = coloursOf(image);
    if (picture == Picture::Programmsymbol) {
        // The last entry, 0u, is full transparency. A partly transparent or blended pixel is none
        // of the five values, so the icon has to be drawn without antialiasing at this size.
        const QSet<QRgb> allowed { yellow, navy, white, black, 0u };
        QVERIFY2(allowed.contains(colours), "the icon has a colour of its own beyond its palette");
        QVERIFY(colours.contains(yellow));
        QVERIFY(colours.contains(navy));
        QVERIFY(colours.contains(white));
        // Transparent around the glass.
        for (const QPoint corner : { QPoint(0, 0), QPoint(31, 0), QPoint(0, 31), QPoint(31, 31) })
            QCOMPARE(image.pixel(corner), 0u);
        return;
    }
    const QSet<QRgb> allowed { black, white, grey, midGrey };
    // contains() with a set asks whether the picture's colours are a subset of the allowed ones. A
    // picture need not use all four, and the blank die has only white.
    QVERIFY2(allowed.contains(colours), "a colour outside black, white, grey and mid-grey");
    // Dice are white fields; everything else stands on the window grey.
    const QRgb background = isDie(picture) ? white : grey;
    for (const QPoint corner : { QPoint(0, 0), QPoint(image.width() - 1, 0), QPoint(0, image.height() - 1),
             QPoint(image.width() - 1, image.height() - 1) })
        QCOMPARE(image.pixel(corner), background);
    if (!isDie(picture))
        QVERIFY(colours.contains(black));
}

void TestPictures::pipCentres_data()
{
    QTest::addColumn<int>("face");
    QTest::addColumn<QList<QPointF>>("centres");
    // A pip is 19 columns wide and 18 rows high, so its centre lies on a whole column but between
    // two rows: rows 5 to 22 have their middle at 13.5. The positions are not quite symmetric, for
    // example 14 at the top left and 15 at the bottom left, and must not be evened out.
    const QPointF topLeft(14, 13.5), topRight(82, 15.5), middleLeft(14, 46.5), centre(47, 46.5),
        middleRight(82, 46.5), bottomLeft(15, 79.5), bottomRight(82, 79.5);
    QTest::newRow("1") << 1 << QList<QPointF> { centre };
    // The two has its own positions, two pixels further right at the top and one at the bottom
    // than the corners that the other faces share.
    QTest::newRow("2") << 2 << QList<QPointF> { { 84, 13.5 }, { 16, 79.5 } };
    QTest::newRow("3") << 3 << QList<QPointF> { topLeft, centre, bottomRight };
    QTest::newRow("4") << 4 << QList<QPointF> { topLeft, topRight, bottomLeft, bottomRight };
    QTest::newRow("5") << 5 << QList<QPointF> { topLeft, topRight, bottomLeft, bottomRight, centre };
    QTest::newRow("6") << 6 << QList<QPointF> { topLeft, topRight, middleLeft, middleRight, bottomLeft, bottomRight };
}

void TestPictures::pipCentres()
{
    QFETCH(int, face);
    QFETCH(QList<QPointF>, centres);
    const QImage image = render(dieFace(face));
    QCOMPARE(coloursOf(image), (QSet<QRgb> { black, white }));

    std::vector<Blob> blobs = blackBlobs(image);
    // Equal counts here, together with the erase() below, make the match one to one: no pip is
    // left over and none serves two expected centres.
    QCOMPARE(blobs.size(), std::size_t(centres.size()));
    for (const QPointF& expected : centres) {
        const auto match = std::find_if(blobs.begin(), blobs.end(), [&](const Blob& blob) {
            return qAbs(blob.x - expected.x()) < 0.01 && qAbs(blob.y - expected.y()) < 0.01;
        });
        // On failure the macro returns from the test, so match points to a real blob in the lines
        // below.
        QVERIFY2(match != blobs.end(),
            qPrintable(QStringLiteral("no pip centred at (%1, %2)").arg(expected.x()).arg(expected.y())));
        QCOMPARE(match->width, 19);
        QCOMPARE(match->height, 18);
        blobs.erase(match);
    }
}

// At 2x the pips are antialiased: their darkness-weighted centres must still sit on the table,
// scaled (pixel n at 1x covers pixels 2n and 2n + 1, so its centre is at 2n + 0.5).
void TestPictures::pipCentresAtTwoX()
{
    QFETCH(int, face);
    QFETCH(QList<QPointF>, centres);
    const QImage image = render(dieFace(face), 2.0);
    QCOMPARE(image.size(), QSize(198, 192));
    QCOMPARE(image.devicePixelRatio(), 2.0);
    for (const QPointF& expected : centres) {
        // The pip at (14, 13.5) is looked for at (28.5, 27.5).
        const QPointF at2x(2 * expected.x() + 0.5, 2 * expected.y() + 0.5);
        double sum = 0;
        double sx = 0;
        double sy = 0;
        double left = 1e9;
        double right = -1e9;
        // The window reaches 24 pixels each way. That holds a whole pip, about 19 pixels from its
        // centre to its edge, yet stays clear of the next one, whose centre is at least 66 pixels
        // away in a row or a column.
        for (int y = int(at2x.y()) - 24; y <= int(at2x.y()) + 24; ++y) {
            for (int x = int(at2x.x()) - 24; x <= int(at2x.x()) + 24; ++x) {
                if (!image.rect().contains(x, y))
                    continue;
                // White weighs 0 and black 1, so the background adds nothing and a half-covered
                // edge pixel counts by half. This is what lets the centre be checked to a tenth of
                // a pixel.
                const double darkness = (255 - qGray(image.pixel(x, y))) / 255.0;
                sum += darkness;
                sx += darkness * x;
                sy += darkness * y;
                if (darkness > 0.5) {
                    left = std::min(left, double(x));
                    right = std::max(right, double(x));
                }
            }
        }
        QVERIFY(sum > 0);
        QVERIFY2(qAbs(sx / sum - at2x.x()) < 0.1 && qAbs(sy / sum - at2x.y()) < 0.1,
            qPrintable(QStringLiteral("pip at (%1, %2) instead of (%3, %4)")
                           .arg(sx / sum).arg(sy / sum).arg(at2x.x()).arg(at2x.y())));
        // Twice the 19 columns of the 1x pip is 38. Antialiasing may move the half-dark edge, so
        // one pixel more or less is accepted.
        QVERIFY(qAbs(right - left + 1 - 38) <= 1);
    }
}

void TestPictures::blankDieIsPlainWhite()
{
    for (const qreal ratio : { 1.0, 2.0 }) {
        const QImage image = render(Picture::WuerfelbildLeer, ratio);
        QCOMPARE(coloursOf(image), QSet<QRgb> { white });
    }
}

void TestPictures::inkBoxes_data()
{
    QTest::addColumn<Picture>("picture");
    QTest::addColumn<QRect>("ink"); // left..right × top..bottom, both ends included
    // The arguments are ordered left, right, top, bottom, unlike those of QRect. Both corners
    // belong to the box: box(27, 70, 15, 72) is 44 pixels wide and 58 high.
    const auto box = [](int left, int right, int top, int bottom) { return QRect(QPoint(left, top), QPoint(right, bottom)); };
    QTest::newRow("SymbolBier") << Picture::SymbolBier << box(27, 70, 15, 72);
    QTest::newRow("SymbolKurzen") << Picture::SymbolKurzen << box(9, 90, 12, 78);
    QTest::newRow("SymbolPasch") << Picture::SymbolPasch << box(8, 84, 3, 83);
    QTest::newRow("SymbolRichtungswechsel") << Picture::SymbolRichtungswechsel << box(7, 90, 12, 83);
    QTest::newRow("SymbolGerecht") << Picture::SymbolGerecht << box(7, 90, 9, 77);
    QTest::newRow("SchriftzugWürfeln") << Picture::SchriftzugWuerfeln << box(92, 270, 16, 66);
    QTest::newRow("SchriftzugAusgeführt") << Picture::SchriftzugAusgefuehrt << box(43, 285, 16, 66);
    QTest::newRow("SchriftzugBierometer") << Picture::SchriftzugBierometer << box(53, 295, 16, 57);
    QTest::newRow("SchriftzugOk") << Picture::SchriftzugOk << box(47, 82, 11, 30);
    QTest::newRow("SchriftzugStart") << Picture::SchriftzugStart << box(38, 125, 12, 39);
    QTest::newRow("SchriftzugStop") << Picture::SchriftzugStop << box(47, 123, 10, 43);
    QTest::newRow("SchriftzugAbbrechen") << Picture::SchriftzugAbbrechen << box(12, 128, 11, 35);
    QTest::newRow("SchriftzugRegeln") << Picture::SchriftzugRegeln << box(18, 212, 5, 72);
    QTest::newRow("SchriftzugAnzahlSpieler") << Picture::SchriftzugAnzahlSpieler << box(10, 147, 5, 24);
    QTest::newRow("SchriftzugVonSpieler") << Picture::SchriftzugVonSpieler << box(12, 114, 4, 25);
    QTest::newRow("SchriftzugSek") << Picture::SchriftzugSek << box(13, 102, 6, 47);
    QTest::newRow("Titelbanner") << Picture::Titelbanner << box(26, 306, 7, 68);
    QTest::newRow("Unterzeile") << Picture::Unterzeile << box(10, 185, 2, 18);
}

void TestPictures::inkBoxes()
{
    QFETCH(Picture, picture);
    QFETCH(QRect, ink);
    const auto describe = [](const QRect& r) {
        return QStringLiteral("%1..%2 × %3..%4").arg(r.left()).arg(r.right()).arg(r.top()).arg(r.bottom());
    };
    // Everything that is not window grey counts as ink, so this table can hold only pictures that
    // stand on grey. The dice and the icon would measure as their full field or worse.
    const QRect measured = inkBox(render(picture), grey);
    const bool within = qAbs(measured.left() - ink.left()) <= 2 && qAbs(measured.right() - ink.right()) <= 2
        && qAbs(measured.top() - ink.top()) <= 2 && qAbs(measured.bottom() - ink.bottom()) <= 2;
    QVERIFY2(within, qPrintable(QStringLiteral("ink %1, wanted %2").arg(describe(measured), describe(ink))));

    // The HiDPI picture is the same drawing: its ink covers the same area, twice as finely.
    const QImage twice = render(picture, 2.0);
    const QRect measured2x = inkBox(twice, grey);
    // Origin and size are doubled, not the right and bottom edges, because those are inclusive.
    // Columns 27 to 70 become 54 to 141, whereas doubling the edge itself would give 140.
    const QRect expected2x(ink.topLeft() * 2, ink.size() * 2);
    // Four pixels at 2x are the same distance as the two allowed at 1x.
    const bool within2x = qAbs(measured2x.left() - expected2x.left()) <= 4
        && qAbs(measured2x.right() - expected2x.right()) <= 4 && qAbs(measured2x.top() - expected2x.top()) <= 4
        && qAbs(measured2x.bottom() - expected2x.bottom()) <= 4;
    QVERIFY2(within2x, qPrintable(QStringLiteral("2x ink %1, wanted %2").arg(describe(measured2x), describe(expected2x))));
}

void TestPictures::twoXIsPaintedAnew_data()
{
    QTest::addColumn<Picture>("picture");
    for (const PictureInfo& entry : catalogue) {
        // The blank die is a single colour at any ratio, so it has no uneven blocks and could not
        // pass the test.
        if (entry.picture != Picture::WuerfelbildLeer)
            QTest::newRow(QString::fromUtf16(entry.name).toUtf8().constData()) << entry.picture;
    }
}

void TestPictures::twoXIsPaintedAnew()
{
    QFETCH(Picture, picture);
    const QImage image = render(picture, 2.0);
    QCOMPARE(image.size(), size(picture) * 2);
    QCOMPARE(image.devicePixelRatio(), 2.0);
    QCOMPARE(image.deviceIndependentSize(), QSizeF(size(picture)));
    // Edges that run through the middle of a 1x pixel cannot come from enlarging the 1x picture.
    QVERIFY2(nonUniformBlocks(image) >= 10, "the 2x picture looks like an enlarged 1x picture");
    // And it shows the same thing: scaled down, it is close to the 1x picture.
    const QImage small = image.scaled(size(picture), Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    // The comparison averages the difference in grey level, on a scale from 0 to 255, over all
    // pixels. Smoothed edges differ a little from the hard ones at 1x, hence a limit of 20 and not
    // zero.
    const QImage one = render(picture, 1.0);
    qint64 difference = 0;
    for (int y = 0; y < one.height(); ++y) {
        for (int x = 0; x < one.width(); ++x)
            difference += qAbs(qGray(small.pixel(x, y)) - qGray(one.pixel(x, y)));
    }
    const double mean = double(difference) / (one.width() * one.height());
    QVERIFY2(mean < 20, qPrintable(QStringLiteral("mean difference %1").arg(mean)));
}

void TestPictures::pixmapIsShared()
{
    setDevicePixelRatio(1.0);
    prepareAll();
    for (const PictureInfo& entry : catalogue) {
        const QPixmap& first = pixmap(entry.picture);
        const QPixmap& second = pixmap(entry.picture);
        // The addresses are compared, not just the contents: pixmap() has to return a reference to
        // one kept object, not to a fresh copy.
        QCOMPARE(&first, &second);
        QCOMPARE(first.cacheKey(), second.cacheKey());
        QCOMPARE(first.size(), size(entry.picture));
        // Images of different formats do not compare as equal, and a pixmap may keep its pixels in
        // another format than render() returns. Both sides are therefore brought to the same
        // format first.
        QCOMPARE(first.toImage().convertToFormat(QImage::Format_ARGB32),
            render(entry.picture).convertToFormat(QImage::Format_ARGB32));
    }
    QVERIFY(&pixmap(Picture::Wuerfelbild1) != &pixmap(Picture::Wuerfelbild2));
}

void TestPictures::ratioChangeKeepsTheSharedPixmap()
{
    setDevicePixelRatio(1.0);
    // The pointer is kept across both changes of the ratio. Callers may hold on to a pixmap in
    // this way, so a new ratio has to replace the contents and leave the object where it is.
    const QPixmap* before = &pixmap(Picture::SchriftzugOk);
    setDevicePixelRatio(2.0);
    QCOMPARE(devicePixelRatio(), 2.0);
    const QPixmap& after = pixmap(Picture::SchriftzugOk);
    QCOMPARE(&after, before);
    QCOMPARE(after.devicePixelRatio(), 2.0);
    // QPixmap::size() counts device pixels, so the 126 × 42 lettering reports 252 × 84 at a ratio
    // of 2.
    QCOMPARE(after.size(), QSize(252, 84));
    QCOMPARE(pixmap(Picture::Wuerfelbild3).size(), QSize(198, 192));
    // Puts the shared ratio back for the tests that follow, and shows through the old pointer that
    // the way back works too.
    setDevicePixelRatio(1.0);
    QCOMPARE(before->size(), QSize(126, 42));
}

void TestPictures::programIconAtLargerSizes_data()
{
    QTest::addColumn<int>("iconSize");
    QTest::newRow("64") << 64;
    QTest::newRow("128") << 128;
    QTest::newRow("256") << 256;
}

void TestPictures::programIconAtLargerSizes()
{
    QFETCH(int, iconSize);
    // At its base size of 32 the scalable icon must match the catalogue picture pixel for pixel.
    QCOMPARE(renderProgramIcon(32), render(Picture::Programmsymbol));

    const QImage icon = renderProgramIcon(iconSize);
    QCOMPARE(icon.size(), QSize(iconSize, iconSize));
    QVERIFY(icon.hasAlphaChannel());
    QCOMPARE(qAlpha(icon.pixel(0, 0)), 0);
    QCOMPARE(qAlpha(icon.pixel(iconSize - 1, iconSize - 1)), 0);
    // The number of uneven blocks asked for grows with the icon: 16 at 64 pixels, 64 at 256.
    QVERIFY(nonUniformBlocks(icon) >= iconSize / 4);
    // The same drawing: the glass body is yellow in the same place.
    const QImage small = render(Picture::Programmsymbol);
    // A whole factor of 2, 4 or 8. A new row in the table needs a multiple of 32, or the sampling
    // below would drift.
    const int scale = iconSize / 32;
    int agree = 0;
    int yellowPixels = 0;
    for (int y = 0; y < 32; ++y) {
        for (int x = 0; x < 32; ++x) {
            if (small.pixel(x, y) != yellow)
                continue;
            ++yellowPixels;
            // Each small pixel is compared with the middle of the block it grows into: at a scale
            // of 4, column 10 is looked up at column 42. Smoothed edges thus disturb few of the
            // samples.
            if (icon.pixel(x * scale + scale / 2, y * scale + scale / 2) == yellow)
                ++agree;
        }
    }
    // Without a minimum of yellow pixels, an icon with no yellow at all would pass the next check
    // with 0 out of 0.
    QVERIFY(yellowPixels > 100);
    QVERIFY(agree >= yellowPixels * 9 / 10);
}

void TestPictures::dieFaceNumbers()
{
    QCOMPARE(dieFace(1), Picture::Wuerfelbild1);
    QCOMPARE(dieFace(4), Picture::Wuerfelbild4);
    QCOMPARE(dieFace(6), Picture::Wuerfelbild6);
    // Zero is a valid argument and stands for the die that shows no face.
    QCOMPARE(dieFace(0), Picture::WuerfelbildLeer);
    for (int pips = 1; pips <= 6; ++pips)
        QCOMPARE(qsizetype(blackBlobs(render(dieFace(pips))).size()), qsizetype(pips));
}

void TestPictures::fontsAreEmbedded()
{
    for (const char* file : { ":/kelvarn/fonts/Blankenburg.ttf", ":/kelvarn/fonts/LiberationSans-Regular.ttf",
             ":/kelvarn/fonts/LiberationSans-Bold.ttf", ":/kelvarn/fonts/LiberationSerif-Italic.ttf" }) {
        QFile resource(QString::fromLatin1(file));
        QVERIFY2(resource.open(QIODevice::ReadOnly), file);
        // The size check catches a resource that opens but holds no real font.
        QVERIFY(resource.size() > 10000);
    }
    QVERIFY(registerFonts()); // a second call is harmless
}

void TestPictures::fontFamiliesResolve()
{
    QVERIFY(!blackletterFamily().isEmpty());
    QVERIFY(!sansFamily().isEmpty());
    QVERIFY(blackletterFamily() != sansFamily());
    QVERIFY(!scriptFamily().isEmpty());
    QFont script;
    script.setFamilies({ scriptFamily() });
    script.setItalic(true);
    // QFontInfo tells which face was really found, while QFont only repeats what was asked for.
    // Equal names therefore mean that no substitute was taken.
    QCOMPARE(QFontInfo(script).family(), scriptFamily());
    QVERIFY(QFontInfo(script).italic());
    QCOMPARE(QFontInfo(blackletter(12, false)).family(), blackletterFamily());
    QCOMPARE(QFontInfo(blackletter(14.25, true)).family(), blackletterFamily());
    QCOMPARE(QFontInfo(sans(8.25, false)).family(), sansFamily());
    QCOMPARE(QFontInfo(sans(9.75, true)).family(), sansFamily());
    QVERIFY(QFontInfo(sans(9.75, true)).bold());
    QVERIFY(!QFontInfo(sans(8.25, false)).bold());
    QVERIFY(!QFontInfo(blackletter(48, false)).bold());
}

void TestPictures::fontPixelSizes_data()
{
    // Pixels are points times 4/3, the ratio at 96 dots per inch: 14.25 points give 19 pixels and
    // 8.25 give 11. Each row comes out whole, so no rounding is involved.
    QTest::addColumn<qreal>("points");
    QTest::addColumn<int>("pixels");
    QTest::newRow("Aktion 14.25") << 14.25 << 19;
    QTest::newRow("12") << 12.0 << 16;
    QTest::newRow("Bestrafung 20.25") << 20.25 << 27;
    QTest::newRow("Zeit 48") << 48.0 << 64;
    QTest::newRow("AktSpieler 15.75") << 15.75 << 21;
    QTest::newRow("corner labels 9.75") << 9.75 << 13;
    QTest::newRow("labels 8.25") << 8.25 << 11;
}

void TestPictures::fontPixelSizes()
{
    QFETCH(qreal, points);
    QFETCH(int, pixels);
    for (const bool bold : { false, true }) {
        const QFont letter = blackletter(points, bold);
        const QFont plain = sans(points, bold);
        // QFont::pixelSize() returns -1 for a font whose size was set in points. The check thus
        // also demands that the size is fixed in pixels and does not follow the screen's
        // resolution.
        QCOMPARE(letter.pixelSize(), pixels);
        QCOMPARE(plain.pixelSize(), pixels);
        QCOMPARE(letter.bold(), bold);
        QCOMPARE(plain.bold(), bold);
        QVERIFY(!letter.italic() && !letter.underline() && !letter.strikeOut());
        QCOMPARE(QFontInfo(plain).pixelSize(), pixels);
    }
}

void TestPictures::blackletterParenthesesAreRound_data()
{
    QTest::addColumn<qreal>("points");
    QTest::addColumn<bool>("bold");
    QTest::addColumn<QChar>("parenthesis");
    const struct {
        const char* use;
        qreal points;
        bool bold;
    } sizes[] = { { "message", 14.25, true }, { "penalty", 12, true }, { "heading", 20.25, true },
        { "time", 48, false }, { "player", 15.75, false } };
    // Ten rows: five sizes, each with the opening and the closing parenthesis.
    for (const auto& size : sizes)
        for (const QChar parenthesis : { QChar(u'('), QChar(u')') })
            QTest::addRow("%s %c", size.use, parenthesis.toLatin1()) << size.points << size.bold << parenthesis;
}

// A square bracket is a straight stem: its outer edge runs in a line from the top to the bottom.
// A round parenthesis bows outwards: its outer edge lies further out in the middle than the
// straight line between its upper and its lower part.
void TestPictures::blackletterParenthesesAreRound()
{
    QFETCH(qreal, points);
    QFETCH(bool, bold);
    QFETCH(QChar, parenthesis);
    const QFont font = blackletter(points, bold);
    // The image is two font heights square. The glyph starts half a height in, with its baseline
    // at 1.4 heights, which leaves room on all sides for parts that reach beyond the line.
    QImage image(font.pixelSize() * 2, font.pixelSize() * 2, QImage::Format_RGB32);
    image.fill(grey);
    {
        QPainter painter(&image);
        painter.setFont(font);
        painter.setPen(Qt::black);
        painter.drawText(QPointF(font.pixelSize() / 2.0, font.pixelSize() * 1.4), QString(parenthesis));
    }
    const bool opening = parenthesis == u'(';
    // The outer edge of a row, in pixels outwards: to the left for "(", to the right for ")".
    const auto outerEdge = [&](int y) -> std::optional<int> {
        for (int i = 0; i < image.width(); ++i) {
            const int x = opening ? i : image.width() - 1 - i;
            // The background has a grey level of 192, so a pixel below 96 is more than half
            // covered by ink. For "(" the column is negated, which makes a larger value mean
            // further out for both shapes.
            if (qGray(image.pixel(x, y)) < 96)
                return opening ? -x : x;
        }
        return std::nullopt;
    };
    int top = -1;
    int bottom = -1;
    for (int y = 0; y < image.height(); ++y) {
        // This asks whether the row has an edge at all, not whether its value is nonzero, so ink
        // in column 0 counts as well.
        if (outerEdge(y)) {
            bottom = y;
            if (top < 0)
                top = y;
        }
    }
    // Nine rows of height at least make a sixth of it one row or more, so the three samples below
    // lie on different rows.
    QVERIFY(bottom - top > 8);
    const int height = bottom - top;
    const auto upper = outerEdge(top + height / 6);
    const auto middle = outerEdge(top + height / 2);
    const auto lower = outerEdge(bottom - height / 6);
    QVERIFY(upper && middle && lower);
    // With "(" starting at column 5 in the middle and at column 7 above and below, this is -5 -
    // (-7 - 7) / 2 = 2. A straight stem gives 0.
    const double bow = *middle - (*upper + *lower) / 2.0;
    QVERIFY2(bow >= 1.0, qPrintable(QStringLiteral("the middle bows %1 pixels outwards").arg(bow)));
}

void TestPictures::okHasAnOpenK_data()
{
    QTest::addColumn<qreal>("ratio");
    QTest::newRow("1x") << 1.0;
    QTest::newRow("2x") << 2.0;
}

// A b closes its bowl; a k opens between its arm and its leg, to the right. At the size of the
// buttons that is all that tells them apart.
void TestPictures::okHasAnOpenK()
{
    QFETCH(qreal, ratio);
    const QImage image = render(Picture::SchriftzugOk, ratio).convertToFormat(QImage::Format_RGB32);
    // The limit of 128 leaves out both the window grey at 192 and the mid-grey at exactly 128, so
    // shading does not count as part of a letter.
    const auto isInk = [&](int x, int y) { return qGray(image.pixel(x, y)) < 128; };
    std::vector<bool> inkedColumn(std::size_t(image.width()), false);
    for (int x = 0; x < image.width(); ++x)
        for (int y = 0; y < image.height(); ++y)
            inkedColumn[std::size_t(x)] = inkedColumn[std::size_t(x)] || isInk(x, y);

    // The k: the last run of inked columns, after the gap that ends the O.
    int right = image.width() - 1;
    while (right >= 0 && !inkedColumn[std::size_t(right)])
        --right;
    int left = right;
    while (left > 0 && inkedColumn[std::size_t(left - 1)])
        --left;
    // A run that reaches column 0 means that no gap was found. A picture without ink fails here
    // too, since left and right are then both -1.
    QVERIFY2(left > 0 && right - left >= 6 * ratio, "no k apart from the O");
    int top = image.height();
    int bottom = -1;
    for (int y = 0; y < image.height(); ++y)
        for (int x = left; x <= right; ++x)
            if (isInk(x, y)) {
                top = std::min(top, y);
                bottom = std::max(bottom, y);
            }

    // No background inside the k that is closed off from around it.
    const QRect box(QPoint(left - 1, top - 1), QPoint(right + 1, bottom + 1));
    // The box is one pixel larger than the k on each side. This blank ring joins the background
    // all around the letter, so a single fill from one corner reaches every side of it. The
    // picture has to leave that margin free.
    std::vector<char> reached(std::size_t(box.width() * box.height()), 0);
    const auto at = [&](QPoint p) -> char& { return reached[std::size_t((p.y() - box.top()) * box.width() + p.x() - box.left())]; };
    std::vector<QPoint> stack { box.topLeft() };
    at(box.topLeft()) = 1;
    while (!stack.empty()) {
        const QPoint p = stack.back();
        stack.pop_back();
        // The background spreads only sideways and up or down. Strokes that touch at a corner
        // therefore close an area off, as they do to the eye.
        for (const QPoint d : { QPoint(1, 0), QPoint(-1, 0), QPoint(0, 1), QPoint(0, -1) }) {
            const QPoint q = p + d;
            // box.contains() has to come first, because at() computes an index without checking
            // it.
            if (box.contains(q) && !at(q) && !isInk(q.x(), q.y())) {
                at(q) = 1;
                stack.push_back(q);
            }
        }
    }
    int enclosed = 0;
    for (int y = top; y <= bottom; ++y)
        for (int x = left; x <= right; ++x)
            enclosed += !isInk(x, y) && !at(QPoint(x, y)) ? 1 : 0;
    QVERIFY2(enclosed == 0, qPrintable(QStringLiteral("the k closes %1 pixels in, like a b").arg(enclosed)));

    // Arm and leg reach out to the right apart from each other.
    bool open = false;
    // Only the right half is searched, since the stem and the joint on the left say nothing about
    // the opening.
    for (int x = (left + right) / 2; x <= right; ++x) {
        int runs = 0;
        // Counts where strokes begin, going down the column: an inked pixel with none above it.
        // Ink in rows 12 to 14 and 20 to 23 gives 2. One such column is enough.
        for (int y = top; y <= bottom; ++y)
            runs += isInk(x, y) && (y == top || !isInk(x, y - 1)) ? 1 : 0;
        open = open || runs >= 2;
    }
    QVERIFY2(open, "the k has no arm and leg apart");
}

// The banner's second line is small thin lettering under the right half of the name: heavy
// strokes squeezed to that height run into each other and no longer read.
void TestPictures::bannerAddressIsThinScript()
{
    QFETCH(qreal, ratio);
    const QImage image = render(Picture::Titelbanner, ratio).convertToFormat(QImage::Format_RGB32);
    const auto isInk = [&](int x, int y) { return qGray(image.pixel(x, y)) < 128; };
    std::vector<bool> inkedRow(std::size_t(image.height()), false);
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            inkedRow[std::size_t(y)] = inkedRow[std::size_t(y)] || isInk(x, y);
    // Two bands of rows with ink, a blank row between them: the name, then the second line.
    int y = 0;
    // The four loops share y and must keep their order: blank rows, the name, blank rows, the
    // second line. Each starts where the one before stopped.
    while (y < image.height() && !inkedRow[std::size_t(y)])
        ++y;
    while (y < image.height() && inkedRow[std::size_t(y)])
        ++y;
    const int nameBottom = y - 1;
    while (y < image.height() && !inkedRow[std::size_t(y)])
        ++y;
    const int lineTop = y;
    while (y < image.height() && inkedRow[std::size_t(y)])
        ++y;
    const int lineBottom = y - 1;
    // With a single band of ink the third loop runs to the end, lineTop equals the image height
    // and the test stops here. Past this point the second line has at least one inked row, so runs
    // below cannot be zero.
    QVERIFY2(lineTop < image.height() && nameBottom < lineTop, "no second line apart from the name");

    QRect name;
    QRect line;
    int runs = 0;
    int inkInRuns = 0;
    for (int row = 0; row <= lineBottom; ++row) {
        int run = 0;
        // The loop goes one column past the edge, where ink is false without reading the image. A
        // run that touches the right edge is ended and counted that way.
        for (int x = 0; x <= image.width(); ++x) {
            const bool ink = x < image.width() && isInk(x, row);
            if (ink)
                (row <= nameBottom ? name : line) |= QRect(x, row, 1, 1);
            if (ink) {
                ++run;
            } else if (run > 0) {
                // Only the runs of the second line are measured. The name has heavy strokes and
                // would spoil the average.
                if (row >= lineTop) {
                    ++runs;
                    inkInRuns += run;
                }
                run = 0;
            }
        }
    }
    QVERIFY2(line.left() > name.center().x(), "the second line does not stand under the name's right half");
    QVERIFY(line.height() < name.height() / 3);
    // The mean length of the horizontal ink runs, brought back to 1x pixels: runs of 3, 4 and 5
    // pixels at 2x give 12 / 3 / 2 = 2.0, which just passes.
    const double stroke = double(inkInRuns) / runs / ratio;
    QVERIFY2(stroke <= 2.0, qPrintable(QStringLiteral("strokes %1 pixels wide on average").arg(stroke)));
}

// Creates the application object, which QPixmap needs, before it runs the slots.
QTEST_MAIN(TestPictures)
#include "tst_pictures.moc"
