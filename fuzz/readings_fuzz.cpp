// The three readings of a text, on any UTF-16 text, in both regional formats a user may have
// (". , €" and ", . €").
//
// Every reading either gives a number or raises RunError 6 (beyond its range) or 13 (not a
// number); 11 never, nor anything else. Beyond that, the readings must agree with each other:
//   - the strict and the regional reading accept the same texts;
//   - a strict reading's decimal, written out and read again, is the same decimal;
//   - the strict and the regional reading give the same number, within the 28 decimal places
//     of the decimal, and overflow at the same magnitude (2^96 for the decimal);
//   - on a text that both the leading reading and the regional format read alike (a sign,
//     digits, the point where the format's separator is a point, an exponent, "&H"/"&O"), the
//     leading and the regional reading give the same double.

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <span>
#include <string>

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

constexpr double kTwoTo95 = 39614081257132168796771975168.0;
constexpr double kTwoTo96 = 79228162514264337593543950336.0;

std::string describe(std::u16string_view text, const Regional& regional) {
  return quoted(text) + " under " + quoted(regional.decimal + u" " + regional.grouping);
}

bool isDigit(char16_t c) { return c >= u'0' && c <= u'9'; }

// Whether the leading reading and the regional reading (with `point` as decimal separator, or
// none) must read `text` alike: blanks around, then a "&H"/"&O" number, or a sign, digits with
// at most one point, and an exponent (E or e, a sign, digits, any of them missing).
bool readAlike(std::u16string_view text, bool point) {
  std::size_t i = 0;
  const std::size_t size = text.size();
  const auto skipBlanks = [&] {
    while (i < size && text[i] == u' ') ++i;
  };
  skipBlanks();
  if (i + 1 < size && text[i] == u'&') {
    const char16_t letter = text[i + 1];
    const bool hex = letter == u'H' || letter == u'h';
    const bool octal = letter == u'O' || letter == u'o';
    if (!hex && !octal) return false;
    i += 2;
    const std::size_t first = i;
    while (i < size && ((octal && text[i] >= u'0' && text[i] <= u'7') ||
                        (hex && (isDigit(text[i]) || (text[i] >= u'A' && text[i] <= u'F') ||
                                 (text[i] >= u'a' && text[i] <= u'f'))))) {
      ++i;
    }
    if (i == first) return false;
    skipBlanks();
    return i == size;
  }
  if (i < size && (text[i] == u'+' || text[i] == u'-')) ++i;
  bool anyDigit = false;
  while (i < size && isDigit(text[i])) {
    ++i;
    anyDigit = true;
  }
  if (point && i < size && text[i] == u'.') {
    ++i;
    while (i < size && isDigit(text[i])) {
      ++i;
      anyDigit = true;
    }
  }
  if (!anyDigit) return false;
  if (i < size && (text[i] == u'E' || text[i] == u'e')) {
    ++i;
    if (i < size && (text[i] == u'+' || text[i] == u'-')) ++i;
    while (i < size && isDigit(text[i])) ++i;
  }
  skipBlanks();
  return i == size;
}

// One unit in the last place of a magnitude.
double ulp(double value) {
  const double magnitude = std::fabs(value);
  return std::nextafter(magnitude, std::numeric_limits<double>::infinity()) - magnitude;
}

void checkLeading(std::u16string_view text) {
  const auto leading = attempt([&] { return mudatron::leadingNumber(text); });
  if (!leading.ok() && leading.error != RunError::kOverflow) {
    fail("leadingNumber(" + quoted(text) + ") raised " + std::to_string(leading.error));
  }
  if (leading.ok() && !std::isfinite(*leading.value)) {
    fail("leadingNumber(" + quoted(text) + ") is not finite");
  }

  // Where both readings see the same number they must give the same double, or both overflow.
  for (const Regional& regional : {Regional::point(), Regional::comma()}) {
    if (!readAlike(text, regional.decimal == u".")) continue;
    const auto read = attempt([&] { return mudatron::regionalReading(text, regional); });
    if (read.error != leading.error) {
      fail("leadingNumber and regionalReading of " + describe(text, regional) + " raise " +
           std::to_string(leading.error) + " and " + std::to_string(read.error));
    }
    if (read.ok() && *read.value != *leading.value) {
      fail("leadingNumber and regionalReading of " + describe(text, regional) +
           " differ: " + std::to_string(*leading.value) + " and " + std::to_string(*read.value));
    }
  }
}

void checkRegional(std::u16string_view text, const Regional& regional) {
  const std::string what = describe(text, regional);
  const auto strict = attempt([&] { return mudatron::strictReading(text, regional); });
  const auto read = attempt([&] { return mudatron::regionalReading(text, regional); });
  if (!strict.ok() && strict.error != RunError::kOverflow &&
      strict.error != RunError::kTypeMismatch) {
    fail("strictReading(" + what + ") raised " + std::to_string(strict.error));
  }
  if (!read.ok() && read.error != RunError::kOverflow && read.error != RunError::kTypeMismatch) {
    fail("regionalReading(" + what + ") raised " + std::to_string(read.error));
  }
  if ((strict.error == RunError::kTypeMismatch) != (read.error == RunError::kTypeMismatch)) {
    fail("strictReading and regionalReading disagree on whether " + what + " is a number");
  }
  if (read.ok() && !std::isfinite(*read.value)) {
    fail("regionalReading(" + what + ") not finite");
  }

  if (strict.ok()) {
    const Decimal decimal = *strict.value;
    // The decimal written out reads back to itself.
    const std::u16string written = decimal.toText(regional);
    const auto again = attempt([&] { return mudatron::strictReading(written, regional); });
    if (!again.ok()) {
      fail("the decimal of " + what + ", written " + quoted(written) +
           ", does not read back (error " + std::to_string(again.error) + ")");
    }
    if (*again.value != decimal) {
      fail("the decimal of " + what + ", written " + quoted(written) + ", reads back as " +
           quoted(again.value->toText(regional)));
    }
    // Below 2^96 the double reading cannot overflow, and it is the same number as the decimal
    // up to the decimal's last place and one rounding of each to a double.
    if (!read.ok()) {
      fail("regionalReading(" + what + ") overflows where strictReading gives " + quoted(written));
    }
    const double fromDecimal = decimal.toDouble();
    const double r = *read.value;
    const double tolerance = 0.5 * std::pow(10.0, -decimal.scale()) +
                             2 * std::max(ulp(fromDecimal), ulp(r)) +
                             std::numeric_limits<double>::denorm_min();
    if (std::fabs(fromDecimal - r) > tolerance) {
      fail("strictReading(" + what + ") is " + quoted(written) + " but regionalReading is " +
           std::to_string(r));
    }
    if (std::fabs(r) > kTwoTo96) {
      fail("strictReading(" + what + ") accepts a magnitude of " + std::to_string(r));
    }
  } else if (strict.error == RunError::kOverflow && read.ok()) {
    if (std::fabs(*read.value) < kTwoTo95) {
      fail("strictReading(" + what + ") overflows at " + std::to_string(*read.value));
    }
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::u16string text = mudatron::fuzz::decodeText(std::span(data, size));
  checkLeading(text);
  for (const Regional& regional : {Regional::point(), Regional::comma()}) {
    checkRegional(text, regional);
  }
  return 0;
}
