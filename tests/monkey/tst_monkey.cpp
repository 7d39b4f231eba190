// A monkey at the game: tens of thousands of random clicks, keys, typed texts, clock moves, timer
// ticks and close requests on whatever window is visible, the game's rules checked after every
// one. The stream comes from a fixed seed and the timers are ticked by hand, so a run is the
// same run every time and a failure names the event that caused it.
//
// KELVARN_MONKEY_EVENTS sets the number of events (default 20000), KELVARN_MONKEY_SEED the seed.

#include "kit/controls.h"
#include "windows/spielfeldnames.h"
#include "core/randomsource.h"
#include "core/runtimeerror.h"
#include "windows/bierometernames.h"
#include "windows/eigenschaftennames.h"
#include "support/allwindows.h"
#include "support/control.h"
#include "support/manualclock.h"
#include "windows/strafenames.h"
#include "windows/wilkommennames.h"
#include "gamerules.h"

#include <QCloseEvent>
#include <QKeyEvent>
#include <QKeySequence>
#include <QLabel>
#include <QPushButton>
#include <QRandomGenerator>
#include <QSignalSpy>
#include <QTest>
#include <QWindow>

#include <cstdio>
#include <cstdlib>
#include <deque>
#include <limits>
#include <map>
#include <memory>
#include <optional>

using namespace kelvarn;
using namespace kelvarn::test;

namespace {

QString label(const QWidget* window, QAnyStringView name)
{
    auto* l = control<QLabel>(window, name);
    return l ? l->text() : QStringLiteral("(missing)");
}

bool enabled(const QWidget* window, const char16_t* name)
{
    auto* b = control<QPushButton>(window, name);
    return b && b->isEnabled();
}


qint64 environmentNumber(const char* name, qint64 fallback)
{
    bool ok = false;
    const qint64 value = qEnvironmentVariable(name).toLongLong(&ok);
    return ok && value > 0 ? value : fallback;
}

// The last events, printed when something breaks, so that the failure can be read and replayed.
class EventLog {
public:
    void add(QString event)
    {
        m_events.push_back(std::move(event));
        if (m_events.size() > 40)
            m_events.pop_front();
    }
    QString text() const
    {
        QString all;
        for (const QString& e : m_events)
            all += QStringLiteral("\n    ") + e;
        return all;
    }

private:
    std::deque<QString> m_events;
};

EventLog& eventLog()
{
    static EventLog log;
    return log;
}

QString describeWidget(const QWidget* widget)
{
    if (!widget)
        return QStringLiteral("nothing");
    return widget->objectName().isEmpty() ? QString::fromLatin1(widget->metaObject()->className()) : widget->objectName();
}

// One game of a run: its own scoreboard, clock, dice and windows.
struct Game {
    Game(const QLocale& locale, std::uint64_t seed)
        : scoreboard(locale)
        , dice(seed)
        , navigator(scoreboard, clock, dice)
        , ends(&navigator, &Navigator::endRequested)
    {
        test::setTimings(navigator, NavigatorTimings { 1, 1 });
        navigator.start();
    }

    Scoreboard scoreboard;
    // Ten seconds before midnight: the time of day the dice take in wraps early in the run.
    ManualClock clock { 86390.0 };
    DiceGenerator dice;
    Navigator navigator;
    QSignalSpy ends;
};

// The end labels: clicking them would end the program.
bool isEndLabel(const QWidget* window, const QWidget* control)
{
    if (!control)
        return false;
    return (window->objectName() == u"Wilkommen" && control->objectName() == WilkommenNames::Label2)
        || (window->objectName() == u"Spielfeld" && control->objectName() == SpielfeldNames::Label2);
}

class Monkey {
public:
    Monkey(Game& game, QRandomGenerator& random)
        : m_game(game)
        , m_random(random)
    {
    }

    // One random event on the visible window; returns what it was.
    QString act()
    {
        QWidget* window = test::visibleWindow(m_game.navigator);
        if (!window)
            return QStringLiteral("no window visible");
        actedOn = window->objectName();
        ticked = false;
        const int roll = int(m_random.bounded(1000));
        if (roll < 250)
            return clickAnywhere(window);
        if (roll < 370)
            return clickControl(window);
        if (roll < 620)
            return pressKey(window);
        if (roll < 670)
            return type(window);
        if (roll < 770)
            return moveClock();
        if (roll < 970)
            return tickTimers();
        if (roll < 997)
            return burst(window);
        return requestClose(window);
    }

    int wouldHaveEnded = 0;
    int closesSent = 0;
    QString actedOn; // the window of the last event
    bool ticked = false; // the last event ticked a timer

private:
    QString click(QWidget* window, QWidget* control, QPoint at)
    {
        const QString what = QStringLiteral("click %1 at %2,%3 on %4")
                                 .arg(describeWidget(control))
                                 .arg(at.x())
                                 .arg(at.y())
                                 .arg(window->objectName());
        if (isEndLabel(window, control)) {
            ++wouldHaveEnded;
            return what + QStringLiteral(" (skipped: it ends the game)");
        }
        QWidget* target = control ? control : window;
        QTest::mouseClick(target, Qt::LeftButton, Qt::NoModifier, target->mapFrom(window, at));
        return what;
    }

    QString clickAnywhere(QWidget* window)
    {
        const QPoint at(int(m_random.bounded(window->width())), int(m_random.bounded(window->height())));
        return click(window, window->childAt(at), at);
    }

    // Small controls (the corner labels, the penalty's Ok picture) are hard to hit at random.
    QString clickControl(QWidget* window)
    {
        QList<QWidget*> controls;
        for (QWidget* child : window->findChildren<QWidget*>())
            if (child->isVisible() && child->isEnabled())
                controls.append(child);
        if (controls.isEmpty())
            return clickAnywhere(window);
        QWidget* control = controls.at(int(m_random.bounded(qsizetype(controls.size()))));
        const QPoint at = control->mapTo(window, QPoint(control->width() / 2, control->height() / 2));
        return click(window, window->childAt(at) ? window->childAt(at) : control, at);
    }

    QString pressKey(QWidget* window)
    {
        static const Qt::Key keys[] = { Qt::Key_Tab, Qt::Key_Backtab, Qt::Key_Space, Qt::Key_Space, Qt::Key_Space,
            Qt::Key_Return, Qt::Key_Enter, Qt::Key_Escape, Qt::Key_Backspace, Qt::Key_Delete, Qt::Key_0,
            Qt::Key_1, Qt::Key_2, Qt::Key_5, Qt::Key_9, Qt::Key_A, Qt::Key_E, Qt::Key_X, Qt::Key_Comma,
            Qt::Key_Period, Qt::Key_Minus, Qt::Key_Left, Qt::Key_Home, Qt::Key_End };
        // The game keeps the focus on the button that moves the turn on: Space plays.
        const Qt::Key key = m_random.bounded(5) < 2 ? Qt::Key_Space : keys[m_random.bounded(int(std::size(keys)))];
        QWidget* target = window->focusWidget() ? window->focusWidget() : window;
        QTest::keyClick(target, key);
        return QStringLiteral("key %1 to %2 on %3")
            .arg(QKeySequence(key).toString(), describeWidget(target), window->objectName());
    }

    QString type(QWidget* window)
    {
        auto* entry = window->objectName() == u"Wilkommen" ? control<kit::TextBox>(window, WilkommenNames::AnzSpieler)
                                                             : nullptr;
        if (!entry)
            return pressKey(window);
        static const QString keyed = QStringLiteral("0123456789012345678901234567890123456789  ,.-+eEx");
        static const QString pasted = QStringLiteral("0123456789 ,.-+Ee\t\u2019\u202f\u00a0\u2212x");
        QString text;
        const int length = 1 + int(m_random.bounded(6));
        const bool paste = m_random.bounded(4) == 0;
        const QString& alphabet = paste ? pasted : keyed;
        for (int i = 0; i < length; ++i)
            text += alphabet.at(m_random.bounded(alphabet.size()));
        // Half the time the player starts afresh, as after a rejected entry.
        if (m_random.bounded(2) == 0)
            entry->selectAll();
        if (paste)
            entry->insert(text);
        else
            QTest::keyClicks(entry, text);
        return QStringLiteral("%1 \"%2\" into AnzSpieler, now \"%3\"")
            .arg(paste ? u"insert" : u"type", text, entry->text());
    }

    QString moveClock()
    {
        // Mostly the hundredths of a quick drink, sometimes whole seconds.
        const std::int64_t ms = m_random.bounded(5) == 0 ? m_random.bounded(20000) : m_random.bounded(400);
        m_game.clock.advance(ms);
        return QStringLiteral("clock +%1 ms").arg(ms);
    }

    QString tickTimers()
    {
        const int rounds = 1 + int(m_random.bounded(24));
        int ticks = 0;
        for (int round = 0; round < rounds; ++round) {
            std::vector<QTimer*> timers = runningGameTimers(m_game.navigator);
            if (timers.empty())
                break;
            // Timers that run side by side tick in any order.
            for (std::size_t i = timers.size(); i > 1; --i)
                std::swap(timers[i - 1], timers[m_random.bounded(quint32(i))]);
            for (QTimer* timer : timers) {
                tick(timer);
                ++ticks;
            }
            ticked = true;
        }
        return QStringLiteral("%1 timer ticks").arg(ticks);
    }

    // A storm of clicks or key presses on one control, queued as the window system queues them:
    // all of them are waiting before the first is handled, so the later ones reach a window that
    // the first may already have hidden.
    QString burst(QWidget* window)
    {
        QWindow* handle = window->windowHandle();
        if (!handle)
            return QStringLiteral("burst: no native window");
        QList<QWidget*> controls;
        for (QWidget* child : window->findChildren<QWidget*>())
            if (child->isVisible() && child->isEnabled() && !isEndLabel(window, child)
                && !child->testAttribute(Qt::WA_TransparentForMouseEvents))
                controls.append(child);
        const int count = 5 + int(m_random.bounded(56));
        if (controls.isEmpty() || m_random.bounded(4) == 0) {
            // Keys go where the focus is, as a held-down or hammered Space does.
            static const Qt::Key keys[] = { Qt::Key_Space, Qt::Key_Return, Qt::Key_Tab };
            const Qt::Key key = keys[m_random.bounded(int(std::size(keys)))];
            for (int i = 0; i < count; ++i) {
                QCoreApplication::postEvent(handle, new QKeyEvent(QEvent::KeyPress, key, Qt::NoModifier));
                QCoreApplication::postEvent(handle, new QKeyEvent(QEvent::KeyRelease, key, Qt::NoModifier));
            }
            return QStringLiteral("burst of %1 %2 keys on %3")
                .arg(count)
                .arg(QKeySequence(key).toString(), window->objectName());
        }
        QWidget* control = controls.at(int(m_random.bounded(qsizetype(controls.size()))));
        const QPointF at = control->mapTo(window, QPointF(control->width() / 2.0, control->height() / 2.0));
        const QPointF global = window->mapToGlobal(at);
        for (int i = 0; i < count; ++i) {
            QCoreApplication::postEvent(handle,
                new QMouseEvent(QEvent::MouseButtonPress, at, global, Qt::LeftButton, Qt::LeftButton, Qt::NoModifier));
            QCoreApplication::postEvent(handle,
                new QMouseEvent(QEvent::MouseButtonRelease, at, global, Qt::LeftButton, Qt::NoButton, Qt::NoModifier));
        }
        return QStringLiteral("burst of %1 clicks on %2 of %3").arg(count).arg(describeWidget(control), window->objectName());
    }

    QString requestClose(QWidget* window)
    {
        const qsizetype endsBefore = m_game.ends.size();
        QCloseEvent event;
        QCoreApplication::sendEvent(window, &event);
        ++closesSent;
        const QString what = QStringLiteral("close request to %1").arg(window->objectName());
        // A close request from outside ends the game; the window itself stays until it does.
        if (m_game.ends.size() != endsBefore + 1 || event.isAccepted() || !window->isVisible())
            return what + QStringLiteral(" BROKEN: not turned into an end of the game");
        return what;
    }

    Game& m_game;
    QRandomGenerator& m_random;
};


// The rules that tie one moment to the next: what a window shows when it appears, what stays
// as it was, what only grows.
class Watcher {
public:
    // Watching starts on the window the game starts on, with the text its box holds, so that the
    // first event of a game is judged like every other (the rules opened by it, say).
    explicit Watcher(Game& game)
        : m_game(game)
    {
        if (const QWidget* window = test::visibleWindow(game.navigator))
            m_visible = window->objectName();
        if (const QWidget* welcome = game.navigator.wilkommen())
            m_welcomeText = control<kit::TextBox>(welcome, WilkommenNames::AnzSpieler)->text();
    }

    std::optional<QString> check(const Monkey& monkey)
    {
        const Navigator& navigator = m_game.navigator;
        const Scoreboard& scoreboard = m_game.scoreboard;
        const QString now = test::visibleWindow(navigator)->objectName();

        if (const Spielfeld* window = navigator.spielfeld()) {
            const Board& board = TestAccess::board(*window);
            const BoardState& state = board.state();
            if (m_board) {
                for (std::size_t i = 0; i < state.Getrunken.size(); ++i)
                    if (state.Getrunken[i] < m_board->Getrunken[i])
                        return QStringLiteral("Getrunken(%1) went down").arg(i);
                if (state.GesamtBier < m_board->GesamtBier || state.Runde < m_board->Runde)
                    return QStringLiteral("GesamtBier or Runde went down");
                // Only the board's own controls and its die timers move the game on.
                if (monkey.actedOn != u"Spielfeld" && !monkey.ticked && !(state == *m_board))
                    return QStringLiteral("the board's state changed on an event on %1").arg(monkey.actedOn);
            }
            m_board = state;
            if (enabled(window, SpielfeldNames::cmdWURF) != board.cmdWURFEnabled()
                || enabled(window, SpielfeldNames::Ausgefuehrt) != board.ausgefuehrtEnabled()
                || enabled(window, SpielfeldNames::Messen) != board.messenEnabled())
                return QStringLiteral("the board's buttons do not show the board's state");
            for (int slot = 1; slot <= 3; ++slot) {
                auto* view = control<kit::PictureView>(window, SpielfeldNames::slots[slot - 1]);
                const std::int16_t face = board.slotFace(slot);
                const art::Picture expected = face == 0 ? art::Picture::WuerfelbildLeer : art::dieFace(face);
                if (!view || view->picture() != expected)
                    return QStringLiteral("die slot %1 does not show face %2").arg(slot).arg(face);
            }
        }

        if (const QWidget* welcome = navigator.wilkommen()) {
            const bool error = !control<QLabel>(welcome, WilkommenNames::fehler)->isHidden();
            if (m_welcomeError && !error)
                return QStringLiteral("the error label went away");
            m_welcomeError = error;
        }

        if (now == u"Eigenschaften") {
            const QWidget* window = navigator.eigenschaften();
            for (const auto& info : Scoreboard::fields) {
                if (label(window, info.name) != scoreboard.text(info.field))
                    return QStringLiteral("the statistics window shows %1 as \"%2\", the record holds \"%3\"")
                        .arg(QLatin1String(info.name), label(window, info.name), scoreboard.text(info.field));
            }
            using names = EigenschaftenNames;
            for (const char16_t* hidden : { names::onLine, names::Trinker, names::AktSpieler })
                if (control<QLabel>(window, hidden)->isVisible())
                    return QStringLiteral("the hidden field %1 is visible").arg(QString::fromUtf16(hidden));
        }

        if (now != m_visible) {
            if (auto broken = checkArrival(now))
                return broken;
            if (m_visible == u"Wilkommen" && now == u"Regeln")
                m_welcomeText = control<kit::TextBox>(navigator.wilkommen(), WilkommenNames::AnzSpieler)->text();
            if (m_visible == u"Regeln" && now == u"Wilkommen"
                && control<kit::TextBox>(navigator.wilkommen(), WilkommenNames::AnzSpieler)->text() != m_welcomeText)
                return QStringLiteral("the typed text changed while the rules were read");
            if (m_visible == u"Bierometer" && now == u"Spielfeld" && !TestAccess::board(*navigator.spielfeld()).ausgefuehrtEnabled())
                return QStringLiteral("back from the drink timer, Ausgeführt is disabled");
        }
        m_visible = now;
        return std::nullopt;
    }

private:
    // What a window shows the moment it appears.
    std::optional<QString> checkArrival(const QString& now) const
    {
        using Field = Scoreboard::Field;
        const Navigator& navigator = m_game.navigator;
        const Scoreboard& scoreboard = m_game.scoreboard;
        if (now == u"Bierometer") {
            const QWidget* w = navigator.window<Bierometer>();
            using names = BierometerNames;
            if (label(w, names::Zeit) != u"0.00" || label(w, names::AktSpieler) != scoreboard.text(Field::Trinker)
                || !enabled(w, names::Start) || enabled(w, names::Stopp) || enabled(w, names::Ok)
                || enabled(w, names::Abbrechen))
                return QStringLiteral("the drink timer opened showing %1 for player %2 (Trinker %3)")
                    .arg(label(w, names::Zeit), label(w, names::AktSpieler), scoreboard.text(Field::Trinker));
            if (TestAccess::board(*navigator.spielfeld()).messenEnabled())
                return QStringLiteral("Messen stays enabled while the drink is timed");
        }
        if (now == u"Strafe") {
            const QWidget* w = navigator.window<Strafe>();
            const auto turns = TestAccess::board(*navigator.spielfeld()).state().Runde;
            if (turns != 80 && turns != 160)
                return QStringLiteral("the penalty came after turn %1").arg(turns);
            using names = StrafeNames;
            if (label(w, names::Opfer) != scoreboard.text(Field::LangsamstesBSpieler)
                || label(w, names::Opfer2) != scoreboard.text(Field::SpWenigste)
                || label(w, names::Henker) != scoreboard.text(Field::SchnellstesBSpieler))
                return QStringLiteral("the penalty names %1, %2, %3")
                    .arg(label(w, names::Opfer), label(w, names::Opfer2), label(w, names::Henker));
        }
        if (now == u"Eigenschaften") {
            // Just recomputed by ">>": the standings of the tallies as they are.
            const BoardState& s = TestAccess::board(*navigator.spielfeld()).state();
            const int players = scoreboard.text(Field::AnzSpieler).toInt();
            std::int64_t most = 0;
            std::int64_t least = std::numeric_limits<std::int64_t>::max();
            int firstLeast = 0;
            for (int i = 1; i <= players; ++i) {
                most = std::max(most, s.Getrunken[std::size_t(i)]);
                if (s.Getrunken[std::size_t(i)] < least) {
                    least = s.Getrunken[std::size_t(i)];
                    firstLeast = i;
                }
            }
            const auto tally = [&](Field f) { return s.Getrunken[std::size_t(scoreboard.text(f).toInt())]; };
            if (scoreboard.text(Field::insBier) != QString::number(s.GesamtBier)
                || scoreboard.text(Field::Runden) != QString::number(s.Runde)
                || scoreboard.text(Field::AnzMeiste) != QString::number(most) || tally(Field::SpMeiste) != most
                || scoreboard.text(Field::AnzWenigste) != QString::number(least)
                || scoreboard.text(Field::SpWenigste) != QString::number(firstLeast))
                return QStringLiteral("the standings read %1 drunk, %2 turns, most %3 by %4, least %5 by %6")
                    .arg(scoreboard.text(Field::insBier), scoreboard.text(Field::Runden),
                        scoreboard.text(Field::AnzMeiste), scoreboard.text(Field::SpMeiste),
                        scoreboard.text(Field::AnzWenigste), scoreboard.text(Field::SpWenigste));
        }
        return std::nullopt;
    }

    Game& m_game;
    QString m_visible;
    std::optional<BoardState> m_board;
    bool m_welcomeError = false;
    QString m_welcomeText;
};

} // namespace

class TestMonkey final : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void randomEvents();
};

void TestMonkey::initTestCase()
{
    quietOffscreenStacking();
    // A run-time error would end the game with a message box; here it ends the test with the
    // events that led to it.
    setRuntimeErrorHandler([](const QString& message) {
        std::fprintf(stderr, "run-time error: %s\nlast events:%s\n", qPrintable(message), qPrintable(eventLog().text()));
        std::fflush(stderr);
        std::abort();
    });
}

void TestMonkey::randomEvents()
{
    const qint64 events = environmentNumber("KELVARN_MONKEY_EVENTS", 20000);
    const auto seed = std::uint64_t(environmentNumber("KELVARN_MONKEY_SEED", 1995));
    // A game lasts this many events; then the next one starts in another locale.
    const qint64 gameLength = 10000;
    const char* const locales[] = { "de_DE", "en_US", "fr_FR", "de_CH" };

    QRandomGenerator random { quint32(seed) };
    std::map<QString, int> shown; // how often each window became the visible one
    qint64 turns = 0;
    int wouldHaveEnded = 0;
    int closes = 0;
    int games = 0;

    for (qint64 done = 0; done < events; ++games) {
        const char* localeName = locales[games % std::size(locales)];
        auto game = std::make_unique<Game>(QLocale(QString::fromLatin1(localeName)), seed + std::uint64_t(games));
        Monkey monkey(*game, random);
        Watcher watcher(*game);
        QString previous;
        const qint64 length = std::min(gameLength, events - done);
        for (qint64 i = 0; i < length; ++i, ++done) {
            const QString event = monkey.act();
            settle(game->navigator);
            eventLog().add(QStringLiteral("#%1 %2").arg(done).arg(event));
            auto broken = brokenGameRule(game->navigator);
            if (!broken)
                broken = watcher.check(monkey);
            const QString where = QStringLiteral("after event %1 (game %2 in %3, seed %4):")
                                      .arg(done)
                                      .arg(games)
                                      .arg(QLatin1String(localeName))
                                      .arg(seed);
            QVERIFY2(!broken && !event.contains(u"BROKEN"),
                qPrintable(where + u' ' + broken.value_or(event) + QStringLiteral("\nlast events:") + eventLog().text()));
            QVERIFY2(game->ends.size() == monkey.closesSent,
                qPrintable(where + QStringLiteral(" the game ended without a close request") + eventLog().text()));
            const QString now = test::visibleWindow(game->navigator)->objectName();
            if (now != previous)
                ++shown[now];
            previous = now;
        }
        if (const Spielfeld* board = game->navigator.spielfeld())
            turns += TestAccess::board(*board).state().Runde;
        wouldHaveEnded += monkey.wouldHaveEnded;
        closes += monkey.closesSent;

        // The label the monkey kept away from does end the game.
        QWidget* window = test::visibleWindow(game->navigator);
        if (window->objectName() == u"Wilkommen" || window->objectName() == u"Spielfeld") {
            auto* end = control(
                window, window == game->navigator.spielfeld() ? SpielfeldNames::Label2 : WilkommenNames::Label2);
            QVERIFY(end);
            const qsizetype before = game->ends.size();
            QTest::mouseClick(end, Qt::LeftButton);
            QCOMPARE(game->ends.size(), before + 1);
        }
    }

    QString summary;
    for (const auto& [window, times] : shown)
        summary += QStringLiteral(" %1 %2x").arg(window).arg(times);
    qInfo("%lld events in %d games, %lld turns; windows shown:%s; %d end-label clicks skipped, %d close requests",
        events, games, turns, qPrintable(summary), wouldHaveEnded, closes);

    // A monkey that never got past the welcome window would prove nothing.
    if (events >= 20000) {
        for (const QString& name : windowNames())
            QVERIFY2(shown[name] > 0, qPrintable(name));
        QVERIFY(turns >= 160);
    }
}

QTEST_MAIN(TestMonkey)
#include "tst_monkey.moc"
