#pragma once

// What the main window's parts (main_window.cpp, page_view.cpp, field_binding.cpp) share.

#include <windows.h>

namespace mudatron::windows {

inline constexpr wchar_t kPageClass[] = L"MudatronPage";
inline constexpr int kFirstFieldId = 1000;  // a field's control id: this + its box number

// The object a window of the program keeps in its GWLP_USERDATA; `create` holds it in the
// parameter of WM_NCCREATE, where it is stored.
template <typename Object>
Object* objectOf(HWND window, UINT message, LPARAM lParam) {
  if (message == WM_NCCREATE) {
    auto* create = reinterpret_cast<CREATESTRUCTW*>(lParam);
    SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(create->lpCreateParams));
  }
  return reinterpret_cast<Object*>(GetWindowLongPtrW(window, GWLP_USERDATA));
}

}  // namespace mudatron::windows
