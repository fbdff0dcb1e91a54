#pragma once

#include <compare>
#include <cstdint>
#include <string>
#include <string_view>

#include "double_text.h"
#include "regional.h"

namespace mudatron {

// An exact decimal number: sign, unsigned 96-bit coefficient and a scale of 0..28 (digits
// after the point), so its magnitude stays below 2^96. The value is coefficient / 10^scale.
class Decimal {
 public:
  static constexpr int kMaxScale = 28;

  constexpr Decimal() = default;

  // coefficient / 10^scale with the given sign. `scale` must be 0..28 (std::out_of_range
  // otherwise).
  static Decimal fromParts(bool negative, std::uint64_t coefficient, int scale);
  // The same with a full 96-bit coefficient, high * 2^64 + low.
  static Decimal fromParts(bool negative, std::uint32_t high, std::uint64_t low, int scale);

  // The decimal conversion of a double: rounded to 15 significant digits, then to at most 28
  // decimal places (half away from zero, so magnitudes below 5e-29 become 0). Raises
  // RunError 6 when the rounded magnitude reaches 2^96, for an infinity or a NaN.
  static Decimal fromDouble(double value);

  // A decimal from the digits of a number: `digits` (ASCII '0'-'9', at least one) times
  // 10^exponent, rounded half away from zero to at most 28 decimal places and to fit 96 bits.
  // Raises RunError 6 when the magnitude reaches 2^96.
  static Decimal fromDigits(bool negative, std::string_view digits, long long exponent);

  bool isZero() const { return lo_ == 0 && hi_ == 0; }
  bool isNegative() const { return negative_ && !isZero(); }
  int scale() const { return scale_; }
  Decimal abs() const;
  double toDouble() const;

  // The decimal display: positional, never an exponent, "-" for negatives, integer digits
  // without grouping, the regional separator and the fraction without trailing zeros; "0"
  // for zero.
  std::u16string toText(const Regional& regional) const;

  friend std::strong_ordering operator<=>(const Decimal& a, const Decimal& b);
  friend bool operator==(const Decimal& a, const Decimal& b) { return (a <=> b) == 0; }

 private:
  bool negative_ = false;
  std::uint8_t scale_ = 0;
  std::uint64_t lo_ = 0;  // low 64 bits of the coefficient
  std::uint32_t hi_ = 0;  // high 32 bits of the coefficient
};

}  // namespace mudatron
