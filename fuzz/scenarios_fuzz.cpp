// Scenario files as the players read them (tools/scenario.h), whatever the bytes:
//   - reading never throws, and every problem and command names a line of the text, in order:
//     a scenario's commands come after its `scenario` line and before the line that stopped it;
//   - every command holds what its line may give: counts of at least 1 where the file cannot
//     write 0, no negative start or length, a key that is a named key, a known window and
//     platform, `found` and `document` only on platform linux, `fails` only for found programs;
//   - the same text with CR LF line ends reads exactly the same.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "fuzz_support.h"
#include "scenario.h"

namespace {

using namespace mudatron::scenario;
using mudatron::fuzz::fail;
using mudatron::fuzz::require;

// Everything the reading gave, as one text to compare.
std::string describe(const ScenarioFile& file) {
  std::string out;
  const auto add = [&](std::string_view text) {
    out += std::to_string(text.size()) + ':';
    out += text;
  };
  const auto problem = [&](const std::optional<Problem>& each) {
    if (each) add(std::to_string(each->line) + ' ' + each->message);
    out += '|';
  };
  problem(file.malformed);
  for (const Scenario& scenario : file.scenarios) {
    add(scenario.title);
    for (const std::string& each : {scenario.window, scenario.decimal, scenario.grouping,
                                    scenario.currency, scenario.platform}) {
      add(each);
    }
    for (const auto* list :
         {&scenario.exists, &scenario.found, &scenario.failing, &scenario.documents}) {
      for (const std::string& each : *list) add(each);
      out += ';';
    }
    out += std::to_string(scenario.line) + (scenario.pdfApplication ? "p" : "n");
    problem(scenario.malformed);
    for (const Command& command : scenario.commands) {
      out += std::to_string(static_cast<int>(command.op)) + ' ' + std::to_string(command.line) +
             ' ' + std::to_string(command.count) + ' ' + std::to_string(command.length) + ' ' +
             std::to_string(command.yes) + ' ' + std::to_string(static_cast<int>(command.answer));
      out += command.value ? std::to_string(*command.value) : std::string("unset");
      add(command.name);
      add(command.text);
      for (const std::string& each : command.names) add(each);
      out += '\n';
    }
  }
  return out;
}

bool contains(const std::vector<std::string>& list, const std::string& item) {
  return std::find(list.begin(), list.end(), item) != list.end();
}

void checkScenario(const Scenario& scenario, int lines) {
  require(!scenario.title.empty(), "a scenario without a title");
  require(scenario.line >= 1 && scenario.line <= lines, "a scenario line outside the text");
  require(scenario.window == "conversor" || scenario.window == "instrumentos",
          "unknown window " + scenario.window);
  require(
      scenario.platform.empty() || scenario.platform == "windows" || scenario.platform == "linux",
      "unknown platform " + scenario.platform);
  if (scenario.platform != "linux") {
    require(scenario.found.empty() && scenario.documents.empty() && scenario.pdfApplication,
            "a desktop's programs without platform linux");
  } else {
    require(scenario.exists.empty(), "exists on platform linux");
  }
  for (const std::string& failing : scenario.failing) {
    require(contains(scenario.found, failing), "fails for a program not found: " + failing);
  }
  int last = scenario.line;
  for (const Command& command : scenario.commands) {
    require(command.line > last, "command lines out of order");
    last = command.line;
    switch (command.op) {
      case Op::kTab:
      case Op::kBacktab:
        require(command.count >= 1, "a tab count below 1");
        break;
      case Op::kKey:
        require(command.count >= 1, "a key count below 1");
        require(namedKey(command.name).has_value(), "an unknown key " + command.name);
        break;
      case Op::kSelect:
      case Op::kExpectSelection:
        require(command.count >= 0 && command.length >= 0, "a negative selection");
        break;
      case Op::kExpectBeeps:
      case Op::kExpectNumLock:
        require(command.count >= 0, "a negative count");
        break;
      case Op::kExpectText:
        require(!command.name.empty(), "expect without a name");
        break;
      case Op::kRegional:
      case Op::kExists:
        fail("a setup line read as a command");
      default:
        break;
    }
  }
  if (scenario.malformed) {
    require(scenario.malformed->line > last ||
                (scenario.commands.empty() && scenario.malformed->line == scenario.line),
            "a problem before a command read");
    require(scenario.malformed->line <= lines, "a problem outside the text");
    require(!scenario.malformed->message.empty(), "a problem without a message");
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const ScenarioFile file = parseScenarios(text);
  const int lines = static_cast<int>(std::count(text.begin(), text.end(), '\n')) + 1;
  if (file.malformed) {
    require(file.malformed->line >= 1 && file.malformed->line <= lines,
            "a file problem outside the text");
    require(file.scenarios.empty() || file.malformed->line < file.scenarios.front().line,
            "a file problem after the first scenario");
  }
  int previous = 0;
  for (const Scenario& scenario : file.scenarios) {
    require(scenario.line > previous, "scenarios out of order");
    previous = scenario.line;
    checkScenario(scenario, lines);
  }

  if (text.find('\r') == std::string_view::npos) {
    std::string crlf;
    for (const char c : text) {
      if (c == '\n') crlf += '\r';
      crlf += c;
    }
    require(describe(parseScenarios(crlf)) == describe(file), "CR LF line ends read otherwise");
  }
  return 0;
}
