// The buttons of all windows hand the style one palette for equal palettes, so that the bevels
// it caches are found again instead of being made anew for every window. What a button shows
// stays its own all the same: the colour group it is in (disabled or not) is the button's, not
// that of the button painted first.

#include "kit/controls.h"
#include "art/fonts.h"
#include "art/pictures.h"

#include <QApplication>
#include <QTest>

#include <memory>

using namespace kelvarn;

class TestButtonLook final : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void bevelInTheButtonsOwnColourGroup_data();
    void bevelInTheButtonsOwnColourGroup();
};

void TestButtonLook::initTestCase()
{
    QVERIFY(art::registerFonts());
}

void TestButtonLook::bevelInTheButtonsOwnColourGroup_data()
{
    QTest::addColumn<bool>("enabled");
    QTest::newRow("enabled, after a disabled one") << true;
    QTest::newRow("disabled, after an enabled one") << false;
}

void TestButtonLook::bevelInTheButtonsOwnColourGroup()
{
    QFETCH(bool, enabled);
    // One palette whose button colour tells the groups apart: green while enabled, red disabled.
    QPalette palette = kit::blackOnGrey(QApplication::palette());
    for (auto group : { QPalette::Active, QPalette::Inactive })
        palette.setColor(group, QPalette::Button, Qt::green);
    palette.setColor(QPalette::Disabled, QPalette::Button, Qt::red);
    const auto button = [&palette](bool on) {
        auto made = std::make_unique<kit::PictureButton>(art::Picture::SchriftzugOk, QStringLiteral("Ok"), nullptr);
        made->setPalette(palette);
        // Wider and taller than its lettering, so that the bevel shows beside it.
        made->resize(200, 80);
        made->setEnabled(on);
        return made;
    };

    const auto first = button(!enabled);
    first->grab();
    const auto second = button(enabled);
    const QImage shown = second->grab().toImage();
    const qreal ratio = shown.devicePixelRatio();
    // Inside the bevel, left of the lettering.
    const QColor bevel = shown.pixelColor(QPoint(10, 40) * ratio);
    if (enabled)
        QVERIFY2(bevel.green() > bevel.red() + 40, qPrintable(bevel.name()));
    else
        QVERIFY2(bevel.red() > bevel.green() + 40, qPrintable(bevel.name()));
}

QTEST_MAIN(TestButtonLook)
#include "tst_buttonlook.moc"
