/*
 * Builds the version text of the About box, from given numbers or the program's own constants.
 */
#include "version.h"

namespace mudatron::pages {

namespace {

void append(std::u16string& line, int number) {
  // Decimal digits and the minus sign are ASCII, so each widens unchanged to UTF-16.
  for (const char digit : std::to_string(number)) line += static_cast<char16_t>(digit);
}

}  // namespace

std::u16string versionLine(int major, int minor, int revision) {
  std::u16string line = u"Versión ";
  append(line, major);
  line += u'.';
  append(line, minor);
  line += u'.';
  append(line, revision);
  return line;
}

std::u16string programVersionLine() {
  return versionLine(kVersionMajor, kVersionMinor, kVersionRevision);
}

}  // namespace mudatron::pages
