// A game window keeps its place: it is centred before it is shown, and whatever moves,
// stretches or minimises it from outside is undone, a bounded number of times when the outside
// insists, and once more when the player lets go of a window they held. The real window
// managers are the end-to-end test's; here the platform stands in.

#include "art/fonts.h"
#include "kit/gamewindow.h"
#include "kit/keepinplace.h"
#include "support/testaccess.h"

#include <QApplication>
#include <QScreen>
#include <QTest>
#include <QWindow>

#include <memory>

using namespace kelvarn;

namespace {

QRect screenRect()
{
    return QGuiApplication::primaryScreen()->geometry();
}

// Records where the window is at the moment it is shown, before the platform maps it.
class PositionAtShow final : public QObject {
public:
    QPoint seen { -1, -1 };

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Show)
            seen = static_cast<QWidget*>(watched)->pos();
        return false;
    }
};

// A window manager that will not let go: whenever the window is back at its place, it moves it
// away again.
class Insisting final : public QObject {
public:
    explicit Insisting(kit::GameWindow& window)
        : m_window(window)
    {
    }
    int moves = 0;

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::Move && m_window.pos() != QPoint(5, 5)) {
            ++moves;
            QTimer::singleShot(0, &m_window, [this] { m_window.windowHandle()->setPosition(5, 5); });
        }
        return false;
    }

private:
    kit::GameWindow& m_window;
};

} // namespace

class TestGameWindow final : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void placeIsTheCentreRoundedDown_data();
    void placeIsTheCentreRoundedDown();
    void placedBeforeItIsShown();
    void putBackAfterTheOutside_data();
    void putBackAfterTheOutside();
    void shownAgainInItsPlace();
    void givesInToAnInsistingWindowManager();
    void heldWindowPutBackOnRelease_data();
    void heldWindowPutBackOnRelease();
    void cleanup();
};

namespace {

// The player's hand on the pointer's buttons, as the tests have it.
bool g_held = false;

bool heldByTest()
{
    return g_held;
}

} // namespace

void TestGameWindow::cleanup()
{
    TestAccess::setButtonsHeldProbe(nullptr);
    g_held = false;
}

void TestGameWindow::initTestCase()
{
    QVERIFY(art::registerFonts());
}

void TestGameWindow::placeIsTheCentreRoundedDown_data()
{
    QTest::addColumn<QRect>("screen");
    QTest::addColumn<QSize>("size");
    QTest::addColumn<QRect>("place");
    // The board on the usual screens: an even difference splits evenly.
    QTest::newRow("board, 1280 x 1024") << QRect(0, 0, 1280, 1024) << QSize(385, 532) << QRect(447, 246, 385, 532);
    QTest::newRow("board, 1024 x 768") << QRect(0, 0, 1024, 768) << QSize(385, 532) << QRect(319, 118, 385, 532);
    // An odd difference leaves the odd pixel below and to the right.
    QTest::newRow("welcome, 1024 x 768") << QRect(0, 0, 1024, 768) << QSize(323, 283) << QRect(350, 242, 323, 283);
    // Longer than the screen along an axis: from the screen's edge along that axis, still centred
    // along the other, so that the top-left corner, where the controls begin, stays on the screen.
    QTest::newRow("rules, 800 x 600") << QRect(0, 0, 800, 600) << QSize(429, 658) << QRect(185, 0, 429, 658);
    QTest::newRow("rules, 1024 x 600") << QRect(0, 0, 1024, 600) << QSize(429, 658) << QRect(297, 0, 429, 658);
    QTest::newRow("board, 800 x 480") << QRect(0, 0, 800, 480) << QSize(385, 532) << QRect(207, 0, 385, 532);
    QTest::newRow("board, 300 x 600") << QRect(0, 0, 300, 600) << QSize(385, 532) << QRect(0, 34, 385, 532);
    QTest::newRow("board, 300 x 400") << QRect(0, 0, 300, 400) << QSize(385, 532) << QRect(0, 0, 385, 532);
    QTest::newRow("board, small second screen") << QRect(1024, 0, 800, 480) << QSize(385, 532) << QRect(1231, 0, 385, 532);
    QTest::newRow("board, small screen above") << QRect(0, -480, 300, 480) << QSize(385, 532) << QRect(0, -480, 385, 532);
    // Exactly as long as the screen: centred, which is the edge.
    QTest::newRow("welcome, its own size") << QRect(0, 0, 323, 283) << QSize(323, 283) << QRect(0, 0, 323, 283);
    // A second screen right of the first, and one above it.
    QTest::newRow("second screen") << QRect(1920, 0, 1280, 1024) << QSize(407, 377) << QRect(2356, 323, 407, 377);
    QTest::newRow("screen above") << QRect(0, -768, 1024, 768) << QSize(463, 360) << QRect(280, -564, 463, 360);
}

void TestGameWindow::placeIsTheCentreRoundedDown()
{
    QFETCH(QRect, screen);
    QFETCH(QSize, size);
    QFETCH(QRect, place);
    QCOMPARE(kit::KeepInPlace::placeOn(screen, size), place);
}

void TestGameWindow::placedBeforeItIsShown()
{
    kit::GameWindow window(QStringLiteral("Spielfeld"), QString(), QSize(385, 532));
    PositionAtShow filter;
    window.installEventFilter(&filter);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    const QRect place = kit::KeepInPlace::placeOn(screenRect(), QSize(385, 532));
    QCOMPARE(filter.seen, place.topLeft());
    QCOMPARE(window.windowHandle()->geometry(), place);
    QCOMPARE(TestAccess::putBacks(window), 0);
}

void TestGameWindow::putBackAfterTheOutside_data()
{
    QTest::addColumn<int>("what");
    enum { Minimise, Maximise, FullScreen, Move, Resize, MoveAndResize };
    QTest::newRow("minimised") << int(Minimise);
    QTest::newRow("maximised") << int(Maximise);
    QTest::newRow("fullscreen") << int(FullScreen);
    QTest::newRow("moved") << int(Move);
    QTest::newRow("resized to 700 x 700") << int(Resize);
    QTest::newRow("moved and resized") << int(MoveAndResize);
}

void TestGameWindow::putBackAfterTheOutside()
{
    QFETCH(int, what);
    const QSize size(323, 283);
    kit::GameWindow window(QStringLiteral("Wilkommen"), QString(), size);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    const QRect place = kit::KeepInPlace::placeOn(screenRect(), size);
    QWindow* handle = window.windowHandle();
    // What a window manager does, as the platform reports it to the window.
    switch (what) {
    case 0:
        handle->setWindowStates(Qt::WindowMinimized);
        break;
    case 1:
        handle->setWindowStates(Qt::WindowMaximized);
        break;
    case 2:
        handle->setWindowStates(Qt::WindowFullScreen);
        break;
    case 3:
        handle->setPosition(10, 10);
        break;
    case 4:
        handle->resize(700, 700);
        break;
    default:
        handle->setGeometry(0, 0, 700, 700);
        break;
    }
    QTRY_VERIFY(TestAccess::putBacks(window) > 0);
    QTRY_COMPARE(handle->windowStates(), Qt::WindowNoState);
    QTRY_COMPARE(window.windowState(), Qt::WindowNoState);
    QTRY_COMPARE(handle->geometry(), place);
    QTRY_COMPARE(window.geometry(), place);
    QVERIFY(window.isVisible());
    QTRY_VERIFY(!TestAccess::puttingBack(window));
    // Back in place, nothing more is done: one put-back per displacement, a few at most.
    QVERIFY2(TestAccess::putBacks(window) <= 3, qPrintable(QString::number(TestAccess::putBacks(window))));
}

void TestGameWindow::shownAgainInItsPlace()
{
    const QSize size(407, 377);
    kit::GameWindow window(QStringLiteral("Eigenschaften"), QString(), size);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    window.hide();
    // Moved and maximised while it is hidden, it comes back as it was made.
    window.move(3, 4);
    window.setWindowState(Qt::WindowMaximized);
    PositionAtShow filter;
    window.installEventFilter(&filter);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    const QRect place = kit::KeepInPlace::placeOn(screenRect(), size);
    QCOMPARE(filter.seen, place.topLeft());
    QCOMPARE(window.windowState(), Qt::WindowNoState);
    QTRY_COMPARE(window.geometry(), place);
}

void TestGameWindow::givesInToAnInsistingWindowManager()
{
    const QSize size(385, 532);
    kit::GameWindow window(QStringLiteral("Spielfeld"), QString(), size);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    Insisting manager(window);
    window.installEventFilter(&manager);
    window.windowHandle()->setPosition(5, 5);
    // The game puts the window back, the manager moves it away again, until the game gives in
    // and leaves it there with nothing more to do: no timer keeps it busy.
    QTRY_VERIFY_WITH_TIMEOUT(
        TestAccess::putBacks(window) > 1 && window.pos() == QPoint(5, 5) && !TestAccess::puttingBack(window), 10000);
    const int fought = TestAccess::putBacks(window);
    QVERIFY2(fought <= 10, qPrintable(QString::number(fought)));
    window.removeEventFilter(&manager);
}

void TestGameWindow::heldWindowPutBackOnRelease_data()
{
    QTest::addColumn<bool>("triesUsedUp");
    QTest::addColumn<int>("pauses");
    // A drag that pauses is a burst of moves far longer than the tries of one.
    QTest::newRow("a drag with pauses") << false << 3;
    QTest::newRow("a long drag") << false << 8;
    // The window manager had its way before the drag: the drag's end puts the window back still.
    QTest::newRow("a drag after the tries are used up") << true << 1;
}

void TestGameWindow::heldWindowPutBackOnRelease()
{
    QFETCH(bool, triesUsedUp);
    QFETCH(int, pauses);
    const QSize size(385, 532);
    kit::GameWindow window(QStringLiteral("Spielfeld"), QString(), size);
    TestAccess::setButtonsHeldProbe(&heldByTest);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    const QRect place = kit::KeepInPlace::placeOn(screenRect(), size);
    if (triesUsedUp) {
        Insisting manager(window);
        window.installEventFilter(&manager);
        window.windowHandle()->setPosition(5, 5);
        QTRY_VERIFY_WITH_TIMEOUT(
            TestAccess::putBacks(window) > 1 && window.pos() == QPoint(5, 5) && !TestAccess::puttingBack(window),
            10000);
        window.removeEventFilter(&manager);
    }
    const int before = TestAccess::putBacks(window);
    // The player takes hold of the window and the window manager moves it with the pointer.
    g_held = true;
    for (int step = 1; step <= pauses; ++step) {
        window.windowHandle()->setPosition(20 * step, 10 * step);
        QTRY_COMPARE(window.pos(), QPoint(20 * step, 10 * step));
        QVERIFY(TestAccess::waitingForRelease(window));
        // The player pauses, longer than the game waits for a window manager to let go.
        QTest::qWait(300);
        // Nothing is undone under the player's hand.
        QCOMPARE(window.pos(), QPoint(20 * step, 10 * step));
        QCOMPARE(TestAccess::putBacks(window), before);
        QVERIFY(!TestAccess::puttingBack(window));
    }
    g_held = false;
    QTRY_COMPARE(window.geometry(), place);
    QCOMPARE(TestAccess::putBacks(window), before + 1);
    // Back in place, no timer is left running.
    QTRY_VERIFY(!TestAccess::puttingBack(window) && !TestAccess::waitingForRelease(window));
}

QTEST_MAIN(TestGameWindow)
#include "tst_gamewindow.moc"
