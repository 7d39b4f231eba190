// A big paste into the welcome window's box, as the player who reported the freeze did it:
// everything selected, the clipboard pasted, then one key after another. Measured on the real
// Wilkommen window (run it under Xvfb with QT_QPA_PLATFORM=xcb; offscreen works too), with the
// game's own box or, for comparison, the toolkit's line edit put in its place with the same face
// and geometry. Each run of the program measures one box and one payload, so that its memory is
// that payload's alone.
//
//   textbox_paste --box game|lineedit --payload digits|letters|marks [--keys N]
//
// The time for the paste to be taken is from the Ctrl+V to the box painted with it; each key's
// likewise, from the key to the box painted. Memory is VmRSS and VmHWM from /proc/self/status,
// against the window at rest before the payload was made (the peak is reset there). The payload
// is held by the clipboard, as any copied text is, and counts in both.
//
// Lines starting with "@" are for bench/run-all.sh.

#include "art/fonts.h"
#include "kit/textbox.h"
#include "scoreboard/scoreboard.h"
#include "support/quietstacking.h"
#include "windows/wilkommen.h"
#include "windows/wilkommennames.h"
#include "support/pace.h"

#include <QApplication>
#include <QClipboard>
#include <QFile>
#include <QLineEdit>
#include <QTest>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

namespace {

using namespace kelvarn;
using Steady = std::chrono::steady_clock;

constexpr qsizetype mebi = qsizetype(1) << 20;

// VmRSS or VmHWM in MiB.
double statusMiB(const char* field)
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray& line : status.readAll().split('\n'))
        if (line.startsWith(field))
            return line.mid(qsizetype(std::strlen(field)) + 1).trimmed().split(' ').value(0).toDouble() / 1024.0;
    return -1;
}

void resetPeak()
{
    QFile clear(QStringLiteral("/proc/self/clear_refs"));
    if (clear.open(QIODevice::WriteOnly))
        clear.write("5");
}

QString payload(const std::string& kind)
{
    if (kind == "digits")
        return QString(10 * mebi, u'7');
    if (kind == "letters") {
        QString text(10 * mebi, Qt::Uninitialized);
        for (qsizetype i = 0; i < text.size(); ++i)
            text[i] = QChar(u'a' + char16_t(i % 26));
        return text;
    }
    return u'3' + QString(500'000, QChar(0x308));
}

// Until the box is painted with what the event changed.
void settle(QWidget* box)
{
    QCoreApplication::processEvents();
    box->repaint();
}

double millisecondsSince(Steady::time_point start)
{
    return std::chrono::duration<double, std::milli>(Steady::now() - start).count();
}

} // namespace

int main(int argc, char* argv[])
{
    std::string box = "game";
    std::string kind = "digits";
    int keys = 20;
    for (int i = 1; i + 1 < argc; i += 2) {
        if (!std::strcmp(argv[i], "--box"))
            box = argv[i + 1];
        else if (!std::strcmp(argv[i], "--payload"))
            kind = argv[i + 1];
        else if (!std::strcmp(argv[i], "--keys"))
            keys = std::max(1, std::atoi(argv[i + 1]));
    }
    QApplication app(argc, argv);
    test::quietOffscreenStacking();
    art::registerFonts();
    QApplication::setCursorFlashTime(0);

    Scoreboard scoreboard { QLocale(QLocale::German, QLocale::Germany) };
    Wilkommen welcome(scoreboard);
    auto* gameBox = welcome.findChild<kit::TextBox*>(QString::fromUtf16(WilkommenNames::AnzSpieler));
    QWidget* target = gameBox;
    if (box == "lineedit") {
        auto* edit = new QLineEdit(gameBox->text(), &welcome);
        edit->setFont(gameBox->font());
        edit->setGeometry(gameBox->geometry());
        edit->setMaxLength(std::numeric_limits<int>::max());
        gameBox->hide();
        welcome.setFocusProxy(edit);
        target = edit;
    }
    welcome.show();
    if (!QTest::qWaitForWindowExposed(&welcome))
        return 1;
    target->setFocus();
    QTest::qWait(200);
    const double restRss = statusMiB("VmRSS:");
    resetPeak();

    const QString pasted = payload(kind);
    QGuiApplication::clipboard()->setText(pasted);
    QTest::keySequence(target, QKeySequence(QKeySequence::SelectAll));
    settle(target);

    auto started = Steady::now();
    QTest::keySequence(target, QKeySequence(QKeySequence::Paste));
    settle(target);
    const double pasteMs = millisecondsSince(started);

    std::vector<double> keyMs;
    for (int i = 0; i < keys; ++i) {
        started = Steady::now();
        QTest::sendKeyEvent(QTest::Click, target, Qt::Key_5, QStringLiteral("5"), Qt::NoModifier);
        settle(target);
        keyMs.push_back(millisecondsSince(started));
    }
    const qsizetype held = box == "game" ? gameBox->text().size() : static_cast<QLineEdit*>(target)->text().size();
    const double peak = statusMiB("VmHWM:");
    const double after = statusMiB("VmRSS:");
    std::vector<double> sorted = keyMs;
    std::sort(sorted.begin(), sorted.end());
    const double median = sorted.size() % 2 ? sorted[sorted.size() / 2]
                                            : (sorted[sorted.size() / 2 - 1] + sorted[sorted.size() / 2]) / 2;

    const std::string key = "textbox." + box + "." + kind;
    std::printf("@ %s.platform %s\n", key.c_str(), qPrintable(QGuiApplication::platformName()));
    std::printf("@ %s.held %lld\n", key.c_str(), static_cast<long long>(held));
    std::printf("@ %s.expected %lld\n", key.c_str(), static_cast<long long>(pasted.size() + keys));
    std::printf("@ %s.paste_ms %.1f\n", key.c_str(), pasteMs);
    std::printf("@ %s.keys %d\n", key.c_str(), keys);
    std::printf("@ %s.key_median_ms %.2f\n", key.c_str(), median);
    std::printf("@ %s.key_worst_ms %.2f\n", key.c_str(), sorted.back());
    std::printf("@ %s.peak_above_rest_mib %.1f\n", key.c_str(), peak - restRss);
    std::printf("@ %s.lasting_above_rest_mib %.1f\n", key.c_str(), after - restRss);
    std::printf("@ %s.rest_mib %.1f\n", key.c_str(), restRss);
    return held == pasted.size() + keys ? 0 : 2;
}
