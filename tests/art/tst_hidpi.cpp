// On a screen with two device pixels to the pixel the pictures are painted at that ratio,
// crisp, not enlarged from the ordinary ones.

#include "art/controls.h"
#include "art/fonts.h"
#include "art/pictures.h"
#include "scoreboard/scoreboard.h"
#include "windows/wilkommen.h"

#include <QApplication>
#include <QTest>

using namespace kelvarn;

class TestHiDpi final : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void picturesArePaintedAtTheScreensRatio();
    void windowsShowThemCrisp();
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
    auto* banner = window.findChild<art::PictureView*>(QStringLiteral("Image4"));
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

int main(int argc, char* argv[])
{
    qputenv("QT_SCALE_FACTOR", "2");
    QApplication app(argc, argv);
    TestHiDpi test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_hidpi.moc"
