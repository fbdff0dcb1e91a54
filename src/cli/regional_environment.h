#pragma once

#include "fields/regional.h"

namespace mudatron::cli {

// The user's number format from the C library's locale, as the environment sets it (LC_ALL,
// LC_NUMERIC and LC_MONETARY, LANG): its decimal separator, digit grouping separator and
// currency symbol, as the window takes them from the system's locale. Sets the program's
// locale from the environment on the way.
Regional regionalFromEnvironment();

}  // namespace mudatron::cli
