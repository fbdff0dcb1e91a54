#pragma once

// What the fuzz targets share: checks that stop the run with a message (libFuzzer reports
// the abort as a crash and keeps the input that caused it), the outcome of a call that may
// raise RunError, and the way fuzz bytes become a UTF-16 text.

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>

#include "fields/run_error.h"
#include "fields/utf8.h"

namespace mudatron::fuzz {

// UTF-8 of a UTF-16 text, for messages; a lone surrogate shows as U+FFFD.
inline std::string utf8(std::u16string_view text) { return toUtf8(text); }

// A quoted text for messages.
inline std::string quoted(std::u16string_view text) { return '"' + utf8(text) + '"'; }

[[noreturn]] inline void fail(const std::string& message) {
  std::fprintf(stderr, "\ncheck failed: %s\n", message.c_str());
  std::fflush(stderr);
  std::abort();
}

inline void require(bool condition, const std::string& message) {
  if (!condition) fail(message);
}

// What a call gave: its value, or the number of the RunError it raised. Any other exception
// goes through, and libFuzzer reports it.
template <class T>
struct Outcome {
  std::optional<T> value;
  int error = 0;
  bool ok() const { return value.has_value(); }
};

template <class F>
auto attempt(F&& call) -> Outcome<std::invoke_result_t<F>> {
  try {
    return {call(), 0};
  } catch (const RunError& error) {
    return {std::nullopt, error.number()};
  }
}

// The byte mode of a fuzz text: the first byte's lowest bit chooses how the rest is read.
//   0: one character a byte, Latin-1, except 0x80, which is the euro sign (as in Windows-1252);
//      every character of the alphabet a user types is one byte, so seeds stay readable.
//   1: UTF-16 code units, two bytes each, low byte first (a last odd byte is dropped).
inline std::u16string decodeText(std::span<const std::uint8_t> bytes) {
  std::u16string text;
  if (bytes.empty()) return text;
  const bool wide = (bytes[0] & 1) != 0;
  bytes = bytes.subspan(1);
  if (wide) {
    for (std::size_t i = 0; i + 1 < bytes.size(); i += 2) {
      text += static_cast<char16_t>(bytes[i] | (bytes[i + 1] << 8));
    }
  } else {
    for (const std::uint8_t byte : bytes) text += byte == 0x80 ? u'€' : char16_t{byte};
  }
  return text;
}

// The byte-mode encoding of a text, when every character has one: nullopt otherwise.
inline std::optional<std::string> encodeNarrow(std::u16string_view text) {
  std::string bytes(1, '\0');
  for (const char16_t c : text) {
    if (c == u'€') {
      bytes += static_cast<char>(0x80);
    } else if (c <= 0xFF && c != 0x80) {
      bytes += static_cast<char>(c);
    } else {
      return std::nullopt;
    }
  }
  return bytes;
}

// The steps of a fuzz input, read a byte at a time: a byte, a small number from `lowest` (on
// either side of the range a view may send), a short text.
class Bytes {
 public:
  explicit Bytes(std::span<const std::uint8_t> data) : data_(data) {}
  bool empty() const { return at_ >= data_.size(); }
  std::uint8_t next() { return empty() ? 0 : data_[at_++]; }
  int small(int lowest) { return lowest + static_cast<std::int8_t>(next()) % 40; }
  std::u16string text() {
    const std::size_t size = next() % 24;
    const std::size_t end = std::min(data_.size(), at_ + size);
    std::u16string text = decodeText(data_.subspan(at_, end - at_));
    at_ = end;
    return text;
  }

 private:
  std::span<const std::uint8_t> data_;
  std::size_t at_ = 0;
};

}  // namespace mudatron::fuzz
