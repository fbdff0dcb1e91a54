#pragma once

// Text at the Win32 boundary: the model's UTF-16 as the system's wide strings, and UTF-8 (the
// run-time error descriptions, the maker's details) as UTF-16.

#include <string>
#include <string_view>

namespace mudatron::windows {

inline std::wstring wide(std::u16string_view text) { return {text.begin(), text.end()}; }
inline std::u16string u16(std::wstring_view text) { return {text.begin(), text.end()}; }

// UTF-8 to the system's UTF-16; a malformed sequence becomes U+FFFD.
std::wstring wideFromUtf8(std::string_view text);

}  // namespace mudatron::windows
