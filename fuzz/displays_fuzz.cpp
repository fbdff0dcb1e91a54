// The displays of any double, its eight bytes taken raw from the input (so every NaN,
// infinity, subnormal and negative zero comes up), in both regional formats. The bytes after
// the double make a digit pattern of '0', '#' and '.' for a second pattern display.
//
// The expected texts are built from the C library's "%.14e" (correctly rounded by glibc,
// independently of the program's own toFifteenDigits, which in the fuzz build, against
// libstdc++, takes the std::to_chars path):
//   - decimal display: the fifteen digits rounded half away from zero to 28 places, trailing
//     zeros and a bare separator dropped; RunError 6 exactly when the fifteen-digit value
//     reaches 2^96; and the text reads back through strictReading to Decimal::fromDouble;
//   - plain display: positional for decimal exponents -4..14, exponent form otherwise, and
//     the text reads back through regionalReading to the double of those fifteen digits;
//   - pattern display: the fifteen digits rounded to the pattern's places, "0.########" for
//     every double and a fuzzed pattern after it;
//   - an infinity or a NaN raises RunError 6 in every display.

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <span>
#include <stdexcept>
#include <string>
#include <vector>

#include "fields/decimal.h"
#include "fields/numbers.h"
#include "fields/run_error.h"
#include "fuzz_support.h"

namespace {

using mudatron::Decimal;
using mudatron::Regional;
using mudatron::RunError;
using mudatron::fuzz::attempt;
using mudatron::fuzz::fail;
using mudatron::fuzz::quoted;

// A finite double rounded to fifteen significant digits by the C library: digits[0] is the
// digit of 10^exponent.
struct Rounded {
  bool negative = false;
  std::string digits;  // fifteen of them
  int exponent = 0;
  std::string scientific;  // "%.14e" itself
};

Rounded roundTo15(double value) {
  char text[40];
  std::snprintf(text, sizeof text, "%.14e", value);
  Rounded rounded;
  rounded.scientific = text;
  const char* p = text;
  if (*p == '-') {
    rounded.negative = true;
    ++p;
  }
  rounded.digits += p[0];
  rounded.digits.append(p + 2, 14);      // after "d."
  rounded.exponent = std::atoi(p + 17);  // after "d.dddddddddddddde"
  return rounded;
}

std::string show(double value) {
  char text[40];
  std::snprintf(text, sizeof text, "%.17g", value);
  return text;
}

std::u16string widen(std::string_view text, const Regional& regional) {
  std::u16string out;
  for (const char c : text) {
    if (c == '.') {
      out += regional.decimal;
    } else {
      out += static_cast<char16_t>(c);
    }
  }
  return out;
}

struct PatternShape {
  int fractionPlaces = 0;
  int fractionMinimum = 0;  // up to the last '0' after the point
  int integerMinimum = 0;   // from the first '0' before the point
  bool point = false;
};

// The rounded digits placed at their decimal positions and rounded half away from zero to
// `shape.fractionPlaces` places, written as a pattern display writes them ('.' stands for the
// separator). A decimal display is the shape of 28 optional places and one compulsory integer
// digit, without a bare point.
std::string positional(const Rounded& rounded, const PatternShape& shape) {
  const int places = shape.fractionPlaces;
  const int top = std::max(rounded.exponent, 0) + 1;  // one more place for a carry
  // digits[k] is the digit of 10^(top - k), down to 10^-places.
  std::vector<int> digits(static_cast<std::size_t>(top + places + 1), 0);
  const auto digitOf = [&](int power) {
    const int index = rounded.exponent - power;
    return index >= 0 && index < 15 ? rounded.digits[static_cast<std::size_t>(index)] - '0' : 0;
  };
  for (int power = top; power >= -places; --power) {
    digits[static_cast<std::size_t>(top - power)] = digitOf(power);
  }
  if (digitOf(-places - 1) >= 5) {
    for (std::size_t k = digits.size(); k-- > 0;) {
      if (++digits[k] < 10) break;
      digits[k] = 0;
    }
  }
  const bool zero = std::all_of(digits.begin(), digits.end(), [](int d) { return d == 0; });
  std::string integer;
  for (int power = top; power >= 0; --power) {
    const int d = digits[static_cast<std::size_t>(top - power)];
    if (integer.empty() && d == 0) continue;
    integer += static_cast<char>('0' + d);
  }
  if (static_cast<int>(integer.size()) < shape.integerMinimum) {
    integer.insert(0, static_cast<std::size_t>(shape.integerMinimum) - integer.size(), '0');
  }
  std::string fraction;
  for (int power = -1; power >= -places; --power) {
    fraction += static_cast<char>('0' + digits[static_cast<std::size_t>(top - power)]);
  }
  while (static_cast<int>(fraction.size()) > shape.fractionMinimum && !fraction.empty() &&
         fraction.back() == '0') {
    fraction.pop_back();
  }
  std::string text = rounded.negative && !zero ? "-" : "";
  text += integer;
  if (shape.point) text += '.' + fraction;
  return text;
}

// A decimal display: 28 optional places and one compulsory integer digit, the separator only
// before fraction digits.
std::string expectedDecimal(const Rounded& rounded) {
  const PatternShape decimal{
      .fractionPlaces = Decimal::kMaxScale, .integerMinimum = 1, .point = true};
  std::string text = positional(rounded, decimal);
  if (text.back() == '.') text.pop_back();
  return text;
}

std::string expectedPlain(const Rounded& rounded, double value) {
  if (value == 0) return "0";
  std::string digits = rounded.digits;
  while (digits.size() > 1 && digits.back() == '0') digits.pop_back();
  const int e = rounded.exponent;
  std::string text = rounded.negative ? "-" : "";
  if (e >= -4 && e <= 14) {
    if (e >= 0) {
      const std::size_t integerLength = static_cast<std::size_t>(e) + 1;
      std::string integer = digits.substr(0, std::min(integerLength, digits.size()));
      integer.resize(integerLength, '0');
      text += integer;
      if (digits.size() > integerLength) text += '.' + digits.substr(integerLength);
    } else {
      text += "0." + std::string(static_cast<std::size_t>(-e - 1), '0') + digits;
    }
    return text;
  }
  text += digits[0];
  if (digits.size() > 1) text += '.' + digits.substr(1);
  char exponent[8];
  std::snprintf(exponent, sizeof exponent, "E%c%02d", e < 0 ? '-' : '+', std::abs(e));
  return text + exponent;
}

// Whether the fifteen-digit value reaches 2^96 = 79228162514264337593543950336.
bool reaches2To96(const Rounded& rounded) {
  return rounded.exponent > 28 || (rounded.exponent == 28 && rounded.digits > "792281625142643");
}

void checkNonFinite(double value, const Regional& regional) {
  const std::string what = "the display of " + show(value);
  const auto decimal = attempt([&] { return mudatron::decimalDisplay(value, regional); });
  const auto plain = attempt([&] { return mudatron::plainDisplay(value, regional); });
  const auto pattern =
      attempt([&] { return mudatron::patternDisplay(value, u"0.########", regional); });
  if (decimal.error != RunError::kOverflow) {
    fail("decimal " + what + " did not raise 6");
  }
  if (plain.error != RunError::kOverflow) {
    fail("plain " + what + " did not raise 6");
  }
  if (pattern.error != RunError::kOverflow) {
    fail("pattern " + what + " did not raise 6");
  }
}

void checkDecimal(double value, const Rounded& rounded, const Regional& regional) {
  const std::string what = "decimalDisplay(" + show(value) + ")";
  const auto text = attempt([&] { return mudatron::decimalDisplay(value, regional); });
  if (reaches2To96(rounded)) {
    if (text.error != RunError::kOverflow) {
      fail(what + " should overflow");
    }
    return;
  }
  if (!text.ok()) {
    fail(what + " raised " + std::to_string(text.error));
  }
  const std::u16string expected = widen(expectedDecimal(rounded), regional);
  if (*text.value != expected) {
    fail(what + " is " + quoted(*text.value) + ", not " + quoted(expected));
  }
  // What the field shows reads back as the very decimal the program computed.
  const Decimal computed = Decimal::fromDouble(value);
  const auto back = attempt([&] { return mudatron::strictReading(*text.value, regional); });
  if (!back.ok()) {
    fail(what + " = " + quoted(*text.value) + " does not read back");
  }
  if (*back.value != computed) {
    fail(what + " = " + quoted(*text.value) + " reads back as " +
         quoted(back.value->toText(regional)));
  }
}

void checkPlain(double value, const Rounded& rounded, const Regional& regional) {
  const std::string what = "plainDisplay(" + show(value) + ")";
  const auto text = attempt([&] { return mudatron::plainDisplay(value, regional); });
  if (!text.ok()) {
    fail(what + " raised " + std::to_string(text.error));
  }
  const std::u16string expected = widen(expectedPlain(rounded, value), regional);
  if (*text.value != expected) {
    fail(what + " is " + quoted(*text.value) + ", not " + quoted(expected));
  }
  // Near the largest double the fifteen digits round beyond the double range, and the shown
  // text no longer reads as a double.
  const double fifteen = std::strtod(rounded.scientific.c_str(), nullptr);
  const auto back = attempt([&] { return mudatron::regionalReading(*text.value, regional); });
  if (std::isinf(fifteen)) {
    if (back.error != RunError::kOverflow) {
      fail(what + " = " + quoted(*text.value) + " should overflow when read back");
    }
    return;
  }
  if (!back.ok() || *back.value != fifteen) {
    fail(what + " = " + quoted(*text.value) + " does not read back as " + show(fifteen));
  }
}

// The pattern of the bytes after the first double: two bits a character.
std::u16string patternOf(std::span<const std::uint8_t> bytes) {
  std::u16string pattern;
  for (const std::uint8_t byte : bytes.first(std::min<std::size_t>(bytes.size(), 24))) {
    for (int shift = 0; shift < 8; shift += 2) {
      switch ((byte >> shift) & 3) {
        case 0:
        case 1:
          pattern += u'#';
          break;
        case 2:
          pattern += u'0';
          break;
        default:
          pattern += u'.';
          break;
      }
    }
  }
  return pattern;
}

void checkPattern(double value, const Rounded& rounded, std::u16string_view pattern,
                  const Regional& regional) {
  const std::string what =
      "patternDisplay(" + show(value) + ", " + mudatron::fuzz::quoted(pattern) + ")";
  PatternShape shape;
  int points = 0;
  int integerPlaces = 0;
  int firstZero = -1;
  for (const char16_t c : pattern) {
    if (c == u'.') {
      ++points;
      shape.point = true;
    } else if (shape.point) {
      ++shape.fractionPlaces;
      if (c == u'0') shape.fractionMinimum = shape.fractionPlaces;
    } else {
      if (c == u'0' && firstZero < 0) firstZero = integerPlaces;
      ++integerPlaces;
    }
  }
  shape.integerMinimum = firstZero < 0 ? 0 : integerPlaces - firstZero;
  try {
    const std::u16string text = mudatron::patternDisplay(value, pattern, regional);
    if (points > 1) {
      fail(what + " accepted a pattern with " + std::to_string(points) + " points");
    }
    const std::u16string expected = widen(positional(rounded, shape), regional);
    if (text != expected) {
      fail(what + " is " + quoted(text) + ", not " + quoted(expected));
    }
  } catch (const std::invalid_argument&) {
    if (points <= 1) {
      fail(what + " refused its pattern");
    }
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  // Eight bytes of the double (missing ones zero), then the pattern.
  std::uint8_t raw[8] = {};
  std::memcpy(raw, data, std::min<std::size_t>(size, 8));
  double value;
  std::memcpy(&value, raw, sizeof value);
  const std::u16string pattern =
      size > 8 ? patternOf(std::span(data + 8, size - 8)) : std::u16string();

  for (const Regional& regional : {Regional::point(), Regional::comma()}) {
    if (!std::isfinite(value)) {
      checkNonFinite(value, regional);
      continue;
    }
    const Rounded rounded = roundTo15(value);
    checkDecimal(value, rounded, regional);
    checkPlain(value, rounded, regional);
    checkPattern(value, rounded, u"0.########", regional);
    if (!pattern.empty()) checkPattern(value, rounded, pattern, regional);
  }
  return 0;
}
