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

}  // namespace mudatron
