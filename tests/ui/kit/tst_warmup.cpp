// The faces the game loads once its first window is on the screen are all the faces its windows
// use: a window with a face left out would load it, with its fallbacks, when it opens.

#include "kit/controls.h"
#include "kit/warmup.h"
#include "support/everywindow.h"

#include <QLineEdit>
#include <QTest>

using namespace kelvarn;
using namespace kelvarn::test;

class TestWarmUp final : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void everyFaceIsLoadedAhead_data();
    void everyFaceIsLoadedAhead();
    void everyFaceLoadedIsUsed();
    void workWaitsForTheCompleteFrame();
    void facesLoadedStepwiseThenMore();
    void cleanupTestCase();

private:
    EveryWindow m_every;
};

void TestWarmUp::initTestCase()
{
    QVERIFY(m_every.open(QStringLiteral("4")));
}

void TestWarmUp::everyFaceIsLoadedAhead_data()
{
    QTest::addColumn<QWidget*>("control");
    for (QWidget* window : m_every.list()) {
        QTest::addRow("%s", qPrintable(window->objectName())) << window;
        for (QWidget* control : window->findChildren<QWidget*>())
            QTest::addRow("%s %s", qPrintable(window->objectName()), qPrintable(control->objectName())) << control;
    }
}

void TestWarmUp::everyFaceIsLoadedAhead()
{
    QFETCH(QWidget*, control);
    const QList<QFont> loaded = kit::windowFonts();
    QFont font = control->font();
    // A text box shows its face alone, loaded as the window is built; what is loaded ahead is
    // the font it takes on at the first character the face lacks.
    if (const auto* box = qobject_cast<const kit::TextBox*>(control); box && control->parentWidget())
        font = box->fontWithFallbacks().resolve(control->parentWidget()->font());
    QVERIFY2(loaded.contains(font), qPrintable(font.toString()));
}

// The other way round: no font of the table is loaded for nothing.
void TestWarmUp::everyFaceLoadedIsUsed()
{
    QList<QFont> used;
    for (const QWidget* window : m_every.list()) {
        used << window->font();
        for (const QWidget* control : window->findChildren<QWidget*>()) {
            const auto* box = qobject_cast<const kit::TextBox*>(control);
            used << (box ? box->fontWithFallbacks().resolve(control->parentWidget()->font()) : control->font());
        }
    }
    for (const QFont& font : kit::windowFonts())
        QVERIFY2(used.contains(font), qPrintable(font.toString()));
}

// Counts a window's paints.
class PaintCount final : public QObject {
public:
    int paints = 0;

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        paints += event->type() == QEvent::Paint;
        return false;
    }
};

void TestWarmUp::workWaitsForTheCompleteFrame()
{
    QWidget window;
    window.resize(120, 80);
    auto* entry = new QLineEdit(&window);
    entry->setFocus();
    PaintCount count;
    window.installEventFilter(&count);
    struct {
        int runs = 0;
        bool active = false;
        bool focused = false;
        int paints = 0;
    } seen;
    kit::afterCompleteFrame(&window, [&] {
        ++seen.runs;
        seen.active = window.isActiveWindow();
        seen.focused = entry->hasFocus();
        seen.paints = count.paints;
    });
    QCOMPARE(seen.runs, 0);
    window.show();
    window.activateWindow();
    QTRY_COMPARE(seen.runs, 1);
    // Painted with the focus in it: the frame the player sees, focus ring and cursor drawn.
    QVERIFY(seen.active);
    QVERIFY(seen.focused);
    QVERIFY(seen.paints > 0);
    // Once only, whatever is painted after.
    window.update();
    QTRY_VERIFY(count.paints > seen.paints);
    QCOMPARE(seen.runs, 1);
}

void TestWarmUp::facesLoadedStepwiseThenMore()
{
    QObject context;
    int runs = 0;
    kit::loadFontsStepwise(&context, [&] { ++runs; });
    // One face per pass: nothing is loaded inside the call itself.
    QCOMPARE(runs, 0);
    QTRY_COMPARE(runs, 1);
}

void TestWarmUp::cleanupTestCase()
{
    m_every.close();
}

QTEST_MAIN(TestWarmUp)
#include "tst_warmup.moc"
