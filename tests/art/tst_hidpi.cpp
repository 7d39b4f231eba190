// On a screen with two device pixels to the pixel the pictures are painted at that ratio,
// crisp, not enlarged from the ordinary ones.

#include "art/controls.h"
#include "art/fonts.h"
#include "art/pictures.h"
#include "scoreboard/scoreboard.h"
#include "support/lettering.h"
#include "windows/regeln.h"
#include "windows/strafe.h"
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
    void noLetteringUnderWhatLiesInFront_data();
    void noLetteringUnderWhatLiesInFront();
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

int main(int argc, char* argv[])
{
    qputenv("QT_SCALE_FACTOR", "2");
    QApplication app(argc, argv);
    TestHiDpi test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_hidpi.moc"
