#pragma once

// How the command line writes what it found: aligned columns, tab-separated lines or JSON.

#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "conversion.h"

namespace mudatron::cli {

enum class Format { kText, kTsv, kJson, kCsv };

// A JSON string of a text: quotes, backslashes and control characters escaped.
std::string jsonString(std::u16string_view text);

// Columns separated by two blanks, each as wide as its widest text.
std::string aligned(const std::vector<std::vector<std::u16string>>& rows);

// Named values: aligned captions and texts, NAME<TAB>TEXT lines, or one JSON object whose
// values are each Shown's `number`, written as it stands (a number, null or a JSON string).
std::string namedValues(const std::vector<std::pair<std::u16string, const Shown*>>& values,
                        Format format);

}  // namespace mudatron::cli
