#include "board/board.h"

#include "board/dice.h"
#include "board/penalty.h"
#include "core/clock.h"
#include "core/randomsource.h"
#include "core/runtimeerror.h"
#include "core/numbers.h"
#include "core/players.h"
#include "scoreboard/scoreboard.h"

#include <cmath>
#include <limits>

namespace kelvarn {

namespace {
using Field = Scoreboard::Field;

constexpr std::int16_t rollsPerDie = 15;

// Every step on a 16-bit counter is checked: an overflow is a run-time error that ends the game,
// never a wrapped player number or tally.
std::int16_t checkedAdd(std::int16_t value, int delta)
{
    // Summed in int, where 32767 + 1 is 32768 and can be held against the limits before the value
    // is narrowed.
    const int sum = value + delta;
    if (sum < std::numeric_limits<std::int16_t>::min() || sum > std::numeric_limits<std::int16_t>::max())
        runtimeError(QStringLiteral("Overflow"));
    return static_cast<std::int16_t>(sum);
}

std::int64_t checkedAdd(std::int64_t value, std::int64_t delta)
{
    std::int64_t sum = 0;
    if (__builtin_add_overflow(value, delta, &sum))
        runtimeError(QStringLiteral("Overflow"));
    return sum;
}

QString text(const char16_t* piece)
{
    return QString::fromUtf16(piece);
}
} // namespace

Board::Board(Scoreboard& scoreboard, Clock& clock, RandomSource& random, QObject* parent)
    : QObject(parent)
    , m_scoreboard(scoreboard)
    , m_clock(clock)
    , m_random(random)
{
}

std::int16_t Board::slotFace(int slot) const
{
    // Read by the window with its own slot numbers; anything else is no slot and shows no face,
    // never a read past the array.
    if (slot < 1 || slot > 3)
        return 0;
    return m_slots[static_cast<std::size_t>(slot - 1)];
}

bool Board::dieTimerRunning(int die) const
{
    if (die < 1 || die > 3)
        return false;
    return m_dieTimers[static_cast<std::size_t>(die - 1)];
}

// Gives a reference, so callers reset and raise a tally in place. Player numbers are the indexes
// themselves, with no shift by one.
std::int64_t& Board::getrunken(std::int64_t index)
{
    if (index < 0 || index > maxPlayers)
        runtimeError(QStringLiteral("Index %1 out of range 0..%2 of Getrunken").arg(index).arg(maxPlayers));
    return m_state.Getrunken[static_cast<std::size_t>(index)];
}

void Board::newGame()
{
    m_random.mixTime(m_clock.secondsSinceMidnight());

    const double players = m_scoreboard.number(Field::AnzSpieler);
    for (std::int64_t i = 1; static_cast<double>(i) <= players; ++i)
        getrunken(i) = 0;

    m_state.WurfNr = 1;
    m_state.Richtung = Direction::Ascending;

    const double n = m_scoreboard.number(Field::AnzSpieler);
    const float r = m_random.next();
    // Spreads the random number over the seats: with 4 players, 0.5 gives 4 * 0.5 + 1 = 3, and 0.1
    // gives 1.4, floored to seat 1.
    const auto first = toInt16(std::floor(n * static_cast<double>(r) + 1.0));
    if (!first)
        runtimeError(QStringLiteral("Overflow"));
    m_state.AmZug = *first;

    m_aktion = text(welcomeMessage.begin) + formatInteger(m_state.AmZug) + text(welcomeMessage.end);

    m_state.Naechster = seatAfter(m_state.AmZug);

    m_state.Zusatztakt = false;
    Q_EMIT changed();
}

void Board::clickWurf()
{
    // Each click is refused while its button is disabled, whoever calls it: a late press from a
    // screen reader, or a window that forgot to look.
    if (!m_cmdWURFEnabled)
        return;
    switch (m_state.WurfNr) {
    case 1:
        m_dieTimers[0] = true;
        m_state.WurfNr = 2;
        break;
    case 2:
        m_dieTimers[1] = true;
        m_state.WurfNr = 3;
        break;
    case 3:
        m_dieTimers[2] = true;
        m_state.WurfNr = 1;
        m_cmdWURFEnabled = false;
        break;
    default:
        break;
    }
    Q_EMIT changed();
}

void Board::tickWurf(int die)
{
    Q_ASSERT(die >= 1 && die <= 3);
    // A tick that arrives after its die has stopped is dropped; with the count back at 0 it would
    // roll the resting die again.
    if (die < 1 || die > 3 || !m_dieTimers[static_cast<std::size_t>(die - 1)])
        return;
    if (die == 3)
        tickWurf3();
    else
        rollTick(die);
    Q_EMIT changed();
}

// Ticks 1 to 15 each show a new face; tick 16 only sets the count back to 0 and stops the die, so
// the fifteenth face is the result.
void Board::rollTick(int die)
{
    m_random.mixTime(m_clock.secondsSinceMidnight());

    const auto index = static_cast<std::size_t>(die - 1);
    std::int16_t& takt = die == 1 ? m_state.Takt1 : m_state.Takt2;
    std::int16_t& augen = die == 1 ? m_state.Augen1 : m_state.Augen2;
    if (takt >= rollsPerDie) {
        takt = 0;
        m_dieTimers[index] = false;
        return;
    }
    augen = rollFace(m_random.next());
    takt = checkedAdd(takt, 1);
    m_slots[index] = augen;
}

std::int16_t Board::seatAfter(std::int16_t seat) const
{
    // Wraps round the table: with 4 players, seat 4 ascending gives 5, which becomes 1, and seat 1
    // descending gives 0, which becomes 4.
    std::int16_t next = checkedAdd(seat, m_state.Richtung == Direction::Descending ? -1 : 1);
    if (m_scoreboard.number(Field::AnzSpieler) < next)
        next = 1;
    if (next < 1)
        next = m_scoreboard.int16(Field::AnzSpieler);
    return next;
}

void Board::tickWurf3()
{
    m_random.mixTime(m_clock.secondsSinceMidnight());

    // Kept current on every tick, so the judging finds the next player ready.
    m_state.Naechster = seatAfter(m_state.AmZug);

    if (m_state.Takt3 <= rollsPerDie - 1) {
        m_state.Augen3 = rollFace(m_random.next());
        m_state.Takt3 = checkedAdd(m_state.Takt3, 1);
        m_slots[2] = m_state.Augen3;
        // A last roll of 2 to 5 earns one more roll; that one stands whatever it shows.
        if (!m_state.Zusatztakt && m_state.Takt3 == rollsPerDie && m_state.Augen3 != 1 && m_state.Augen3 != 6) {
            // Back to 14, so the next tick rolls a sixteenth time. Zusatztakt keeps that roll from
            // earning another, and tick 17 judges the throw.
            m_state.Takt3 = rollsPerDie - 1;
            m_state.Zusatztakt = true;
        }
        return;
    }

    m_state.Takt3 = 0;
    m_dieTimers[2] = false;
    // The standings come first: the rule may make SpWenigste drink, and that is the player with
    // the fewest before this throw's units are added.
    StandBerechnen();
    WurfAuswerten();
}

void Board::StandBerechnen()
{
    // A tally below 9999 beats this start value, so the fewest is found afresh each time. With
    // tallies 3, 1 and 1, player 1 takes the title, then player 2; player 3 only ties and does
    // not.
    m_scoreboard.setText(Field::AnzWenigste, QStringLiteral("9999"));

    const double players = m_scoreboard.number(Field::AnzSpieler);
    for (std::int64_t i = 1; static_cast<double>(i) <= players; ++i) {
        // Read from the fields each time: the record of the most carries over from earlier
        // recomputes, and only a strictly greater amount takes the title away.
        if (m_scoreboard.number(Field::AnzMeiste) < static_cast<double>(getrunken(i))) {
            m_scoreboard.setInteger(Field::SpMeiste, i);
            m_scoreboard.setInteger(Field::AnzMeiste, getrunken(i));
        }
        if (m_scoreboard.number(Field::AnzWenigste) > static_cast<double>(getrunken(i))) {
            m_scoreboard.setInteger(Field::SpWenigste, i);
            m_scoreboard.setInteger(Field::AnzWenigste, getrunken(i));
        }
    }

    m_scoreboard.setInteger(Field::insBier, m_state.GesamtBier);
    m_scoreboard.setInteger(Field::Runden, m_state.Runde);
}

QString Board::seatText(Seat seat) const
{
    switch (seat) {
    case Seat::Nobody:
        return {};
    case Seat::Naechster:
        return formatInteger(m_state.Naechster);
    case Seat::AmZug:
        return formatInteger(m_state.AmZug);
    case Seat::SpWenigste:
        return m_scoreboard.text(Field::SpWenigste);
    }
    return {};
}

void Board::WurfAuswerten()
{
    const Rule& rule = findRule(m_state.Augen1, m_state.Augen2, m_state.Augen3);

    if (rule.effect == RuleEffect::Richtungswechsel) {
        m_state.Richtung = reversed(m_state.Richtung);
        m_state.Naechster = seatAfter(m_state.AmZug);
    }

    m_aktion = text(rule.messageBegin) + seatText(rule.named) + text(rule.messageEnd);

    if (rule.drinkDue()) {
        // The seat's number as decimal text, the least drinker's text copied unchanged.
        m_scoreboard.setText(Field::Trinker, seatText(rule.drinker));
        // The scoreboard is the one record of who drinks, for the tally as for the drink timer.
        std::int64_t& tally = getrunken(m_scoreboard.int32(Field::Trinker));
        tally = checkedAdd(tally, std::int64_t { rule.units });
        m_state.GesamtBier = checkedAdd(m_state.GesamtBier, std::int64_t { rule.units });
        m_icon = rule.icon;
        m_messenEnabled = true;
    } else if (rule.icon) {
        m_icon = rule.icon;
    }

    if (rule.effect == RuleEffect::Nochmal)
        m_state.Nochmal = true;

    m_ausgefuehrtEnabled = !m_messenEnabled;
    m_state.Zusatztakt = false;
}

void Board::clickMessen()
{
    if (!m_messenEnabled)
        return;
    m_messenEnabled = false;
    Q_EMIT changed();
}

void Board::enableAusgefuehrt()
{
    m_ausgefuehrtEnabled = true;
    Q_EMIT changed();
}

void Board::clickStandings()
{
    StandBerechnen();
    Q_EMIT changed();
}

void Board::clickAusgefuehrt()
{
    if (!m_ausgefuehrtEnabled)
        return;
    m_cmdWURFEnabled = true;
    m_ausgefuehrtEnabled = false;
    m_slots = {};

    // After a triple the thrower stays; otherwise the turn passes one seat on.
    if (m_state.Nochmal)
        m_state.Nochmal = false;
    else
        m_state.AmZug = seatAfter(m_state.AmZug);

    m_scoreboard.setInteger(Field::AktSpieler, m_state.AmZug);

    const std::int64_t current = m_scoreboard.int32(Field::AktSpieler);
    m_aktion = text(turnMessage.begin) + formatInteger(m_state.AmZug) + text(turnMessage.middle)
        + formatInteger(getrunken(current)) + text(turnMessage.end);

    m_state.Runde = checkedAdd(m_state.Runde, std::int64_t { 1 });
    if (isPenaltyTurn(m_state.Runde))
        Q_EMIT penaltyDue();

    m_icon.reset();
    Q_EMIT changed();
}

} // namespace kelvarn
