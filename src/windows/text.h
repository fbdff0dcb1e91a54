#pragma once

// Text at the Win32 boundary: the model's UTF-16 as the system's wide strings, UTF-8 (the
// run-time error descriptions, the maker's details) as UTF-16, and the controls' texts.

#include <windows.h>

#include <string>
#include <string_view>

namespace mudatron::windows {

inline std::wstring wide(std::u16string_view text) { return {text.begin(), text.end()}; }
inline std::u16string u16(std::wstring_view text) { return {text.begin(), text.end()}; }

// A control's text (WM_GETTEXT).
inline std::u16string windowText(HWND control) {
  const int length = GetWindowTextLengthW(control);
  std::wstring text(static_cast<std::size_t>(length) + 1, L'\0');
  text.resize(static_cast<std::size_t>(GetWindowTextW(control, text.data(), length + 1)));
  return u16(text);
}

// UTF-8 to the system's UTF-16; a malformed sequence becomes U+FFFD.
inline std::wstring wideFromUtf8(std::string_view text) {
  if (text.empty()) return {};
  const int size =
      MultiByteToWideChar(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), nullptr, 0);
  std::wstring result(static_cast<std::size_t>(size), L'\0');
  MultiByteToWideChar(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), result.data(), size);
  return result;
}

}  // namespace mudatron::windows
