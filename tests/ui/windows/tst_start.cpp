// The start puts the welcome window on the screen before its controls exist, and builds them
// before the window's first paint. Built that way the window must be exactly the one built at once.

#include "kit/textbox.h"
#include "scoreboard/scoreboard.h"
#include "windows/wilkommen.h"

#include <QImage>
#include <QPainter>
#include <QTest>
#include <QWidget>

using namespace kelvarn;

class TestStart final : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void controlsOnceShownAreTheForm();
    void controlsAreBuiltOnce();
    void looksAsIfBuiltAtOnce();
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
    QTRY_VERIFY(welcome.findChild<kit::TextBox*>(QStringLiteral("AnzSpieler"))->hasFocus()
        || QApplication::focusWidget() == nullptr);
    QCOMPARE(welcome.focusProxy(), welcome.findChild<kit::TextBox*>(QStringLiteral("AnzSpieler")));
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

// The first frame of a window built once shown is the frame of one built at once: every picture,
// label and line in its place. The text box is left out, as its cursor shows only where it has
// the focus.
void TestStart::looksAsIfBuiltAtOnce()
{
    Scoreboard scoreboard { QLocale::c() };
    Wilkommen reference(scoreboard);
    reference.show();
    Wilkommen welcome(scoreboard, Wilkommen::Controls::OnceShown);
    welcome.show();
    welcome.buildControls();
    QImage expected = reference.grab().toImage();
    QImage painted = welcome.grab().toImage();
    QCOMPARE(painted.size(), expected.size());
    const QRect entry = reference.findChild<kit::TextBox*>(QStringLiteral("AnzSpieler"))->geometry();
    for (QImage* image : { &expected, &painted })
        QPainter(image).fillRect(entry, Qt::magenta);
    QVERIFY(painted == expected);
    // And the frame is no empty one: the banner's lettering is there.
    int black = 0;
    for (int y = 0; y < expected.height(); ++y)
        for (int x = 0; x < expected.width(); ++x)
            black += qGray(expected.pixel(x, y)) < 64 ? 1 : 0;
    QVERIFY(black > 1000);
}

QTEST_MAIN(TestStart)
#include "tst_start.moc"
