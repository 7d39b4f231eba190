// The faces the game loads once its first window is on the screen are all the faces its windows
// use: a window with a face left out would load it, with its fallbacks, when it opens.

#include "art/fonts.h"
#include "art/warmup.h"
#include "support/gamefixture.h"

#include <QTest>

using namespace kelvarn;
using namespace kelvarn::test;

class TestWarmUp final : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void everyFaceIsLoadedAhead_data();
    void everyFaceIsLoadedAhead();
    void cleanupTestCase();

private:
    std::unique_ptr<GameFixture> m_game;
    QList<QWidget*> m_windows;
    QList<QWidget*> m_owned;
};

void TestWarmUp::initTestCase()
{
    QVERIFY(art::registerFonts());
    m_game = std::make_unique<GameFixture>();
    QVERIFY(m_game->enterPlayers(QStringLiteral("4")));
    m_owned << new Wilkommen(m_game->scoreboard) << new Regeln() << new Bierometer(m_game->scoreboard, m_game->clock)
            << new Strafe(m_game->scoreboard);
    m_windows << m_owned << m_game->navigator.eigenschaften() << m_game->board();
}

void TestWarmUp::everyFaceIsLoadedAhead_data()
{
    QTest::addColumn<QWidget*>("control");
    for (QWidget* window : std::as_const(m_windows)) {
        QTest::addRow("%s", qPrintable(window->objectName())) << window;
        for (QWidget* control : window->findChildren<QWidget*>())
            QTest::addRow("%s %s", qPrintable(window->objectName()), qPrintable(control->objectName())) << control;
    }
}

void TestWarmUp::everyFaceIsLoadedAhead()
{
    QFETCH(QWidget*, control);
    const QList<QFont> loaded = art::windowFonts();
    QVERIFY2(loaded.contains(control->font()), qPrintable(control->font().toString()));
}

void TestWarmUp::cleanupTestCase()
{
    qDeleteAll(m_owned);
    m_game.reset();
}

QTEST_MAIN(TestWarmUp)
#include "tst_warmup.moc"
