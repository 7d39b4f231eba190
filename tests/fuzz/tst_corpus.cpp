// The fuzzers' seed corpus and a fixed-seed stream of texts built from the pieces of numbers,
// judged by the fuzzers' own rules, in the ordinary build: the rules hold wherever the suite
// runs, with or without clang. The welcome window's Ok is judged here twice: in plain logic, as
// its fuzzer does, and on the real window.

#include "numberchecks.h"
#include "playercountcheck.h"
#include "support/quietstacking.h"
#include "wilkommencheck.h"

#include <QDir>
#include <QFile>
#include <QRandomGenerator>
#include <QTest>

using namespace kelvarn;

class TestCorpus final : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void seeds_data();
    void seeds();
    void generated_data();
    void generated();
};

void TestCorpus::initTestCase()
{
    kelvarn::test::quietOffscreenStacking();
}

void TestCorpus::seeds_data()
{
    QTest::addColumn<QByteArray>("bytes");
    const QString corpus = QFINDTESTDATA("corpus");
    QVERIFY(!corpus.isEmpty());
    const auto files = QDir(corpus).entryInfoList(QDir::Files, QDir::Name);
    QVERIFY(files.size() >= 12);
    for (const QFileInfo& file : files) {
        QFile f(file.filePath());
        QVERIFY(f.open(QIODevice::ReadOnly));
        QTest::newRow(qPrintable(file.fileName())) << f.readAll();
    }
}

void TestCorpus::seeds()
{
    QFETCH(QByteArray, bytes);
    const auto* data = reinterpret_cast<const std::uint8_t*>(bytes.constData());
    const auto size = std::size_t(bytes.size());
    for (const QString& text : { fuzz::fromUtf8Bytes(data, size), fuzz::fromUtf16Bytes(data, size) }) {
        const auto broken = fuzz::checkNumber(text);
        QVERIFY2(!broken, qPrintable(broken.value_or(QString())));
        for (const auto& nl : fuzz::numberLocales()) {
            const auto entered = fuzz::checkPlayerCountEntry(text, nl.locale);
            QVERIFY2(!entered, qPrintable(entered.value_or(QString())));
            const auto wrong = fuzz::checkWelcomeOk(text, nl.locale);
            QVERIFY2(!wrong, qPrintable(wrong.value_or(QString())));
        }
    }
}

void TestCorpus::generated_data()
{
    QTest::addColumn<quint32>("seed");
    for (quint32 seed : { 1u, 2u, 3u, 4u })
        QTest::addRow("seed %u", seed) << seed;
}

// Texts the size of a typed entry, made mostly of what numbers are made of in the four locales.
void TestCorpus::generated()
{
    QFETCH(quint32, seed);
    static const QStringList pieces = { QStringLiteral("0"), QStringLiteral("1"), QStringLiteral("2"),
        QStringLiteral("5"), QStringLiteral("9"), QStringLiteral("20"), QStringLiteral("21"), QStringLiteral("."),
        QStringLiteral(","), QStringLiteral("E"), QStringLiteral("e"), QStringLiteral("-"), QStringLiteral("+"),
        QStringLiteral(" "), QStringLiteral("\t"), QStringLiteral("\u2019"), QStringLiteral("\u202f"),
        QStringLiteral("\u00a0"), QStringLiteral("\u2212"), QStringLiteral("x"), QStringLiteral("\n"),
        QStringLiteral("308"), QStringLiteral("324"), QStringLiteral("99999999999999999999") };
    QRandomGenerator random(seed);
    for (int i = 0; i < 10000; ++i) {
        QString text;
        const int count = int(random.bounded(12));
        for (int k = 0; k < count; ++k)
            text += pieces.at(random.bounded(pieces.size()));
        const auto broken = fuzz::checkNumber(text);
        QVERIFY2(!broken, qPrintable(broken.value_or(QString())));
        const auto& entryLocale = fuzz::numberLocales()[std::size_t(i) % fuzz::numberLocales().size()].locale;
        const auto entered = fuzz::checkPlayerCountEntry(text, entryLocale);
        QVERIFY2(!entered, qPrintable(entered.value_or(QString())));
        // A window for every tenth: building one costs more than all the readers together.
        if (i % 10 == 0) {
            const auto& locale = fuzz::numberLocales()[std::size_t(i / 10) % fuzz::numberLocales().size()].locale;
            const auto wrong = fuzz::checkWelcomeOk(text, locale);
            QVERIFY2(!wrong, qPrintable(wrong.value_or(QString())));
        }
    }
}

QTEST_MAIN(TestCorpus)
#include "tst_corpus.moc"
