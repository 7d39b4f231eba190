// What the pictures, the fonts and the controls keep for the whole process belongs to the running
// application: it goes with it, and an application made later in the same process paints and
// registers anew, at its own screen's ratio, instead of finding what the first one left. The
// pictures and the fonts are asked before any application runs, as they may be: what they keep
// then goes with the first application all the same (art/perapplication.h).

#include "art/fonts.h"
#include "art/pictures.h"
#include "kit/controls.h"

#include <QApplication>
#include <QTest>

using namespace kelvarn;

namespace {

// What the first application was handed, for the second to compare.
qint64 g_firstKey = 0;

} // namespace

class TestBeforeAnyApplication final : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void answeredWithoutApplication();
};

class TestFirstApplication final : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void picturesAtARatioOfItsOwn();
};

class TestSecondApplication final : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void picturesPaintedAnew();
    void facesRegisteredAnew();
};

void TestBeforeAnyApplication::answeredWithoutApplication()
{
    QVERIFY(!QCoreApplication::instance());
    QCOMPARE(art::devicePixelRatio(), 1.0);
    QVERIFY(!art::sansFamily().isEmpty());
    QVERIFY(!art::blackletterFamily().isEmpty());
}

void TestFirstApplication::picturesAtARatioOfItsOwn()
{
    QVERIFY(art::registerFonts());
    art::setDevicePixelRatio(2.0);
    const QPixmap& shown = art::pixmap(art::Picture::SchriftzugOk);
    QCOMPARE(shown.devicePixelRatio(), 2.0);
    g_firstKey = shown.cacheKey();
    // A disabled button paints its greyed face, which the controls keep too.
    kit::PictureButton button(art::Picture::SchriftzugOk, QStringLiteral("Ok"), nullptr);
    button.resize(art::size(art::Picture::SchriftzugOk));
    button.setEnabled(false);
    button.grab();
}

void TestSecondApplication::picturesPaintedAnew()
{
    QVERIFY(g_firstKey != 0);
    // The ratio the first application set went with it: this one's screen says.
    QCOMPARE(art::devicePixelRatio(), qApp->devicePixelRatio());
    const QPixmap& shown = art::pixmap(art::Picture::SchriftzugOk);
    QVERIFY(shown.cacheKey() != g_firstKey);
    QCOMPARE(shown.devicePixelRatio(), qApp->devicePixelRatio());
    QCOMPARE(shown.toImage(), art::render(art::Picture::SchriftzugOk, qApp->devicePixelRatio()));
    // The greyed face is made anew too, from this application's pixmap.
    kit::PictureButton button(art::Picture::SchriftzugOk, QStringLiteral("Ok"), nullptr);
    button.resize(art::size(art::Picture::SchriftzugOk));
    const QImage enabled = button.grab().toImage();
    button.setEnabled(false);
    const QImage disabled = button.grab().toImage();
    QCOMPARE(disabled.size(), enabled.size());
    QVERIFY(disabled != enabled);
}

void TestSecondApplication::facesRegisteredAnew()
{
    QVERIFY(art::registerFonts());
    const QFont sans = art::sans(8.25, false);
    QCOMPARE(QFontInfo(sans).family(), art::sansFamily());
}

int main(int argc, char* argv[])
{
    int failed = 0;
    {
        TestBeforeAnyApplication test;
        failed += QTest::qExec(&test, argc, argv);
    }
    {
        QApplication first(argc, argv);
        TestFirstApplication test;
        failed += QTest::qExec(&test, argc, argv);
    }
    {
        QApplication second(argc, argv);
        TestSecondApplication test;
        failed += QTest::qExec(&test, argc, argv);
    }
    return failed;
}

#include "tst_lifetime.moc"
