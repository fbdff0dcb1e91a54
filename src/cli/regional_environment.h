#pragma once

#include "fields/regional.h"

namespace mudatron::cli {

// The user's number format, as the window takes it from the system: its decimal separator,
// digit grouping separator and currency symbol. On Windows these are the user's regional
// settings; elsewhere the C library's locale as the environment sets it (LC_ALL, LC_NUMERIC and
// LC_MONETARY, LANG), which this sets as the program's locale on the way.
Regional regionalFromEnvironment();

}  // namespace mudatron::cli
