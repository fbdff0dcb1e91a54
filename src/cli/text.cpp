#include "text.h"

#include <optional>

namespace mudatron::cli {

namespace {

std::optional<std::u16string> decodeUtf8(std::string_view bytes) {
  std::u16string text;
  text.reserve(bytes.size());
  for (std::size_t i = 0; i < bytes.size();) {
    const auto lead = static_cast<unsigned char>(bytes[i]);
    int extra = 0;
    char32_t c = 0;
    if (lead < 0x80) {
      c = lead;
    } else if (lead >= 0xC2 && lead <= 0xDF) {
      extra = 1;
      c = lead & 0x1F;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
      extra = 2;
      c = lead & 0x0F;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
      extra = 3;
      c = lead & 0x07;
    } else {
      return std::nullopt;
    }
    if (i + static_cast<std::size_t>(extra) >= bytes.size()) return std::nullopt;
    for (int k = 1; k <= extra; ++k) {
      const auto next = static_cast<unsigned char>(bytes[i + static_cast<std::size_t>(k)]);
      if ((next & 0xC0) != 0x80) return std::nullopt;
      c = (c << 6) | (next & 0x3F);
    }
    // Overlong forms, surrogates and values beyond Unicode are not UTF-8.
    if ((extra == 2 && c < 0x800) || (extra == 3 && (c < 0x10000 || c > 0x10FFFF)) ||
        (c >= 0xD800 && c <= 0xDFFF)) {
      return std::nullopt;
    }
    if (c >= 0x10000) {
      c -= 0x10000;
      text += static_cast<char16_t>(0xD800 + (c >> 10));
      text += static_cast<char16_t>(0xDC00 + (c & 0x3FF));
    } else {
      text += static_cast<char16_t>(c);
    }
    i += static_cast<std::size_t>(extra) + 1;
  }
  return text;
}

}  // namespace

std::u16string fromUtf8(std::string_view bytes) {
  if (auto text = decodeUtf8(bytes)) return *std::move(text);
  std::u16string latin1;
  for (const char byte : bytes) latin1 += static_cast<char16_t>(static_cast<unsigned char>(byte));
  return latin1;
}

std::string quoted(std::u16string_view text) {
  constexpr std::size_t kLongest = 40;
  std::u16string shown(text.substr(0, kLongest));
  for (char16_t& c : shown) {
    if (c < 0x20 || (c >= 0x7F && c <= 0x9F)) c = u'?';
  }
  // A pair of surrogates cut in two would leave half a character.
  if (text.size() > kLongest && shown.back() >= 0xD800 && shown.back() <= 0xDBFF) shown.pop_back();
  if (text.size() > kLongest) shown += u"…";
  return "«" + toUtf8(shown) + "»";
}

std::string quoted(std::string_view bytes) { return quoted(fromUtf8(bytes)); }

std::u16string fold(std::u16string_view text) {
  // Latin-1 letters from U+00C0 to U+00FF without their accents (small letters; 0 keeps the
  // character as it is: ×, ÷, ß, Æ, Ð, Þ and their kin).
  static constexpr char16_t kPlain[64] = {
      u'a', u'a', u'a', u'a', u'a', u'a', 0,    u'c', u'e', u'e', u'e', u'e', u'i',
      u'i', u'i', u'i', 0,    u'n', u'o', u'o', u'o', u'o', u'o', 0,    0,    u'u',
      u'u', u'u', u'u', u'y', 0,    0,    u'a', u'a', u'a', u'a', u'a', u'a', 0,
      u'c', u'e', u'e', u'e', u'e', u'i', u'i', u'i', u'i', 0,    u'n', u'o', u'o',
      u'o', u'o', u'o', 0,    0,    u'u', u'u', u'u', u'u', u'y', 0,    u'y'};
  std::u16string folded;
  folded.reserve(text.size());
  for (const char16_t c : text) {
    if (c >= u'A' && c <= u'Z') {
      folded += static_cast<char16_t>(c - u'A' + u'a');
    } else if (c == u'°') {
      folded += u'º';
    } else if (c >= 0xC0 && c <= 0xFF && kPlain[c - 0xC0] != 0) {
      folded += kPlain[c - 0xC0];
    } else {
      folded += c;
    }
  }
  return folded;
}

}  // namespace mudatron::cli
