#pragma once

#include <string>

namespace mudatron::pages {

// The version line of the About box: "Versión " with the major, minor and revision numbers,
// each a plain whole number, so that 1.0.0.1 reads "Versión 1.0.1".
std::u16string versionLine(int major, int minor, int revision);

// The version line of this build, from the project version it was configured with.
std::u16string programVersionLine();

}  // namespace mudatron::pages
