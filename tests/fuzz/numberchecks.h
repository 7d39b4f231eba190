#pragma once

// What must hold for any text read as a number, in each locale the game may run in. Shared by
// the libFuzzer targets and by the corpus replay of the ordinary test build, so that both judge
// the same input the same way. Each check returns a description of the first broken rule, or
// nothing.

#include "core/numbers.h"
#include "core/players.h"
#include "welcome/playercount.h"

#include <QLocale>
#include <QRegularExpression>
#include <QString>
#include <QStringView>

#include <bit>
#include <cfloat>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace kelvarn::fuzz {

// The grammar of a number in one locale, written down a second time as a regular expression
// so that the hand-written reader is checked against something it does not share code with.
struct NumberLocale {
    explicit NumberLocale(const char* name)
        : locale(QString::fromLatin1(name))
    {
        const QString d = QRegularExpression::escape(locale.decimalPoint());
        const QString g = QRegularExpression::escape(locale.groupSeparator());
        const QString minus = QRegularExpression::escape(locale.negativeSign());
        const QString plus = QRegularExpression::escape(locale.positiveSign());
        // A group separator may follow any integer digit, even several in a row or right
        // before the decimal separator; the mantissa needs one digit somewhere.
        grammar.setPattern(QStringLiteral("^[ \\t]*(?<sign>-|\\+|%1|%2)?"
                                          "(?<mant>[0-9](?:[0-9]|%3)*(?:%4[0-9]*)?|%4[0-9]+)"
                                          "(?:[eE](?<exp>[+-]?[0-9]+))?[ \\t]*\\z")
                               .arg(minus, plus, g, d));
        grammar.optimize();
    }

    QLocale locale;
    QRegularExpression grammar;
};

inline const std::vector<NumberLocale>& numberLocales()
{
    static const std::vector<NumberLocale> all = [] {
        std::vector<NumberLocale> v;
        for (const char* name : { "en_US", "de_DE", "fr_FR", "de_CH" })
            v.emplace_back(name);
        return v;
    }();
    return all;
}

// Beyond this the regular expression is not asked: its backtracking is not linear.
inline constexpr qsizetype grammarCheckLimit = 4096;

inline QString describe(QStringView text)
{
    QString shown;
    const qsizetype limit = 120;
    for (qsizetype i = 0; i < text.size() && i < limit; ++i) {
        const QChar c = text[i];
        if (c.unicode() >= 0x20 && c.unicode() < 0x7f)
            shown += c;
        else
            shown += QStringLiteral("\\u%1").arg(uint(c.unicode()), 4, 16, QLatin1Char('0'));
    }
    if (text.size() > limit)
        shown += QStringLiteral("... (%1 characters)").arg(text.size());
    return u'"' + shown + u'"';
}

inline QString show(const std::optional<double>& value)
{
    if (!value)
        return QStringLiteral("no number");
    return QString::number(*value, 'g', 17) + (std::signbit(*value) ? QStringLiteral(" (negative)") : QString());
}

// Equal including the sign of zero.
inline bool same(const std::optional<double>& a, const std::optional<double>& b)
{
    if (a.has_value() != b.has_value())
        return false;
    return !a || std::bit_cast<std::uint64_t>(*a) == std::bit_cast<std::uint64_t>(*b);
}

// The nearest whole number with halves to the even neighbour, computed without the rounding
// mode of the reader.
template<typename Int>
std::optional<Int> nearestInteger(double value)
{
    const double below = std::floor(value);
    const double fraction = value - below;
    double whole = below;
    if (fraction > 0.5 || (fraction == 0.5 && std::fmod(below, 2.0) != 0.0))
        whole = below + 1.0;
    if (whole < -32768.0 * 65536.0 * 65536.0 || whole > 32768.0 * 65536.0 * 65536.0)
        return std::nullopt; // far outside any of the two types; avoids a wild cast below
    const auto wide = static_cast<std::int64_t>(whole);
    if (wide < std::numeric_limits<Int>::min() || wide > std::numeric_limits<Int>::max())
        return std::nullopt;
    return static_cast<Int>(wide);
}

// The grammar's verdict on a text and, where it is a number, the value the standard library
// reads from the same digits with the point and the exponent spelled the C way.
struct GrammarVerdict {
    bool number = false;
    std::optional<double> value; // empty: out of the range of a double
    bool overflow = false; // out of range because too large (else too small)
};

inline GrammarVerdict grammarVerdict(QStringView text, const NumberLocale& nl)
{
    GrammarVerdict verdict;
#if QT_VERSION >= QT_VERSION_CHECK(6, 5, 0)
    const auto match = nl.grammar.matchView(text);
#else
    const auto match = nl.grammar.match(text);
#endif
    if (!match.hasMatch())
        return verdict;
    verdict.number = true;

    std::string canonical;
    if (match.capturedView(u"sign") == u"-" || match.capturedView(u"sign") == nl.locale.negativeSign())
        canonical += '-';
    const QStringView decimal = nl.locale.decimalPoint();
    const QStringView group = nl.locale.groupSeparator();
    const QStringView mantissa = match.capturedView(u"mant");
    std::int64_t integerDigits = 0; // significant digits before the decimal separator
    std::int64_t leadingFractionZeros = 0;
    bool inFraction = false;
    bool seenNonZero = false;
    for (qsizetype i = 0; i < mantissa.size();) {
        if (mantissa.sliced(i).startsWith(decimal)) {
            canonical += '.';
            inFraction = true;
            i += decimal.size();
        } else if (!inFraction && mantissa.sliced(i).startsWith(group)) {
            i += group.size();
        } else {
            const char digit = char(mantissa[i].unicode());
            canonical += digit;
            seenNonZero = seenNonZero || digit != '0';
            if (!inFraction && seenNonZero)
                ++integerDigits;
            if (inFraction && !seenNonZero)
                ++leadingFractionZeros;
            ++i;
        }
    }
    std::int64_t exponent = 0;
    if (match.hasCaptured(u"exp")) {
        const QStringView e = match.capturedView(u"exp");
        canonical += 'e';
        canonical += e.toString().toStdString();
        // Only the rough size matters here, to tell an overflow from an underflow.
        bool negativeExponent = e.startsWith(u'-');
        const QStringView digits = e.startsWith(u'-') || e.startsWith(u'+') ? e.sliced(1) : e;
        for (QChar c : digits) {
            exponent = exponent * 10 + (c.unicode() - u'0');
            if (exponent > 1'000'000'000'000)
                break;
        }
        if (negativeExponent)
            exponent = -exponent;
    }
    double value = 0.0;
    const char* first = canonical.data();
    const char* last = canonical.data() + canonical.size();
    const auto [ptr, ec] = std::from_chars(first, last, value);
    if (ec == std::errc() && ptr == last) {
        verdict.value = value;
    } else if (ec == std::errc::result_out_of_range) {
        const std::int64_t magnitude = seenNonZero ? (integerDigits > 0 ? integerDigits : -leadingFractionZeros) + exponent : -1;
        verdict.overflow = magnitude > 0;
    } else {
        verdict.value = std::nullopt;
        verdict.number = false; // cannot happen: the pattern admits only what from_chars reads
    }
    return verdict;
}

// Checks one locale's reading of one text against every rule of the game's number forms.
inline std::optional<QString> checkNumberIn(QStringView text, const NumberLocale& nl)
{
    const QLocale& locale = nl.locale;
    const auto failure = [&](const QString& what) {
        return std::optional<QString>(QStringLiteral("%1 in %2 for %3").arg(what, locale.name(), describe(text)));
    };

    const std::optional<double> value = readNumber(text, locale);
    if (value && !std::isfinite(*value))
        return failure(QStringLiteral("readNumber gave a value that is not finite: ") + show(value));

    // Blanks before and after are ignored.
    const QString padded = QStringLiteral(" \t ") + text.toString() + QStringLiteral("\t  ");
    const auto paddedValue = readNumber(padded, locale);
    if (!same(value, paddedValue))
        return failure(QStringLiteral("blanks around changed the reading: %1 became %2").arg(show(value), show(paddedValue)));

    // The grammar, read a second way.
    if (text.size() <= grammarCheckLimit) {
        const GrammarVerdict verdict = grammarVerdict(text, nl);
        if (!verdict.number && value)
            return failure(QStringLiteral("readNumber read %1 from a text that is no number").arg(show(value)));
        if (verdict.number && verdict.value && !same(value, verdict.value))
            return failure(QStringLiteral("readNumber read %1, the digits say %2").arg(show(value), show(verdict.value)));
        if (verdict.number && !verdict.value && verdict.overflow && value)
            return failure(QStringLiteral("readNumber read %1 from a number beyond the range").arg(show(value)));
        if (verdict.number && !verdict.value && !verdict.overflow && (!value || std::fabs(*value) >= DBL_MIN))
            return failure(QStringLiteral("readNumber read %1 from a number below the smallest normal double").arg(show(value)));
    }

    // The integer readers round the same reading to the nearest, halves to even.
    const auto int16 = readInt16(text, locale);
    const auto expected16 = value ? nearestInteger<std::int16_t>(*value) : std::nullopt;
    if (int16 != expected16)
        return failure(QStringLiteral("readInt16 gave %1, expected %2 from %3")
                           .arg(int16 ? QString::number(*int16) : QStringLiteral("nothing"),
                               expected16 ? QString::number(*expected16) : QStringLiteral("nothing"), show(value)));
    const auto int32 = readInt32(text, locale);
    const auto expected32 = value ? nearestInteger<std::int32_t>(*value) : std::nullopt;
    if (int32 != expected32)
        return failure(QStringLiteral("readInt32 gave %1, expected %2 from %3")
                           .arg(int32 ? QString::number(*int32) : QStringLiteral("nothing"),
                               expected32 ? QString::number(*expected32) : QStringLiteral("nothing"), show(value)));

    // The welcome window's count: the whole part of the reading, accepted from 1 to 20.
    const auto count = readPlayerCount(text, locale);
    std::optional<int> expectedCount;
    if (value && std::floor(*value) >= minPlayers && std::floor(*value) <= maxPlayers)
        expectedCount = int(std::floor(*value));
    if (count != expectedCount)
        return failure(QStringLiteral("readPlayerCount gave %1, expected %2 from %3")
                           .arg(count ? QString::number(*count) : QStringLiteral("nothing"),
                               expectedCount ? QString::number(*expectedCount) : QStringLiteral("nothing"), show(value)));
    if (count && (*count < 1 || *count > 20))
        return failure(QStringLiteral("accepted a count outside 1..20: %1").arg(*count));
    if (count && playerCountText(*count, locale) != QString::number(*count))
        return failure(QStringLiteral("the count %1 is written as %2").arg(*count).arg(playerCountText(*count, locale)));

    if (!value)
        return std::nullopt;

    // Written by the floating-number rule, the value reads back as itself to 15 digits.
    const QString written = formatNumber(*value, locale);
    const QString decimal = locale.decimalPoint();
    for (QChar c : written) {
        const bool allowed = (c >= u'0' && c <= u'9') || c == u'-' || c == u'+' || c == u'E' || QStringView(&c, 1) == decimal;
        if (!allowed)
            return failure(QStringLiteral("formatNumber(%1) wrote %2").arg(show(value), describe(written)));
    }
    const qsizetype exponentAt = written.indexOf(u'E');
    const QStringView mantissa = QStringView(written).first(exponentAt < 0 ? written.size() : exponentAt);
    if (mantissa.contains(decimal) && (mantissa.endsWith(u'0') || mantissa.endsWith(decimal)))
        return failure(QStringLiteral("formatNumber(%1) left trailing zeros: %2").arg(show(value), describe(written)));
    int significant = 0;
    bool leading = true;
    for (QChar c : mantissa) {
        if (c < u'0' || c > u'9')
            continue;
        leading = leading && c == u'0';
        if (!leading)
            ++significant;
    }
    if (significant > 15)
        return failure(QStringLiteral("formatNumber(%1) wrote more than 15 digits: %2").arg(show(value), describe(written)));
    if (*value == std::floor(*value) && std::fabs(*value) < 1e15
        && written != QString::number(static_cast<qint64>(*value)))
        return failure(QStringLiteral("formatNumber(%1) wrote a whole number as %2").arg(show(value), describe(written)));
    if (mantissa.contains(decimal) && exponentAt < 0 && std::fabs(*value) < 0.5
        && !mantissa.startsWith(QString(QStringLiteral("0") + decimal)) && !mantissa.startsWith(QString(QStringLiteral("-0") + decimal)))
        return failure(QStringLiteral("formatNumber(%1) wrote no 0 before the separator: %2").arg(show(value), describe(written)));

    const auto reread = readNumber(written, locale);
    // 15 digits round the very largest doubles up beyond the range; such a text is no number
    // for the reader. The game never writes a value that large.
    const bool roundsBeyondRange = std::fabs(*value) > 1.797693134862315e308;
    if (!reread && !roundsBeyondRange)
        return failure(QStringLiteral("formatNumber(%1) wrote %2, which reads as no number").arg(show(value), describe(written)));
    if (reread) {
        if (formatNumber(*reread, locale) != written)
            return failure(QStringLiteral("formatNumber(%1) wrote %2, which reads as %3 and is written again differently")
                               .arg(show(value), describe(written), show(reread)));
        const double error = std::fabs(*reread - *value);
        if (error > std::fabs(*value) * 1e-14 && !(std::fabs(*value) < 1e-290 && error < 1e-300))
            return failure(QStringLiteral("formatNumber(%1) wrote %2, which reads back as %3")
                               .arg(show(value), describe(written), show(reread)));
    }
    return std::nullopt;
}

// All locales; a text of plain digits with an optional sign means the same in each of them.
inline std::optional<QString> checkNumber(QStringView text)
{
    std::optional<double> first;
    bool plain = false;
    {
        qsizetype at = 0;
        while (at < text.size() && (text[at] == u' ' || text[at] == u'\t'))
            ++at;
        if (at < text.size() && (text[at] == u'-' || text[at] == u'+'))
            ++at;
        qsizetype digits = 0;
        while (at < text.size() && text[at] >= u'0' && text[at] <= u'9') {
            ++at;
            ++digits;
        }
        while (at < text.size() && (text[at] == u' ' || text[at] == u'\t'))
            ++at;
        plain = digits > 0 && at == text.size();
    }
    bool firstLocale = true;
    for (const NumberLocale& nl : numberLocales()) {
        if (auto broken = checkNumberIn(text, nl))
            return broken;
        if (plain) {
            // No number only when beyond the range, and then in every locale.
            const auto value = readNumber(text, nl.locale);
            if (!firstLocale && !same(first, value))
                return QStringLiteral("plain digits %1 read as %2 in %3 but %4 in %5")
                    .arg(describe(text), show(value), nl.locale.name(), show(first), numberLocales().front().locale.name());
            first = value;
            firstLocale = false;
        }
    }
    return std::nullopt;
}

// The fuzzer's bytes both ways: as UTF-8, and as raw UTF-16 code units (unpaired surrogates and
// all).
inline QString fromUtf8Bytes(const std::uint8_t* data, std::size_t size)
{
    return QString::fromUtf8(reinterpret_cast<const char*>(data), qsizetype(size));
}

inline QString fromUtf16Bytes(const std::uint8_t* data, std::size_t size)
{
    QString text(qsizetype(size / 2), Qt::Uninitialized);
    for (std::size_t i = 0; i + 1 < size; i += 2)
        text[qsizetype(i / 2)] = QChar(char16_t(data[i] | (data[i + 1] << 8)));
    return text;
}

} // namespace kelvarn::fuzz
