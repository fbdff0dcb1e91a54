/*
 * Plays a parsed scenario against a Driver, the interface that stands between these rules and a
 * concrete window. play() clears what the last scenario left, starts the driver and walks the
 * commands in order, sending those below kExpectText to perform() and the rest to check(). A
 * Failure thrown on the way ends the run and becomes an Outcome with the line being played.
 * Dialogs arrive from the side: the driver calls opened(), which answers them and keeps their
 * names and texts for later checks. The number helpers bring base values to the 15-digit form in
 * which they are compared and reported.
 */
#include "player.h"

#include <algorithm>
#include <exception>
#include <utility>

#include "fields/double_text.h"

namespace mudatron::scenario {

std::string unknownControl(const std::string& name) { return "unknown control " + name; }
std::string notShown(const std::string& name) {
  return name + " is not shown on the page in front";
}
std::string windowClosed() { return "the main window is closed"; }

namespace {

// For a check that could be made but found another state; `expected` repeats the command's
// wording, as in "expected focus a, got b". Because it never returns, check() may use a value
// right after testing it, as kExpectSelection does with `field`.
[[noreturn]] void fail(const std::string& expected, const std::string& got) {
  throw Failure("expected " + expected + ", got " + got);
}

std::string quoted(const std::string& text) { return '"' + text + '"'; }

std::string joined(const std::vector<std::string>& list, const std::string& separator) {
  std::string text;
  // The separator depends on the text so far, not on the position, so empty items at the front
  // leave none behind: {"", "a"} gives "a".
  for (const std::string& each : list) text += (text.empty() ? "" : separator) + each;
  return text;
}

std::string listOrNone(const std::vector<std::string>& names) {
  return names.empty() ? "none" : joined(names, " ");
}

}  // namespace

// Goes through decimal digits, so that two doubles differing only past the 15th digit become the
// same double and can be compared with ==. 0.1 + 0.2 and 0.3 both end as 0.3.
double round15(double value) {
  const FifteenDigits rounded = toFifteenDigits(value);
  // `exponent` belongs to the first digit, while nearestDouble() wants that of the last, 14 places
  // further right. 1234.5 has the digits 123450000000000 and exponent 3, so it is read back as
  // 123450000000000e-11.
  const double magnitude =
      nearestDouble(std::string_view(rounded.digits, 15), rounded.exponent - 14LL);
  return rounded.negative ? -magnitude : magnitude;
}

// As std::to_chars writes a double's shortest form: fixed or scientific, whichever is shorter
// (fixed on a tie); the shortest digits of a value rounded to 15 are its 15 without the
// trailing zeros.
std::string baseText(std::optional<double> value) {
  if (!value) return "unset";
  const FifteenDigits rounded = toFifteenDigits(*value);
  std::string digits(rounded.digits, 15);
  // Zero has to leave here: with no other digit to find, the erase below would empty `digits`, and
  // digits[0] needs one.
  if (digits.find_first_not_of('0') == std::string::npos) return rounded.negative ? "-0" : "0";
  digits.erase(digits.find_last_not_of('0') + 1);
  const int exponent = rounded.exponent;
  const int count = static_cast<int>(digits.size());

  // Appended piece by piece: GCC 12's -Wrestrict misfires at -O3 on a text put before another.
  std::string fixed;
  // Below one: 0.00123 has the digits 123 and exponent -3, so two zeros follow the point.
  if (exponent < 0) {
    fixed += "0.";
    fixed.append(static_cast<std::size_t>(-exponent - 1), '0');
    fixed += digits;
  } else if (exponent + 1 >= count) {
    // A whole number: 1200 has the digits 12 and exponent 3, so two zeros are put back.
    fixed += digits;
    fixed.append(static_cast<std::size_t>(exponent + 1 - count), '0');
  } else {
    // The point falls inside the digits: 12.5 has the digits 125 and exponent 1, so two of them
    // stand before it.
    fixed.append(digits, 0, static_cast<std::size_t>(exponent + 1));
    fixed += '.';
    fixed.append(digits, static_cast<std::size_t>(exponent + 1));
  }
  const int magnitude = exponent < 0 ? -exponent : exponent;
  std::string scientific;
  scientific += digits[0];
  if (count > 1) {
    scientific += '.';
    scientific.append(digits, 1);
  }
  scientific += exponent < 0 ? "e-" : "e+";
  // The exponent has at least two digits, which counts in the length comparison: 100000 becomes
  // "1e+05", one character shorter, while 10000 ties at five and stays fixed.
  if (magnitude < 10) scientific += '0';
  scientific += std::to_string(magnitude);
  std::string text = rounded.negative ? "-" : "";
  text += scientific.size() < fixed.size() ? scientific : fixed;
  return text;
}

std::u32string codePoints(const std::string& text) {
  std::u32string points;
  std::size_t i = 0;
  while (i < text.size()) {
    const auto byte = static_cast<unsigned char>(text[i]);
    int more = 0;
    char32_t point = 0;
    // The smallest code point that needs this many bytes. It exposes overlong forms: C0 80 decodes
    // to 0, which is below 0x80.
    char32_t least = 0;
    if (byte < 0x80) {
      point = byte;
    } else if ((byte & 0xE0) == 0xC0) {
      more = 1, point = byte & 0x1F, least = 0x80;
    } else if ((byte & 0xF0) == 0xE0) {
      more = 2, point = byte & 0x0F, least = 0x800;
    } else if ((byte & 0xF8) == 0xF0) {
      more = 3, point = byte & 0x07, least = 0x10000;
    } else {
      points += U'\uFFFD';
      ++i;
      continue;
    }
    std::size_t next = i + 1;
    bool valid = true;
    for (int k = 0; k < more; ++k, ++next) {
      if (next >= text.size() || (static_cast<unsigned char>(text[next]) & 0xC0) != 0x80) {
        valid = false;
        break;
      }
      point = (point << 6) | (static_cast<unsigned char>(text[next]) & 0x3F);
    }
    if (!valid || point < least || point > 0x10FFFF || (point >= 0xD800 && point <= 0xDFFF)) {
      points += U'\uFFFD';
      // Only the first byte is given up, and reading resumes at the next one, so a good character
      // after a broken sequence survives: E2 82 41 gives U+FFFD twice, then A.
      ++i;
      continue;
    }
    points += point;
    i = next;
  }
  return points;
}

Outcome ScenarioPlayer::play(const Scenario& scenario) {
  // A scenario that could not be read fails before any window is started.
  if (scenario.malformed) return {false, scenario.malformed->line, scenario.malformed->message};
  // An `answer` or a recorded dialog must not carry over when the same player plays another
  // scenario.
  answer_ = Answer::kButton;
  dialogs_.clear();
  lastTexts_.reset();
  // Until the first command is reached, a failure in start() is reported at the scenario's own
  // line.
  int line = scenario.line;
  try {
    driver_.start(scenario, *this);
    for (const Command& command : scenario.commands) {
      line = command.line;
      // Relies on the order of Op: actions stand before kExpectText, checks from it on. Both
      // switches ignore an operation they have no case for, so a new one must be on the right side
      // and have its case there.
      if (command.op < Op::kExpectText) {
        perform(command);
      } else {
        check(command);
      }
      if (std::string trouble = driver_.trouble(); !trouble.empty()) {
        return {false, line, std::move(trouble)};
      }
    }
  } catch (const Failure& failure) {
    // Failure is itself a std::exception, so it has to be caught first to keep its message free of
    // the "error: " prefix.
    return {false, line, failure.what()};
  } catch (const std::exception& error) {
    return {false, line, std::string("error: ") + error.what()};
  }
  return {};
}

// Called right before input is sent, and again between repeated keys, because any key may have
// closed the window.
void ScenarioPlayer::requireOpen() const {
  if (!driver_.windowOpen()) throw Failure(windowClosed());
}

void ScenarioPlayer::opened(OpenDialog& dialog) {
  const std::string name = dialog.name();
  dialogs_.push_back(name);
  // Read before answering, since the answer may close the dialog.
  lastTexts_ = dialog.texts();
  const auto answer = [&](Answer how) {
    if (!dialog.answer(how)) throw Failure("the dialog " + name + " has no button");
  };
  answer(answer_);
  if (dialog.isOpen()) {
    // The chosen answer left the dialog open, for instance an Escape it ignores. The mark makes
    // this visible to `expect dialogs`, as in `msgbox!`, and the button then clears the dialog
    // away so that the scenario can go on.
    dialogs_.back() += '!';
    answer(Answer::kButton);
    if (dialog.isOpen()) throw Failure("the dialog " + name + " does not close with its button");
  }
}

void ScenarioPlayer::perform(const Command& command) {
  if (command.op != Op::kShot && command.op != Op::kAnswer) driver_.newAction();
  const auto press = [&](const NamedKey& key, int times) {
    for (int i = 0; i < times; ++i) {
      requireOpen();
      driver_.press(key);
    }
  };
  switch (command.op) {
    case Op::kTab:
      press({Key::kTab}, command.count);
      break;
    case Op::kBacktab:
      press({.key = Key::kTab, .shift = true}, command.count);
      break;
    case Op::kKey:
      // Dereferenced untested: the parser refuses a `key` line whose name namedKey() does not
      // know.
      press(*namedKey(command.name), command.count);
      break;
    case Op::kType:
      // One call for each code point, not for each byte, so a two-byte "é" is typed once.
      for (const char32_t character : codePoints(command.text)) {
        requireOpen();
        driver_.typeCharacter(character);
      }
      break;
    case Op::kFocus:
    case Op::kClick:
      // The name is tested before the window, so a misspelt control is reported as such even when
      // the window is closed.
      if (!driver_.knowsControl(command.name)) throw Failure(unknownControl(command.name));
      requireOpen();
      if (!driver_.shown(command.name)) throw Failure(notShown(command.name));
      if (command.op == Op::kFocus) {
        driver_.focus(command.name);
      } else {
        driver_.click(command.name);
      }
      break;
    case Op::kSelect: {
      requireOpen();
      const std::optional<FocusedField> field = driver_.focusedField();
      if (!field) {
        throw Failure("select: the focus is on " + driver_.focusName() + ", not on a field");
      }
      // `count` is the start. In a field of 5 characters, `select 3 2` fits and `select 5 0` puts
      // the caret at the end, but `select 4 2` would reach 6 and fails.
      if (command.count > field->size || command.count + command.length > field->size) {
        throw Failure("select " + std::to_string(command.count) + ' ' +
                      std::to_string(command.length) + ": " + field->name + " holds " +
                      std::to_string(field->size) + " characters");
      }
      driver_.select(command.count, command.length);
      break;
    }
    case Op::kPaste:
      requireOpen();
      driver_.paste(command.text);
      break;
    case Op::kPage:
      if (!driver_.knowsPage(command.text)) throw Failure("unknown page " + command.text);
      requireOpen();
      driver_.choosePage(command.text);
      break;
    case Op::kMenu: {
      const std::optional<bool> enabled = driver_.commandEnabled(command.text);
      if (!enabled) throw Failure("unknown menu command " + command.text);
      requireOpen();
      if (!*enabled) throw Failure("the menu command " + command.text + " is disabled");
      driver_.chooseMenu(command.text);
      break;
    }
    case Op::kAnswer:
      // Holds for every later dialog of the scenario until another `answer` replaces it.
      answer_ = command.answer;
      break;
    case Op::kShot:
      driver_.shot(command.name);
      break;
    default:
      break;
  }
}

// Throws Failure itself when a name means nothing to the driver, and uses fail() when the state
// differs. The window need not be open here, so checks may follow an action that closed it.
void ScenarioPlayer::check(const Command& command) {
  const std::string& name = command.name;
  switch (command.op) {
    case Op::kExpectText: {
      const ControlText got = driver_.text(name);
      if (got.kind == ControlText::Kind::kUnknown) throw Failure(unknownControl(name));
      if (got.kind == ControlText::Kind::kNoText) throw Failure(name + " shows no text");
      if (got.text != command.text) fail(name + ' ' + quoted(command.text), quoted(got.text));
      break;
    }
    case Op::kExpectFocus: {
      if (!driver_.knowsControl(name)) throw Failure(unknownControl(name));
      const std::string got = driver_.focusName();
      if (got != name) fail("focus " + name, got);
      break;
    }
    case Op::kExpectMarked: {
      for (const std::string& field : command.names) {
        if (!driver_.knowsField(field)) throw Failure("unknown field " + field);
      }
      std::vector<std::string> expected = command.names;
      std::vector<std::string> got = driver_.markedFields();
      // Both sides are sorted, so the order in which fields are named does not matter; a name
      // given twice still does.
      std::sort(expected.begin(), expected.end());
      std::sort(got.begin(), got.end());
      if (got != expected) fail("marked " + listOrNone(expected), listOrNone(got));
      break;
    }
    case Op::kExpectSelection: {
      const std::string expected =
          "selection " + std::to_string(command.count) + ' ' + std::to_string(command.length);
      const std::optional<FocusedField> field = driver_.focusedField();
      if (!field) fail(expected, "the focus on " + driver_.focusName());
      if (field->start != command.count || field->length != command.length) {
        fail(expected, std::to_string(field->start) + ' ' + std::to_string(field->length) + " in " +
                           field->name);
      }
      break;
    }
    case Op::kExpectBase: {
      const BaseValue got = driver_.base(name);
      if (!got.known) throw Failure("unknown base value " + name);
      // Both must be unset or both set; only then are the two numbers read.
      const bool same = got.value.has_value() == command.value.has_value() &&
                        (!got.value || round15(*got.value) == round15(*command.value));
      if (!same) fail("base " + name + ' ' + baseText(command.value), baseText(got.value));
      break;
    }
    case Op::kExpectPage: {
      if (!driver_.knowsPage(command.text)) throw Failure("unknown page " + command.text);
      const std::string got = driver_.pageInFront();
      if (got != command.text) fail("page " + command.text, got);
      break;
    }
    case Op::kExpectDialogs: {
      // Reading the list also empties it, so a second `expect dialogs` sees only what opened in
      // between. Unlike the marked fields, the names must match in order. `lastTexts_` stays, so
      // `expect dialog-text` still works afterwards.
      const std::vector<std::string> got = std::exchange(dialogs_, {});
      if (got != command.names) fail("dialogs " + listOrNone(command.names), listOrNone(got));
      break;
    }
    case Op::kExpectDialogText: {
      const std::string expected = "dialog-text " + quoted(command.text);
      if (!lastTexts_) fail(expected, "no dialog");
      // One whole text must be equal; a part of it is not enough.
      if (std::find(lastTexts_->begin(), lastTexts_->end(), command.text) == lastTexts_->end()) {
        std::vector<std::string> shown;
        for (const std::string& text : *lastTexts_) shown.push_back(quoted(text));
        fail(expected, joined(shown, " | "));
      }
      break;
    }
    case Op::kExpectBeeps:
    case Op::kExpectNumLock: {
      const bool beeps = command.op == Op::kExpectBeeps;
      const int got = beeps ? driver_.beeps() : driver_.numLocks();
      if (got != command.count) {
        fail(std::string(beeps ? "beeps " : "numlock ") + std::to_string(command.count),
             std::to_string(got));
      }
      break;
    }
    case Op::kExpectEnabled: {
      const std::optional<bool> got = driver_.enabled(name);
      if (!got) throw Failure("unknown menu command " + name);
      if (*got != command.yes) {
        fail("enabled " + name + (command.yes ? " yes" : " no"), *got ? "yes" : "no");
      }
      break;
    }
    case Op::kExpectStarted: {
      const std::string got = driver_.lastStarted();
      // An empty expected text passes when nothing was started.
      if (got != command.text) fail("started " + quoted(command.text), quoted(got));
      break;
    }
    case Op::kExpectClosed:
      if (driver_.windowOpen()) fail("closed", "the window open");
      break;
    default:
      break;
  }
}

}  // namespace mudatron::scenario
