// The game carries only the characters it can show in its copies of the faces. Every text a
// window shows, every message of the board and every number it writes must then be drawn by
// the faces its control names, none left to whatever the machine has installed.

#include "kit/controls.h"
#include "art/fonts.h"
#include "art/pictures.h"
#include "board/rules.h"
#include "support/everywindow.h"

#include <QRawFont>
#include <QTest>

using namespace kelvarn;
using namespace kelvarn::test;

namespace {

// The first of the font's families that has the character, or an empty string.
QString faceFor(const QFont& font, char32_t character)
{
    for (const QString& family : font.families()) {
        QFont face = font;
        face.setFamilies({ family });
        face.setStyleStrategy(QFont::NoFontMerging);
        const QRawFont raw = QRawFont::fromFont(face);
        if (raw.isValid() && raw.familyName() == family && raw.supportsCharacter(character))
            return family;
    }
    return {};
}

QString missing(const QFont& font, const QString& text)
{
    QString lacking;
    for (const char32_t character : text.toUcs4())
        if (character != U' ' && character != U'\n' && faceFor(font, character).isEmpty())
            lacking += QString::fromUcs4(&character, 1);
    return lacking;
}

} // namespace

class TestFaces final : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void windowTexts_data();
    void windowTexts();
    void boardMessages_data();
    void boardMessages();
    void copiesAreTheGamesOwn();
    void letterings_data();
    void letterings();
    void textBoxFallbacks_data();
    void textBoxFallbacks();
    void cleanupTestCase();

private:
    EveryWindow m_every;
};

void TestFaces::initTestCase()
{
    QVERIFY(m_every.open(QStringLiteral("20")));
}

void TestFaces::windowTexts_data()
{
    QTest::addColumn<QFont>("font");
    QTest::addColumn<QString>("text");
    // Numbers in both decimal separators, as the records and the drink timer write them.
    const QString numbers = QStringLiteral("0123456789 -,.");
    for (const QWidget* window : m_every.list()) {
        for (const auto* label : window->findChildren<kit::TextLabel*>())
            QTest::addRow("%s %s", qPrintable(window->objectName()), qPrintable(label->objectName()))
                << label->font() << label->text() + numbers;
        for (const auto* entry : window->findChildren<kit::TextBox*>())
            QTest::addRow("%s %s", qPrintable(window->objectName()), qPrintable(entry->objectName()))
                << entry->font() << entry->text() + numbers;
    }
}

void TestFaces::windowTexts()
{
    QFETCH(QFont, font);
    QFETCH(QString, text);
    const QString lacking = missing(font, text);
    QVERIFY2(lacking.isEmpty(), qPrintable(QStringLiteral("no face for \"%1\" in %2").arg(lacking, font.families().join(u','))));
}

void TestFaces::boardMessages_data()
{
    QTest::addColumn<QString>("message");
    const auto piece = [](const char16_t* text) { return QString::fromUtf16(text); };
    QTest::newRow("welcome") << piece(welcomeMessage.begin) + piece(welcomeMessage.end);
    QTest::newRow("turn") << piece(turnMessage.begin) + piece(turnMessage.middle) + piece(turnMessage.end);
    int row = 0;
    for (const Rule& rule : rules)
        QTest::addRow("rule %d", ++row) << piece(rule.messageBegin) + piece(rule.messageEnd);
}

void TestFaces::boardMessages()
{
    QFETCH(QString, message);
    const QFont font = m_every.game().board()->findChild<kit::TextLabel*>(QStringLiteral("Aktion"))->font();
    const QString lacking = missing(font, message);
    QVERIFY2(lacking.isEmpty(), qPrintable(QStringLiteral("no face for \"%1\"").arg(lacking)));
}

// The copies go by names of their own: a face the machine has installed never stands in for them.
// The blackletter copy maps nothing to its square parentheses, so the sans face's round ones
// stand in; every other character it keeps.
void TestFaces::copiesAreTheGamesOwn()
{
    for (const QString& family : { art::blackletterFamily(), art::sansFamily(), art::scriptFamily() }) {
        QVERIFY(!family.startsWith(u"Liberation"));
        QVERIFY(!family.startsWith(u"Blankenburg"));
        QFont font(family);
        font.setStyleStrategy(QFont::NoFontMerging);
        QCOMPARE(QRawFont::fromFont(font).familyName(), family);
    }
    QFont blackletter(art::blackletterFamily());
    blackletter.setStyleStrategy(QFont::NoFontMerging);
    const QRawFont raw = QRawFont::fromFont(blackletter);
    QVERIFY(!raw.supportsCharacter(U'('));
    QVERIFY(!raw.supportsCharacter(U')'));
    for (const char32_t kept : { U'[', U']', U'A', U'z', U'\u00fc', U'\u00df', U'0', U'.' })
        QVERIFY2(raw.supportsCharacter(kept), qPrintable(QString::fromUcs4(&kept, 1)));
    QCOMPARE(faceFor(art::blackletter(12, false), U'('), art::sansFamily());
}

// The pictures are lettered in the blackletter face alone, with no fallback behind it: a
// character it lacked would come from whatever face the machine sorts first.
void TestFaces::letterings_data()
{
    QTest::addColumn<QString>("text");
    for (const QString& text : art::letteringTexts())
        QTest::newRow(qPrintable(text)) << text;
}

void TestFaces::letterings()
{
    QFETCH(QString, text);
    const QFont font = art::letteringFont();
    QCOMPARE(font.families(), QStringList { art::blackletterFamily() });
    const QString lacking = missing(font, text);
    QVERIFY2(lacking.isEmpty(), qPrintable(QStringLiteral("no face for \"%1\"").arg(lacking)));
}

// A text box draws in its face alone until the player types a character the face lacks; from
// then on in the whole font, whose other faces and the system's stand in for it.
void TestFaces::textBoxFallbacks_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<bool>("fallbacks");
    QTest::newRow("a count") << QStringLiteral("12") << false;
    QTest::newRow("letters and an umlaut") << QStringLiteral("vier\u00fc") << false;
    QTest::newRow("a parenthesis") << QStringLiteral("4(") << true;
    QTest::newRow("a character no face of the game has") << QStringLiteral("\u0416") << true;
}

void TestFaces::textBoxFallbacks()
{
    QFETCH(QString, typed);
    QFETCH(bool, fallbacks);
    const QFont whole = art::blackletter(12, true);
    kit::TextBox box(QString(), nullptr);
    box.setFace(whole);
    QCOMPARE(box.font().families(), QStringList { art::blackletterFamily() });
    QVERIFY(box.font().styleStrategy() & QFont::NoFontMerging);
    // The game's own text changes nothing.
    box.setText(QStringLiteral("("));
    QVERIFY(box.font().styleStrategy() & QFont::NoFontMerging);
    box.clear();
    // Typed as a keyboard sends it, the character with the key (QTest::keyClicks knows ASCII only).
    for (const QChar character : typed)
        QTest::sendKeyEvent(QTest::Click, &box, Qt::Key_unknown, QString(character), Qt::NoModifier);
    QCOMPARE(box.text(), typed);
    QCOMPARE(box.font().families(), fallbacks ? whole.families() : QStringList { art::blackletterFamily() });
    QCOMPARE(!(box.font().styleStrategy() & QFont::NoFontMerging), fallbacks);
    QCOMPARE(box.font().pixelSize(), whole.pixelSize());
    QCOMPARE(box.font().weight(), whole.weight());
    QCOMPARE(box.fontWithFallbacks(), whole);
}

void TestFaces::cleanupTestCase()
{
    m_every.close();
}

QTEST_MAIN(TestFaces)
#include "tst_faces.moc"
