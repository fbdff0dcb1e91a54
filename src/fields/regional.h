#pragma once

#include <string>

namespace mudatron {

// The user's regional number format. Every reading that honours regional settings and every
// display takes one; nothing below the application reads the system's settings itself.
struct Regional {
  std::u16string decimal = u".";
  std::u16string grouping = u",";
  std::u16string currency = u"€";

  static Regional point() { return {u".", u",", u"€"}; }  // ". , €"
  static Regional comma() { return {u",", u".", u"€"}; }  // ", . €", Spain's
};

// What makes a format unfit to read and show numbers with: a number needs a decimal separator,
// and one that is also the grouping separator cannot be told from it. No grouping separator
// at all is fine (the C locale has none).
enum class RegionalFault { kNone, kNoDecimalSeparator, kSameSeparators };

inline RegionalFault faultOf(const Regional& regional) {
  if (regional.decimal.empty()) return RegionalFault::kNoDecimalSeparator;
  if (regional.decimal == regional.grouping) return RegionalFault::kSameSeparators;
  return RegionalFault::kNone;
}

// What is wrong with a format, in words for a log: "no decimal separator"; empty when nothing.
inline const char* describe(RegionalFault fault) {
  switch (fault) {
    case RegionalFault::kNone:
      break;
    case RegionalFault::kNoDecimalSeparator:
      return "no decimal separator";
    case RegionalFault::kSameSeparators:
      return "the same decimal and grouping separator";
  }
  return "";
}

// The format a window uses when the user's is unfit: the point and the comma, the user's
// currency kept.
inline Regional fitOrPoint(const Regional& regional) {
  if (faultOf(regional) == RegionalFault::kNone) return regional;
  return {u".", u",", regional.currency};
}

}  // namespace mudatron
