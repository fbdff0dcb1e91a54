#pragma once

// The key sequences of the keys fuzz target, as bytes: shared by the target, which reads them,
// and the seed maker, which writes them from the scenario files.
//
// The first byte chooses the regional format (lowest bit: 0 ". , €", 1 ", . €"). Then each
// step is an operation byte (its value modulo the number of operations) and the operation's
// own bytes; a byte missing at the end counts as 0.

#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace mudatron::fuzz {

// What the user types: digits, both separators, signs, the exponent letters, the "&H" prefix, a
// letter, a blank, parentheses and the currency symbol.
inline constexpr std::u16string_view kAlphabet = u"0123456789.,-+eE&Ha ()€";

enum class KeyOp : std::uint8_t {
  kType,       // one byte: a character of the alphabet (modulo its size)
  kTypeDigit,  // one byte: a digit (modulo 10); digits are most of what is typed
  kBackspace,
  kDelete,
  kMove,       // one byte: a Move
  kSelect,     // two bytes: start and length, each modulo 16
  kPaste,      // one byte n: 1 + n % 4 characters, one byte each as kType
  kFocus,      // one byte: a field of the window, by its place in the form (modulo the count)
  kFocusTabs,  // the tab control takes the focus
  kCount
};

enum class Move : std::uint8_t { kLeft, kRight, kHome, kEnd, kShiftLeft, kShiftRight, kCount };

struct KeyStep {
  KeyOp op = KeyOp::kType;
  std::uint8_t a = 0;
  std::uint8_t b = 0;
  std::u16string text;  // kType: one character; kPaste: the characters
};

inline char16_t alphabetAt(std::uint8_t byte) { return kAlphabet[byte % kAlphabet.size()]; }

// The alphabet index of a character; kAlphabet.size() when it is not in it.
inline std::size_t alphabetIndex(char16_t c) {
  const std::size_t at = kAlphabet.find(c);
  return at == std::u16string_view::npos ? kAlphabet.size() : at;
}

class KeyReader {
 public:
  explicit KeyReader(std::span<const std::uint8_t> bytes) : bytes_(bytes) {}

  bool commaFormat() { return (next() & 1) != 0; }
  bool done() const { return at_ >= bytes_.size(); }

  KeyStep step() {
    KeyStep s;
    s.op = static_cast<KeyOp>(next() % static_cast<std::uint8_t>(KeyOp::kCount));
    switch (s.op) {
      case KeyOp::kType:
        s.text = alphabetAt(next());
        break;
      case KeyOp::kTypeDigit:
        s.text = static_cast<char16_t>(u'0' + next() % 10);
        break;
      case KeyOp::kMove:
        s.a = next() % static_cast<std::uint8_t>(Move::kCount);
        break;
      case KeyOp::kSelect:
        s.a = next() % 16;
        s.b = next() % 16;
        break;
      case KeyOp::kPaste: {
        const int count = 1 + next() % 4;
        for (int i = 0; i < count; ++i) s.text += alphabetAt(next());
        break;
      }
      case KeyOp::kFocus:
        s.a = next();
        break;
      default:
        break;
    }
    return s;
  }

 private:
  std::uint8_t next() { return at_ < bytes_.size() ? bytes_[at_++] : 0; }

  std::span<const std::uint8_t> bytes_;
  std::size_t at_ = 0;
};

class KeyWriter {
 public:
  explicit KeyWriter(bool commaFormat) { bytes_.push_back(commaFormat ? 1 : 0); }

  // Characters outside the alphabet are left out.
  void type(std::u16string_view text) {
    for (const char16_t c : text) {
      const std::size_t index = alphabetIndex(c);
      if (index == kAlphabet.size()) continue;
      if (c >= u'0' && c <= u'9') {
        op(KeyOp::kTypeDigit, {static_cast<std::uint8_t>(c - u'0')});
      } else {
        op(KeyOp::kType, {static_cast<std::uint8_t>(index)});
      }
    }
  }
  void paste(std::u16string_view text) {
    std::vector<std::uint8_t> args{0};
    for (const char16_t c : text) {
      const std::size_t index = alphabetIndex(c);
      if (index == kAlphabet.size()) continue;
      if (args.size() == 5) {
        args[0] = static_cast<std::uint8_t>(args.size() - 2);
        op(KeyOp::kPaste, args);
        args.assign(1, 0);
      }
      args.push_back(static_cast<std::uint8_t>(index));
    }
    if (args.size() > 1) {
      args[0] = static_cast<std::uint8_t>(args.size() - 2);
      op(KeyOp::kPaste, args);
    }
  }
  void key(KeyOp key) { op(key, {}); }
  void move(Move move) { op(KeyOp::kMove, {static_cast<std::uint8_t>(move)}); }
  void select(int start, int length) {
    op(KeyOp::kSelect, {static_cast<std::uint8_t>(start), static_cast<std::uint8_t>(length)});
  }
  void focus(std::size_t field) { op(KeyOp::kFocus, {static_cast<std::uint8_t>(field)}); }

  const std::vector<std::uint8_t>& bytes() const { return bytes_; }
  bool empty() const { return bytes_.size() <= 1; }

 private:
  void op(KeyOp code, std::initializer_list<std::uint8_t> args) {
    op(code, std::vector<std::uint8_t>(args));
  }
  void op(KeyOp code, const std::vector<std::uint8_t>& args) {
    bytes_.push_back(static_cast<std::uint8_t>(code));
    bytes_.insert(bytes_.end(), args.begin(), args.end());
  }

  std::vector<std::uint8_t> bytes_;
};

}  // namespace mudatron::fuzz
