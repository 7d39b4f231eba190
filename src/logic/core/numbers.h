#pragma once

// The game keeps every shared value as text. These are the conversions between that text
// and numbers, all of them taking the locale whose separators apply.

#include <QLocale>
#include <QString>
#include <QStringView>

#include <cstdint>
#include <optional>

namespace kelvarn {

// An integer as plain decimal digits: a leading "-" when negative, no blank, no leading zeros,
// no group separators.
QString formatInteger(std::int64_t value);

// A floating number with at most 15 significant digits, no trailing zeros in the fraction, no
// decimal separator when it is whole, "0" before the separator below 1, the locale's decimal
// separator and no group separators.
QString formatNumber(double value, const QLocale& locale);

// Reads a text as a floating number by the locale's rule: blanks around it are ignored; then an
// optional sign, digits among which the locale's group separator may stand (and is ignored), an
// optional decimal separator with more digits, and an optional exponent (E, optional sign,
// digits). Anything else, and a value beyond the range of a double, is not a number.
// Runs in time linear in the length of the text, whatever its length.
std::optional<double> readNumber(QStringView text, const QLocale& locale);

// The nearest whole number, a half going to the even neighbour; empty when the value does not
// fit the type (an overflow) or is not finite.
std::optional<std::int16_t> toInt16(double value);
std::optional<std::int32_t> toInt32(double value);

// readNumber followed by the conversion above.
std::optional<std::int16_t> readInt16(QStringView text, const QLocale& locale);
std::optional<std::int32_t> readInt32(QStringView text, const QLocale& locale);

} // namespace kelvarn
