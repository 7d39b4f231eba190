// A corner label's key, as a player's keyboard sends it: however fast the keys go and in
// whichever order they are let go, a key pressed and let go on the label's window clicks the
// label once; a key held clicks it once; a release whose press the label never saw, or saw before
// its window went away, clicks nothing.

#include "kit/controls.h"
#include "kit/gamewindow.h"

#include <QSignalSpy>
#include <QTest>
#include <QWindow>

using namespace kelvarn;

namespace {

// One key event, as the window system hands it on: "+Q" a press, "-Q" a release, a trailing "*"
// the keyboard's repeat. "hide" hides the window and shows it again; "leave" gives the keyboard
// to another window and takes it back.
struct Step {
    bool press = false;
    Qt::Key key = Qt::Key_unknown;
    bool repeat = false;
};

Qt::Key keyNamed(QStringView name)
{
    if (name == u"Ctrl")
        return Qt::Key_Control;
    if (name == u"Shift")
        return Qt::Key_Shift;
    if (name == u"F1")
        return Qt::Key_F1;
    if (name == u"F2")
        return Qt::Key_F2;
    if (name == u"Q")
        return Qt::Key_Q;
    return Qt::Key_unknown;
}

Qt::KeyboardModifier modifierOf(Qt::Key key)
{
    switch (key) {
    case Qt::Key_Control:
        return Qt::ControlModifier;
    case Qt::Key_Shift:
        return Qt::ShiftModifier;
    default:
        return Qt::NoModifier;
    }
}

} // namespace

class TestLabelKey final : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void clicksOncePerPress_data();
    void clicksOncePerPress();
};

void TestLabelKey::clicksOncePerPress_data()
{
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("steps");
    QTest::addColumn<int>("clicks");

    QTest::newRow("Ctrl+Q, let go in turn") << "Ctrl+Q" << "+Ctrl +Q -Q -Ctrl" << 1;
    // What a fast typist, a remote desktop and a key macro send: Ctrl is up before Q is.
    QTest::newRow("Ctrl+Q, Ctrl let go first") << "Ctrl+Q" << "+Ctrl +Q -Ctrl -Q" << 1;
    QTest::newRow("Ctrl+Q twice, back to back") << "Ctrl+Q" << "+Ctrl +Q -Ctrl -Q +Ctrl +Q -Ctrl -Q" << 2;
    QTest::newRow("Ctrl+Q twice, Ctrl held") << "Ctrl+Q" << "+Ctrl +Q -Q +Q -Q -Ctrl" << 2;
    QTest::newRow("Ctrl+Q held") << "Ctrl+Q" << "+Ctrl +Q -Q* +Q* -Q* +Q* -Q -Ctrl" << 1;
    QTest::newRow("Ctrl+Q held, Ctrl let go first") << "Ctrl+Q" << "+Ctrl +Q -Q* +Q* -Ctrl -Q* +Q* -Q" << 1;
    QTest::newRow("Q alone") << "Ctrl+Q" << "+Q -Q" << 0;
    QTest::newRow("Ctrl pressed after Q") << "Ctrl+Q" << "+Q +Ctrl -Q -Ctrl" << 0;
    QTest::newRow("Ctrl+Shift+Q") << "Ctrl+Q" << "+Ctrl +Shift +Q -Q -Shift -Ctrl" << 0;
    QTest::newRow("Q let go, never pressed here") << "Ctrl+Q" << "-Q" << 0;
    QTest::newRow("Q let go, pressed before the window went away") << "Ctrl+Q" << "+Ctrl +Q hide -Ctrl -Q" << 0;
    QTest::newRow("Q let go, pressed before the keyboard left the window") << "Ctrl+Q" << "+Ctrl +Q leave -Ctrl -Q" << 0;
    QTest::newRow("Ctrl+Q after the keyboard came back") << "Ctrl+Q" << "leave +Ctrl +Q -Ctrl -Q" << 1;
    // The release of the first press went elsewhere: the next press is a press of its own.
    QTest::newRow("Ctrl+Q, its release lost, then Q alone") << "Ctrl+Q" << "+Ctrl +Q -Ctrl +Q -Q" << 0;
    QTest::newRow("Ctrl+Q, its release lost, then Ctrl+Q") << "Ctrl+Q" << "+Ctrl +Q -Ctrl +Ctrl +Q -Ctrl -Q" << 1;

    QTest::newRow("F1") << "F1" << "+F1 -F1" << 1;
    QTest::newRow("F1 twice, back to back") << "F1" << "+F1 -F1 +F1 -F1" << 2;
    QTest::newRow("F1 held") << "F1" << "+F1 -F1* +F1* -F1* +F1* -F1" << 1;
    QTest::newRow("Ctrl+F1") << "F1" << "+Ctrl +F1 -F1 -Ctrl" << 0;
    QTest::newRow("F1, Ctrl pressed while it is down") << "F1" << "+F1 +Ctrl -F1 -Ctrl" << 1;
    QTest::newRow("F1 let go, never pressed here") << "F1" << "-F1" << 0;
    QTest::newRow("F1, its release lost, then Ctrl+F1") << "F1" << "+F1 +Ctrl +F1 -F1 -Ctrl" << 0;
    QTest::newRow("F2") << "F2" << "+F2 -F2" << 1;
    QTest::newRow("F2 let go, pressed before the window went away") << "F2" << "+F2 hide -F2" << 0;
}

void TestLabelKey::clicksOncePerPress()
{
    QFETCH(QString, key);
    QFETCH(QString, steps);
    QFETCH(int, clicks);

    // The label gives its key to its window, which keeps the window's keys.
    kit::GameWindow window(QStringLiteral("Keys"), QStringLiteral("Keys"), QSize(120, 60));
    // The focus is where the player types, as on the welcome window: the label takes its key
    // before the text box does.
    auto* box = new kit::TextBox(QString(), &window);
    box->setGeometry(10, 30, 50, 20);
    auto* label = new kit::TextLabel(QStringLiteral("x"), &window);
    label->setGeometry(0, 0, 20, 20);
    label->setClickable(true);
    label->setKey(QKeySequence(key, QKeySequence::PortableText));
    QSignalSpy clicked(label, &kit::TextLabel::clicked);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    window.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&window));
    box->setFocus();
    QTRY_VERIFY(box->hasFocus());

    QWidget other;
    other.resize(60, 60);
    Qt::KeyboardModifiers held;
    for (const QString& word : steps.split(u' ', Qt::SkipEmptyParts)) {
        if (word == u"leave") {
            other.show();
            other.activateWindow();
            QVERIFY(QTest::qWaitForWindowActive(&other));
            window.activateWindow();
            QVERIFY(QTest::qWaitForWindowActive(&window));
            box->setFocus();
            continue;
        }
        if (word == u"hide") {
            window.hide();
            window.show();
            QVERIFY(QTest::qWaitForWindowExposed(&window));
            window.activateWindow();
            QVERIFY(QTest::qWaitForWindowActive(&window));
            box->setFocus();
            continue;
        }
        QVERIFY2(word.size() >= 2 && (word.front() == u'+' || word.front() == u'-'), qPrintable(word));
        Step step;
        step.press = word.front() == u'+';
        step.repeat = word.endsWith(u'*');
        const QStringView name = QStringView(word).mid(1, word.size() - 1 - (step.repeat ? 1 : 0));
        step.key = keyNamed(name);
        QVERIFY2(step.key != Qt::Key_unknown, qPrintable(word));
        // As the toolkit reports them: a modifier's press carries the modifier, its release no
        // longer does.
        if (step.press)
            held |= modifierOf(step.key);
        else
            held &= ~modifierOf(step.key);
        const QString text = step.key == Qt::Key_Q && !(held & Qt::ControlModifier) ? QStringLiteral("q") : QString();
        QTest::simulateEvent(window.windowHandle(), step.press, step.key, held, text, step.repeat);
    }
    QCOMPARE(clicked.count(), clicks);
}

QTEST_MAIN(TestLabelKey)
#include "tst_labelkey.moc"
