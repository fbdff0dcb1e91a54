#pragma once

// The command lines the menu commands run where a system runs them as written (Windows), and
// how a command line is taken apart: the program file, then its arguments. Every face that
// starts a program reads them here.

#include <string>
#include <string_view>
#include <vector>

namespace mudatron::view {

inline constexpr std::u16string_view kCalculatorCommand = u"C:\\windows\\calc.exe";
inline constexpr std::u16string_view kCatalogueCommand =
    u"C:\\ZELMORA\\AcroRd32.exe C:\\ZELMORA\\inicio.pdf";

// A command line's program file (its first word, or a quoted first part, unquoted) and the
// rest of the line, blanks around it taken off.
struct CommandLine {
  std::u16string program;
  std::u16string arguments;

  // The arguments one by one, split at blanks.
  std::vector<std::u16string> argumentList() const;
};
CommandLine splitCommandLine(std::u16string_view line);

// The folder part of a program's path, with its final separator ("\" or "/"); empty for a
// bare name.
std::u16string folderOf(std::u16string_view program);

}  // namespace mudatron::view
