// Every window on a screen smaller than itself (a netbook's 1024 x 600, a small projector's
// 800 x 480, each with and without a panel): drawn smaller as a whole, it lies within the area the
// panels leave free, every control of it with it; controls that meet at the window's own size
// still meet; its lettering still fits its labels, and its pictures are painted at the scale, not
// shrunk. On a screen it fits, it is built exactly as at its own size. And a window's geometry
// goes to the X server and comes back from it at the screen's device pixel ratio.

#include "kit/controls.h"
#include "kit/gamewindow.h"
#include "kit/x11.h"
#include "art/fonts.h"
#include "art/pictures.h"
#include "windows/bierometernames.h"
#include "support/allwindows.h"
#include "support/manualclock.h"
#include "support/testaccess.h"

#include <QByteArray>
#include <QFontMetrics>
#include <QTest>

#include <cmath>
#include <map>
#include <memory>
#include <vector>

using namespace kelvarn;

namespace {

// Each control of a window, in the window's coordinates, by its object name.
struct Shape {
    QRect box;
    bool line = false; // a 1-pixel line: its box is its end points' pixels
};
using Shapes = std::map<QString, Shape>;

Shapes shapesOf(const QWidget* window)
{
    Shapes shapes;
    for (const QWidget* control : window->findChildren<QWidget*>()) {
        if (control->objectName().isEmpty() || control->objectName().startsWith(u"qt_"))
            continue;
        const QRect box(control->parentWidget()->mapTo(window, control->pos()), control->size());
        const bool line = qobject_cast<const kit::Stroke*>(control) && (box.width() == 1 || box.height() == 1);
        shapes[control->objectName()] = { box, line };
    }
    return shapes;
}

// One edge along one axis: a box's first edge, its edge past its last pixel, or a line's pixel.
enum class Edge { Start, End, Pixel };
struct Mark {
    QString control;
    bool vertical; // along y
    Edge edge;
    int at;
};

std::vector<Mark> marksOf(const Shapes& shapes, QSize window)
{
    std::vector<Mark> marks;
    auto box = [&](const QString& name, QRect r) {
        marks.push_back({ name, false, Edge::Start, r.left() });
        marks.push_back({ name, false, Edge::End, r.left() + r.width() });
        marks.push_back({ name, true, Edge::Start, r.top() });
        marks.push_back({ name, true, Edge::End, r.top() + r.height() });
    };
    box(QStringLiteral("(window)"), QRect(QPoint(0, 0), window));
    for (const auto& [name, shape] : shapes) {
        if (!shape.line) {
            box(name, shape.box);
            continue;
        }
        for (const int x : { shape.box.left(), shape.box.right() })
            marks.push_back({ name, false, Edge::Pixel, x });
        for (const int y : { shape.box.top(), shape.box.bottom() })
            marks.push_back({ name, true, Edge::Pixel, y });
    }
    return marks;
}

QSize ownSize(const QString& window)
{
    static const std::map<QString, QSize> sizes = { { QStringLiteral("Wilkommen"), { 323, 283 } },
        { QStringLiteral("Spielfeld"), { 385, 532 } }, { QStringLiteral("Regeln"), { 429, 658 } },
        { QStringLiteral("Strafe"), { 371, 501 } }, { QStringLiteral("Bierometer"), { 463, 360 } },
        { QStringLiteral("Eigenschaften"), { 407, 377 } } };
    return sizes.at(window);
}

// Each window built at its own size, on a screen that holds them all.
struct Built {
    Scoreboard scoreboard { QLocale(QLocale::German, QLocale::Germany) };
    test::ManualClock clock { 45296.5 };
    DiceGenerator dice { 20261221 };
    std::unique_ptr<test::AllWindows> windows;

    // With the screen's area as `area` until the test's end.
    explicit Built(QRect area)
    {
        TestAccess::setAvailableAreaProbe(area);
        windows = std::make_unique<test::AllWindows>(scoreboard, clock, dice);
    }
};

} // namespace

class TestSmallScreens final : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void cleanup();
    void scaleToFit_data();
    void scaleToFit();
    void windowsOnScreens_data();
    void windowsOnScreens();
    void deviceAndQtPixels_data();
    void deviceAndQtPixels();

private:
    std::unique_ptr<Built> m_own;
};

void TestSmallScreens::initTestCase()
{
    QVERIFY(art::registerFonts());
    m_own = std::make_unique<Built>(QRect(0, 0, 4000, 4000));
    TestAccess::setAvailableAreaProbe(std::nullopt);
    for (QWidget* window : m_own->windows->list()) {
        QCOMPARE(static_cast<kit::GameWindow*>(window)->scale(), 1.0);
        QCOMPARE(window->size(), ownSize(window->objectName()));
    }
}

void TestSmallScreens::cleanup()
{
    TestAccess::setAvailableAreaProbe(std::nullopt);
}

void TestSmallScreens::scaleToFit_data()
{
    QTest::addColumn<QSize>("window");
    QTest::addColumn<QRect>("available");
    QTest::addColumn<bool>("fits");
    QTest::newRow("rules on 1024 x 768") << QSize(429, 658) << QRect(0, 0, 1024, 768) << true;
    QTest::newRow("rules on 1024 x 600") << QSize(429, 658) << QRect(0, 0, 1024, 600) << false;
    QTest::newRow("rules on 800 x 480") << QSize(429, 658) << QRect(0, 0, 800, 480) << false;
    QTest::newRow("board on 1024 x 600") << QSize(385, 532) << QRect(0, 0, 1024, 600) << true;
    QTest::newRow("board on 800 x 480") << QSize(385, 532) << QRect(0, 0, 800, 480) << false;
    QTest::newRow("penalty on 800 x 480") << QSize(371, 501) << QRect(0, 0, 800, 480) << false;
    QTest::newRow("board under a 24 px panel, 800 x 556") << QSize(385, 532) << QRect(0, 24, 800, 532) << true;
    QTest::newRow("board a pixel taller than the area") << QSize(385, 532) << QRect(0, 24, 800, 531) << false;
    QTest::newRow("timer on a narrow screen") << QSize(463, 360) << QRect(0, 0, 400, 1000) << false;
    QTest::newRow("no screen") << QSize(429, 658) << QRect() << true;
}

void TestSmallScreens::scaleToFit()
{
    QFETCH(QSize, window);
    QFETCH(QRect, available);
    QFETCH(bool, fits);
    const qreal scale = kit::GameWindow::scaleToFit(window, available);
    if (fits) {
        QCOMPARE(scale, 1.0);
        return;
    }
    QVERIFY(scale < 1.0 && scale >= 0.25);
    // In 32nds, and the largest of them at which the window fits with its margins.
    QCOMPARE(scale * 32, std::floor(scale * 32));
    const QSize room = available.size() - 2 * QSize(kit::GameWindow::smallScreenMargin, kit::GameWindow::smallScreenMargin);
    QVERIFY(window.width() * scale <= room.width() && window.height() * scale <= room.height());
    const qreal more = scale + 1.0 / 32;
    QVERIFY(window.width() * more > room.width() || window.height() * more > room.height());
}

void TestSmallScreens::windowsOnScreens_data()
{
    QTest::addColumn<QString>("window");
    QTest::addColumn<QRect>("available");
    // The areas the panels leave free, in Qt's pixels: a 2x screen of 2048 x 1200 is 1024 x 600.
    const struct {
        const char* name;
        QRect area;
    } screens[] = {
        { "1024x600", QRect(0, 0, 1024, 600) },
        { "1024x600, a panel below", QRect(0, 0, 1024, 572) },
        { "800x480", QRect(0, 0, 800, 480) },
        { "800x480, a panel above", QRect(0, 30, 800, 450) },
        { "second monitor 800x480", QRect(1280, 0, 800, 480) },
        { "1280x1024", QRect(0, 0, 1280, 1024) },
    };
    for (const QString& window : test::windowNames())
        for (const auto& screen : screens)
            QTest::newRow(window.toUtf8().append(" on ").append(screen.name).constData()) << window << screen.area;
}

void TestSmallScreens::windowsOnScreens()
{
    QFETCH(QString, window);
    QFETCH(QRect, available);
    const Built built(available);
    auto* small = static_cast<kit::GameWindow*>(built.windows->named(window));
    const QWidget* own = m_own->windows->named(window);
    QVERIFY(small && own);
    const qreal scale = small->scale();
    QCOMPARE(scale, kit::GameWindow::scaleToFit(own->size(), available));
    const Shapes ownShapes = shapesOf(own);
    const Shapes shapes = shapesOf(small);
    QCOMPARE(shapes.size(), ownShapes.size());

    const QRect place = TestAccess::place(*small);
    QCOMPARE(place.size(), small->size());

    if (scale == 1.0) {
        // Built and placed as at its own size, control by control.
        QVERIFY(available.width() >= own->width() && available.height() >= own->height());
        QCOMPARE(place, TestAccess::place(*static_cast<const kit::GameWindow*>(own)));
        QCOMPARE(small->size(), own->size());
        QCOMPARE(small->font(), own->font());
        for (const auto& [name, shape] : ownShapes) {
            QCOMPARE(shapes.at(name).box, shape.box);
            const auto* control = small->findChild<QWidget*>(name);
            QCOMPARE(control->font(), own->findChild<QWidget*>(name)->font());
        }
        return;
    }

    // The window, where it is placed, lies whole in the area.
    QVERIFY2(available.contains(place), qPrintable(QStringLiteral("placed at %1,%2 %3x%4")
                                                      .arg(place.x()).arg(place.y()).arg(place.width()).arg(place.height())));
    QVERIFY(small->width() < own->width() || small->height() < own->height());
    const QRect whole(QPoint(0, 0), small->size());
    const QRect ownWhole(QPoint(0, 0), own->size());
    for (const auto& [name, shape] : ownShapes) {
        const QRect box = shapes.at(name).box;
        // What was within the window is within it, and what reached out of it (a corner label,
        // the banner) still shows in it; the board's store of faces lies below it as before.
        if (ownWhole.contains(shape.box))
            QVERIFY2(whole.contains(box), qPrintable(name));
        else if (ownWhole.intersects(shape.box))
            QVERIFY2(whole.intersects(box), qPrintable(name));
        // Lines stay one pixel wide.
        if (shape.line)
            QVERIFY2(shapes.at(name).line, qPrintable(name));
    }

    // Controls that meet at the window's own size meet drawn smaller: edges that are one stay
    // one, and a line along a box's last pixel stays on it or touches it from outside.
    const std::vector<Mark> ownMarks = marksOf(ownShapes, own->size());
    const std::vector<Mark> marks = marksOf(shapes, small->size());
    QCOMPARE(marks.size(), ownMarks.size());
    int meetings = 0;
    for (std::size_t a = 0; a < ownMarks.size(); ++a)
        for (std::size_t b = 0; b < ownMarks.size(); ++b) {
            const Mark& first = ownMarks[a];
            const Mark& second = ownMarks[b];
            if (a == b || first.control == second.control || first.vertical != second.vertical)
                continue;
            const auto what = [&] {
                return qPrintable(QStringLiteral("%1 and %2 at %3 along %4: %5 and %6")
                                      .arg(first.control, second.control).arg(first.at)
                                      .arg(first.vertical ? u'y' : u'x').arg(marks[a].at).arg(marks[b].at));
            };
            if (first.at == second.at && a < b) {
                ++meetings;
                QVERIFY2(marks[a].at == marks[b].at, what());
            } else if (first.edge == Edge::Pixel && second.edge == Edge::End && first.at == second.at - 1) {
                ++meetings;
                QVERIFY2(marks[a].at == marks[b].at - 1 || marks[a].at == marks[b].at, what());
            }
        }
    QVERIFY(meetings > 0);

    // The lettering is set smaller with the window, and still fits its labels.
    for (const auto* label : small->findChildren<kit::TextLabel*>()) {
        const auto* ownLabel = own->findChild<kit::TextLabel*>(label->objectName());
        QVERIFY(ownLabel);
        const qreal wanted = ownLabel->font().pixelSize() * scale;
        QVERIFY2(label->font().pixelSize() <= wanted && label->font().pixelSize() > wanted - 1,
            qPrintable(label->objectName()));
        // The drink timer's time alone runs under the "Sek." picture, at any size.
        if (label->text().isEmpty() || label->objectName() == BierometerNames::Zeit)
            continue;
        const QFontMetrics metrics(label->font());
        const QRect inside = label->contentsRect();
        const QRect needed = metrics.boundingRect(QRect(0, 0, inside.width(), 100000),
            int(label->alignment()) | Qt::TextWordWrap, label->text());
        QVERIFY2(needed.height() <= inside.height(),
            qPrintable(QStringLiteral("%1: \"%2\" needs %3 px of %4")
                           .arg(label->objectName(), label->text()).arg(needed.height()).arg(inside.height())));
        for (const QString& word : label->text().split(u' ', Qt::SkipEmptyParts))
            QVERIFY2(metrics.horizontalAdvance(word) <= inside.width(),
                qPrintable(QStringLiteral("%1: \"%2\" is wider than %3").arg(label->objectName(), word).arg(inside.width())));
    }

    // A picture shown at its own size is shown as painted at the scale, pixel for pixel.
    small->show();
    int painted = 0;
    for (auto* view : small->findChildren<kit::PictureView*>()) {
        const QWidget* ownView = own->findChild<QWidget*>(view->objectName());
        if (!view->isVisible() || ownView->size() != art::size(view->picture()))
            continue;
        const QImage expected = art::pixmap(view->picture(), scale).toImage().convertToFormat(QImage::Format_RGB32);
        QCOMPARE(expected.devicePixelRatio(), art::devicePixelRatio());
        const QImage shown = view->grab().toImage().convertToFormat(QImage::Format_RGB32);
        const QRect common = QRect(QPoint(0, 0), expected.size()).intersected(QRect(QPoint(0, 0), shown.size()));
        QVERIFY(common.width() >= expected.width() - 1 && common.height() >= expected.height() - 1);
        int differing = 0;
        for (int y = 0; y < common.height(); ++y)
            for (int x = 0; x < common.width(); ++x)
                differing += shown.pixel(x, y) != expected.pixel(x, y) ? 1 : 0;
        QVERIFY2(differing == 0, qPrintable(QStringLiteral("%1: %2 pixels").arg(view->objectName()).arg(differing)));
        ++painted;
    }
    small->hide();
    if (window == u"Wilkommen" || window == u"Bierometer" || window == u"Regeln")
        QVERIFY(painted > 0);
}

void TestSmallScreens::deviceAndQtPixels_data()
{
    QTest::addColumn<qreal>("ratio");
    QTest::addColumn<QPoint>("origin");
    QTest::addColumn<QRect>("geometry");
    for (const qreal ratio : { 1.0, 1.25, 1.5, 2.0, 3.0 })
        for (const QPoint origin : { QPoint(0, 0), QPoint(1024, 0), QPoint(0, 600) }) {
            const QRect rules(origin + QPoint(297, 0), QSize(429, 658));
            const QRect odd(origin + QPoint(311, 37), QSize(385, 531));
            for (const QRect& geometry : { rules, odd })
                QTest::addRow("ratio %g, screen at %d,%d, %dx%d", ratio, origin.x(), origin.y(), geometry.width(),
                    geometry.height())
                    << ratio << origin << geometry;
        }
}

// What the game asks of the X server for a window it puts back, the X server has in its own
// pixels, and what it answers comes back as the window's place in Qt's: the window ends where it
// belongs, at QT_SCALE_FACTOR=2 as at 1.
void TestSmallScreens::deviceAndQtPixels()
{
    QFETCH(qreal, ratio);
    QFETCH(QPoint, origin);
    QFETCH(QRect, geometry);
    const QRect device = kit::x11::toDevicePixels(geometry, ratio, origin);
    QCOMPARE(kit::x11::fromDevicePixels(device, ratio, origin), geometry);
    // The screen's corner stays put; the rest is ratio times as far from it, to the pixel.
    const QPoint fromCorner = geometry.topLeft() - origin;
    QVERIFY(std::abs(device.x() - origin.x() - fromCorner.x() * ratio) <= 0.5);
    QVERIFY(std::abs(device.y() - origin.y() - fromCorner.y() * ratio) <= 0.5);
    QVERIFY(std::abs(device.width() - geometry.width() * ratio) <= 0.5);
    QVERIFY(std::abs(device.height() - geometry.height() * ratio) <= 0.5);
    QCOMPARE(kit::x11::fromDevicePixels(QRect(origin, QSize(1, 1)), ratio, origin).topLeft(), origin);
}

QTEST_MAIN(TestSmallScreens)
#include "tst_smallscreens.moc"
