#include "numbers.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <stdexcept>
#include <system_error>

#include "run_error.h"

namespace mudatron {

namespace {

bool isBlank(char16_t c) { return c == u' ' || c == u'\t' || c == u'\n' || c == u'\r'; }

bool isDigit(char16_t c) { return c >= u'0' && c <= u'9'; }

// The value of `c` as a digit of a radix-2^bits number, or -1.
int radixDigit(char16_t c, int bits) {
  int value = -1;
  if (c >= u'0' && c <= u'9') {
    value = c - u'0';
  } else if (c >= u'A' && c <= u'F') {
    value = c - u'A' + 10;
  } else if (c >= u'a' && c <= u'f') {
    value = c - u'a' + 10;
  }
  return value < (1 << bits) ? value : -1;
}

// The radix of "&H" (4 bits a digit), "&O" (3 bits), or 0 for another letter.
int radixBits(char16_t letter) {
  if (letter == u'H' || letter == u'h') return 4;
  if (letter == u'O' || letter == u'o') return 3;
  return 0;
}

// An exponent's digits. Anything beyond 10^15 already puts every value out of range or to zero,
// so the number stops growing there instead of overflowing.
class ExponentDigits {
 public:
  void add(int digit) {
    if (value_ < kCap) value_ = value_ * 10 + digit;
  }
  long long value(bool negative) const { return negative ? -value_ : value_; }

 private:
  static constexpr long long kCap = 1'000'000'000'000'000;
  long long value_ = 0;
};

// The significant digits of a decimal number as it is read, in ASCII, ready to be handed to
// std::from_chars or Decimal::fromDigits: value = digits * 10^shift.
class DecimalDigits {
 public:
  // A double correctly rounded from a decimal needs at most 768 significant digits; past
  // them only whether some digit is not zero can matter, so they fold into one sticky digit.
  static constexpr int kCapacity = 800;

  bool empty() const { return length_ == 0 && !sticky_; }

  void addIntegerDigit(int digit) {
    if (length_ == 0 && digit == 0) return;
    if (length_ < kCapacity) {
      text_[length_++] = static_cast<char>('0' + digit);
    } else {
      ++shift_;
      sticky_ = sticky_ || digit != 0;
    }
  }

  void addFractionDigit(int digit) {
    if (length_ == 0 && digit == 0) {
      --shift_;
    } else if (length_ < kCapacity) {
      text_[length_++] = static_cast<char>('0' + digit);
      --shift_;
    } else {
      sticky_ = sticky_ || digit != 0;
    }
  }

  // The digits, with the sticky digit written out (so the shift then counts it).
  std::string_view digits() {
    seal();
    return {text_, static_cast<std::size_t>(length_)};
  }
  long long shift() {
    seal();
    return shift_;
  }

  // The correctly rounded double of digits * 10^exponent; RunError 6 beyond the double range,
  // 0 below its smallest subnormal.
  double toDouble(bool negative, long long exponent) {
    if (empty()) return 0.0;
    seal();
    const long long scale = shift_ + exponent;
    // The value lies in [10^(magnitude - 1), 10^magnitude).
    const long long magnitude = length_ + scale;
    if (magnitude > 310) throw RunError(RunError::kOverflow);
    if (magnitude < -330) return 0.0;
    char* end = text_ + length_;
    *end++ = 'e';
    end = std::to_chars(end, text_ + sizeof text_, scale).ptr;
    double value = 0;
    // libstdc++ and MSVC report both overflow and underflow as out of range.
    if (std::from_chars(text_, end, value).ec == std::errc::result_out_of_range) {
      if (magnitude > 0) throw RunError(RunError::kOverflow);
      return 0.0;
    }
    return negative ? -value : value;
  }

 private:
  void seal() {
    if (!sticky_) return;
    text_[length_++] = '1';
    --shift_;
    sticky_ = false;
  }

  // Room for the sticky digit, an 'e' and a 64-bit exponent behind the digits.
  char text_[kCapacity + 24];
  int length_ = 0;
  long long shift_ = 0;
  bool sticky_ = false;
};

// A whole number read in radix 16 or 8, of any length: its exact value while it fits 96 bits,
// and its leading 64 bits with a sticky bit for the double.
class RadixDigits {
 public:
  explicit RadixDigits(int bits) : bits_(bits) {}

  void add(int digit) {
    const auto value = static_cast<std::uint64_t>(digit);
    if ((top_ >> (64 - bits_)) == 0) {
      top_ = (top_ << bits_) | value;
    } else {
      extraBits_ = std::min(extraBits_ + bits_, kExtraBitsCap);
      sticky_ = sticky_ || value != 0;
    }
    if (tooWide_ || (high_ >> (32 - bits_)) != 0) {
      tooWide_ = true;
      return;
    }
    high_ = (high_ << bits_) | static_cast<std::uint32_t>(low_ >> (64 - bits_));
    low_ = (low_ << bits_) | value;
  }

  double toDouble() const {
    // top_ holds at least 61 bits when bits follow it, so the sticky bit lies below the
    // rounding position and the one conversion rounds correctly.
    const double value = std::ldexp(static_cast<double>(top_ | (sticky_ ? 1u : 0u)), extraBits_);
    if (!std::isfinite(value)) throw RunError(RunError::kOverflow);
    return value;
  }

  Decimal toDecimal() const {
    if (tooWide_) throw RunError(RunError::kOverflow);
    return Decimal::fromParts(false, high_, low_, 0);
  }

 private:
  static constexpr int kExtraBitsCap = 4096;  // far beyond the double range already

  int bits_;
  std::uint64_t top_ = 0;
  int extraBits_ = 0;
  bool sticky_ = false;
  std::uint32_t high_ = 0;
  std::uint64_t low_ = 0;
  bool tooWide_ = false;
};

// A number in the regional format, as the strict and regional readings take it.
struct RegionalNumber {
  bool negative = false;
  int radixBits = 0;  // 4 for "&H", 3 for "&O", 0 for a decimal number
  RadixDigits radix{4};
  DecimalDigits digits;
  long long exponent = 0;
};

[[noreturn]] void typeMismatch() { throw RunError(RunError::kTypeMismatch); }

// Reads the whole of `text` as a number in the regional format into `number`; RunError 13
// when it is not one.
void readRegional(std::u16string_view text, const Regional& regional, RegionalNumber& number) {
  std::size_t i = 0;
  const std::size_t size = text.size();
  const auto skipBlanks = [&] {
    while (i < size && isBlank(text[i])) ++i;
  };
  const auto at = [&](const std::u16string& token) {
    return !token.empty() && text.substr(i).starts_with(token);
  };
  const auto atChar = [&](char16_t c) { return i < size && text[i] == c; };

  skipBlanks();
  if (i + 1 < size && text[i] == u'&' && radixBits(text[i + 1]) != 0) {
    number.radixBits = radixBits(text[i + 1]);
    number.radix = RadixDigits(number.radixBits);
    i += 2;
    const std::size_t first = i;
    for (int digit; i < size && (digit = radixDigit(text[i], number.radixBits)) >= 0; ++i) {
      number.radix.add(digit);
    }
    if (i == first) typeMismatch();
    skipBlanks();
    if (i != size) typeMismatch();
    return;
  }

  // A sign, an opening parenthesis and the currency symbol, each at most once, in any order.
  bool sign = false;
  bool open = false;
  bool closed = false;
  bool currency = false;
  const auto takeSign = [&] {
    if (sign || !(atChar(u'+') || atChar(u'-'))) return false;
    sign = true;
    number.negative = text[i++] == u'-';
    return true;
  };
  const auto takeCurrency = [&] {
    if (currency || !at(regional.currency)) return false;
    currency = true;
    i += regional.currency.size();
    return true;
  };
  for (;;) {
    skipBlanks();
    if (takeSign() || takeCurrency()) continue;
    if (!open && atChar(u'(')) {
      open = true;
      ++i;
      continue;
    }
    break;
  }

  // Integer digits, with grouping separators anywhere after the first of them.
  bool anyDigit = false;
  while (i < size) {
    if (isDigit(text[i])) {
      number.digits.addIntegerDigit(text[i++] - u'0');
      anyDigit = true;
    } else if (at(regional.decimal)) {
      break;
    } else if (anyDigit && at(regional.grouping)) {
      i += regional.grouping.size();
    } else {
      break;
    }
  }
  if (at(regional.decimal)) {
    i += regional.decimal.size();
    for (; i < size && isDigit(text[i]); ++i) {
      number.digits.addFractionDigit(text[i] - u'0');
      anyDigit = true;
    }
  }
  if (!anyDigit) typeMismatch();

  // The exponent may have no digits yet, so that "1e" and "1e-" stand while "1e-5" is typed.
  const bool currencyFollows = !currency && at(regional.currency);
  if ((atChar(u'E') || atChar(u'e')) && !currencyFollows) {
    ++i;
    bool negativeExponent = false;
    if (atChar(u'+') || atChar(u'-')) negativeExponent = text[i++] == u'-';
    ExponentDigits exponent;
    for (; i < size && isDigit(text[i]); ++i) exponent.add(text[i] - u'0');
    number.exponent = exponent.value(negativeExponent);
  }

  for (;;) {
    skipBlanks();
    if (takeSign() || takeCurrency()) continue;
    if (open && !closed && atChar(u')')) {
      closed = true;
      ++i;
      continue;
    }
    break;
  }
  if (i != size || open != closed || (open && sign)) typeMismatch();
  if (open) number.negative = true;
}

void appendDigits(std::u16string& text, const char* digits, std::size_t count) {
  for (std::size_t i = 0; i < count; ++i) text += static_cast<char16_t>(digits[i]);
}

}  // namespace

double leadingNumber(std::u16string_view text) {
  std::size_t i = 0;
  // The character at the reading position, blanks skipped; u'\0' at the end.
  const auto peek = [&]() -> char16_t {
    while (i < text.size() && isBlank(text[i])) ++i;
    return i < text.size() ? text[i] : u'\0';
  };

  char16_t c = peek();
  if (c == u'&') {
    ++i;
    const int bits = radixBits(peek());
    if (bits == 0) return 0.0;
    ++i;
    RadixDigits radix(bits);
    for (int digit; (digit = radixDigit(peek(), bits)) >= 0; ++i) radix.add(digit);
    return radix.toDouble();
  }

  bool negative = false;
  if (c == u'+' || c == u'-') {
    negative = c == u'-';
    ++i;
  }
  DecimalDigits digits;
  bool anyDigit = false;
  for (; isDigit(c = peek()); ++i) {
    digits.addIntegerDigit(c - u'0');
    anyDigit = true;
  }
  if (c == u'.') {
    ++i;
    for (; isDigit(c = peek()); ++i) {
      digits.addFractionDigit(c - u'0');
      anyDigit = true;
    }
  }
  if (!anyDigit) return 0.0;

  // The exponent counts only when a digit follows the letter and its sign.
  long long exponent = 0;
  if (c == u'E' || c == u'e') {
    ++i;
    bool negativeExponent = false;
    c = peek();
    if (c == u'+' || c == u'-') {
      negativeExponent = c == u'-';
      ++i;
    }
    ExponentDigits exponentDigits;
    for (; isDigit(c = peek()); ++i) exponentDigits.add(c - u'0');
    exponent = exponentDigits.value(negativeExponent);
  }
  return digits.toDouble(negative, exponent);
}

Decimal strictReading(std::u16string_view text, const Regional& regional) {
  RegionalNumber number;
  readRegional(text, regional, number);
  if (number.radixBits != 0) return number.radix.toDecimal();
  const std::string_view digits = number.digits.digits();
  if (digits.empty()) return Decimal();
  return Decimal::fromDigits(number.negative, digits, number.digits.shift() + number.exponent);
}

double regionalReading(std::u16string_view text, const Regional& regional) {
  RegionalNumber number;
  readRegional(text, regional, number);
  if (number.radixBits != 0) return number.radix.toDouble();
  return number.digits.toDouble(number.negative, number.exponent);
}

std::u16string decimalDisplay(double value, const Regional& regional) {
  return Decimal::fromDouble(value).toText(regional);
}

std::u16string plainDisplay(double value, const Regional& regional) {
  if (!std::isfinite(value)) throw RunError(RunError::kOverflow);
  if (value == 0) return u"0";
  const FifteenDigits rounded = toFifteenDigits(value);
  const char* digits = rounded.digits;
  int length = 15;
  while (length > 1 && digits[length - 1] == '0') --length;
  const int exponent = rounded.exponent;

  std::u16string text;
  text.reserve(24 + regional.decimal.size());
  if (rounded.negative) text += u'-';
  if (exponent >= -4 && exponent <= 14) {
    if (exponent >= 0) {
      const int integerLength = exponent + 1;
      appendDigits(text, digits, static_cast<std::size_t>(std::min(length, integerLength)));
      if (length < integerLength)
        text.append(static_cast<std::size_t>(integerLength - length), u'0');
      if (length > integerLength) {
        text += regional.decimal;
        appendDigits(text, digits + integerLength,
                     static_cast<std::size_t>(length - integerLength));
      }
    } else {
      text += u'0';
      text += regional.decimal;
      text.append(static_cast<std::size_t>(-exponent - 1), u'0');
      appendDigits(text, digits, static_cast<std::size_t>(length));
    }
    return text;
  }
  text += static_cast<char16_t>(digits[0]);
  if (length > 1) {
    text += regional.decimal;
    appendDigits(text, digits + 1, static_cast<std::size_t>(length - 1));
  }
  text += u'E';
  text += exponent < 0 ? u'-' : u'+';
  char exponentText[8];
  const char* end = std::to_chars(exponentText, exponentText + sizeof exponentText,
                                  exponent < 0 ? -exponent : exponent)
                        .ptr;
  if (end - exponentText < 2) text += u'0';
  appendDigits(text, exponentText, static_cast<std::size_t>(end - exponentText));
  return text;
}

std::u16string patternDisplay(double value, std::u16string_view pattern, const Regional& regional) {
  if (!std::isfinite(value)) throw RunError(RunError::kOverflow);

  // Places before and after the point, and how many of them a '0' makes compulsory: from the
  // first '0' before the point, up to the last '0' after it.
  long long integerPlaces = 0;
  long long integerMinimum = -1;
  long long fractionPlaces = 0;
  long long fractionMinimum = 0;
  bool point = false;
  for (const char16_t c : pattern) {
    if (c == u'.' && !point) {
      point = true;
    } else if (c == u'0' || c == u'#') {
      if (point) {
        ++fractionPlaces;
        if (c == u'0') fractionMinimum = fractionPlaces;
      } else {
        if (c == u'0' && integerMinimum < 0) integerMinimum = integerPlaces;
        ++integerPlaces;
      }
    } else {
      throw std::invalid_argument("digit pattern holds only '0', '#' and one '.'");
    }
  }
  integerMinimum = integerMinimum < 0 ? 0 : integerPlaces - integerMinimum;

  // The fifteen digits behind a spare leading '0' that takes a carry: the value is
  // 0.d[0]d[1]...d[15] * 10^pointAt.
  const FifteenDigits rounded = toFifteenDigits(value);
  char d[16];
  d[0] = '0';
  std::copy(rounded.digits, rounded.digits + 15, d + 1);
  const long long pointAt = rounded.exponent + 2;
  const long long kept = pointAt + fractionPlaces;
  if (kept < 16) {
    const bool up = kept >= 0 && d[kept] >= '5';
    std::fill(d + std::max(kept, 0LL), d + 16, '0');
    if (up) {
      long long j = kept - 1;
      for (; d[j] == '9'; --j) d[j] = '0';
      ++d[j];
    }
  }
  const auto digitAt = [&](long long position) {
    return position >= 0 && position < 16 ? d[position] : '0';
  };
  const bool zero = std::all_of(d, d + 16, [](char digit) { return digit == '0'; });

  long long integerStart = 0;
  while (integerStart < pointAt && digitAt(integerStart) == '0') ++integerStart;
  const long long integerLength = std::max(pointAt - integerStart, 0LL);
  long long fractionLength = fractionPlaces;
  while (fractionLength > fractionMinimum && digitAt(pointAt + fractionLength - 1) == '0') {
    --fractionLength;
  }

  std::u16string text;
  text.reserve(
      static_cast<std::size_t>(1 + std::max(integerLength, integerMinimum) + fractionLength) +
      regional.decimal.size());
  if (rounded.negative && !zero) text += u'-';
  if (integerMinimum > integerLength) {
    text.append(static_cast<std::size_t>(integerMinimum - integerLength), u'0');
  }
  for (long long p = integerStart; p < pointAt; ++p) text += static_cast<char16_t>(digitAt(p));
  if (point) {
    text += regional.decimal;
    for (long long p = pointAt; p < pointAt + fractionLength; ++p) {
      text += static_cast<char16_t>(digitAt(p));
    }
  }
  return text;
}

}  // namespace mudatron
