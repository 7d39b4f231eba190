// Why the game's faces are named alone (art/fonts.cpp, art::letteringFont, kit::TextBox): a
// font with a second family behind its first has the toolkit ask fontconfig for the fallbacks
// of the first as soon as the font is loaded, even for a text its first face draws whole, and
// fontconfig sorts every installed face to answer. A face named alone asks for nothing until a
// character it lacks comes. The sorts are counted here where the toolkit asks for them.

#include "kit/controls.h"
#include "art/fonts.h"
#include "art/pictures.h"

#include <QImage>
#include <QPainter>
#include <QTest>

#include <dlfcn.h>

namespace {

int sorts = 0;

} // namespace

// Stands in for fontconfig's own (this program exports it, so the toolkit's calls land here),
// counts, and hands on.
extern "C" void* FcFontSort(void* config, void* pattern, int trim, void** charset, int* result)
{
    ++sorts;
    using Sort = void* (*)(void*, void*, int, void**, int*);
    static const Sort fontconfigs = reinterpret_cast<Sort>(dlsym(RTLD_NEXT, "FcFontSort"));
    return fontconfigs(config, pattern, trim, charset, result);
}

namespace {

using namespace kelvarn;

// The sorts it takes to lay out and paint `text` in `font`.
int sortsToDraw(const QFont& font, const QString& text)
{
    const int before = sorts;
    QImage image(600, 80, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.setFont(font);
    painter.drawText(QPointF(4, 50), text);
    painter.end();
    return sorts - before;
}

} // namespace

class TestFallbackSorting : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void facesAloneSortNothing();
    void aSecondFamilySorts();
};

void TestFallbackSorting::initTestCase()
{
    QVERIFY(art::registerFonts());
    // The count is the toolkit's: this program's FcFontSort must be the one it calls.
    QFont probe;
    probe.setFamilies({ QStringLiteral("kelvarn-no-such-face-1"), QStringLiteral("kelvarn-no-such-face-2") });
    probe.setPixelSize(31);
    QVERIFY2(sortsToDraw(probe, QStringLiteral("x")) > 0, "the toolkit's calls of FcFontSort do not reach this program's");
}

// The faces as the game names them draw its texts without a sort.
void TestFallbackSorting::facesAloneSortNothing()
{
    for (const QString& text : art::letteringTexts())
        QCOMPARE(sortsToDraw(art::letteringFont(), text), 0);
    const QString caption = QStringLiteral("Anzahl Spieler: 0123456789 Würfeln, Spieler trinkt.");
    QCOMPARE(sortsToDraw(art::sans(9, false), caption), 0);
    QCOMPARE(sortsToDraw(art::sans(12, true), caption), 0);
    kit::TextBox box(QStringLiteral("4"), nullptr);
    box.setFace(art::blackletter(14, false));
    QCOMPARE(sortsToDraw(box.font(), QStringLiteral("0123456789")), 0);
}

// The same face with the sans face behind it, for a text the first draws whole: if this fails,
// the toolkit no longer sorts for a second family, and naming the faces alone is needless with
// it (gate it on the toolkit's version, as program/runtimefolder.h does).
void TestFallbackSorting::aSecondFamilySorts()
{
    QFont font = art::letteringFont();
    font.setFamilies({ art::blackletterFamily(), art::sansFamily() });
    font.setPixelSize(27);
    QVERIFY(sortsToDraw(font, QStringLiteral("Würfeln")) > 0);
}

QTEST_MAIN(TestFallbackSorting)
#include "tst_fallbacksorting.moc"
