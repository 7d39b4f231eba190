// The game carries only the characters it can show in its copies of the faces. Every text a
// window shows, every message of the board and every number it writes must then be drawn by
// the faces its control names, none left to whatever the machine has installed.

#include "art/controls.h"
#include "art/fonts.h"
#include "board/rules.h"
#include "support/gamefixture.h"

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
    void cleanupTestCase();

private:
    std::unique_ptr<GameFixture> m_game;
    QList<QWidget*> m_windows;
    QList<QWidget*> m_owned;
};

void TestFaces::initTestCase()
{
    QVERIFY(art::registerFonts());
    m_game = std::make_unique<GameFixture>();
    QVERIFY(m_game->enterPlayers(QStringLiteral("20")));
    m_owned << new Wilkommen(m_game->scoreboard) << new Regeln() << new Bierometer(m_game->scoreboard, m_game->clock)
            << new Strafe(m_game->scoreboard);
    m_windows << m_owned << m_game->navigator.eigenschaften() << m_game->board();
}

void TestFaces::windowTexts_data()
{
    QTest::addColumn<QFont>("font");
    QTest::addColumn<QString>("text");
    // Numbers in both decimal separators, as the records and the drink timer write them.
    const QString numbers = QStringLiteral("0123456789 -,.");
    for (const QWidget* window : std::as_const(m_windows)) {
        for (const auto* label : window->findChildren<art::TextLabel*>())
            QTest::addRow("%s %s", qPrintable(window->objectName()), qPrintable(label->objectName()))
                << label->font() << label->text() + numbers;
        for (const auto* entry : window->findChildren<QLineEdit*>())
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
    const QFont font = m_game->board()->findChild<art::TextLabel*>(QStringLiteral("Aktion"))->font();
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

void TestFaces::cleanupTestCase()
{
    qDeleteAll(m_owned);
    m_game.reset();
}

QTEST_MAIN(TestFaces)
#include "tst_faces.moc"
