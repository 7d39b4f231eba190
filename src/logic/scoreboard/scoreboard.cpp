#include "scoreboard/scoreboard.h"

#include "core/runtimeerror.h"
#include "core/numbers.h"

namespace kelvarn {

namespace {
constexpr std::size_t indexOf(Scoreboard::Field field)
{
    return static_cast<std::size_t>(field);
}

} // namespace

Scoreboard::Scoreboard(const QLocale& locale, QObject* parent)
    : QObject(parent)
    , m_locale(locale)
{
    for (const auto& info : fields)
        m_texts[indexOf(info.field)] = QString::fromUtf16(info.initialText);
}

const QString& Scoreboard::text(Field field) const
{
    return m_texts[indexOf(field)];
}

void Scoreboard::setText(Field field, const QString& text)
{
    QString& slot = m_texts[indexOf(field)];
    if (slot == text)
        return;
    slot = text;
    Q_EMIT fieldChanged(field, slot);
}

void Scoreboard::setInteger(Field field, std::int64_t value)
{
    setText(field, formatInteger(value));
}

double Scoreboard::number(Field field) const
{
    const auto value = readNumber(text(field), m_locale);
    if (!value)
        runtimeError(QStringLiteral("%1 holds no number: \"%2\"").arg(QLatin1String(name(field)), text(field)));
    return *value;
}

std::int16_t Scoreboard::int16(Field field) const
{
    const auto value = toInt16(number(field));
    if (!value)
        runtimeError(QStringLiteral("Overflow reading %1").arg(QLatin1String(name(field))));
    return *value;
}

std::int32_t Scoreboard::int32(Field field) const
{
    const auto value = toInt32(number(field));
    if (!value)
        runtimeError(QStringLiteral("Overflow reading %1").arg(QLatin1String(name(field))));
    return *value;
}

const char* Scoreboard::name(Field field)
{
    return fields[indexOf(field)].name;
}

QString Scoreboard::initialText(Field field)
{
    return QString::fromUtf16(fields[indexOf(field)].initialText);
}

} // namespace kelvarn
