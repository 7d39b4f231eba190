// No lettering lies under what the stacking puts in front of it, in any window: the dice in
// front of the welcome banner cover only its background, a die on the corner of a penalty text
// covers no word, a rule's icon lies over the empty end of its label's box.

#include "art/fonts.h"
#include "kit/textbox.h"
#include "support/allwindows.h"
#include "support/gamefixture.h"
#include "support/lettering.h"
#include "support/testaccess.h"
#include "windows/wilkommennames.h"

#include <QTest>

using namespace kelvarn;
using namespace kelvarn::test;

class TestStacking final : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void noLetteringUnderWhatLiesInFront_data();
    void noLetteringUnderWhatLiesInFront();
    void welcomeDiceLieOnTheBanner_data();
    void welcomeDiceLieOnTheBanner();

private:
    std::unique_ptr<GameFixture> m_game;
    std::unique_ptr<AllWindows> m_all;
    QList<QWidget*> m_windows;
    QWidget* m_welcome = nullptr;
};

void TestStacking::initTestCase()
{
    QVERIFY(art::registerFonts());
    m_game = std::make_unique<GameFixture>();
    QVERIFY(m_game->enterPlayers(QStringLiteral("20")));
    // A welcome window of its own, after a rejected entry, so that its error text is there too.
    m_all = std::make_unique<AllWindows>(*m_game);
    Wilkommen* welcome = m_all->get<Wilkommen>();
    welcome->show();
    GameFixture::control<kit::TextBox>(welcome, WilkommenNames::AnzSpieler)->setText(QStringLiteral("abc"));
    TestAccess::clickOk(*welcome);
    QVERIFY(GameFixture::control(welcome, WilkommenNames::fehler)->isVisible());
    m_welcome = welcome;
    m_windows = m_all->list();
}

void TestStacking::noLetteringUnderWhatLiesInFront_data()
{
    QTest::addColumn<QWidget*>("window");
    QTest::addColumn<QWidget*>("behind");
    QTest::addColumn<QWidget*>("front");
    QTest::addColumn<QRect>("area");
    for (QWidget* window : m_windows)
        for (const Covering& covering : coverings(window))
            QTest::addRow("%s %s under %s", qPrintable(window->objectName()), qPrintable(covering.behind->objectName()),
                qPrintable(covering.front->objectName()))
                << window << covering.behind << covering.front << covering.area;
}

void TestStacking::noLetteringUnderWhatLiesInFront()
{
    QFETCH(QWidget*, window);
    QFETCH(QWidget*, behind);
    QFETCH(QRect, area);
    const int ink = inkIn(behind, window, area);
    QVERIFY2(ink == 0, qPrintable(QStringLiteral("%1 pixels of lettering lie under %2..%3 × %4..%5")
                                      .arg(ink).arg(area.left()).arg(area.right()).arg(area.top()).arg(area.bottom())));
}

// The pairs the layout itself names: if a die stopped overlapping the banner, the test above
// would have nothing left to check there.
void TestStacking::welcomeDiceLieOnTheBanner_data()
{
    QTest::addColumn<QString>("die");
    for (const char16_t* die : { WilkommenNames::Image2, WilkommenNames::Image3, WilkommenNames::Image5 })
        QTest::newRow(qPrintable(QString::fromUtf16(die))) << QString::fromUtf16(die);
}

void TestStacking::welcomeDiceLieOnTheBanner()
{
    QFETCH(QString, die);
    bool found = false;
    for (const Covering& covering : coverings(m_welcome))
        found = found || (covering.behind->objectName() == WilkommenNames::Image4 && covering.front->objectName() == die);
    QVERIFY(found);
}

QTEST_MAIN(TestStacking)
#include "tst_stacking.moc"
