// A line covers both of its end points, whichever way round it is given; the lines that mark where
// one die lies on another meet at the front die's corner in every window.

#include "kit/controls.h"
#include "art/fonts.h"
#include "windows/bierometernames.h"
#include "windows/eigenschaftennames.h"
#include "support/gamefixture.h"
#include "windows/strafenames.h"
#include "windows/wilkommennames.h"

#include <QImage>
#include <QTest>

using namespace kelvarn;
using namespace kelvarn::test;

namespace {

constexpr QRgb black = 0xff000000;

// The window as the player sees it, with only the lines' own pixels to tell the dice apart.
QImage grabbed(QWidget* window)
{
    return window->grab().toImage().convertToFormat(QImage::Format_RGB32);
}

} // namespace

class TestLines final : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void coversBothEnds_data();
    void coversBothEnds();
    void cornerLinesMeet_data();
    void cornerLinesMeet();

private:
    std::unique_ptr<GameFixture> m_game;
    QList<QWidget*> m_windows;
};

void TestLines::initTestCase()
{
    QVERIFY(art::registerFonts());
    m_game = std::make_unique<GameFixture>();
    m_windows << new Wilkommen(m_game->scoreboard) << m_game->navigator.eigenschaften()
              << new Bierometer(m_game->scoreboard, m_game->clock) << new Strafe(m_game->scoreboard);
}

void TestLines::coversBothEnds_data()
{
    QTest::addColumn<QPoint>("from");
    QTest::addColumn<QPoint>("to");
    QTest::newRow("left to right") << QPoint(10, 20) << QPoint(34, 20);
    QTest::newRow("right to left") << QPoint(34, 20) << QPoint(10, 20);
    QTest::newRow("top to bottom") << QPoint(12, 5) << QPoint(12, 29);
    QTest::newRow("bottom to top") << QPoint(12, 29) << QPoint(12, 5);
    QTest::newRow("two pixels backwards") << QPoint(21, 7) << QPoint(20, 7);
    QTest::newRow("one pixel") << QPoint(15, 15) << QPoint(15, 15);
}

void TestLines::coversBothEnds()
{
    QFETCH(QPoint, from);
    QFETCH(QPoint, to);
    QWidget parent;
    parent.setAttribute(Qt::WA_DontShowOnScreen);
    parent.setFixedSize(50, 40);
    parent.setAutoFillBackground(true);
    parent.setPalette(kit::blackOnGrey(parent.palette()));
    const kit::Stroke* line = kit::Stroke::line(from, to, &parent);
    QVERIFY(line->geometry().contains(from));
    QVERIFY(line->geometry().contains(to));

    const QImage image = grabbed(&parent);
    const int length = std::abs(to.x() - from.x()) + std::abs(to.y() - from.y()) + 1;
    QCOMPARE(image.pixel(from), black);
    QCOMPARE(image.pixel(to), black);
    // Exactly the pixels from one end to the other, and no more.
    int blackPixels = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            blackPixels += image.pixel(x, y) == black ? 1 : 0;
    QCOMPARE(blackPixels, length);
}

void TestLines::cornerLinesMeet_data()
{
    QTest::addColumn<QString>("window");
    QTest::addColumn<QString>("first");
    QTest::addColumn<QString>("second");
    QTest::addColumn<QPoint>("corner"); // the front die's corner, where both lines end
    QTest::addColumn<QList<QPoint>>("ends"); // the lines' far ends
    auto name = [](const char16_t* line) { return QString::fromUtf16(line); };
    QTest::newRow("welcome") << "Wilkommen" << name(WilkommenNames::Line1)
                             << name(WilkommenNames::Line2) << QPoint(144, 32)
                             << QList<QPoint> { { 152, 32 }, { 144, 56 } };
    QTest::newRow("statistics top") << "Eigenschaften" << name(EigenschaftenNames::Line3)
                                    << name(EigenschaftenNames::Line4) << QPoint(160, 48)
                                    << QList<QPoint> { { 184, 48 }, { 160, 64 } };
    QTest::newRow("statistics bottom") << "Eigenschaften" << name(EigenschaftenNames::Line2)
                                       << name(EigenschaftenNames::Line1) << QPoint(296, 328)
                                       << QList<QPoint> { { 304, 328 }, { 296, 360 } };
    QTest::newRow("drink timer left") << "Bierometer" << name(BierometerNames::Line3)
                                      << name(BierometerNames::Line4) << QPoint(56, 96)
                                      << QList<QPoint> { { 24, 96 }, { 56, 88 } };
    QTest::newRow("drink timer right") << "Bierometer" << name(BierometerNames::Line1)
                                       << name(BierometerNames::Line2) << QPoint(400, 288)
                                       << QList<QPoint> { { 400, 264 }, { 384, 288 } };
    QTest::newRow("penalty") << "Strafe" << name(StrafeNames::Line1)
                             << name(StrafeNames::Line2) << QPoint(40, 392)
                             << QList<QPoint> { { 40, 416 }, { 64, 392 } };
}

void TestLines::cornerLinesMeet()
{
    QFETCH(QString, window);
    QFETCH(QString, first);
    QFETCH(QString, second);
    QFETCH(QPoint, corner);
    QFETCH(QList<QPoint>, ends);
    QWidget* found = nullptr;
    for (QWidget* w : m_windows)
        if (w->objectName() == window)
            found = w;
    QVERIFY(found);
    for (const QString& name : { first, second }) {
        const auto* line = found->findChild<kit::Stroke*>(name);
        QVERIFY2(line, qPrintable(name));
        QVERIFY2(line->geometry().contains(corner), qPrintable(name + QStringLiteral(" stops short of the corner")));
    }
    const QImage image = grabbed(found);
    QCOMPARE(image.pixel(corner), black);
    for (const QPoint& end : ends)
        QVERIFY2(image.pixel(end) == black,
            qPrintable(QStringLiteral("no line at (%1, %2)").arg(end.x()).arg(end.y())));
}

QTEST_MAIN(TestLines)
#include "tst_lines.moc"
