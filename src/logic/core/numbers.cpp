#include "core/numbers.h"

#include <array>
#include <charconv>
#include <cmath>
#include <limits>
#include <string>

namespace kelvarn {

namespace {

bool isBlank(QChar c)
{
    return c == u' ' || c == u'\t';
}

bool isDigit(QChar c)
{
    return c >= u'0' && c <= u'9';
}

// Where a separator of the locale is longer than one character, it is matched as a whole.
bool startsWithAt(QStringView text, qsizetype at, QStringView what)
{
    return !what.isEmpty() && text.size() - at >= what.size() && text.sliced(at, what.size()) == what;
}

// A double has at most 17 significant digits; keeping a few hundred more than that, plus one
// sticky digit for whatever was dropped, rounds exactly like the whole text would.
constexpr std::size_t keptDigits = 800;
// Decimal exponents beyond this all mean the same overflow or underflow. It lies far beyond
// any shift the digits of a text can make up for (a text would need 10^15 characters), and far
// enough below the range of the counters that adding the digits' shift cannot overflow.
constexpr std::int64_t exponentLimit = 1'000'000'000'000'000;

template<typename Int>
std::optional<Int> toInteger(double value)
{
    if (!std::isfinite(value))
        return std::nullopt;
    const double rounded = std::nearbyint(value); // the default rounding mode: halves to even
    if (rounded < double(std::numeric_limits<Int>::min()) || rounded > double(std::numeric_limits<Int>::max()))
        return std::nullopt;
    return static_cast<Int>(rounded);
}

} // namespace

QString formatInteger(std::int64_t value)
{
    return QString::number(value);
}

QString formatNumber(double value, const QLocale& locale)
{
    if (value == 0.0 || !std::isfinite(value)) {
        if (value == 0.0)
            return QStringLiteral("0");
        if (std::isnan(value))
            return QStringLiteral("NaN");
        return value > 0 ? QStringLiteral("Infinity") : QStringLiteral("-Infinity");
    }
    std::array<char, 64> buffer {};
    const auto [end, ec] = std::to_chars(buffer.data(), buffer.data() + buffer.size(), value,
                                         std::chars_format::general, 15);
    Q_ASSERT(ec == std::errc());
    QString text;
    text.reserve(int(end - buffer.data()));
    for (const char* p = buffer.data(); p != end; ++p) {
        if (*p == '.')
            text += locale.decimalPoint();
        else if (*p == 'e')
            text += u'E';
        else
            text += QLatin1Char(*p);
    }
    return text;
}

std::optional<double> readNumber(QStringView text, const QLocale& locale)
{
    const QString decimalPoint = locale.decimalPoint();
    const QString groupSeparator = locale.groupSeparator();
    const QString negativeSign = locale.negativeSign();
    const QString positiveSign = locale.positiveSign();

    qsizetype at = 0;
    qsizetype end = text.size();
    while (at < end && isBlank(text[at]))
        ++at;
    while (end > at && isBlank(text[end - 1]))
        --end;
    text = text.first(end);

    bool negative = false;
    if (at < end && (text[at] == u'-' || startsWithAt(text, at, negativeSign))) {
        negative = true;
        at += text[at] == u'-' ? 1 : negativeSign.size();
    } else if (at < end && (text[at] == u'+' || startsWithAt(text, at, positiveSign))) {
        at += text[at] == u'+' ? 1 : positiveSign.size();
    }

    // The significant digits, without leading zeros, and where the decimal point falls among them.
    std::string digits;
    std::int64_t pointShift = 0; // integer digits dropped beyond keptDigits, minus fraction digits kept
    bool anyDigit = false;
    bool droppedNonZero = false;
    auto takeDigit = [&](char d, bool inFraction) {
        anyDigit = true;
        if (digits.empty() && d == '0') {
            if (inFraction)
                --pointShift;
            return;
        }
        if (digits.size() < keptDigits) {
            digits.push_back(d);
            if (inFraction)
                --pointShift;
        } else {
            droppedNonZero = droppedNonZero || d != '0';
            if (!inFraction)
                ++pointShift;
        }
    };

    bool integerDigit = false;
    while (at < end) {
        if (isDigit(text[at])) {
            takeDigit(char(text[at].unicode()), false);
            integerDigit = true;
            ++at;
        } else if (integerDigit && startsWithAt(text, at, groupSeparator) && groupSeparator != decimalPoint) {
            at += groupSeparator.size();
        } else {
            break;
        }
    }
    if (at < end && startsWithAt(text, at, decimalPoint)) {
        at += decimalPoint.size();
        while (at < end && isDigit(text[at])) {
            takeDigit(char(text[at].unicode()), true);
            ++at;
        }
    }
    if (!anyDigit)
        return std::nullopt;

    std::int64_t exponent = 0;
    if (at < end && (text[at] == u'E' || text[at] == u'e')) {
        ++at;
        bool negativeExponent = false;
        if (at < end && (text[at] == u'-' || text[at] == u'+')) {
            negativeExponent = text[at] == u'-';
            ++at;
        }
        if (at == end || !isDigit(text[at]))
            return std::nullopt;
        while (at < end && isDigit(text[at])) {
            if (exponent < exponentLimit)
                exponent = exponent * 10 + (text[at].unicode() - u'0');
            ++at;
        }
        if (negativeExponent)
            exponent = -exponent;
    }
    if (at != end)
        return std::nullopt;

    if (digits.empty())
        return negative ? -0.0 : 0.0;
    if (droppedNonZero)
        digits.push_back('1');
    const std::int64_t scale = exponent + pointShift - (droppedNonZero ? 1 : 0);
    // Far outside the range of a double either way: the magnitude is set by the digit count.
    const std::int64_t magnitude = scale + std::int64_t(digits.size());
    if (magnitude > 400)
        return std::nullopt;
    if (magnitude < -400)
        return negative ? -0.0 : 0.0;

    std::string canonical = std::move(digits);
    canonical += 'e';
    canonical += std::to_string(scale);
    double value = 0.0;
    const auto [ptr, ec] = std::from_chars(canonical.data(), canonical.data() + canonical.size(), value);
    if (ec == std::errc::result_out_of_range) {
        if (magnitude > 0)
            return std::nullopt;
        value = 0.0;
    } else if (ec != std::errc() || ptr != canonical.data() + canonical.size()) {
        return std::nullopt;
    }
    return negative ? -value : value;
}

std::optional<std::int16_t> toInt16(double value)
{
    return toInteger<std::int16_t>(value);
}

std::optional<std::int32_t> toInt32(double value)
{
    return toInteger<std::int32_t>(value);
}

std::optional<std::int16_t> readInt16(QStringView text, const QLocale& locale)
{
    const auto number = readNumber(text, locale);
    return number ? toInt16(*number) : std::nullopt;
}

std::optional<std::int32_t> readInt32(QStringView text, const QLocale& locale)
{
    const auto number = readNumber(text, locale);
    return number ? toInt32(*number) : std::nullopt;
}

} // namespace kelvarn
