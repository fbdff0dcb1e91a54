/*
 * Finds the DPI a window is shown at and the frame that goes around a client area. Both ask user32
 * for its per-DPI calls at run time, look each up once, and fall back to the older system-wide
 * calls where these are missing or fail.
 */
#include "dpi.h"

namespace mudatron::windows {

namespace {

// A function of user32 that older systems lack: null there.
template <typename Function>
Function user32Function(const char* name) {
  return reinterpret_cast<Function>(
      reinterpret_cast<void*>(GetProcAddress(GetModuleHandleW(L"user32.dll"), name)));
}

}  // namespace

UINT dpiOf(HWND window) {
  using GetDpiForWindow = UINT(WINAPI*)(HWND);
  static const auto getDpiForWindow = user32Function<GetDpiForWindow>("GetDpiForWindow");
  if (window != nullptr && getDpiForWindow != nullptr) {
    const UINT dpi = getDpiForWindow(window);
    if (dpi != 0) return dpi;
  }
  HDC screen = GetDC(nullptr);
  const int dpi = GetDeviceCaps(screen, LOGPIXELSY);
  ReleaseDC(nullptr, screen);
  return dpi > 0 ? static_cast<UINT>(dpi) : 96;
}

void frameAround(RECT& area, DWORD style, DWORD exStyle, bool menu, UINT dpi) {
  using AdjustForDpi = BOOL(WINAPI*)(RECT*, DWORD, BOOL, DWORD, UINT);
  static const auto adjustForDpi = user32Function<AdjustForDpi>("AdjustWindowRectExForDpi");
  // Both calls take the menu flag before the extended style, the reverse of this function's
  // parameters.
  if (adjustForDpi != nullptr && adjustForDpi(&area, style, menu, exStyle, dpi)) return;
  AdjustWindowRectEx(&area, style, menu, exStyle);
}

}  // namespace mudatron::windows
