#pragma once

// The playlist the Windows scenario runner reads: the scenario files as the project's parser
// gives them, written by scripts/windows-scenario one record a line (see runner.cpp).
// Standard C++ only, so that it is fuzzed natively.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace mudatron::windows::testing {

struct Command {
  int line = 0;
  std::string op;
  std::string name;
  std::string text;
  int count = 1;
  int length = 0;
  bool yes = true;
  std::optional<double> value;
  std::string answer = "button";
  std::vector<std::string> names;
};

struct Scenario {
  std::string file;
  int line = 0;
  std::string title;
  std::string decimal = ".";
  std::string grouping = ",";
  std::string currency = "€";
  std::string window = "conversor";  // the window it plays on, by its word
  std::vector<std::string> existing;
  int malformedLine = 0;  // > 0: the scenario is malformed, for `malformed`
  std::string malformed;
  std::vector<Command> commands;
};

// Splits a record at its tabs and undoes the escapes (\t, \n, \\).
std::vector<std::string> splitRecord(std::string_view line);

// The scenarios of a playlist; throws std::invalid_argument naming the line of a bad record.
std::vector<Scenario> readPlaylist(std::string_view text);

}  // namespace mudatron::windows::testing
