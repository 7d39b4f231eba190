// A game window keeps its place: it is centred before it is shown, and whatever moves,
// stretches or minimises it from outside is undone, a bounded number of times when the outside
// insists. The real window managers are the end-to-end test's; here the platform stands in.

#include "art/fonts.h"
#include "art/gamewindow.h"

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
    explicit Insisting(art::GameWindow& window)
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
    art::GameWindow& m_window;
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
};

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
    QTest::newRow("rules, 800 x 600") << QRect(0, 0, 800, 600) << QSize(429, 658) << QRect(185, -29, 429, 658);
    // A second screen right of the first, and one above it.
    QTest::newRow("second screen") << QRect(1920, 0, 1280, 1024) << QSize(407, 377) << QRect(2356, 323, 407, 377);
    QTest::newRow("screen above") << QRect(0, -768, 1024, 768) << QSize(463, 360) << QRect(280, -564, 463, 360);
}

void TestGameWindow::placeIsTheCentreRoundedDown()
{
    QFETCH(QRect, screen);
    QFETCH(QSize, size);
    QFETCH(QRect, place);
    QCOMPARE(art::GameWindow::placeOn(screen, size), place);
}

void TestGameWindow::placedBeforeItIsShown()
{
    art::GameWindow window(QStringLiteral("Spielfeld"), QString(), QSize(385, 532));
    PositionAtShow filter;
    window.installEventFilter(&filter);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    const QRect place = art::GameWindow::placeOn(screenRect(), QSize(385, 532));
    QCOMPARE(filter.seen, place.topLeft());
    QCOMPARE(window.windowHandle()->geometry(), place);
    QCOMPARE(window.putBacks(), 0);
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
    art::GameWindow window(QStringLiteral("Wilkommen"), QString(), size);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    const QRect place = art::GameWindow::placeOn(screenRect(), size);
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
    QTRY_VERIFY(window.putBacks() > 0);
    QTRY_COMPARE(handle->windowStates(), Qt::WindowNoState);
    QTRY_COMPARE(window.windowState(), Qt::WindowNoState);
    QTRY_COMPARE(handle->geometry(), place);
    QTRY_COMPARE(window.geometry(), place);
    QVERIFY(window.isVisible());
    QTRY_VERIFY(!window.puttingBack());
    // Back in place, nothing more is done: one put-back per displacement, a few at most.
    QVERIFY2(window.putBacks() <= 3, qPrintable(QString::number(window.putBacks())));
}

void TestGameWindow::shownAgainInItsPlace()
{
    const QSize size(407, 377);
    art::GameWindow window(QStringLiteral("Eigenschaften"), QString(), size);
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
    const QRect place = art::GameWindow::placeOn(screenRect(), size);
    QCOMPARE(filter.seen, place.topLeft());
    QCOMPARE(window.windowState(), Qt::WindowNoState);
    QTRY_COMPARE(window.geometry(), place);
}

void TestGameWindow::givesInToAnInsistingWindowManager()
{
    const QSize size(385, 532);
    art::GameWindow window(QStringLiteral("Spielfeld"), QString(), size);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    Insisting manager(window);
    window.installEventFilter(&manager);
    window.windowHandle()->setPosition(5, 5);
    // The game puts the window back, the manager moves it away again, until the game gives in
    // and leaves it there with nothing more to do: no timer keeps it busy.
    QTRY_VERIFY_WITH_TIMEOUT(window.putBacks() > 1 && window.pos() == QPoint(5, 5) && !window.puttingBack(), 10000);
    const int fought = window.putBacks();
    QVERIFY2(fought <= 10, qPrintable(QString::number(fought)));
    window.removeEventFilter(&manager);
}

QTEST_MAIN(TestGameWindow)
#include "tst_gamewindow.moc"
