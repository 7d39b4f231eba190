// Every text a label of the game can show fits its fixed box with the embedded faces: nothing is
// cut off, at the right or at the bottom. The drink timer's time alone is meant to run under the
// "Sek." picture once it grows long.

#include "kit/controls.h"
#include "art/fonts.h"
#include "board/rules.h"
#include "windows/spielfeldnames.h"
#include "windows/bierometernames.h"
#include "windows/eigenschaftennames.h"
#include "support/everywindow.h"
#include "windows/strafenames.h"

#include <QFontMetrics>
#include <QImage>
#include <QPainter>
#include <QTest>

using namespace kelvarn;
using namespace kelvarn::test;

namespace {

// The smallest box the label needs for the text, wrapped at word boundaries as the label wraps it
// inside its margins.
QSize needed(const QLabel* label, const QString& text)
{
    const QFontMetrics metrics(label->font());
    const QMargins margins = label->contentsMargins();
    const QRect box(0, 0, label->contentsRect().width(), 100000);
    return metrics.boundingRect(box, int(label->alignment()) | Qt::TextWordWrap, text).size()
        + QSize(margins.left() + margins.right(), margins.top() + margins.bottom());
}

// The ink the label's text leaves outside the label's box: the label draws it as here, but cut
// at its edges. Glyphs that reach above the line's ascent lose their top rows on the first line.
// The faint fringe that antialiasing leaves of a capital's flank is no loss; a pixel inked by
// half or more is.
int inkOutside(const QLabel* label, const QString& text)
{
    constexpr int margin = 12;
    constexpr int inked = 128;
    QImage image(label->size() + QSize(2 * margin, 2 * margin), QImage::Format_RGB32);
    image.fill(Qt::white);
    {
        QPainter painter(&image);
        painter.setFont(label->font());
        painter.setPen(Qt::black);
        painter.drawText(label->contentsRect().translated(margin, margin),
            int(label->alignment()) | Qt::TextWordWrap | Qt::TextDontClip, text);
    }
    const QRect box = label->rect().translated(margin, margin);
    int outside = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            outside += !box.contains(x, y) && qGray(image.pixel(x, y)) < inked ? 1 : 0;
    return outside;
}

// The widest word: a word wider than the box's text area cannot be wrapped and is cut.
int widestWord(const QLabel* label, const QString& text)
{
    const QFontMetrics metrics(label->font());
    int widest = 0;
    for (const QString& word : text.split(u' ', Qt::SkipEmptyParts))
        widest = std::max(widest, metrics.horizontalAdvance(word));
    return widest;
}

// The messages the board can show, with the widest numbers a game of up to 20 players reaches.
QStringList boardMessages()
{
    QStringList messages;
    const QStringList players = { QStringLiteral("1"), QStringLiteral("20"), QStringLiteral("18") };
    for (const QString& player : players) {
        const auto piece = [](const char16_t* text) { return QString::fromUtf16(text); };
        messages << piece(welcomeMessage.begin) + player + piece(welcomeMessage.end);
        for (const QString& drunk : { QStringLiteral("0"), QStringLiteral("88"), QStringLiteral("888"), QStringLiteral("8888") })
            messages << piece(turnMessage.begin) + player + piece(turnMessage.middle) + drunk + piece(turnMessage.end);
        for (const Rule& rule : rules)
            messages << QString::fromUtf16(rule.messageBegin) + (rule.named == Seat::Nobody ? QString() : player)
                    + QString::fromUtf16(rule.messageEnd);
    }
    return messages;
}

} // namespace

class TestLabelsFit final : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void everyLabelFits_data();
    void everyLabelFits();
    void boardMessagesFit_data();
    void boardMessagesFit();
    void recordsAndNamesFit_data();
    void recordsAndNamesFit();

private:
    EveryWindow m_every;
};

void TestLabelsFit::initTestCase()
{
    // Every window of the game, each as it is built; the error label is checked though hidden.
    QVERIFY(m_every.open(QStringLiteral("20")));
}

void TestLabelsFit::everyLabelFits_data()
{
    QTest::addColumn<QWidget*>("window");
    QTest::addColumn<QString>("label");
    for (QWidget* window : m_every.list())
        for (const auto* label : window->findChildren<kit::TextLabel*>())
            if (label->objectName() != BierometerNames::Zeit)
                QTest::addRow("%s %s", qPrintable(window->objectName()), qPrintable(label->objectName()))
                    << window << label->objectName();
}

void TestLabelsFit::everyLabelFits()
{
    QFETCH(QWidget*, window);
    QFETCH(QString, label);
    const auto* control = window->findChild<kit::TextLabel*>(label);
    const QSize size = needed(control, control->text());
    QVERIFY2(widestWord(control, control->text()) <= control->contentsRect().width(),
             qPrintable(QStringLiteral("\"%1\" is wider than %2").arg(control->text()).arg(control->contentsRect().width())));
    QVERIFY2(size.height() <= control->height(),
             qPrintable(QStringLiteral("\"%1\" needs %2 px of %3").arg(control->text()).arg(size.height()).arg(control->height())));
    const int outside = inkOutside(control, control->text());
    QVERIFY2(outside == 0, qPrintable(QStringLiteral("%1 pixels of \"%2\" are cut off").arg(outside).arg(control->text())));
}

void TestLabelsFit::boardMessagesFit_data()
{
    QTest::addColumn<QString>("message");
    for (const QString& message : boardMessages())
        QTest::newRow(qPrintable(message.left(60))) << message;
}

void TestLabelsFit::boardMessagesFit()
{
    QFETCH(QString, message);
    const auto* aktion = m_every.game().board()->findChild<kit::TextLabel*>(QString::fromUtf16(SpielfeldNames::Aktion));
    QVERIFY(widestWord(aktion, message) <= aktion->width());
    const QSize size = needed(aktion, message);
    QVERIFY2(size.height() <= aktion->height(), qPrintable(QStringLiteral("needs %1 px").arg(size.height())));
    const int outside = inkOutside(aktion, message);
    QVERIFY2(outside == 0, qPrintable(QStringLiteral("%1 pixels are cut off").arg(outside)));
}

void TestLabelsFit::recordsAndNamesFit_data()
{
    QTest::addColumn<QString>("window");
    QTest::addColumn<QString>("label");
    QTest::addColumn<QString>("text");
    // Player numbers up to 20, times up to a minute and a half, tallies up to four digits.
    using statistics = EigenschaftenNames;
    auto row = [](const char* window, const char* row, const char16_t* label, const char* text) {
        const QString name = QString::fromUtf16(label);
        QTest::addRow("%s %s", row, qPrintable(name)) << QString::fromLatin1(window) << name << QString::fromLatin1(text);
    };
    for (const char16_t* field : { statistics::SchnellstesBSpieler, statistics::LangsamstesBSpieler,
             statistics::SpMeiste, statistics::SpWenigste, statistics::AnzSpieler })
        row("Eigenschaften", "statistics", field, "20");
    for (const char16_t* field : { statistics::SchnellstesB, statistics::LangsamstesB })
        row("Eigenschaften", "statistics", field, "88,88");
    for (const char16_t* field : { statistics::AnzMeiste, statistics::AnzWenigste, statistics::insBier, statistics::Runden })
        row("Eigenschaften", "statistics", field, "9999");
    QTest::newRow("statistics least before any drink") << "Eigenschaften" << QString::fromUtf16(statistics::AnzWenigste)
                                                       << "9999";
    for (const char16_t* field : { StrafeNames::Opfer, StrafeNames::Opfer2, StrafeNames::Henker })
        row("Strafe", "penalty", field, "20");
    QTest::newRow("drink timer player") << "Bierometer" << QString::fromUtf16(BierometerNames::AktSpieler) << "20";
}

void TestLabelsFit::recordsAndNamesFit()
{
    QFETCH(QString, window);
    QFETCH(QString, label);
    QFETCH(QString, text);
    QWidget* found = m_every.all().named(window);
    QVERIFY(found);
    const auto* control = found->findChild<kit::TextLabel*>(label);
    QVERIFY(control);
    const QSize size = needed(control, text);
    QVERIFY2(size.width() <= control->width() && size.height() <= control->height(),
             qPrintable(QStringLiteral("\"%1\" needs %2×%3 of %4×%5")
                            .arg(text).arg(size.width()).arg(size.height()).arg(control->width()).arg(control->height())));
}

QTEST_MAIN(TestLabelsFit)
#include "tst_labelsfit.moc"
