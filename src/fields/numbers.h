#pragma once

#include <string>
#include <string_view>

#include "decimal.h"
#include "regional.h"

namespace mudatron {

// The leading-number reading: the longest number at the start of `text`, "." as decimal
// point whatever the regional format, blanks, tabs and line feeds skipped anywhere, an
// optional sign, an optional exponent (E or e, sign, digits; taken only when a digit follows),
// "&H"/"&O" unsigned whole numbers of any width; 0 when the text does not start with a number.
// Correctly rounded. Raises RunError 6 beyond the double range; below it the value is 0.
double leadingNumber(std::u16string_view text);

// The strict reading: the whole text as one number in the regional format (blanks around,
// grouping separators among the integer digits, one decimal separator, a sign before or after
// or parentheses, the currency symbol, an exponent, "&H"/"&O"). RunError 13 when the text is
// not such a number; RunError 6 when its magnitude reaches 2^96. Every text met while typing
// a number key by key stands: a trailing grouping separator ("2," under ". , €") and an
// exponent without digits ("1e", "1e-") read as the number before them. "&H"/"&O" numbers are
// unsigned. The value is rounded to 28 decimal places, half away from zero.
Decimal strictReading(std::u16string_view text, const Regional& regional);

// The same number format read as a double. RunError 13 when the text is not such a number;
// RunError 6 beyond the double range.
double regionalReading(std::u16string_view text, const Regional& regional);

// The decimal display: Decimal::fromDouble(value).toText(regional).
std::u16string decimalDisplay(double value, const Regional& regional);

// The plain display: 15 significant digits, trailing zeros removed, the regional separator;
// positional for decimal exponents -4..14 of the rounded value, otherwise exponent form with
// a sign and at least two digits (1E+15, 1.5E-05). RunError 6 for an infinity or a NaN.
std::u16string plainDisplay(double value, const Regional& regional);

// The pattern display of a digit pattern made of '0', '#' and at most one '.' (such as
// "0.########"): '0' a digit always written, '#' a digit written only when significant; the
// regional separator stands for '.' and is written even when no digit follows it. The value
// is first rounded to 15 significant digits, then to the pattern's fraction digits, half away
// from zero; a value rounded to zero has no sign. RunError 6 for an infinity or a NaN;
// std::invalid_argument for any other character in the pattern.
std::u16string patternDisplay(double value, std::u16string_view pattern, const Regional& regional);

}  // namespace mudatron
