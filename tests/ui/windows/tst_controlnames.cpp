#include "core/randomsource.h"
#include "scoreboard/scoreboard.h"
#include "support/allwindows.h"
#include "support/manualclock.h"

#include <QTest>

using namespace kelvarn;
using namespace kelvarn::test;

namespace {

// Each window's object name and its controls' names, in the order the window builds them, back
// to front.
struct Spelt {
    const char* window;
    const char* names;
};
constexpr Spelt spelt[] = {
    { "Wilkommen",
        "Image4 Image1 Image2 Line1 Line2 Image3 Image5 Image7 Image8 Image6 fehler Label1 "
        "Label2 AnzSpieler Ok" },
    { "Spielfeld",
        "Würfel1 Würfel2 Würfel3 Würfel4 Würfel5 Würfel6 WürfelNix Shape1 Aktion Gerecht Pasch "
        "Bier Kurzen Richtungswechsel Label3 Label2 Label1 Frame1 Würfel(1) Würfel(2) Würfel(3) "
        "cmdWURF Ausgeführt Messen" },
    { "Eigenschaften",
        "Image3(0) Image3(1) Image3(4) Image3(2) Image3(3) Image3(5) Image3(6) Image3(7) Line3 "
        "Line4 Line2 Line1 onLine AktSpieler Trinker Frame1 Label1 AnzSpieler Label2 "
        "SchnellstesB Label6 Label5 SchnellstesBSpieler Label3 LangsamstesB Label7 Label4 "
        "LangsamstesBSpieler Label8 AnzMeiste Label10 Label12 SpMeiste Label9 AnzWenigste "
        "Label11 Label13 SpWenigste Label14 insBier Label15 Label16 Runden Ok" },
    { "Bierometer",
        "Shape1 Zeit Image1 Image10 AktSpieler Image7 Image9 Line4 Line3 Image3 Image8 Image4 "
        "Line1 Line2 Image5 Image6 Image2 Start Stopp Ok Abbrechen" },
    { "Regeln",
        "Image2 Image28 Image1 Image3 Label2 Image21 Image4 Image5 Image6 Label1 Image27 Image7 "
        "Image8 Label3 Image22 Image10 Image9 Image11 Label4 Image23 Image15 Image16 Image17 "
        "Label5 Image24 Image12 Image13 Image14 Label6 Image25 Image18 Image19 Image20 Label7 "
        "Image26 Line1 Line2 Line3 Line4 Line5 Line6 Line8 Line7 Line9 Label8 Command1" },
    { "Strafe",
        "Label1 Image1 Image3 Label2 Label3 Opfer Label8 Label7 Image5 Label5 Opfer2 Label6 "
        "Label4 Henker Image2 Image4 Line1 Line2 Image6" },
};

// The board starts its game as it is built: it wants players.
struct Windows {
    Windows() { scoreboard.setInteger(Scoreboard::Field::AnzSpieler, 3); }
    Scoreboard scoreboard;
    ManualClock clock;
    DiceGenerator dice { 3 };
    AllWindows all { scoreboard, clock, dice };
};

} // namespace

// The other tests find the controls through each window's names; here alone the object names are
// spelt out, letter for letter as the layout gives them, so that a name misspelt where the
// window's names are kept is caught: the tests that import it would follow the misspelling.
class TestControlNames final : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void eachControlCarriesItsName_data();
    void eachControlCarriesItsName();
    void everyWindowIsSpelt();
};

void TestControlNames::eachControlCarriesItsName_data()
{
    QTest::addColumn<QString>("window");
    QTest::addColumn<QStringList>("names");
    for (const Spelt& row : spelt)
        QTest::newRow(row.window) << QString::fromUtf8(row.window) << QString::fromUtf8(row.names).split(u' ');
}

void TestControlNames::eachControlCarriesItsName()
{
    QFETCH(QString, window);
    QFETCH(QStringList, names);
    const Windows windows;
    const QWidget* built = windows.all.named(window);
    QVERIFY(built);

    QStringList found;
    for (const QWidget* control : built->findChildren<QWidget*>())
        found.append(control->objectName());
    QCOMPARE(found, names);
}

// A window added to the game has its names spelt out here too.
void TestControlNames::everyWindowIsSpelt()
{
    const Windows windows;
    QStringList built;
    for (const QWidget* window : windows.all.list())
        built.append(window->objectName());
    QStringList listed;
    for (const Spelt& row : spelt)
        listed.append(QString::fromUtf8(row.window));
    built.sort();
    listed.sort();
    QCOMPARE(built, listed);
}

QTEST_MAIN(TestControlNames)
#include "tst_controlnames.moc"
