// The start puts the welcome window on the screen before its controls exist, and builds them
// before the window's first paint. Built that way the window must be exactly the one built at once.

#include "scoreboard/scoreboard.h"
#include "windows/wilkommen.h"

#include <QLineEdit>
#include <QTest>
#include <QWidget>

using namespace kelvarn;

class TestStart final : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void controlsOnceShownAreTheForm();
    void controlsAreBuiltOnce();
};

void TestStart::controlsOnceShownAreTheForm()
{
    Scoreboard scoreboard { QLocale::c() };
    Wilkommen reference(scoreboard);
    reference.show();
    Wilkommen welcome(scoreboard, Wilkommen::Controls::OnceShown);
    QVERIFY(welcome.findChildren<QWidget*>().isEmpty());
    welcome.show();
    QVERIFY(welcome.findChildren<QWidget*>().isEmpty());
    welcome.buildControls();

    const auto expected = reference.findChildren<QWidget*>(Qt::FindDirectChildrenOnly);
    const auto built = welcome.findChildren<QWidget*>(Qt::FindDirectChildrenOnly);
    QCOMPARE(built.size(), expected.size());
    for (qsizetype i = 0; i < expected.size(); ++i) {
        const QString name = expected[i]->objectName();
        QCOMPARE(built[i]->objectName(), name);
        QCOMPARE(built[i]->geometry(), expected[i]->geometry());
        QVERIFY2(built[i]->isVisible() == expected[i]->isVisible(), qPrintable(name));
        QVERIFY2(built[i]->font() == expected[i]->font(), qPrintable(name));
        QVERIFY2(built[i]->isEnabled() == expected[i]->isEnabled(), qPrintable(name));
    }
    // The entry takes the focus as it does on a window shown with its controls.
    QTRY_VERIFY(welcome.findChild<QLineEdit*>(QStringLiteral("AnzSpieler"))->hasFocus()
        || QApplication::focusWidget() == nullptr);
    QCOMPARE(welcome.focusProxy(), welcome.findChild<QLineEdit*>(QStringLiteral("AnzSpieler")));
}

void TestStart::controlsAreBuiltOnce()
{
    Scoreboard scoreboard { QLocale::c() };
    Wilkommen welcome(scoreboard);
    const qsizetype count = welcome.findChildren<QObject*>().size();
    welcome.buildControls();
    welcome.buildControls();
    QCOMPARE(welcome.findChildren<QObject*>().size(), count);
}

QTEST_MAIN(TestStart)
#include "tst_start.moc"
