// A picture or a label that acts as a button: made one through the part they share, Clickable,
// it takes the mouse and, a picture, the keyboard focus, exactly as when it is made one through
// its own class; made none, it lets both go again. A click acts, on a picture, a label or a
// push button, only while the control is enabled and its window shown.

#include "kit/controls.h"

#include <QSignalSpy>
#include <QTest>

#include <functional>
#include <memory>

using namespace kelvarn;

class TestClickable final : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void throughWhatTheyShare_data();
    void throughWhatTheyShare();
    void actsOnlyEnabledAndShown_data();
    void actsOnlyEnabledAndShown();
};

void TestClickable::throughWhatTheyShare_data()
{
    QTest::addColumn<bool>("picture");
    QTest::addColumn<bool>("clickable");
    QTest::addColumn<Qt::FocusPolicy>("focus");
    // A picture that acts as a button is one for the keyboard too; a label never takes the focus.
    QTest::newRow("picture made clickable") << true << true << Qt::StrongFocus;
    QTest::newRow("picture made clickable, then not") << true << false << Qt::NoFocus;
    QTest::newRow("label made clickable") << false << true << Qt::NoFocus;
    QTest::newRow("label made clickable, then not") << false << false << Qt::NoFocus;
}

void TestClickable::throughWhatTheyShare()
{
    QFETCH(bool, picture);
    QFETCH(bool, clickable);
    QFETCH(Qt::FocusPolicy, focus);
    QWidget window;
    std::unique_ptr<QWidget> control;
    kit::Clickable* shared = nullptr;
    if (picture) {
        auto view = std::make_unique<kit::PictureView>(art::Picture::SchriftzugOk, &window);
        shared = view.get();
        control = std::move(view);
    } else {
        auto label = std::make_unique<kit::TextLabel>(QStringLiteral(" ?"), &window);
        shared = label.get();
        control = std::move(label);
    }
    shared->setClickable(true);
    if (!clickable)
        shared->setClickable(false);
    QCOMPARE(shared->isClickable(), clickable);
    QCOMPARE(control->focusPolicy(), focus);
    QCOMPARE(control->testAttribute(Qt::WA_TransparentForMouseEvents), !clickable);
}

// A click, wherever it comes from, acts only on a control that is enabled and whose window is
// shown: a push button says activated(), a picture or label clicked().
void TestClickable::actsOnlyEnabledAndShown_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<bool>("windowShown");
    QTest::addColumn<bool>("enabled");
    QTest::addColumn<int>("acts");
    for (const char* kind : { "button", "picture", "label" }) {
        QTest::addRow("%s shown, enabled", kind) << kind << true << true << 1;
        QTest::addRow("%s shown, disabled", kind) << kind << true << false << 0;
        QTest::addRow("%s hidden, enabled", kind) << kind << false << true << 0;
        QTest::addRow("%s hidden, disabled", kind) << kind << false << false << 0;
    }
}

void TestClickable::actsOnlyEnabledAndShown()
{
    QFETCH(QString, kind);
    QFETCH(bool, windowShown);
    QFETCH(bool, enabled);
    QFETCH(int, acts);
    QWidget window;
    window.resize(200, 100);
    std::unique_ptr<QSignalSpy> acted;
    std::function<void()> click;
    QWidget* control = nullptr;
    if (kind == u"button") {
        auto* button = new kit::PictureButton(art::Picture::SchriftzugOk, QStringLiteral("Ok"), &window);
        acted = std::make_unique<QSignalSpy>(button, &kit::PictureButton::activated);
        click = [button] { button->click(); };
        control = button;
    } else if (kind == u"picture") {
        auto* view = new kit::PictureView(art::Picture::SchriftzugOk, &window);
        view->setClickable(true);
        acted = std::make_unique<QSignalSpy>(view, &kit::PictureView::clicked);
        click = [view] { view->click(); };
        control = view;
    } else {
        auto* label = new kit::TextLabel(QStringLiteral(" ?"), &window);
        label->setClickable(true);
        acted = std::make_unique<QSignalSpy>(label, &kit::TextLabel::clicked);
        click = [label] { label->click(); };
        control = label;
    }
    control->setGeometry(10, 10, 80, 30);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    control->setEnabled(enabled);
    if (!windowShown)
        window.hide();
    click();
    QCOMPARE(acted->count(), acts);
}

QTEST_MAIN(TestClickable)
#include "tst_clickable.moc"
