#pragma once

#include <string>
#include <string_view>

namespace mudatron {

// UTF-8 of a UTF-16 text, for what leaves the program as bytes (the command line's output,
// messages); a lone surrogate becomes U+FFFD.
std::string toUtf8(std::u16string_view text);

}  // namespace mudatron
