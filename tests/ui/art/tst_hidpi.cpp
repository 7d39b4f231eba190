// On a screen with two device pixels to the pixel the pictures are painted at that ratio,
// crisp, not enlarged from the ordinary ones.

#include "kit/controls.h"
#include "art/fonts.h"
#include "art/pictures.h"
#include "scoreboard/scoreboard.h"
#include "support/lettering.h"
#include "windows/regeln.h"
#include "windows/strafe.h"
#include "windows/wilkommen.h"
#include "windows/wilkommennames.h"

#include <QApplication>
#include <QTest>

using namespace kelvarn;

class TestHiDpi final : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void picturesArePaintedAtTheScreensRatio();
    void windowsShowThemCrisp();
    void noLetteringUnderWhatLiesInFront_data();
    void noLetteringUnderWhatLiesInFront();
    void disabledButtonGreysItsPictureAtTheRatioOfNow();
};

void TestHiDpi::initTestCase()
{
    QCOMPARE(qApp->devicePixelRatio(), 2.0);
    QVERIFY(art::registerFonts());
    art::setDevicePixelRatio(qApp->devicePixelRatio());
}

void TestHiDpi::picturesArePaintedAtTheScreensRatio()
{
    for (const auto& info : art::catalogue) {
        const QPixmap& shown = art::pixmap(info.picture);
        QCOMPARE(shown.devicePixelRatio(), 2.0);
        QCOMPARE(shown.size(), QSize(info.width * 2, info.height * 2));
        QCOMPARE(shown.deviceIndependentSize().toSize(), QSize(info.width, info.height));
    }
}

void TestHiDpi::windowsShowThemCrisp()
{
    Scoreboard record;
    Wilkommen window(record);
    window.show();
    auto* banner = window.findChild<kit::PictureView*>(QString::fromUtf16(WilkommenNames::Image4));
    QVERIFY(banner);
    const QImage grabbed = banner->grab().toImage().convertToFormat(QImage::Format_RGB32);
    QCOMPARE(grabbed.size(), QSize(319 * 2, 75 * 2));
    // What the window shows is the picture painted at ratio 2, pixel for pixel.
    const QImage painted = art::render(art::Picture::Titelbanner, 2.0).convertToFormat(QImage::Format_RGB32);
    QCOMPARE(grabbed.size(), painted.size());
    int differing = 0;
    for (int y = 0; y < grabbed.height(); ++y)
        for (int x = 0; x < grabbed.width(); ++x)
            differing += grabbed.pixel(x, y) != painted.pixel(x, y) ? 1 : 0;
    QCOMPARE(differing, 0);
    // And it is not the ordinary picture enlarged: that one has only whole 2 × 2 blocks.
    const QImage enlarged = art::render(art::Picture::Titelbanner, 1.0)
                                .scaled(319 * 2, 75 * 2, Qt::IgnoreAspectRatio, Qt::FastTransformation)
                                .convertToFormat(QImage::Format_RGB32);
    QVERIFY(enlarged != grabbed);
}

void TestHiDpi::noLetteringUnderWhatLiesInFront_data()
{
    QTest::addColumn<QString>("window");
    QTest::newRow("welcome") << "Wilkommen";
    QTest::newRow("penalty") << "Strafe";
    QTest::newRow("rules") << "Regeln";
}

// The pictures painted anew at this ratio keep their lettering where the 1x ones have it: out
// from under the dice and icons in front of it.
void TestHiDpi::noLetteringUnderWhatLiesInFront()
{
    QFETCH(QString, window);
    Scoreboard record;
    std::unique_ptr<QWidget> shown;
    if (window == u"Wilkommen")
        shown = std::make_unique<Wilkommen>(record);
    else if (window == u"Strafe")
        shown = std::make_unique<Strafe>(record);
    else
        shown = std::make_unique<Regeln>();
    const QList<test::Covering> coverings = test::coverings(shown.get());
    QVERIFY(!coverings.isEmpty());
    for (const test::Covering& covering : coverings) {
        const int ink = test::inkIn(covering.behind, shown.get(), covering.area);
        QVERIFY2(ink == 0, qPrintable(QStringLiteral("%1 device pixels of %2 lie under %3")
                                          .arg(ink).arg(covering.behind->objectName(), covering.front->objectName())));
    }
}

// Device pixels in 2 × 2 blocks of one colour each, and those that are not: a picture painted at
// ratio 1 and enlarged has only whole blocks.
int unevenBlocks(const QImage& image, QRect area)
{
    int uneven = 0;
    for (int y = area.top() & ~1; y + 1 <= area.bottom(); y += 2)
        for (int x = area.left() & ~1; x + 1 <= area.right(); x += 2) {
            const QRgb first = image.pixel(x, y);
            if (image.pixel(x + 1, y) != first || image.pixel(x, y + 1) != first || image.pixel(x + 1, y + 1) != first)
                ++uneven;
        }
    return uneven;
}

// A disabled button painted while the pictures were at ratio 1 greys its picture anew once they
// are painted at ratio 2: the greyed look is kept per picture and ratio.
void TestHiDpi::disabledButtonGreysItsPictureAtTheRatioOfNow()
{
    kit::PictureButton button(art::Picture::SchriftzugOk, QStringLiteral("Ok"), nullptr);
    button.resize(129, 41);
    button.setEnabled(false);
    // Inside the bevel, where only the lettering is.
    const QRect face = QRect(QPoint(0, 0), button.size() * 2).adjusted(16, 16, -16, -16);

    art::setDevicePixelRatio(1.0);
    const QImage atOne = button.grab().toImage().convertToFormat(QImage::Format_RGB32);
    QCOMPARE(atOne.size(), button.size() * 2);
    QCOMPARE(unevenBlocks(atOne, face), 0);

    art::setDevicePixelRatio(2.0);
    const QImage atTwo = button.grab().toImage().convertToFormat(QImage::Format_RGB32);
    const int uneven = unevenBlocks(atTwo, face);
    QVERIFY2(uneven > 20, qPrintable(QStringLiteral("%1 uneven blocks: the greyed lettering is the enlarged one").arg(uneven)));
    // Greyed all the same: no black lettering.
    int black = 0;
    for (int y = face.top(); y <= face.bottom(); ++y)
        for (int x = face.left(); x <= face.right(); ++x)
            black += atTwo.pixel(x, y) == qRgb(0, 0, 0) ? 1 : 0;
    QCOMPARE(black, 0);
}

int main(int argc, char* argv[])
{
    qputenv("QT_SCALE_FACTOR", "2");
    QApplication app(argc, argv);
    TestHiDpi test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_hidpi.moc"
