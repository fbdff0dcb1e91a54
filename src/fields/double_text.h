#pragma once

#include <string_view>

namespace mudatron {

// The two conversions between doubles and decimal digits. Every reading and display goes
// through them; neither depends on the process's locale or on the C++ library at hand (where
// the library lacks std::to_chars/std::from_chars for double, the C library's exact conversions
// stand in, in the "C" locale).

// A finite double rounded to 15 significant digits from its exact binary value:
// digits[0] '.' digits[1..14] times 10^exponent (ties to even, which exact binary values
// rarely meet). Zero gives fifteen '0' and exponent 0. RunError 6 for an infinity or a NaN.
struct FifteenDigits {
  bool negative = false;
  char digits[15] = {};
  int exponent = 0;
};
FifteenDigits toFifteenDigits(double value);

// The double nearest to digits * 10^exponent (ties to even), `digits` being ASCII '0'-'9', any
// number of them, none for 0. RunError 6 when that rounds beyond the largest double; a value
// that rounds below the smallest subnormal is 0.
double nearestDouble(std::string_view digits, long long exponent);

}  // namespace mudatron
