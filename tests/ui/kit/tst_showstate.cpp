// How a window shows its model: the first control the keyboard starts on, the buttons enabled
// with the focus kept on one that works, the timers run as the model says.

#include "kit/showstate.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <array>

using namespace kelvarn;

namespace {

// A window of three buttons and a text box, in this keyboard order: box, 0, 1, 2.
struct Buttons {
    Buttons()
    {
        box = new QLineEdit(&window);
        new QLabel(QStringLiteral("takes no focus"), &window);
        for (QPushButton*& button : buttons)
            button = new QPushButton(&window);
    }
    QWidget window;
    QLineEdit* box = nullptr;
    std::array<QPushButton*, 3> buttons {};
};

} // namespace

class TestSync final : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void firstControl_data();
    void firstControl();
    void enableButtons_data();
    void enableButtons();
    void runWhile();
};

void TestSync::firstControl_data()
{
    QTest::addColumn<bool>("boxDisabled");
    QTest::addColumn<bool>("boxHidden");
    QTest::addColumn<bool>("buttonsFirst"); // the buttons put before the box in the keyboard order
    QTest::addColumn<int>("expected"); // -1 the box, else a button; -2 none
    QTest::newRow("the box") << false << false << false << -1;
    QTest::newRow("disabled box left out") << true << false << false << 0;
    QTest::newRow("hidden box left out") << false << true << false << 0;
    QTest::newRow("keyboard order, not building order") << false << false << true << 0;
}

void TestSync::firstControl()
{
    QFETCH(bool, boxDisabled);
    QFETCH(bool, boxHidden);
    QFETCH(bool, buttonsFirst);
    QFETCH(int, expected);
    Buttons form;
    form.box->setEnabled(!boxDisabled);
    if (boxHidden)
        form.box->hide();
    if (buttonsFirst) {
        QWidget::setTabOrder(form.buttons[0], form.buttons[1]);
        QWidget::setTabOrder(form.buttons[1], form.buttons[2]);
        QWidget::setTabOrder(form.buttons[2], form.box);
        form.buttons[0]->setFocusPolicy(Qt::StrongFocus);
        // Moves the box behind the buttons: the chain starts with the window's first child.
        form.box->setParent(nullptr);
        form.box->setParent(&form.window);
    }
    QWidget* want = expected == -1 ? static_cast<QWidget*>(form.box) : form.buttons[std::size_t(expected)];
    QCOMPARE(kit::firstControl(&form.window), want);
    kit::focusFirstControl(&form.window);
    QCOMPARE(form.window.focusWidget(), want);
}

void TestSync::enableButtons_data()
{
    QTest::addColumn<int>("focused"); // -1 none
    QTest::addColumn<QList<bool>>("enabled");
    QTest::addColumn<int>("expected");
    QTest::newRow("stays on a button still enabled") << 1 << QList<bool> { true, true, true } << 1;
    QTest::newRow("off a disabled button to the first enabled") << 0 << QList<bool> { false, false, true } << 2;
    // As the toolkit hands on the focus of a control it disables: to the next that takes it.
    QTest::newRow("off a disabled button to the next enabled") << 1 << QList<bool> { true, false, true } << 2;
    // The toolkit hands it past the buttons, round to the text box: back on the first enabled.
    QTest::newRow("off the last button to the first enabled") << 2 << QList<bool> { true, false, false } << 0;
    QTest::newRow("from the text box to a button") << -1 << QList<bool> { false, true, true } << 1;
}

void TestSync::enableButtons()
{
    QFETCH(int, focused);
    QFETCH(QList<bool>, enabled);
    QFETCH(int, expected);
    Buttons form;
    // Hidden: the focus a window keeps for its next showing.
    (focused < 0 ? static_cast<QWidget*>(form.box) : form.buttons[std::size_t(focused)])->setFocus();
    const bool flags[] = { enabled[0], enabled[1], enabled[2] };
    kit::enableButtons(&form.window, form.buttons, flags);
    for (std::size_t i = 0; i < form.buttons.size(); ++i)
        QCOMPARE(form.buttons[i]->isEnabled(), flags[i]);
    QCOMPARE(form.window.focusWidget(), form.buttons[std::size_t(expected)]);
}

void TestSync::runWhile()
{
    QTimer timer;
    timer.setInterval(60000);
    kit::runWhile(timer, true);
    QVERIFY(timer.isActive());
    const int id = timer.timerId();
    // Not started anew, which would put its next tick off.
    kit::runWhile(timer, true);
    QCOMPARE(timer.timerId(), id);
    kit::runWhile(timer, false);
    QVERIFY(!timer.isActive());
    kit::runWhile(timer, false);
    QVERIFY(!timer.isActive());
}

QTEST_MAIN(TestSync)
#include "tst_showstate.moc"
