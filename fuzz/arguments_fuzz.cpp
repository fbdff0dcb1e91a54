// mudatron-cli's command line: any list of arguments, under either regional format a user may
// have (". , €" and ", . €"). The first byte's lowest bit chooses the format; the rest, split at
// each NUL byte, are the arguments, as bytes (valid UTF-8 or not).
//
// Whatever the arguments:
//   - the exit status is 0, 2 (a bad argument), 3 (beyond a limit, or an overflow) or 4 (a
//     calibration check the instrument failed);
//   - success and a failed check write to standard output only, a failure to standard error
//     only, every line of
//     it naming the program; both are valid UTF-8, and standard error holds no control
//     character but the line feed (no argument is echoed raw);
//   - an output that is a JSON object is valid JSON (numbers, strings, true, false and null);
//   - a number argument that is read means the same to every reading of the pages, whatever form
//     is typed for it, and so does the same text with "." for the regional decimal separator;
//   - for a page, a value and a unit that convert, every whole text the command line writes,
//     cut to its field's length, is the text the window's field holds.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "cli/catalogue.h"
#include "cli/command.h"
#include "cli/conversion.h"
#include "cli/failure.h"
#include "cli/number_argument.h"
#include "cli/text.h"
#include "fields/numbers.h"
#include "fields/run_error.h"
#include "fuzz_support.h"

namespace {

using mudatron::Regional;
using mudatron::fuzz::fail;
using mudatron::fuzz::require;

bool validUtf8(const std::string& bytes) {
  return mudatron::cli::toUtf8(mudatron::cli::fromUtf8(bytes)) == bytes;
}

// A small JSON reader: objects, arrays, strings and numbers, which is all the program writes.
class Json {
 public:
  explicit Json(std::string_view text) : text_(text) {}

  bool document() {
    if (!value()) return false;
    blanks();
    return at_ == text_.size();
  }

 private:
  void blanks() {
    while (at_ < text_.size() && (text_[at_] == ' ' || text_[at_] == '\n')) ++at_;
  }
  bool take(char c) {
    blanks();
    if (at_ < text_.size() && text_[at_] == c) {
      ++at_;
      return true;
    }
    return false;
  }
  bool digits() {
    const std::size_t first = at_;
    while (at_ < text_.size() && text_[at_] >= '0' && text_[at_] <= '9') ++at_;
    return at_ > first;
  }
  bool number() {
    blanks();
    if (at_ < text_.size() && text_[at_] == '-') ++at_;
    if (at_ < text_.size() && text_[at_] == '0') {
      ++at_;
    } else if (!digits()) {
      return false;
    }
    if (at_ < text_.size() && text_[at_] == '.') {
      ++at_;
      if (!digits()) return false;
    }
    if (at_ < text_.size() && (text_[at_] == 'e' || text_[at_] == 'E')) {
      ++at_;
      if (at_ < text_.size() && (text_[at_] == '+' || text_[at_] == '-')) ++at_;
      if (!digits()) return false;
    }
    return true;
  }
  bool string() {
    if (!take('"')) return false;
    while (at_ < text_.size() && text_[at_] != '"') {
      if (static_cast<unsigned char>(text_[at_]) < 0x20) return false;
      if (text_[at_] == '\\') ++at_;
      ++at_;
    }
    return take('"');
  }
  bool value() {
    blanks();
    if (at_ >= text_.size()) return false;
    if (text_[at_] == '{') return members('}', true);
    if (text_[at_] == '[') return members(']', false);
    if (text_[at_] == '"') return string();
    for (const std::string_view word : {"null", "true", "false"}) {
      if (text_.substr(at_).starts_with(word)) {
        at_ += word.size();
        return true;
      }
    }
    return number();
  }
  bool members(char close, bool named) {
    ++at_;
    if (take(close)) return true;
    do {
      if (named && (!string() || !take(':'))) return false;
      if (!value()) return false;
    } while (take(','));
    return take(close);
  }

  std::string_view text_;
  std::size_t at_ = 0;
};

void checkOutcome(const mudatron::cli::Outcome& outcome) {
  const int status = outcome.status;
  require(status == 0 || status == 2 || status == 3 || status == 4,
          "exit status " + std::to_string(status));
  if (status == 0 || status == 4) {
    require(outcome.err.empty() && !outcome.out.empty(), "success must write its result only");
  } else {
    require(outcome.out.empty() && !outcome.err.empty(), "a failure must write its message only");
  }
  require(validUtf8(outcome.out) && validUtf8(outcome.err), "output that is not UTF-8");
  std::size_t line = 0;
  while (line < outcome.err.size()) {
    require(std::string_view(outcome.err).substr(line).starts_with("mudatron-cli: "),
            "an error line without the program's name: " + outcome.err);
    line = outcome.err.find('\n', line);
    require(line != std::string::npos, "an error without its line feed");
    ++line;
  }
  for (const char c : outcome.err) {
    require(static_cast<unsigned char>(c) >= 0x20 || c == '\n', "a control character echoed");
  }
  if (outcome.out.starts_with("{")) {
    require(Json(outcome.out).document(), "not valid JSON:\n" + outcome.out);
  }
}

// The value of a text by `read`, or nothing where it raises a run-time error.
template <typename Read>
std::optional<double> valueBy(Read read) {
  try {
    return read();
  } catch (const mudatron::RunError&) {
    return std::nullopt;
  }
}

// Every argument that reads as a number, against the readings of the pages.
void checkNumber(const std::string& argument, const Regional& regional) {
  using namespace mudatron;
  cli::Number number;
  try {
    number = cli::readNumber("VALOR", cli::fromUtf8(argument), regional);
  } catch (const cli::Failure& failure) {
    require(failure.status == cli::kBadArgument, "a number refused with another status");
    return;
  }
  const auto meant = valueBy([&] { return leadingNumber(number.point); });
  require(valueBy([&] { return leadingNumber(number.typed); }) == meant,
          "the typed form " + toUtf8(number.typed) + " reads another number than " +
              toUtf8(number.point));
  // The regional reading (the scaling page's low ends) sees the number written with "." where
  // "." is the decimal separator.
  require(valueBy([&] { return regionalReading(number.typed, regional); }) ==
              valueBy([&] { return regionalReading(number.point, Regional::point()); }),
          "the regional reading of " + toUtf8(number.typed) + " is another number");
  // The same number written with the other mark reads the same.
  if (regional.decimal != u".") {
    std::u16string other = number.shown;
    if (const std::size_t mark = other.find(regional.decimal); mark != std::u16string::npos) {
      other.replace(mark, regional.decimal.size(), u".");
      try {
        require(cli::readNumber("VALOR", other, regional).typed == number.typed,
                "the two marks read as different numbers");
      } catch (const cli::Failure& failure) {
        // Only "1.000" where "." groups digits is refused, as ambiguous.
        require(failure.message.find("puede leerse de dos maneras") != std::string::npos,
                "a number with the point refused: " + failure.message);
      }
    }
  }
}

// Where the arguments are a page, a value and a unit, the whole texts against the window's.
void checkAgainstTheWindow(const std::vector<std::string>& arguments, const Regional& regional) {
  using namespace mudatron::cli;
  if (arguments.size() != 3) return;
  const Page* page = findPage(fromUtf8(arguments[0]));
  if (page == nullptr) return;
  const mudatron::RingField* unit = findUnit(*page, fromUtf8(arguments[2]));
  if (unit == nullptr) return;
  try {
    const Number value = readNumber("VALOR", fromUtf8(arguments[1]), regional);
    for (const Shown& field : convert(*page, unit->name, value, regional)) {
      if (field.name == unit->name) continue;  // the typed text, as typed
      int maxLength = 0;
      for (const mudatron::RingField& row : page->table().ring) {
        if (row.name == field.name) maxLength = row.maxLength;
      }
      const std::u16string cut = field.text.substr(0, static_cast<std::size_t>(maxLength));
      if (cut != field.window) {
        fail("the whole text " + mudatron::fuzz::quoted(field.text) + " of " + toUtf8(field.name) +
             " cut to " + std::to_string(maxLength) + " is not the window's " +
             mudatron::fuzz::quoted(field.window));
      }
    }
  } catch (const Failure&) {
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  const Regional regional = (data[0] & 1) != 0 ? Regional::comma() : Regional::point();
  std::vector<std::string> arguments;
  if (size > 1) {
    arguments.emplace_back();
    for (std::size_t i = 1; i < size; ++i) {
      if (data[i] == 0) {
        arguments.emplace_back();
      } else {
        arguments.back() += static_cast<char>(data[i]);
      }
    }
  }
  checkOutcome(mudatron::cli::run(arguments, regional));
  for (const std::string& argument : arguments) checkNumber(argument, regional);
  checkAgainstTheWindow(arguments, regional);
  return 0;
}
