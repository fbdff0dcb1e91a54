#include "numbers.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <stdexcept>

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
// nearestDouble or Decimal::fromDigits: value = digits * 10^shift.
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
    const std::string_view text = digits();  // seals the sticky digit, which shifts
    const double value = nearestDouble(text, shift_ + exponent);
    return negative && value != 0 ? -value : value;  // an underflow reads as 0, never -0
  }

 private:
  void seal() {
    if (!sticky_) return;
    text_[length_++] = '1';
    --shift_;
    sticky_ = false;
  }

  char text_[kCapacity + 1];  // and the sticky digit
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

// A reading position in a text. The leading reading skips blanks wherever they stand
// (`Blanks::kSkipped`); the regional reading skips them only where it says so.
enum class Blanks { kSkipped, kKept };

template <Blanks blanks>
class Scanner {
 public:
  explicit Scanner(std::u16string_view text) : text_(text) {}

  // The character at the position; u'\0' at the end.
  char16_t peek() {
    if constexpr (blanks == Blanks::kSkipped) skipBlanks();
    return i_ < text_.size() ? text_[i_] : u'\0';
  }
  bool at(char16_t c) { return i_ < text_.size() && peek() == c; }
  bool at(std::u16string_view token) const {
    return !token.empty() && text_.substr(i_).starts_with(token);
  }
  // The character after the one at the position, blanks not skipped; u'\0' past the end.
  char16_t after() const { return i_ + 1 < text_.size() ? text_[i_ + 1] : u'\0'; }
  void advance(std::size_t count = 1) { i_ += count; }
  void skipBlanks() {
    while (i_ < text_.size() && isBlank(text_[i_])) ++i_;
  }
  bool atEnd() const { return i_ == text_.size(); }

 private:
  std::u16string_view text_;
  std::size_t i_ = 0;
};

// The exponent after the E or e at the position: an optional sign and digits. Both readings
// take the marker with no digits yet ("1e", "1e-") as no exponent.
template <Blanks blanks>
long long readExponent(Scanner<blanks>& scan) {
  scan.advance();
  bool negative = false;
  if (const char16_t c = scan.peek(); c == u'+' || c == u'-') {
    negative = c == u'-';
    scan.advance();
  }
  ExponentDigits digits;
  for (char16_t c; isDigit(c = scan.peek()); scan.advance()) digits.add(c - u'0');
  return digits.value(negative);
}

// Digits with at most one "." among them, at the position, into `digits`; returns whether
// there was any digit.
template <Blanks blanks>
bool readPointDigits(Scanner<blanks>& scan, DecimalDigits& digits) {
  bool anyDigit = false;
  for (char16_t c; isDigit(c = scan.peek()); scan.advance()) {
    digits.addIntegerDigit(c - u'0');
    anyDigit = true;
  }
  if (scan.peek() == u'.') {
    scan.advance();
    for (char16_t c; isDigit(c = scan.peek()); scan.advance()) {
      digits.addFractionDigit(c - u'0');
      anyDigit = true;
    }
  }
  return anyDigit;
}

// The digits of a "&H" or "&O" number at the position, into `radix`; returns how many.
template <Blanks blanks>
int readRadixDigits(Scanner<blanks>& scan, RadixDigits& radix, int bits) {
  int count = 0;
  for (int digit; (digit = radixDigit(scan.peek(), bits)) >= 0; scan.advance()) {
    radix.add(digit);
    ++count;
  }
  return count;
}

// The whole of a text as a number in the regional format, step by step; RunError 13 when it
// is not one.
class RegionalReader {
 public:
  RegionalReader(std::u16string_view text, const Regional& regional, RegionalNumber& number)
      : scan_(text), regional_(regional), number_(number) {}

  void read() {
    scan_.skipBlanks();
    if (readRadix()) return;
    readPrefix();
    readDigits();
    // A currency symbol that begins with E or e is the symbol, not an exponent.
    if ((scan_.at(u'E') || scan_.at(u'e')) && (currency_ || !scan_.at(regional_.currency))) {
      number_.exponent = readExponent(scan_);
    }
    readSuffix();
    if (!scan_.atEnd() || open_ != closed_ || (open_ && sign_)) typeMismatch();
    if (open_) number_.negative = true;
  }

 private:
  // "&H" or "&O" and at least one digit, then nothing but blanks.
  bool readRadix() {
    const int bits = scan_.at(u'&') ? radixBits(scan_.after()) : 0;
    if (bits == 0) return false;
    number_.radixBits = bits;
    number_.radix = RadixDigits(bits);
    scan_.advance(2);
    if (readRadixDigits(scan_, number_.radix, bits) == 0) typeMismatch();
    scan_.skipBlanks();
    if (!scan_.atEnd()) typeMismatch();
    return true;
  }

  // A sign, an opening parenthesis and the currency symbol, each at most once, in any order.
  void readPrefix() {
    for (;;) {
      scan_.skipBlanks();
      if (takeSign() || takeCurrency()) continue;
      if (open_ || !scan_.at(u'(')) return;
      open_ = true;
      scan_.advance();
    }
  }

  // Integer digits, with grouping separators anywhere after the first of them, then the
  // decimal separator and the fraction digits. At least one digit.
  void readDigits() {
    // A local scanner and digits: the compiler keeps them in registers while digits are stored.
    Scanner<Blanks::kKept> scan = scan_;
    DecimalDigits& digits = number_.digits;
    bool anyDigit = false;
    for (char16_t c; !scan.atEnd();) {
      if (isDigit(c = scan.peek())) {
        digits.addIntegerDigit(c - u'0');
        scan.advance();
        anyDigit = true;
      } else if (!scan.at(regional_.decimal) && anyDigit && scan.at(regional_.grouping)) {
        scan.advance(regional_.grouping.size());
      } else {
        break;
      }
    }
    if (scan.at(regional_.decimal)) {
      scan.advance(regional_.decimal.size());
      for (char16_t c; isDigit(c = scan.peek()); scan.advance()) {
        digits.addFractionDigit(c - u'0');
        anyDigit = true;
      }
    }
    scan_ = scan;
    if (!anyDigit) typeMismatch();
  }

  // The sign and the currency symbol if not taken before, and the closing parenthesis.
  void readSuffix() {
    for (;;) {
      scan_.skipBlanks();
      if (takeSign() || takeCurrency()) continue;
      if (!open_ || closed_ || !scan_.at(u')')) return;
      closed_ = true;
      scan_.advance();
    }
  }

  bool takeSign() {
    if (sign_ || !(scan_.at(u'+') || scan_.at(u'-'))) return false;
    sign_ = true;
    number_.negative = scan_.peek() == u'-';
    scan_.advance();
    return true;
  }

  bool takeCurrency() {
    if (currency_ || !scan_.at(regional_.currency)) return false;
    currency_ = true;
    scan_.advance(regional_.currency.size());
    return true;
  }

  Scanner<Blanks::kKept> scan_;
  const Regional& regional_;
  RegionalNumber& number_;
  bool sign_ = false;
  bool open_ = false;
  bool closed_ = false;
  bool currency_ = false;
};

void readRegional(std::u16string_view text, const Regional& regional, RegionalNumber& number) {
  RegionalReader(text, regional, number).read();
}

void appendDigits(std::u16string& text, const char* digits, std::size_t count) {
  for (std::size_t i = 0; i < count; ++i) text += static_cast<char16_t>(digits[i]);
}

}  // namespace

double leadingNumber(std::u16string_view text) {
  Scanner<Blanks::kSkipped> scan(text);
  if (scan.peek() == u'&') {
    scan.advance();
    const int bits = radixBits(scan.peek());
    if (bits == 0) return 0.0;
    scan.advance();
    RadixDigits radix(bits);
    readRadixDigits(scan, radix, bits);
    return radix.toDouble();
  }
  bool negative = false;
  if (const char16_t c = scan.peek(); c == u'+' || c == u'-') {
    negative = c == u'-';
    scan.advance();
  }
  DecimalDigits digits;
  if (!readPointDigits(scan, digits)) return 0.0;
  const char16_t c = scan.peek();
  const long long exponent = c == u'E' || c == u'e' ? readExponent(scan) : 0;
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

namespace {

// A digit pattern such as "0.########": the places before and after the point, and how many of
// them a '0' makes compulsory (from the first '0' before the point, up to the last after it).
struct DigitPattern {
  long long integerPlaces = 0;
  long long integerMinimum = 0;
  long long fractionPlaces = 0;
  long long fractionMinimum = 0;
  bool point = false;
};

DigitPattern parsePattern(std::u16string_view pattern) {
  DigitPattern parsed;
  long long firstZero = -1;
  for (const char16_t c : pattern) {
    if (c == u'.' && !parsed.point) {
      parsed.point = true;
    } else if (c != u'0' && c != u'#') {
      throw std::invalid_argument("digit pattern holds only '0', '#' and one '.'");
    } else if (parsed.point) {
      ++parsed.fractionPlaces;
      if (c == u'0') parsed.fractionMinimum = parsed.fractionPlaces;
    } else {
      if (c == u'0' && firstZero < 0) firstZero = parsed.integerPlaces;
      ++parsed.integerPlaces;
    }
  }
  parsed.integerMinimum = firstZero < 0 ? 0 : parsed.integerPlaces - firstZero;
  return parsed;
}

// A value's fifteen digits rounded half up to some places after the point, behind a spare
// leading '0' that takes a carry: the value is 0.d[0]d[1]...d[15] * 10^pointAt.
struct RoundedDigits {
  char d[16] = {};
  long long pointAt = 0;
  bool negative = false;

  char at(long long position) const { return position >= 0 && position < 16 ? d[position] : '0'; }
  bool zero() const {
    return std::all_of(d, d + 16, [](char digit) { return digit == '0'; });
  }
};

RoundedDigits roundToPlaces(double value, long long fractionPlaces) {
  const FifteenDigits fifteen = toFifteenDigits(value);
  RoundedDigits rounded;
  rounded.negative = fifteen.negative;
  rounded.d[0] = '0';
  std::copy(fifteen.digits, fifteen.digits + 15, rounded.d + 1);
  rounded.pointAt = fifteen.exponent + 2;
  char* d = rounded.d;
  const long long kept = rounded.pointAt + fractionPlaces;
  if (kept < 16) {
    const bool up = kept >= 0 && d[kept] >= '5';
    std::fill(d + std::max(kept, 0LL), d + 16, '0');
    if (up) {
      long long j = kept - 1;
      for (; d[j] == '9'; --j) d[j] = '0';
      ++d[j];
    }
  }
  return rounded;
}

std::u16string writePattern(const RoundedDigits& rounded, const DigitPattern& pattern,
                            const Regional& regional) {
  const long long pointAt = rounded.pointAt;
  long long integerStart = 0;
  while (integerStart < pointAt && rounded.at(integerStart) == '0') ++integerStart;
  const long long integerLength = std::max(pointAt - integerStart, 0LL);
  long long fractionLength = pattern.fractionPlaces;
  while (fractionLength > pattern.fractionMinimum &&
         rounded.at(pointAt + fractionLength - 1) == '0') {
    --fractionLength;
  }

  std::u16string text;
  text.reserve(static_cast<std::size_t>(1 + std::max(integerLength, pattern.integerMinimum) +
                                        fractionLength) +
               regional.decimal.size());
  if (rounded.negative && !rounded.zero()) text += u'-';
  if (pattern.integerMinimum > integerLength) {
    text.append(static_cast<std::size_t>(pattern.integerMinimum - integerLength), u'0');
  }
  for (long long p = integerStart; p < pointAt; ++p) text += static_cast<char16_t>(rounded.at(p));
  if (pattern.point) {
    text += regional.decimal;
    for (long long p = pointAt; p < pointAt + fractionLength; ++p) {
      text += static_cast<char16_t>(rounded.at(p));
    }
  }
  return text;
}

}  // namespace

std::u16string patternDisplay(double value, std::u16string_view pattern, const Regional& regional) {
  if (!std::isfinite(value)) throw RunError(RunError::kOverflow);
  const DigitPattern parsed = parsePattern(pattern);
  return writePattern(roundToPlaces(value, parsed.fractionPlaces), parsed, regional);
}

}  // namespace mudatron
