#pragma once

// Dots per inch: every place of the program is in twips, shown at the DPI of the window it is
// in. The program declares itself per-monitor DPI aware in its manifest (and only there); its
// windows follow WM_DPICHANGED.

#include <windows.h>

namespace mudatron::windows {

// Pixels of `twips` at `dpi` (15 twips are one pixel at 96 dpi).
inline int px(int twips, UINT dpi) { return MulDiv(twips, static_cast<int>(dpi), 1440); }

// The DPI `window` is shown at (the system's, for no window).
UINT dpiOf(HWND window);

// Grows `area`, a client area, to the window around it with `style` and `exStyle` (and a menu
// bar when `menu`), its frame measured at `dpi` where the system can measure it at a DPI
// other than its own.
void frameAround(RECT& area, DWORD style, DWORD exStyle, bool menu, UINT dpi);

}  // namespace mudatron::windows
