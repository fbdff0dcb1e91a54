/*
 * Turns the text of a playlist into scenarios, one line at a time. readPlaylist has splitRecord
 * cut each line that is not empty into fields, and the first field decides how the others are
 * read: S opens a scenario, E ends it, and the records between them fill the scenario opened last.
 * The first bad record throws, so a caller gets the complete list or nothing.
 */
#include "playlist.h"

#include <charconv>
#include <stdexcept>

namespace mudatron::windows::testing {

std::vector<std::string> splitRecord(std::string_view line) {
  // Starts with one empty field, so even an empty line gives a field and f[0] can be read without
  // a check.
  std::vector<std::string> fields(1);
  for (std::size_t i = 0; i < line.size(); ++i) {
    const char c = line[i];
    if (c == '\t') {
      fields.emplace_back();
    } else if (c == '\\' && i + 1 < line.size()) {
      // The escaped character is consumed here, so an escaped backslash followed by t stays a
      // backslash and a t. An unknown escape gives the character itself, and a backslash that ends
      // the line is kept as text.
      const char next = line[++i];
      fields.back() += next == 't' ? '\t' : next == 'n' ? '\n' : next;
    } else {
      fields.back() += c;
    }
  }
  return fields;
}

namespace {

int integer(const std::string& text, int lineNumber) {
  int value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  // The whole field must be the number: "12x" stops early, an empty field has no digits and a
  // value too large for an int sets the error, so all three throw.
  if (error != std::errc() || end != text.data() + text.size())
    throw std::invalid_argument("line " + std::to_string(lineNumber) + ": not a number: " + text);
  return value;
}

std::vector<std::string> words(const std::string& text) {
  std::vector<std::string> result;
  std::size_t start = 0;
  while (start < text.size()) {
    const std::size_t blank = text.find(' ', start);
    const std::size_t end = blank == std::string::npos ? text.size() : blank;
    // Blanks in a row, or at either end, give no empty words: "a  b" gives "a" and "b".
    if (end > start) result.push_back(text.substr(start, end - start));
    start = end + 1;
  }
  return result;
}

}  // namespace

std::vector<Scenario> readPlaylist(std::string_view text) {
  std::vector<Scenario> scenarios;
  bool open = false;
  int lineNumber = 0;
  std::size_t start = 0;
  while (start < text.size()) {
    std::size_t end = text.find('\n', start);
    if (end == std::string_view::npos) end = text.size();
    const std::string_view line = text.substr(start, end - start);
    start = end + 1;
    ++lineNumber;
    if (line.empty()) continue;
    const std::vector<std::string> f = splitRecord(line);
    // The count includes the record's letter, which the message leaves out: need(7) reports that S
    // takes 6 fields.
    const auto need = [&](std::size_t count) {
      if (f.size() != count)
        throw std::invalid_argument("line " + std::to_string(lineNumber) + ": " + f[0] + " takes " +
                                    std::to_string(count - 1) + " fields");
    };
    const auto inScenario = [&] {
      if (!open)
        throw std::invalid_argument("line " + std::to_string(lineNumber) + ": outside a scenario");
    };
    if (f[0] == "S") {
      need(7);
      if (open)
        throw std::invalid_argument("line " + std::to_string(lineNumber) + ": scenario not ended");
      Scenario scenario;
      scenario.file = f[1];
      scenario.line = integer(f[2], lineNumber);
      scenario.title = f[3];
      scenario.decimal = f[4];
      scenario.grouping = f[5];
      scenario.currency = f[6];
      scenarios.push_back(std::move(scenario));
      open = true;
    } else if (f[0] == "X") {
      need(2);
      inScenario();
      scenarios.back().existing.push_back(f[1]);
    } else if (f[0] == "W") {
      need(2);
      inScenario();
      if (f[1] != "conversor" && f[1] != "instrumentos")
        throw std::invalid_argument("line " + std::to_string(lineNumber) + ": unknown window " +
                                    f[1]);
      scenarios.back().window = f[1];
    } else if (f[0] == "M") {
      need(3);
      inScenario();
      // Raised to at least 1, because a malformedLine of 0 means that the scenario is not
      // malformed.
      scenarios.back().malformedLine = std::max(1, integer(f[1], lineNumber));
      scenarios.back().malformed = f[2];
    } else if (f[0] == "C") {
      need(11);
      inScenario();
      Command command;
      command.line = integer(f[1], lineNumber);
      command.op = f[2];
      command.name = f[3];
      command.text = f[4];
      command.count = integer(f[5], lineNumber);
      command.length = integer(f[6], lineNumber);
      command.yes = f[7] == "1";
      if (f[8] != "unset") {
        std::size_t used = 0;
        try {
          command.value = std::stod(f[8], &used);
        } catch (const std::exception&) {
          used = 0;
        }
        // std::stod stops at the first character it cannot use, so "1.5kg" leaves used at 3 of 5
        // and is refused. An empty field needs its own test, as its size equals the 0 set after
        // the exception.
        if (used != f[8].size() || f[8].empty())
          throw std::invalid_argument("line " + std::to_string(lineNumber) +
                                      ": not a value: " + f[8]);
      }
      command.answer = f[9];
      command.names = words(f[10]);
      scenarios.back().commands.push_back(std::move(command));
    } else if (f[0] == "E") {
      need(1);
      inScenario();
      open = false;
    } else {
      throw std::invalid_argument("line " + std::to_string(lineNumber) + ": unknown record " +
                                  f[0]);
    }
  }
  if (open) throw std::invalid_argument("the last scenario is not ended");
  return scenarios;
}

}  // namespace mudatron::windows::testing
