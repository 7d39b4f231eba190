// A picture or a label that acts as a button: made one through the part they share, Clickable,
// it takes the mouse and, a picture, the keyboard focus, exactly as when it is made one through
// its own class; made none, it lets both go again.

#include "kit/controls.h"

#include <QTest>

#include <memory>

using namespace kelvarn;

class TestClickable final : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void throughWhatTheyShare_data();
    void throughWhatTheyShare();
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

QTEST_MAIN(TestClickable)
#include "tst_clickable.moc"
