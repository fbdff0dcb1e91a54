#include "regional_environment.h"

#include <clocale>
#include <cstring>
#include <cwchar>
#include <string>

namespace mudatron::cli {

namespace {

// A string of the locale's character set in UTF-16. The conventions are short; a byte that
// does not convert ends the text there.
std::u16string widen(const char* text) {
  std::u16string out;
  std::mbstate_t state{};
  const char* at = text;
  const char* end = text + std::strlen(text);
  while (at < end) {
    wchar_t c = 0;
    const std::size_t used = std::mbrtowc(&c, at, static_cast<std::size_t>(end - at), &state);
    if (used == 0 || used == static_cast<std::size_t>(-1) || used == static_cast<std::size_t>(-2)) {
      break;
    }
    const auto code = static_cast<char32_t>(c);
    if (code >= 0x10000) {
      out += static_cast<char16_t>(0xD800 + ((code - 0x10000) >> 10));
      out += static_cast<char16_t>(0xDC00 + ((code - 0x10000) & 0x3FF));
    } else {
      out += static_cast<char16_t>(code);
    }
    at += used;
  }
  return out;
}

}  // namespace

Regional regionalFromEnvironment() {
  // A locale the system does not have leaves the C library in the "C" locale.
  std::setlocale(LC_ALL, "");
  const std::lconv* conventions = std::localeconv();
  Regional regional{widen(conventions->decimal_point), widen(conventions->thousands_sep),
                    widen(conventions->currency_symbol)};
  // Every locale has a decimal separator; should one come empty, the point stands in for it.
  if (regional.decimal.empty()) regional.decimal = u".";
  return regional;
}

}  // namespace mudatron::cli
