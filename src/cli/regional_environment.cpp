#include "regional_environment.h"

#ifdef _WIN32
#include <windows.h>
#endif

#include <clocale>
#include <cstdlib>
#include <cstring>
#include <cwchar>
#include <string>
#include <string_view>
#include <utility>

namespace mudatron::cli {

#ifdef _WIN32

namespace {

// One string of the user's regional settings, as the window reads them through Qt.
std::u16string userLocaleInfo(LCTYPE type) {
  wchar_t text[LOCALE_NAME_MAX_LENGTH] = {};
  const int length = GetLocaleInfoEx(LOCALE_NAME_USER_DEFAULT, type, text, LOCALE_NAME_MAX_LENGTH);
  // The length counts the terminating null; a failure leaves nothing.
  std::u16string out;
  for (int i = 0; i + 1 < length; ++i) out += static_cast<char16_t>(text[i]);
  return out;
}

}  // namespace

Regional regionalFromEnvironment() {
  // A format unfit for numbers (no decimal separator, say) is refused where it is used.
  return {userLocaleInfo(LOCALE_SDECIMAL), userLocaleInfo(LOCALE_STHOUSAND),
          userLocaleInfo(LOCALE_SCURRENCY)};
}

#else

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

bool ascii(const char* text) {
  for (; *text != '\0'; ++text) {
    if (static_cast<unsigned char>(*text) >= 0x80) return false;
  }
  return true;
}

// The locale the environment names for a category, as setlocale(category, "") looks it up.
std::string_view localeNamed(const char* category) {
  for (const char* variable : {"LC_ALL", category, "LANG"}) {
    const char* value = std::getenv(variable);
    if (value != nullptr && *value != '\0') return value;
  }
  return "C";
}

// The C locale and its UTF-8 variant share the C library's built-in number and money formats.
bool builtIn(std::string_view locale) {
  return locale == "C" || locale == "POSIX" || locale == "C.UTF-8" || locale == "C.utf8";
}

}  // namespace

Regional regionalFromEnvironment() {
  // Loading a locale costs more than the whole conversion: the format of the built-in one is
  // known without it, and otherwise only the categories it comes from are loaded.
  if (builtIn(localeNamed("LC_NUMERIC")) && builtIn(localeNamed("LC_MONETARY"))) {
    return {u".", u"", u""};
  }
  // A locale the system does not have leaves its category in the "C" locale.
  std::setlocale(LC_NUMERIC, "");
  std::setlocale(LC_MONETARY, "");
  const std::lconv* conventions = std::localeconv();
  const char* strings[] = {conventions->decimal_point, conventions->thousands_sep,
                           conventions->currency_symbol};
  // The strings are in the character set of the locale's LC_CTYPE, which only a string beyond
  // ASCII needs.
  for (const char* text : strings) {
    if (!ascii(text)) {
      std::setlocale(LC_CTYPE, "");
      break;
    }
  }
  // A format unfit for numbers (no decimal separator, say) is refused where it is used.
  return {widen(strings[0]), widen(strings[1]), widen(strings[2])};
}

#endif

}  // namespace mudatron::cli
