#pragma once

// GDI objects owned by whoever made them: deleted with their owner, never left selected.

#include <windows.h>

#include <utility>
#include <vector>

#include "pages/layout.h"

namespace mudatron::windows {

inline COLORREF rgb(Colour colour) { return RGB(colour.red, colour.green, colour.blue); }

// A font, brush, pen or bitmap, deleted when it goes.
template <typename Handle>
class GdiObject {
 public:
  GdiObject() = default;
  explicit GdiObject(Handle handle) : handle_(handle) {}
  ~GdiObject() { reset(); }
  GdiObject(GdiObject&& other) noexcept : handle_(std::exchange(other.handle_, nullptr)) {}
  GdiObject& operator=(GdiObject&& other) noexcept {
    if (this != &other) reset(std::exchange(other.handle_, nullptr));
    return *this;
  }
  GdiObject(const GdiObject&) = delete;
  GdiObject& operator=(const GdiObject&) = delete;

  Handle get() const { return handle_; }
  void reset(Handle handle = nullptr) {
    if (handle_ != nullptr) DeleteObject(handle_);
    handle_ = handle;
  }

 private:
  Handle handle_ = nullptr;
};

using Font = GdiObject<HFONT>;
using Brush = GdiObject<HBRUSH>;
using Pen = GdiObject<HPEN>;
using Bitmap = GdiObject<HBITMAP>;

// Solid brushes by colour, each made the first time it is asked for (a page has a few colours).
class SolidBrushes {
 public:
  HBRUSH get(COLORREF colour) {
    for (const auto& [made, brush] : brushes_) {
      if (made == colour) return brush.get();
    }
    return brushes_.emplace_back(colour, Brush(CreateSolidBrush(colour))).second.get();
  }

 private:
  std::vector<std::pair<COLORREF, Brush>> brushes_;
};

// Solid pens by colour and width, each made the first time it is asked for.
class SolidPens {
 public:
  HPEN get(COLORREF colour, int width) {
    for (const auto& [made, pen] : pens_) {
      if (made.first == colour && made.second == width) return pen.get();
    }
    return pens_.emplace_back(std::pair(colour, width), Pen(CreatePen(PS_SOLID, width, colour)))
        .second.get();
  }

 private:
  std::vector<std::pair<std::pair<COLORREF, int>, Pen>> pens_;
};

// An object selected into a device context for a scope; the one it replaced comes back.
class Selection {
 public:
  Selection(HDC dc, HGDIOBJ object) : dc_(dc), old_(SelectObject(dc, object)) {}
  ~Selection() { SelectObject(dc_, old_); }
  Selection(const Selection&) = delete;
  Selection& operator=(const Selection&) = delete;

 private:
  HDC dc_;
  HGDIOBJ old_;
};

// A window's device context (GetDC), released when it goes.
class WindowDc {
 public:
  explicit WindowDc(HWND window) : window_(window), dc_(GetDC(window)) {}
  ~WindowDc() { ReleaseDC(window_, dc_); }
  WindowDc(const WindowDc&) = delete;
  WindowDc& operator=(const WindowDc&) = delete;

  HDC get() const { return dc_; }

 private:
  HWND window_;
  HDC dc_;
};

// A memory device context compatible with `dc`, with a bitmap of `width` × `height` selected
// into it: a picture drawn off the screen.
class OffScreen {
 public:
  OffScreen(HDC dc, int width, int height)
      : dc_(CreateCompatibleDC(dc)),
        picture_(CreateCompatibleBitmap(dc, width, height)),
        old_(SelectObject(dc_, picture_.get())) {}
  ~OffScreen() {
    SelectObject(dc_, old_);
    picture_.reset();
    DeleteDC(dc_);
  }
  OffScreen(const OffScreen&) = delete;
  OffScreen& operator=(const OffScreen&) = delete;

  HDC dc() const { return dc_; }

 private:
  HDC dc_;
  Bitmap picture_;
  HGDIOBJ old_;
};

}  // namespace mudatron::windows
