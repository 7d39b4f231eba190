#include "drinktimer/records.h"

#include "core/runtimeerror.h"
#include "drinktimer/stopwatch.h"
#include "core/numbers.h"

namespace kelvarn {

namespace {
using Field = Scoreboard::Field;

bool holdsInitialText(const Scoreboard& scoreboard, Field field)
{
    return scoreboard.text(field) == Scoreboard::initialText(field);
}
} // namespace

bool Records::anyDrinkTimed() const
{
    // The first timed drink writes one time into both time fields, and that one text cannot be
    // both "9.99" and "0"; afterwards the fastest never exceeds the slowest, so the pair of
    // initial texts cannot come back. The player fields are checked as well, which costs nothing.
    return !(holdsInitialText(m_scoreboard, Field::SchnellstesB)
             && holdsInitialText(m_scoreboard, Field::LangsamstesB)
             && holdsInitialText(m_scoreboard, Field::SchnellstesBSpieler)
             && holdsInitialText(m_scoreboard, Field::LangsamstesBSpieler));
}

Records::Change Records::recordDrink(const QString& time)
{
    const auto value = readTime(time, m_scoreboard.locale());
    if (!value)
        runtimeError(QStringLiteral("Zeit holds no time: \"%1\"").arg(time));
    const QString drinker = m_scoreboard.text(Field::Trinker);

    if (!anyDrinkTimed()) {
        m_scoreboard.setText(Field::LangsamstesB, time);
        m_scoreboard.setText(Field::LangsamstesBSpieler, drinker);
        m_scoreboard.setText(Field::SchnellstesB, time);
        m_scoreboard.setText(Field::SchnellstesBSpieler, drinker);
        return Change::Both;
    }

    // Both records are read before either is written, so the one test cannot see the other's
    // update.
    const bool slower = *value > recordedTime(Field::LangsamstesB);
    const bool faster = *value < recordedTime(Field::SchnellstesB);
    if (slower) {
        m_scoreboard.setText(Field::LangsamstesB, time);
        m_scoreboard.setText(Field::LangsamstesBSpieler, drinker);
    }
    if (faster) {
        m_scoreboard.setText(Field::SchnellstesB, time);
        m_scoreboard.setText(Field::SchnellstesBSpieler, drinker);
    }
    if (slower && faster)
        return Change::Both;
    if (slower)
        return Change::Slowest;
    return faster ? Change::Fastest : Change::None;
}

std::optional<double> Records::readTime(QStringView text, const QLocale& locale)
{
    if (text == Stopwatch::initialText || text == Scoreboard::initialText(Field::SchnellstesB))
        return readNumber(text, QLocale::c());
    return readNumber(text, locale);
}

double Records::recordedTime(Field field) const
{
    const auto value = readTime(m_scoreboard.text(field), m_scoreboard.locale());
    if (!value)
        runtimeError(QStringLiteral("%1 holds no time: \"%2\"")
                         .arg(QLatin1String(Scoreboard::name(field)), m_scoreboard.text(field)));
    return *value;
}

} // namespace kelvarn
