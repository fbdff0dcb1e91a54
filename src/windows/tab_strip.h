#pragma once

// The main window's tab control. Its tabs stand in fixed rows, the pages in order from the top
// row down, whichever page is in front: comctl32's multi-line tab control always brings the
// chosen tab's row next to the page, so the window draws its own. It is drawn with the
// system's theme where one is active and as classic raised tabs otherwise; a click on a tab
// takes the focus and shows that page; while it has the focus the arrow keys step through the
// pages. Screen readers read it through Active Accessibility as a page tab list with a named
// tab per page (tab_strip_accessible.cpp).

#include <windows.h>

#include <functional>
#include <string>
#include <vector>

#include "view/window.h"

namespace mudatron::windows {

class TabStrip {
 public:
  static constexpr wchar_t kClassName[] = L"MudatronTabs";

  TabStrip() = default;
  TabStrip(const TabStrip&) = delete;
  TabStrip& operator=(const TabStrip&) = delete;

  // Creates the control, a child of `parent` whose window text is `name`, with a tab per
  // caption and `tabsPerRow` tabs to a row; the first page is in front.
  HWND create(HINSTANCE instance, HWND parent, int id, const std::wstring& name,
              std::vector<std::wstring> captions, int tabsPerRow);
  HWND handle() const { return window_; }

  int count() const { return static_cast<int>(captions_.size()); }
  int current() const { return current_; }
  const std::wstring& caption(int index) const {
    return captions_.at(static_cast<std::size_t>(index));
  }
  const std::wstring& name() const { return name_; }
  bool hasFocus() const { return GetFocus() == window_; }

  // Puts page `index` in front, as the window's code asks (no `onChoose`).
  void select(int index);
  // Puts page `index` in front as the user's choice: `onChoose` follows.
  void choose(int index);

  // Sizes from the font, at `dpi`; the window sets its place afterwards.
  void setFont(HFONT font, UINT dpi);
  // In client coordinates: where a click chooses tab `index`, and the area the pages fill.
  RECT tabRect(int index) const;
  RECT pageRect() const;

  // The user put another page in front (a click, an arrow key, `choose`); the control gained
  // the focus.
  std::function<void(int)> onChoose;
  std::function<void()> onFocus;

 private:
  static LRESULT CALLBACK proc(HWND, UINT, WPARAM, LPARAM);
  LRESULT handle(UINT message, WPARAM wParam, LPARAM lParam);
  void paint(HDC dc);
  void paintClassic(HDC dc);
  void paintThemed(HDC dc);
  void paintCaption(HDC dc, int index, const RECT& drawn);
  view::TabPlace placeOf(int index) const;
  RECT drawnRect(int index) const;
  RECT bodyRect() const;  // the pages' frame, under the tabs
  std::vector<int> drawingOrder() const;
  int stripHeight() const;
  int tabAt(POINT point) const;
  void setHot(int index);
  void announce(DWORD event, int index) const;

  HWND window_ = nullptr;
  std::wstring name_;
  std::vector<std::wstring> captions_;
  int tabsPerRow_ = 1;
  int current_ = 0;
  int hot_ = -1;
  HFONT font_ = nullptr;
  UINT dpi_ = 96;
  int rowHeight_ = 18;
  HANDLE theme_ = nullptr;  // HTHEME
};

// The accessible object a screen reader gets for the control (WM_GETOBJECT, OBJID_CLIENT).
LRESULT tabStripAccessible(HWND window, WPARAM wParam);

}  // namespace mudatron::windows
