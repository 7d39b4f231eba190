/*
 * Checks the statistics window against a Scoreboard: texts written to the record must turn up in
 * the labels, and pressing Ok must write nothing back. Each test builds its own record and then
 * the window on it, so no state passes between tests and the window is destroyed before the record
 * it was given. Labels are looked up by object name, and layout() runs once for each row that
 * layout_data() adds.
 */
#include "kit/controls.h"
#include "windows/eigenschaften.h"
#include "windows/eigenschaftennames.h"
#include "scoreboard/scoreboard.h"
#include "support/control.h"

#include <QLabel>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>

using namespace kelvarn;
using Field = Scoreboard::Field;

class TestEigenschaften final : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void showsTheRecordLive();
    void hiddenFieldsNeverShow();
    void layout_data();
    void layout();
    void okLeavesEverythingAsItWas();
};

namespace {
using names = EigenschaftenNames;

// The callers use the result at once, so name has to be that of a QLabel inside window.
QLabel* label(const QWidget& window, QAnyStringView name)
{
    return kelvarn::test::control<QLabel>(&window, name);
}
} // namespace

void TestEigenschaften::showsTheRecordLive()
{
    Scoreboard record { QLocale(QLocale::German, QLocale::Germany) };
    Eigenschaften window(record);
    // The first texts, before any drink was timed.
    QCOMPARE(label(window, names::SchnellstesB)->text(), QStringLiteral("9.99"));
    QCOMPARE(label(window, names::SchnellstesBSpieler)->text(), QStringLiteral("0"));
    QCOMPARE(label(window, names::LangsamstesB)->text(), QStringLiteral("0"));
    QCOMPARE(label(window, names::AnzWenigste)->text(), QStringLiteral("10"));
    QCOMPARE(label(window, names::SpWenigste)->text(), QStringLiteral("1"));

    // A throw finishing on the hidden board writes fields while the statistics are shown.
    window.show();
    // Adding 3 to the field's number gives different fields different texts (0 gives "3", 1 gives
    // "4"), so a label tied to the wrong field fails. The comparison follows the write with no
    // event loop between, so the label has to change within setText().
    for (const auto& info : Scoreboard::fields) {
        const QString text = QStringLiteral("%1").arg(int(info.field) + 3);
        record.setText(info.field, text);
        QCOMPARE(label(window, info.name)->text(), text);
    }
    // Text with a decimal comma has to arrive as written, neither parsed nor reformatted.
    record.setText(Field::SchnellstesB, QStringLiteral("4,37"));
    QCOMPARE(label(window, names::SchnellstesB)->text(), QStringLiteral("4,37"));
}

void TestEigenschaften::hiddenFieldsNeverShow()
{
    Scoreboard record;
    Eigenschaften window(record);
    // A child of a window that is not shown reports isVisible() as false, so without this the
    // hidden labels would pass for the wrong reason and the shown ones would fail.
    window.show();
    record.setText(Field::onLine, QStringLiteral("1"));
    record.setText(Field::Trinker, QStringLiteral("12"));
    record.setText(Field::AktSpieler, QStringLiteral("7"));
    for (const char16_t* hidden : { names::onLine, names::Trinker, names::AktSpieler })
        QVERIFY(!label(window, hidden)->isVisible());
    for (const char16_t* shown : { names::AnzSpieler, names::SchnellstesB, names::SchnellstesBSpieler, names::LangsamstesB,
             names::LangsamstesBSpieler, names::AnzMeiste, names::SpMeiste, names::AnzWenigste, names::SpWenigste,
             names::insBier, names::Runden })
        QVERIFY(label(window, shown)->isVisible());
}

void TestEigenschaften::layout_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QRect>("geometry");
    QTest::addColumn<QString>("text");
    // Positions in the window, whatever container the label sits in.
    QTest::newRow("players caption") << "Label1" << QRect(64, 112, 113, 17) << "Teilnehmende Spieler:";
    QTest::newRow("fastest unit") << "Label6" << QRect(232, 136, 33, 17) << "Sek.";
    QTest::newRow("slowest of") << "Label4" << QRect(264, 160, 57, 17) << "von Spieler";
    QTest::newRow("most unit") << "Label10" << QRect(232, 184, 41, 17) << "Bier";
    QTest::newRow("least caption") << "Label9" << QRect(64, 208, 121, 17) << "Am wenigsten getrunken:";
    QTest::newRow("least player") << "SpWenigste" << QRect(328, 208, 17, 17) << "1";
    QTest::newRow("total caption") << "Label14" << QRect(64, 232, 121, 17) << "Insgesamt getrunken:";
    QTest::newRow("turns") << "Runden" << QRect(200, 256, 33, 17) << "0";
    QTest::newRow("hidden drinker") << "Trinker" << QRect(328, 320, 81, 17) << "0";
}

void TestEigenschaften::layout()
{
    QFETCH(QString, name);
    QFETCH(QRect, geometry);
    QFETCH(QString, text);
    Scoreboard record;
    Eigenschaften window(record);
    QCOMPARE(window.size(), QSize(407, 377));
    auto* control = window.findChild<QLabel*>(name);
    QVERIFY(control);
    // A label's own position is relative to its parent; mapTo() adds the offsets up to the window,
    // so moving a label into a frame keeps the row valid if it stays at the same place.
    const QRect inWindow(control->mapTo(&window, QPoint(0, 0)), control->size());
    QCOMPARE(inWindow, geometry);
    QCOMPARE(control->text(), text);
    QVERIFY(!control->autoFillBackground()); // transparent
}

void TestEigenschaften::okLeavesEverythingAsItWas()
{
    Scoreboard record;
    Eigenschaften window(record);
    // Both spies start after the window is built, so signals sent during construction are not
    // counted.
    QSignalSpy ok(&window, &Eigenschaften::okClicked);
    QSignalSpy changed(&record, &Scoreboard::fieldChanged);
    auto* button = kelvarn::test::control<QPushButton>(&window, names::Ok);
    QVERIFY(button);
    QCOMPARE(button->geometry(), QRect(144, 304, 121, 41));
    QVERIFY(button->text().isEmpty());
    QVERIFY(!button->isDefault() && !button->autoDefault());
    // The same window is shown and hidden three times, so the count of 3 below means one signal
    // per click, also after reopening.
    for (int i = 0; i < 3; ++i) {
        window.show();
        QTest::mouseClick(button, Qt::LeftButton);
        window.hide();
    }
    QCOMPARE(ok.count(), 3);
    QCOMPARE(changed.count(), 0);
}

// Supplies main() and the application object that widgets need. The moc include has to follow
// because the Q_OBJECT class is declared in a source file.
QTEST_MAIN(TestEigenschaften)
#include "tst_eigenschaften.moc"
