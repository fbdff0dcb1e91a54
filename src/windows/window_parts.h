#pragma once

// What the main window's parts (main_window.cpp, page_view.cpp, field_binding.cpp) share.

#include <windows.h>

namespace mudatron::windows {

inline constexpr wchar_t kPageClass[] = L"MudatronPage";
// Control ids: every control of the window has an id of its own among its siblings, so that
// any part of it is found from the window's data (GetDlgItem), as a dialog's controls are.
// On the main window, the tab strip and the hint strip:
inline constexpr int kTabControlId = 100;
inline constexpr int kHintStripId = 101;
// On the tab strip, the pages' windows: this + the page's index.
inline constexpr int kFirstPageId = 1;
// On a page: the logo, the fields (this + the box number) and the labels (this + the label's
// place in the page's table).
inline constexpr int kLogoId = 10;
inline constexpr int kFirstFieldId = 1000;
inline constexpr int kFirstLabelId = 20000;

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
