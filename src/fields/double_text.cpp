#include "double_text.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstring>
#include <system_error>
#include <version>

#include "run_error.h"

// The C++ library converts doubles where it can (std::to_chars and std::from_chars, exact by
// definition); where it cannot (libc++ 14, emscripten), the C library does, in the "C" locale:
// glibc's and musl's strtod round correctly and their printf prints from the exact binary value.
// MUDATRON_C_LIBRARY_NUMBERS takes the C library's path everywhere, to test it.
#if defined(__cpp_lib_to_chars) && !defined(MUDATRON_C_LIBRARY_NUMBERS)
#define MUDATRON_NUMBERS_BY_CHARCONV 1
#else
#define MUDATRON_NUMBERS_BY_CHARCONV 0
#include <locale.h>
#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <new>
#endif

namespace mudatron {

namespace {

#if !MUDATRON_NUMBERS_BY_CHARCONV
// The "C" locale as an object, for the C library's conversions that take one (or, for printf,
// that read the calling thread's locale), whatever locale the process has set.
locale_t cLocale() {
  static const locale_t locale = [] {
    const locale_t c = newlocale(LC_ALL_MASK, "C", locale_t{});
    if (c == locale_t{}) throw std::bad_alloc();
    return c;
  }();
  return locale;
}
#endif

// "d.dddddddddddddde+dd": `magnitude` in scientific notation with 14 decimals, rounded from its
// exact binary value. Returns the end of the text.
char* scientific14(double magnitude, char* first, char* last) {
#if MUDATRON_NUMBERS_BY_CHARCONV
  return std::to_chars(first, last, magnitude, std::chars_format::scientific, 14).ptr;
#else
  const locale_t previous = uselocale(cLocale());
  const int length =
      std::snprintf(first, static_cast<std::size_t>(last - first), "%.14e", magnitude);
  uselocale(previous);
  return first + length;
#endif
}

}  // namespace

FifteenDigits toFifteenDigits(double value) {
  if (!std::isfinite(value)) throw RunError(RunError::kOverflow);
  FifteenDigits result;
  result.negative = value < 0;
  char text[32];
  const char* end = scientific14(std::fabs(value), text, text + sizeof text);
  result.digits[0] = text[0];
  std::copy(text + 2, text + 16, result.digits + 1);
  // text[16] is 'e'; from_chars takes no '+', so the sign is read here.
  std::from_chars(text + 18, end, result.exponent);
  if (text[17] == '-') result.exponent = -result.exponent;
  return result;
}

double nearestDouble(std::string_view digits, long long exponent) {
  digits.remove_prefix(std::min(digits.find_first_not_of('0'), digits.size()));
  if (digits.empty()) return 0.0;
  // A double correctly rounded from a decimal needs at most 768 significant digits; past them
  // only whether some digit is not zero can matter, so they fold into one sticky digit.
  constexpr std::size_t kDecisive = 800;
  // Beyond 10^18 the outcome (0 or overflow) is the same; the sums below then cannot overflow.
  constexpr long long kExponentLimit = 1'000'000'000'000'000'000;
  exponent = std::clamp(exponent, -kExponentLimit, kExponentLimit);
  bool sticky = false;
  if (digits.size() > kDecisive) {
    exponent += static_cast<long long>(digits.size() - kDecisive);
    sticky = digits.find_first_not_of('0', kDecisive) != std::string_view::npos;
    digits = digits.substr(0, kDecisive);
  }
  // The value lies in [10^(magnitude - 1), 10^magnitude); far outside the doubles' range the
  // outcome is known without the text (whose exponent must stay short).
  const auto count = static_cast<long long>(digits.size()) + (sticky ? 1 : 0);
  if (exponent > 310) throw RunError(RunError::kOverflow);
  if (exponent < -330 - count) return 0.0;
  const long long magnitude = count + exponent;
  if (magnitude > 310) throw RunError(RunError::kOverflow);
  if (magnitude < -330) return 0.0;

  // "ddd...de-nnn", with room for the sticky digit, the exponent and a NUL.
  char text[kDecisive + 16];
  char* end = std::copy(digits.begin(), digits.end(), text);
  if (sticky) {
    *end++ = '1';
    --exponent;
  }
  *end++ = 'e';
  end = std::to_chars(end, text + sizeof text - 1, exponent).ptr;
  *end = '\0';
#if MUDATRON_NUMBERS_BY_CHARCONV
  double value = 0;
  // libstdc++ and MSVC report both overflow and underflow as out of range.
  if (std::from_chars(text, end, value).ec == std::errc::result_out_of_range) {
    if (magnitude > 0) throw RunError(RunError::kOverflow);
    return 0.0;
  }
#else
  // strtod gives HUGE_VAL on overflow and 0 below the smallest subnormal.
  const double value = strtod_l(text, nullptr, cLocale());
  if (std::isinf(value)) throw RunError(RunError::kOverflow);
#endif
  return value;
}

}  // namespace mudatron
