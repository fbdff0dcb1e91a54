#pragma once

#include <string>

namespace mudatron::pages {

// The program's version, major.minor.patch.revision. The build takes its project version from
// these lines, so every source compiles on its own, with no definitions from the build.
inline constexpr int kVersionMajor = 1;
inline constexpr int kVersionMinor = 0;
inline constexpr int kVersionPatch = 0;
inline constexpr int kVersionRevision = 1;

// The version line of the About box: "Versión " with the major, minor and revision numbers,
// each a plain whole number, so that 1.0.0.1 reads "Versión 1.0.1".
std::u16string versionLine(int major, int minor, int revision);

// The version line of this program, from the version above.
std::u16string programVersionLine();

}  // namespace mudatron::pages
