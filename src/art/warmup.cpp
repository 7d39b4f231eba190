#include "art/warmup.h"

#include "art/fonts.h"

#include <QEvent>
#include <QFontMetricsF>
#include <QObject>
#include <QTimer>
#include <QWidget>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace kelvarn::art {

namespace {

// Letters, digits and punctuation of the game's texts: shaping them loads the face for each
// script they fall in, and the fallback that draws the blackletter parentheses.
constexpr auto sample = u"Spieler (1) trinkt 0,2 l! Würfeln: 0123456789 ÄÖÜäöüß.,:;?-–„“\"'";

// What the start needed only for a moment (the font database's lists as it was filled, the
// outlines of the lettering) lies free in the heap; it goes back to the system.
void returnStartMemory()
{
#if defined(__GLIBC__)
    malloc_trim(0);
#endif
}

class FirstPaint final : public QObject {
public:
    explicit FirstPaint(QWidget* window)
        : QObject(window)
    {
        window->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Paint) {
            watched->removeEventFilter(this);
            // After this paint and the ones of the controls in front of it, once the frame is
            // on the screen.
            QTimer::singleShot(0, watched, [] {
                loadFonts();
                returnStartMemory();
            });
            deleteLater();
        }
        return false;
    }
};

} // namespace

QList<QFont> windowFonts()
{
    // As a control has them: resolved against its window's face, whose settings it takes on
    // where its own font leaves them open.
    const QFont window = sans(8.25, false);
    QList<QFont> fonts { blackletter(14.25, true), blackletter(12, true), blackletter(20.25, true),
        blackletter(48, false), blackletter(15.75, false), sans(9.75, true), window };
    for (QFont& font : fonts)
        font = font.resolve(window);
    return fonts;
}

void loadFonts()
{
    const QString text = QString::fromUtf16(sample);
    for (const QFont& font : windowFonts())
        QFontMetricsF(font).horizontalAdvance(text);
}

void loadFontsAfterFirstPaint(QWidget* window)
{
    new FirstPaint(window);
}

} // namespace kelvarn::art
