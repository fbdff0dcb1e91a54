#include "command_line.h"

namespace mudatron::view {

namespace {

std::u16string_view trimmed(std::u16string_view text) {
  while (!text.empty() && text.front() == u' ') text.remove_prefix(1);
  while (!text.empty() && text.back() == u' ') text.remove_suffix(1);
  return text;
}

}  // namespace

CommandLine splitCommandLine(std::u16string_view line) {
  line = trimmed(line);
  CommandLine result;
  std::size_t rest = 0;
  if (!line.empty() && line.front() == u'"') {
    const std::size_t close = line.find(u'"', 1);
    result.program = std::u16string(line.substr(1, close == line.npos ? line.npos : close - 1));
    rest = close == line.npos ? line.size() : close + 1;
  } else {
    const std::size_t blank = line.find(u' ');
    result.program = std::u16string(line.substr(0, blank));
    rest = blank == line.npos ? line.size() : blank;
  }
  result.arguments = std::u16string(trimmed(line.substr(rest)));
  return result;
}

std::vector<std::u16string> CommandLine::argumentList() const {
  std::vector<std::u16string> list;
  std::u16string_view rest = arguments;
  while (!rest.empty()) {
    const std::size_t blank = rest.find(u' ');
    if (blank != 0) list.emplace_back(rest.substr(0, blank));
    if (blank == rest.npos) break;
    rest.remove_prefix(blank + 1);
  }
  return list;
}

std::u16string folderOf(std::u16string_view program) {
  const std::size_t separator = program.find_last_of(u"\\/");
  return separator == program.npos ? std::u16string()
                                   : std::u16string(program.substr(0, separator + 1));
}

}  // namespace mudatron::view
