#include "decimal.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <stdexcept>

#include "run_error.h"

namespace mudatron {

namespace {

constexpr std::uint64_t kLow32 = 0xFFFFFFFFu;

// Whole numbers up to 10^29 (below 2^97) while a coefficient is being built: two 64-bit limbs.
struct Wide128 {
  std::uint64_t high = 0;
  std::uint64_t low = 0;
};

// x * factor + addend; the result is assumed to fit 128 bits.
Wide128 multiplyAdd(Wide128 x, std::uint64_t factor, std::uint64_t addend) {
  // The low limb times the factor, from four 32-bit products.
  const std::uint64_t aLow = x.low & kLow32;
  const std::uint64_t aHigh = x.low >> 32;
  const std::uint64_t bLow = factor & kLow32;
  const std::uint64_t bHigh = factor >> 32;
  const std::uint64_t lowLow = aLow * bLow;
  const std::uint64_t lowHigh = aLow * bHigh;
  const std::uint64_t highLow = aHigh * bLow;
  const std::uint64_t middle = (lowLow >> 32) + (lowHigh & kLow32) + (highLow & kLow32);
  Wide128 result;
  result.low = (middle << 32) | (lowLow & kLow32);
  result.high =
      aHigh * bHigh + (lowHigh >> 32) + (highLow >> 32) + (middle >> 32) + x.high * factor;
  result.low += addend;
  if (result.low < addend) ++result.high;
  return result;
}

constexpr std::array<std::uint64_t, 20> kPowersOfTen = [] {
  std::array<std::uint64_t, 20> powers{};
  std::uint64_t power = 1;
  for (std::uint64_t& p : powers) {
    p = power;
    power *= 10;
  }
  return powers;
}();

// The whole number written by `digits` (decimal digits) followed by `zeros` zeros; the result
// is assumed to fit 128 bits. Up to 19 places at a time gather in a 64-bit word before they
// join the total, so a number of 19 places or fewer needs no wide multiplication.
Wide128 wholeNumber(std::string_view digits, long long zeros) {
  constexpr long long kPlacesPerWord = 19;  // 10^19 - 1 still fits 64 bits
  Wide128 total;
  for (long long places = static_cast<long long>(digits.size()) + zeros; places > 0;) {
    const long long count = std::min(places, kPlacesPerWord);
    const std::size_t written = std::min(digits.size(), static_cast<std::size_t>(count));
    std::uint64_t word = 0;
    for (const char c : digits.substr(0, written)) {
      word = word * 10 + static_cast<std::uint64_t>(c - '0');
    }
    word *= kPowersOfTen[static_cast<std::size_t>(count) - written];
    digits.remove_prefix(written);
    const bool empty = total.high == 0 && total.low == 0;
    total = empty ? Wide128{0, word}
                  : multiplyAdd(total, kPowersOfTen[static_cast<std::size_t>(count)], word);
    places -= count;
  }
  return total;
}

constexpr std::array<double, 23> kExactPowersOfTen = {
    1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,  1e8,  1e9,  1e10, 1e11,
    1e12, 1e13, 1e14, 1e15, 1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};

// Magnitudes compared across scales need up to 96 + 94 bits: seven 32-bit limbs, lowest first.
using Limbs = std::array<std::uint32_t, 7>;

void multiplySmall(Limbs& limbs, std::uint32_t factor) {
  std::uint64_t carry = 0;
  for (std::uint32_t& limb : limbs) {
    const std::uint64_t product = std::uint64_t{limb} * factor + carry;
    limb = static_cast<std::uint32_t>(product & kLow32);
    carry = product >> 32;
  }
}

// coefficient * 10^power as limbs; power is at most 28.
Limbs scaledLimbs(std::uint32_t high, std::uint64_t low, int power) {
  Limbs limbs{static_cast<std::uint32_t>(low & kLow32), static_cast<std::uint32_t>(low >> 32),
              high};
  for (; power >= 9; power -= 9) multiplySmall(limbs, 1000000000u);
  std::uint32_t rest = 1;
  for (; power > 0; --power) rest *= 10;
  if (rest != 1) multiplySmall(limbs, rest);
  return limbs;
}

}  // namespace

Decimal Decimal::fromParts(bool negative, std::uint64_t coefficient, int scale) {
  return fromParts(negative, 0, coefficient, scale);
}

Decimal Decimal::fromParts(bool negative, std::uint32_t high, std::uint64_t low, int scale) {
  if (scale < 0 || scale > kMaxScale) throw std::out_of_range("Decimal scale outside 0..28");
  Decimal result;
  result.negative_ = negative;
  result.scale_ = static_cast<std::uint8_t>(scale);
  result.lo_ = low;
  result.hi_ = high;
  return result;
}

Decimal Decimal::fromDouble(double value) {
  if (!std::isfinite(value)) throw RunError(RunError::kOverflow);
  if (value == 0) return Decimal();
  const FifteenDigits rounded = toFifteenDigits(value);
  return fromDigits(rounded.negative, std::string_view(rounded.digits, 15), rounded.exponent - 14);
}

Decimal Decimal::fromDigits(bool negative, std::string_view digits, long long exponent) {
  const std::size_t first = digits.find_first_not_of('0');
  if (first == std::string_view::npos) return Decimal();
  const std::size_t last = digits.find_last_not_of('0');
  const std::string_view significant = digits.substr(first, last - first + 1);
  const long long count = static_cast<long long>(significant.size());

  // Keep far from the limits of long long; beyond 10^18 the outcome (0 or overflow) is the same.
  constexpr long long kExponentLimit = 1'000'000'000'000'000'000;
  exponent = std::clamp(exponent, -kExponentLimit, kExponentLimit);
  exponent += static_cast<long long>(digits.size() - 1 - last);

  // The value is significant * 10^exponent. Try the finest scale first, then give up decimal
  // places while the rounded coefficient does not fit 96 bits.
  for (long long scale = std::clamp(-exponent, 0LL, static_cast<long long>(kMaxScale));; --scale) {
    // The coefficient is the value's first `kept` digits (zeros past the significant ones),
    // rounded half away from zero on the first digit dropped.
    const long long kept = count + exponent + scale;
    if (kept <= 29) {
      const bool roundUp = kept >= 0 && kept < count && significant[kept] >= '5';
      const long long taken = std::clamp(kept, 0LL, count);
      Wide128 coefficient =
          wholeNumber(significant.substr(0, static_cast<std::size_t>(taken)), kept - taken);
      if (roundUp) coefficient = multiplyAdd(coefficient, 1, 1);
      if (coefficient.high == 0 && coefficient.low == 0) return Decimal();
      if (coefficient.high <= kLow32) {
        return fromParts(negative, static_cast<std::uint32_t>(coefficient.high), coefficient.low,
                         static_cast<int>(scale));
      }
    }
    if (scale == 0) throw RunError(RunError::kOverflow);
  }
}

Decimal Decimal::abs() const {
  Decimal result = *this;
  result.negative_ = false;
  return result;
}

namespace {

// The decimal digits of high * 2^64 + low, most significant first, without leading zeros
// ("0" for zero). `out` holds at least 29 characters; returns the count written.
int coefficientDigits(std::uint32_t high, std::uint64_t low, char* out) {
  if (high == 0) return static_cast<int>(std::to_chars(out, out + 29, low).ptr - out);
  // Long division by 10^9 over three 32-bit limbs, collecting nine digits at a time.
  std::uint32_t limbs[3] = {high, static_cast<std::uint32_t>(low >> 32),
                            static_cast<std::uint32_t>(low & kLow32)};
  std::uint32_t groups[4];
  int groupCount = 0;
  while (limbs[0] != 0 || limbs[1] != 0 || limbs[2] != 0) {
    std::uint64_t remainder = 0;
    for (std::uint32_t& limb : limbs) {
      const std::uint64_t current = (remainder << 32) | limb;
      limb = static_cast<std::uint32_t>(current / 1000000000u);
      remainder = current % 1000000000u;
    }
    groups[groupCount++] = static_cast<std::uint32_t>(remainder);
  }
  char* cursor = std::to_chars(out, out + 29, groups[groupCount - 1]).ptr;
  for (int i = groupCount - 2; i >= 0; --i) {
    std::uint32_t group = groups[i];
    for (int digit = 8; digit >= 0; --digit) {
      cursor[digit] = static_cast<char>('0' + group % 10);
      group /= 10;
    }
    cursor += 9;
  }
  return static_cast<int>(cursor - out);
}

}  // namespace

double Decimal::toDouble() const {
  double magnitude;
  if (hi_ == 0 && lo_ < (std::uint64_t{1} << 53) && scale_ < kExactPowersOfTen.size()) {
    // Both operands are exact, so the one division rounds correctly.
    magnitude = static_cast<double>(lo_) / kExactPowersOfTen[scale_];
  } else {
    char digits[29];
    const int length = coefficientDigits(hi_, lo_, digits);
    magnitude = nearestDouble(std::string_view(digits, static_cast<std::size_t>(length)), -scale_);
  }
  return isNegative() ? -magnitude : magnitude;
}

std::u16string Decimal::toText(const Regional& regional) const {
  if (isZero()) return u"0";
  char digits[29];
  int length = coefficientDigits(hi_, lo_, digits);
  int scale = scale_;
  while (scale > 0 && digits[length - 1] == '0') {
    --length;
    --scale;
  }
  const bool negative = isNegative();
  const int integerLength = std::max(length - scale, 0);
  const int leadingZeros = std::max(scale - length, 0);
  std::size_t size = (negative ? 1 : 0) + (integerLength > 0 ? integerLength : 1);
  if (scale > 0) size += regional.decimal.size() + static_cast<std::size_t>(scale);

  std::u16string text(size, u'0');
  char16_t* out = text.data();
  if (negative) *out++ = u'-';
  if (integerLength == 0) ++out;  // the "0" before the separator
  for (int i = 0; i < integerLength; ++i) *out++ = static_cast<char16_t>(digits[i]);
  if (scale > 0) {
    out = std::copy(regional.decimal.begin(), regional.decimal.end(), out);
    out += leadingZeros;
    for (int i = integerLength; i < length; ++i) *out++ = static_cast<char16_t>(digits[i]);
  }
  return text;
}

std::strong_ordering operator<=>(const Decimal& a, const Decimal& b) {
  const bool aNegative = a.isNegative();
  if (aNegative != b.isNegative()) {
    return aNegative ? std::strong_ordering::less : std::strong_ordering::greater;
  }
  std::strong_ordering magnitude = std::strong_ordering::equal;
  if (a.scale_ == b.scale_) {
    magnitude = a.hi_ != b.hi_ ? a.hi_ <=> b.hi_ : a.lo_ <=> b.lo_;
  } else {
    const int scale = std::max(a.scale_, b.scale_);
    const Limbs left = scaledLimbs(a.hi_, a.lo_, scale - a.scale_);
    const Limbs right = scaledLimbs(b.hi_, b.lo_, scale - b.scale_);
    for (std::size_t i = left.size(); i-- > 0;) {
      if (left[i] != right[i]) {
        magnitude = left[i] <=> right[i];
        break;
      }
    }
  }
  if (!aNegative) return magnitude;
  return 0 <=> magnitude;
}

}  // namespace mudatron
