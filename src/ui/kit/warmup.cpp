#include "kit/warmup.h"

#include "art/fonts.h"

#include <QApplication>
#include <QEvent>
#include <QFontMetricsF>
#include <QObject>
#include <QPointer>
#include <QTimer>
#include <QWidget>

#include <memory>
#include <utility>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace kelvarn::kit {

namespace {

// Letters, digits and punctuation of the game's texts: shaping them loads the face for each
// script they fall in, and the fallback that draws the blackletter parentheses.
constexpr auto sample = u"Spieler (1) trinkt 0,2 l! Würfeln: 0123456789 ÄÖÜäöüß.,:;?-–„“\"'";

void loadFont(const QFont& font)
{
    QFontMetricsF(font).horizontalAdvance(QString::fromUtf16(sample));
}

// The first frame the player sees whole. The window's first paint comes before the window
// manager has given it the focus; the entry's focus ring and text cursor follow in a second
// paint, once the focus is in. Work done between the two (a font loaded asks fontconfig to
// match over every installed face) would hold that second paint back.
class CompleteFrame final : public QObject {
public:
    CompleteFrame(QWidget* window, std::function<void()> work)
        : QObject(window)
        , m_window(window)
        , m_work(std::move(work))
    {
        m_fallback.setParent(this);
        m_fallback.setSingleShot(true);
        m_fallback.setInterval(1000);
        connect(&m_fallback, &QTimer::timeout, this, &CompleteFrame::finish);
        window->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        // A paint comes with an expose, or with the update request the focus change posted.
        if (watched == m_window && (event->type() == QEvent::Paint || event->type() == QEvent::UpdateRequest)) {
            if (m_window->isActiveWindow()) {
                m_window->removeEventFilter(this);
                m_fallback.stop();
                // Queued behind this paint: after it, and after its pixels went to the window
                // system, which Qt hands them to at the end of the same event.
                QTimer::singleShot(0, this, &CompleteFrame::finish);
            } else if (!m_fallback.isActive()) {
                m_fallback.start();
            }
        }
        return false;
    }

private:
    void finish()
    {
        if (!m_work)
            return;
        m_window->removeEventFilter(this);
        m_fallback.stop();
        const std::function<void()> work = std::exchange(m_work, {});
        deleteLater();
        work();
    }

    QWidget* m_window;
    std::function<void()> m_work;
    QTimer m_fallback;
};

// Sees every event on its way to any widget, so also a key typed into a control of the window
// (sent to the control, not through the window), until the first.
class FirstInput final : public QObject {
public:
    FirstInput(QWidget* window, std::function<void()> work)
        : QObject(window)
        , m_window(window)
        , m_work(std::move(work))
    {
        qApp->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        const QEvent::Type type = event->type();
        if ((type == QEvent::KeyPress || type == QEvent::MouseButtonPress) && watched->isWidgetType()
            && static_cast<QWidget*>(watched)->window() == m_window && m_work) {
            qApp->removeEventFilter(this);
            // After the input has been handled: the key reaches the entry first.
            QTimer::singleShot(0, this, [this] {
                const std::function<void()> work = std::exchange(m_work, {});
                deleteLater();
                work();
            });
        }
        return false;
    }

private:
    QWidget* m_window;
    std::function<void()> m_work;
};

void loadFrom(QPointer<QObject> context, std::shared_ptr<const QList<QFont>> fonts, qsizetype next,
    std::function<void()> then)
{
    if (!context)
        return;
    if (next >= fonts->size()) {
        if (then)
            then();
        return;
    }
    loadFont(fonts->at(next));
    QTimer::singleShot(0, context.get(), [context, fonts, next, then = std::move(then)]() mutable {
        loadFrom(context, fonts, next + 1, std::move(then));
    });
}

} // namespace

QList<QFont> windowFonts()
{
    // As a control has them: resolved against its window's face, whose settings it takes on
    // where its own font leaves them open.
    const QFont window = art::font(art::fonts::small);
    QList<QFont> fonts;
    for (const art::Font& font : art::fonts::all)
        fonts.append(art::font(font).resolve(window));
    return fonts;
}

void loadFonts()
{
    for (const QFont& font : windowFonts())
        loadFont(font);
}

void loadFontsStepwise(QObject* context, std::function<void()> then)
{
    QTimer::singleShot(0, context, [context = QPointer<QObject>(context), then = std::move(then)]() mutable {
        loadFrom(context, std::make_shared<const QList<QFont>>(windowFonts()), 0, std::move(then));
    });
}

void afterCompleteFrame(QWidget* window, std::function<void()> work)
{
    new CompleteFrame(window, std::move(work));
}

void afterFirstInput(QWidget* window, std::function<void()> work)
{
    new FirstInput(window, std::move(work));
}

void returnStartMemory()
{
#if defined(__GLIBC__)
    malloc_trim(0);
#endif
}

} // namespace kelvarn::kit
