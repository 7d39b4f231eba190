#include "windows/spielfeld.h"
#include "core/randomsource.h"
#include "windows/bierometer.h"
#include "windows/eigenschaften.h"
#include "scoreboard/scoreboard.h"
#include "support/manualclock.h"
#include "windows/regeln.h"
#include "windows/strafe.h"
#include "windows/wilkommen.h"

#include <QTest>

using namespace kelvarn;
using namespace kelvarn::test;

// The other tests find the controls through each window's names; here alone the object names are
// spelt out, letter for letter as the layout gives them, so that a name misspelt where the
// window's names are kept is caught: the tests that import it would follow the misspelling.
class TestControlNames final : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void eachControlCarriesItsName_data();
    void eachControlCarriesItsName();
};

void TestControlNames::eachControlCarriesItsName_data()
{
    QTest::addColumn<QString>("window");
    QTest::addColumn<QStringList>("names"); // in the order the window builds them, back to front
    auto row = [](const char* window, const char* names) {
        QTest::newRow(window) << QString::fromUtf8(window) << QString::fromUtf8(names).split(u' ');
    };
    row("Wilkommen",
        "Image4 Image1 Image2 Line1 Line2 Image3 Image5 Image7 Image8 Image6 fehler Label1 "
        "Label2 AnzSpieler Ok");
    row("Spielfeld",
        "Würfel1 Würfel2 Würfel3 Würfel4 Würfel5 Würfel6 WürfelNix Shape1 Aktion Gerecht Pasch "
        "Bier Kurzen Richtungswechsel Label3 Label2 Label1 Frame1 Würfel(1) Würfel(2) Würfel(3) "
        "cmdWURF Ausgeführt Messen");
    row("Eigenschaften",
        "Image3(0) Image3(1) Image3(4) Image3(2) Image3(3) Image3(5) Image3(6) Image3(7) Line3 "
        "Line4 Line2 Line1 onLine AktSpieler Trinker Frame1 Label1 AnzSpieler Label2 "
        "SchnellstesB Label6 Label5 SchnellstesBSpieler Label3 LangsamstesB Label7 Label4 "
        "LangsamstesBSpieler Label8 AnzMeiste Label10 Label12 SpMeiste Label9 AnzWenigste "
        "Label11 Label13 SpWenigste Label14 insBier Label15 Label16 Runden Ok");
    row("Bierometer",
        "Shape1 Zeit Image1 Image10 AktSpieler Image7 Image9 Line4 Line3 Image3 Image8 Image4 "
        "Line1 Line2 Image5 Image6 Image2 Start Stopp Ok Abbrechen");
    row("Regeln",
        "Image2 Image28 Image1 Image3 Label2 Image21 Image4 Image5 Image6 Label1 Image27 Image7 "
        "Image8 Label3 Image22 Image10 Image9 Image11 Label4 Image23 Image15 Image16 Image17 "
        "Label5 Image24 Image12 Image13 Image14 Label6 Image25 Image18 Image19 Image20 Label7 "
        "Image26 Line1 Line2 Line3 Line4 Line5 Line6 Line8 Line7 Line9 Label8 Command1");
    row("Strafe",
        "Label1 Image1 Image3 Label2 Label3 Opfer Label8 Label7 Image5 Label5 Opfer2 Label6 "
        "Label4 Henker Image2 Image4 Line1 Line2 Image6");
}

void TestControlNames::eachControlCarriesItsName()
{
    QFETCH(QString, window);
    QFETCH(QStringList, names);
    Scoreboard scoreboard;
    ManualClock clock;
    DiceGenerator dice(3);
    // The board starts its game as it is built: it wants players.
    scoreboard.setInteger(Scoreboard::Field::AnzSpieler, 3);
    Wilkommen wilkommen(scoreboard);
    Spielfeld spielfeld(scoreboard, clock, dice);
    Eigenschaften eigenschaften(scoreboard);
    Bierometer bierometer(scoreboard, clock);
    Regeln regeln;
    Strafe strafe(scoreboard);
    const QWidget* built = nullptr;
    for (const QWidget* each : std::initializer_list<const QWidget*> { &wilkommen, &spielfeld, &eigenschaften,
             &bierometer, &regeln, &strafe })
        if (each->objectName() == window)
            built = each;
    QVERIFY(built);

    QStringList found;
    for (const QWidget* control : built->findChildren<QWidget*>())
        found.append(control->objectName());
    QCOMPARE(found, names);
}

QTEST_MAIN(TestControlNames)
#include "tst_controlnames.moc"
