/*
 * Turns the text of a scenario file into Scenario values, each with a starting state and a list of
 * commands. parseScenarios() cuts the text into lines, opens a scenario at each `scenario` line
 * and hands the other lines to parseCommand(), which passes setup words to setUp() and checks to
 * parseExpect(). The helpers refuse bad input by throwing BadLine, and parseScenarios() records it
 * as the Problem of the current scenario, so a bad line spoils that scenario and leaves the others
 * usable. Setup lines must precede the first action of their scenario.
 */
#include "scenario.h"

#include <array>
#include <exception>
#include <utility>

#include "fields/double_text.h"

namespace mudatron::scenario {

namespace {

bool isBlank(char c) { return c == ' ' || c == '\t'; }
bool isDigit(char c) { return c >= '0' && c <= '9'; }

// A line cut into its first word and the rest after one blank; `rest` is unset when the line
// holds the word alone.
struct Split {
  std::string word;
  std::optional<std::string> rest;
};

Split splitFirst(std::string_view line) {
  std::size_t end = 0;
  while (end < line.size() && !isBlank(line[end])) ++end;
  Split split{std::string(line.substr(0, end)), std::nullopt};
  // Only one blank is dropped, so further ones belong to the text: `type`, two blanks and `a`
  // types a blank and then a. A word followed by a single blank gives an empty `rest`, which is
  // not the same as an unset one.
  if (end < line.size()) split.rest = std::string(line.substr(end + 1));
  return split;
}

// Splits at runs of blanks, unlike splitFirst(). An unset rest and one of blanks alone both give
// an empty list.
std::vector<std::string> words(const std::optional<std::string>& rest) {
  std::vector<std::string> list;
  if (!rest) return list;
  std::size_t start = 0;
  while (start < rest->size()) {
    while (start < rest->size() && isBlank((*rest)[start])) ++start;
    std::size_t end = start;
    while (end < rest->size() && !isBlank((*rest)[end])) ++end;
    // Trailing blanks leave `start` at the end of the text, and no empty word may come of that.
    if (end > start) list.push_back(rest->substr(start, end - start));
    start = end;
  }
  return list;
}

std::string join(const std::vector<std::string>& list, char separator) {
  std::string joined;
  for (const std::string& each : list) {
    if (!joined.empty()) joined += separator;
    joined += each;
  }
  return joined;
}

// Takes off one outer pair and knows no escapes, so quotes inside stay as they are: "a"b" becomes
// a"b. The size test keeps a lone quote from being taken for both ends.
std::string unquote(const std::string& text) {
  if (text.size() >= 2 && text.front() == '"' && text.back() == '"') {
    return text.substr(1, text.size() - 2);
  }
  return text;
}

// Thrown while reading one line; becomes the line's Problem.
struct BadLine {
  std::string message;
};

// Refuses only a missing argument. An empty text is allowed, and writing "" is the visible way to
// give one.
std::string text(const std::optional<std::string>& rest, const std::string& what) {
  if (!rest) throw BadLine{"missing " + what};
  return unquote(*rest);
}

// An optional minus and one to nine digits, at least `minimum`.
int integer(const std::string& word, int minimum) {
  const std::size_t start = !word.empty() && word[0] == '-' ? 1 : 0;
  const std::size_t digits = word.size() - start;
  // Nine digits reach at most 999999999, which fits an int; so does the sum of two such numbers,
  // which the player forms for `select`. A lone minus has no digits and is refused.
  bool valid = digits >= 1 && digits <= 9;
  int value = 0;
  for (std::size_t i = start; valid && i < word.size(); ++i) {
    valid = isDigit(word[i]);
    value = value * 10 + (word[i] - '0');
  }
  if (start == 1) value = -value;
  // Checked once the sign is applied. Callers pass 0 or 1 as the minimum, so -5 is refused here
  // with the word quoted as written, while -0 passes as 0.
  if (!valid || value < minimum) throw BadLine{"bad number \"" + word + "\""};
  return value;
}

// A decimal number as written: [+-] digits [. digits] [e [+-] digits], with digits on at least
// one side of the point.
struct Number {
  bool valid = false;
  bool negative = false;
  std::string digits;      // the mantissa's digits, the point left out
  long long exponent = 0;  // of the last digit
};

// `valid` stays false on each early return and is set only when the number's form is complete and
// the whole word has been used.
Number readNumber(std::string_view word) {
  Number number;
  std::size_t i = 0;
  if (i < word.size() && (word[i] == '+' || word[i] == '-')) number.negative = word[i++] == '-';
  std::size_t whole = 0;
  for (; i < word.size() && isDigit(word[i]); ++i, ++whole) number.digits += word[i];
  std::size_t fraction = 0;
  if (i < word.size() && word[i] == '.') {
    ++i;
    for (; i < word.size() && isDigit(word[i]); ++i, ++fraction) number.digits += word[i];
  }
  // Refuses words without a digit in the mantissa, such as "." or "e5".
  if (whole + fraction == 0) return number;
  long long exponent = 0;
  if (i < word.size() && (word[i] == 'e' || word[i] == 'E')) {
    ++i;
    bool negative = false;
    if (i < word.size() && (word[i] == '+' || word[i] == '-')) negative = word[i++] == '-';
    const std::size_t first = i;
    while (i < word.size() && isDigit(word[i])) {
      // Far beyond any double either way; the nearest double is then 0 or out of range.
      if (exponent < 1'000'000) exponent = exponent * 10 + (word[i] - '0');
      // Moves on even when the digit is no longer added, so a very long exponent is still read to
      // its end and cannot overflow.
      ++i;
    }
    // An e without digits after it, as in "1e" or "1e+", is no number.
    if (i == first) return number;
    if (negative) exponent = -exponent;
  }
  number.valid = i == word.size();
  // Dropping the point makes the mantissa larger by one power of ten for each fraction digit, and
  // this takes it back: "12.5e3" gives the digits 125 and exponent 3 - 1 = 2, that is 12500.
  number.exponent = exponent - static_cast<long long>(fraction);
  return number;
}

std::optional<double> baseValue(const std::string& word) {
  if (word == "unset") return std::nullopt;
  const Number number = readNumber(word);
  if (!number.valid) throw BadLine{"bad number \"" + word + "\" (a number or unset)"};
  double value = 0;
  // parseScenarios() catches nothing but BadLine, so an exception from the conversion has to be
  // turned into one here.
  try {
    value = nearestDouble(number.digits, number.exponent);
  } catch (const std::exception&) {
    throw BadLine{"bad number \"" + word + "\""};
  }
  // Digits that are not all zeros yet round to zero lie below the smallest double.
  if (value == 0 && number.digits.find_first_not_of('0') != std::string::npos) {
    throw BadLine{"bad number \"" + word + "\""};
  }
  // The digits carry no sign, so it is applied last; "-0" gives a negative zero.
  return number.negative ? -value : value;
}

// The words of a command that takes exactly `minimum` to `maximum` of them.
std::vector<std::string> wordCount(const std::optional<std::string>& rest, std::size_t minimum,
                                   std::size_t maximum, const std::string& usage) {
  // Callers index the result without looking at its size, relying on `minimum` for that.
  std::vector<std::string> list = words(rest);
  if (list.size() < minimum || list.size() > maximum) throw BadLine{"expected " + usage};
  return list;
}

Answer answerOf(const std::string& word) {
  static constexpr std::array<std::pair<std::string_view, Answer>, 5> kAnswers{{
      {"button", Answer::kButton},
      {"enter", Answer::kEnter},
      {"space", Answer::kSpace},
      {"escape", Answer::kEscape},
      {"closebox", Answer::kCloseBox},
  }};
  for (const auto& [name, answer] : kAnswers) {
    if (word == name) return answer;
  }
  // The accepted words are spelled out in this message too, so it has to follow changes to the
  // table.
  throw BadLine{"unknown answer \"" + word + "\" (button, enter, space, escape or closebox)"};
}

// The fixed words are tried first and whatever is left is taken as a control's name. A control
// named like one of them, say `page`, therefore cannot be read with `expect NAME TEXT`.
Command parseExpect(const std::optional<std::string>& rest) {
  if (!rest) throw BadLine{"expect what?"};
  const Split what = splitFirst(*rest);
  const std::string& kind = what.word;
  Command command;
  if (kind == "focus") {
    command.op = Op::kExpectFocus;
    command.name = wordCount(what.rest, 1, 1, "expect focus NAME")[0];
  } else if (kind == "marked") {
    command.op = Op::kExpectMarked;
    // No word count here: `expect marked` alone is a check of its own, that no field is marked.
    // `expect dialogs` works the same way.
    command.names = words(what.rest);
  } else if (kind == "selection") {
    command.op = Op::kExpectSelection;
    const auto list = wordCount(what.rest, 2, 2, "expect selection START LENGTH");
    command.count = integer(list[0], 0);
    command.length = integer(list[1], 0);
  } else if (kind == "base") {
    command.op = Op::kExpectBase;
    const auto list = wordCount(what.rest, 2, 2, "expect base NAME VALUE");
    command.name = list[0];
    command.value = baseValue(list[1]);
  } else if (kind == "page") {
    command.op = Op::kExpectPage;
    command.text = text(what.rest, "page caption");
  } else if (kind == "dialogs") {
    command.op = Op::kExpectDialogs;
    command.names = words(what.rest);
  } else if (kind == "dialog-text") {
    command.op = Op::kExpectDialogText;
    command.text = text(what.rest, "dialog text");
  } else if (kind == "beeps" || kind == "numlock") {
    command.op = kind == "beeps" ? Op::kExpectBeeps : Op::kExpectNumLock;
    command.count = integer(wordCount(what.rest, 1, 1, "expect " + kind + " N")[0], 0);
  } else if (kind == "enabled") {
    // The name may be a caption with blanks ("Calculadora de Windows"): the last word answers.
    command.op = Op::kExpectEnabled;
    std::vector<std::string> list = words(what.rest);
    // The size is tested first because back() needs a word to look at; two words are the least, a
    // name and the answer.
    if (list.size() < 2 || (list.back() != "yes" && list.back() != "no")) {
      throw BadLine{"expected expect enabled NAME yes|no"};
    }
    command.yes = list.back() == "yes";
    list.pop_back();
    // Joined with single blanks, whatever the spacing in the file. Quotes are not taken off here,
    // so the caption is written without them.
    command.name = join(list, ' ');
  } else if (kind == "started") {
    command.op = Op::kExpectStarted;
    // Without a text, the check expects that nothing was started.
    command.text = what.rest ? unquote(*what.rest) : std::string();
  } else if (kind == "closed") {
    command.op = Op::kExpectClosed;
    // Called only to refuse extra words; the list itself is not needed.
    wordCount(what.rest, 0, 0, "expect closed");
  } else {
    command.op = Op::kExpectText;
    command.name = kind;
    // Two blanks after `expect` lead here: the first one ends that word, and the second leaves an
    // empty name.
    if (command.name.empty()) throw BadLine{"expect what?"};
    command.text = text(what.rest, "text (write \"\" for the empty text)");
  }
  return command;
}

// Each word in this list needs its branch in setUp(); one without would fall into the last branch
// and be read as `no-pdf-application`.
bool isSetup(const std::string& word) {
  static constexpr std::array<std::string_view, 7> kSetup{
      "window", "regional", "exists", "platform", "found", "document", "no-pdf-application"};
  for (const std::string_view setup : kSetup) {
    if (word == setup) return true;
  }
  return false;
}

// Reads a setup line into the scenario's starting state.
void setUp(const std::string& word, const std::optional<std::string>& rest, Scenario& scenario) {
  // With no platform named yet this is false, so `exists` is accepted and the Linux lines are
  // refused. That is why the order of the setup lines matters.
  const bool onLinux = scenario.platform == "linux";
  if (word == "window") {
    const std::string name = wordCount(rest, 1, 1, "window conversor|instrumentos")[0];
    if (name != "conversor" && name != "instrumentos") {
      throw BadLine{"unknown window \"" + name + "\" (conversor or instrumentos)"};
    }
    scenario.window = name;
  } else if (word == "regional") {
    const auto list = wordCount(rest, 3, 3, "regional DECIMAL GROUPING CURRENCY");
    scenario.decimal = list[0];
    scenario.grouping = list[1];
    scenario.currency = list[2];
  } else if (word == "exists") {
    if (onLinux) throw BadLine{"exists simulates Windows, not platform linux"};
    scenario.exists.push_back(text(rest, "path"));
  } else if (word == "platform") {
    const std::string name = wordCount(rest, 1, 1, "platform windows|linux")[0];
    if (name != "windows" && name != "linux") {
      throw BadLine{"unknown platform \"" + name + "\" (windows or linux)"};
    }
    // A platform can be named once. Linux is also refused after an `exists` line, because that
    // line was already accepted as describing Windows.
    if (!scenario.platform.empty() || (name == "linux" && !scenario.exists.empty())) {
      throw BadLine{"one platform a scenario, named before its `exists` lines"};
    }
    scenario.platform = name;
  } else {
    if (!onLinux) throw BadLine{word + " needs `platform linux` before it"};
    if (word == "found") {
      const auto list = wordCount(rest, 1, 2, "found NAME [fails]");
      if (list.size() == 2 && list[1] != "fails") throw BadLine{"expected found NAME [fails]"};
      scenario.found.push_back(list[0]);
      // A failing program is listed twice, among the found ones and among the failing ones.
      if (list.size() == 2) scenario.failing.push_back(list[0]);
    } else if (word == "document") {
      scenario.documents.push_back(text(rest, "file name"));
    } else {
      wordCount(rest, 0, 0, word);
      scenario.pdfApplication = false;
    }
  }
}

// Reads one command line (not `scenario`) into `scenario`.
void parseCommand(const Split& split, int line, Scenario& scenario, bool& acted) {
  const std::string& word = split.word;
  const std::optional<std::string>& rest = split.rest;
  Command command;
  if (isSetup(word)) {
    // Only actions set `acted`, so a setup line may still follow an `expect`.
    if (acted) throw BadLine{word + " must come before the first action"};
    setUp(word, rest, scenario);
    return;
  }
  if (word == "tab" || word == "backtab") {
    command.op = word == "tab" ? Op::kTab : Op::kBacktab;
    const auto list = wordCount(rest, 0, 1, word + " [N]");
    // A missing count means once, and a written one must be at least 1. `key` follows the same
    // rule.
    command.count = list.empty() ? 1 : integer(list[0], 1);
  } else if (word == "focus" || word == "click") {
    command.op = word == "focus" ? Op::kFocus : Op::kClick;
    command.name = wordCount(rest, 1, 1, word + " NAME")[0];
  } else if (word == "type") {
    command.op = Op::kType;
    command.text = text(rest, "text");
  } else if (word == "key") {
    command.op = Op::kKey;
    const auto list = wordCount(rest, 1, 2, "key NAME [N]");
    command.name = list[0];
    // Tested here so that the player can look the name up again and use the result without a test.
    if (!namedKey(command.name)) throw BadLine{"unknown key \"" + list[0] + "\""};
    command.count = list.size() == 2 ? integer(list[1], 1) : 1;
  } else if (word == "select") {
    command.op = Op::kSelect;
    const auto list = wordCount(rest, 2, 2, "select START LENGTH");
    command.count = integer(list[0], 0);
    command.length = integer(list[1], 0);
  } else if (word == "paste") {
    command.op = Op::kPaste;
    command.text = text(rest, "text");
  } else if (word == "page" || word == "menu") {
    command.op = word == "page" ? Op::kPage : Op::kMenu;
    command.text = text(rest, "caption");
  } else if (word == "answer") {
    command.op = Op::kAnswer;
    command.answer = answerOf(wordCount(rest, 1, 1, "answer HOW")[0]);
  } else if (word == "shot") {
    command.op = Op::kShot;
    command.name = wordCount(rest, 1, 1, "shot NAME")[0];
  } else if (word == "expect") {
    command = parseExpect(rest);
  } else {
    throw BadLine{"unknown command \"" + word + "\""};
  }
  // Set after the branches because `expect` replaces the whole command, which would lose a line
  // number stored earlier.
  command.line = line;
  // Uses the same order of Op as the player: everything before kExpectText is an action, including
  // `answer` and `shot`.
  if (command.op < Op::kExpectText) acted = true;
  scenario.commands.push_back(std::move(command));
}

}  // namespace

// Names must match exactly, capitals included, so "enter" is unknown. Shift+Tab has no name here;
// the `backtab` command stands for it.
std::optional<NamedKey> namedKey(std::string_view name) {
  static constexpr std::array<std::pair<std::string_view, NamedKey>, 17> kKeys{{
      {"Backspace", {Key::kBackspace}},
      {"Delete", {Key::kDelete}},
      {"Left", {Key::kLeft}},
      {"Right", {Key::kRight}},
      {"Up", {Key::kUp}},
      {"Down", {Key::kDown}},
      {"Home", {Key::kHome}},
      {"End", {Key::kEnd}},
      {"Enter", {Key::kEnter}},
      {"Escape", {Key::kEscape}},
      {"Space", {Key::kSpace}},
      {"Tab", {Key::kTab}},
      {"Ctrl+A", {Key::kA, true}},
      {"Ctrl+X", {Key::kX, true}},
      {"Ctrl+V", {Key::kV, true}},
      {"Ctrl+Z", {Key::kZ, true}},
      {"Ctrl+Tab", {Key::kTab, true}},
  }};
  for (const auto& [keyName, key] : kKeys) {
    if (name == keyName) return key;
  }
  return std::nullopt;
}

ScenarioFile parseScenarios(std::string_view content) {
  ScenarioFile file;
  Scenario* current = nullptr;
  bool acted = false;
  int number = 0;
  std::size_t next = 0;
  // Runs up to and including the size, so a text ending in a line break yields one last empty
  // line, which is skipped. After the final line `next` is size + 1, and that ends the loop.
  while (next <= content.size()) {
    std::size_t end = content.find('\n', next);
    if (end == std::string_view::npos) end = content.size();
    std::string_view line = content.substr(next, end - next);
    next = end + 1;
    // Counted before blank lines and # lines are skipped, so reported numbers match the file.
    ++number;
    // Drops the carriage return of a Windows line end, which would otherwise become part of a text
    // or a name. Trailing blanks stay, since they may belong to a text.
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    while (!line.empty() && isBlank(line.front())) line.remove_prefix(1);
    if (line.empty() || line.front() == '#') continue;

    const Split split = splitFirst(line);
    if (split.word == "scenario") {
      Scenario scenario;
      scenario.line = number;
      scenario.title = split.rest ? unquote(*split.rest) : std::string();
      if (scenario.title.empty()) {
        // A scenario without a title is kept under its line number, so that it shows up as a
        // failure instead of vanishing.
        scenario.title = "(line " + std::to_string(number) + ")";
        scenario.malformed = Problem{number, "a scenario needs a title"};
      }
      file.scenarios.push_back(std::move(scenario));
      // Adding to the vector may move its elements, so the pointer is taken anew after each
      // addition.
      current = &file.scenarios.back();
      acted = false;
      continue;
    }
    if (current == nullptr) {
      // Only the first such line is recorded; the scenarios further down are still read.
      if (!file.malformed) file.malformed = Problem{number, "a command before the first scenario"};
      continue;
    }
    // After its first bad line, the rest of a scenario is passed over until the next `scenario`
    // line, so the reported problem is the earliest one.
    if (current->malformed) continue;
    try {
      parseCommand(split, number, *current, acted);
    } catch (const BadLine& bad) {
      // Commands read before the bad line stay in the list, but play() returns the problem without
      // running them.
      current->malformed = Problem{number, bad.message};
    }
  }
  return file;
}

}  // namespace mudatron::scenario
