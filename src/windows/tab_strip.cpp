#include "tab_strip.h"

#include <uxtheme.h>
#include <vsstyle.h>
#include <windowsx.h>

#include <algorithm>

#include "dpi.h"
#include "gdi.h"

namespace mudatron::windows {

namespace {

// The two edge lines of the pages' raised frame, which the tab in front covers to join them.
constexpr int kFrame = 2;

TabStrip* stripOf(HWND window) {
  return reinterpret_cast<TabStrip*>(GetWindowLongPtrW(window, GWLP_USERDATA));
}

RECT toRect(const Rect& place) {
  return {place.x, place.y, place.x + place.width, place.y + place.height};
}

void fill(HDC dc, int left, int top, int right, int bottom, int colour) {
  const RECT area{left, top, right, bottom};
  FillRect(dc, &area, GetSysColorBrush(colour));
}

}  // namespace

HWND TabStrip::create(HINSTANCE instance, HWND parent, int id, const std::wstring& name,
                      std::vector<std::wstring> captions, int tabsPerRow) {
  WNDCLASSEXW known{};
  known.cbSize = sizeof known;
  if (!GetClassInfoExW(instance, kClassName, &known)) {
    WNDCLASSEXW windowClass{};
    windowClass.cbSize = sizeof windowClass;
    windowClass.style = CS_HREDRAW | CS_VREDRAW;
    windowClass.lpfnWndProc = proc;
    windowClass.hInstance = instance;
    windowClass.hCursor = LoadCursorW(nullptr, IDC_ARROW);
    windowClass.lpszClassName = kClassName;
    RegisterClassExW(&windowClass);
  }
  name_ = name;
  captions_ = std::move(captions);
  tabsPerRow_ = std::max(1, tabsPerRow);
  current_ = 0;
  window_ = CreateWindowExW(WS_EX_CONTROLPARENT, kClassName, name_.c_str(),
                            WS_CHILD | WS_VISIBLE | WS_TABSTOP | WS_CLIPSIBLINGS | WS_CLIPCHILDREN,
                            0, 0, 10, 10, parent, reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)),
                            instance, this);
  return window_;
}

void TabStrip::select(int index) {
  if (index < 0 || index >= count() || index == current_) return;
  current_ = index;
  if (window_ == nullptr) return;
  InvalidateRect(window_, nullptr, FALSE);
  announce(EVENT_OBJECT_SELECTION, current_);
  if (hasFocus()) announce(EVENT_OBJECT_FOCUS, current_);
  NotifyWinEvent(EVENT_OBJECT_DESCRIPTIONCHANGE, window_, OBJID_CLIENT, CHILDID_SELF);
}

void TabStrip::choose(int index) {
  if (index < 0 || index >= count() || index == current_) return;
  select(index);
  if (onChoose) onChoose(index);
}

void TabStrip::announce(DWORD event, int index) const {
  NotifyWinEvent(event, window_, OBJID_CLIENT, index + 1);
}

void TabStrip::setFont(HFONT font, UINT dpi) {
  font_ = font;
  dpi_ = dpi;
  TEXTMETRICW metrics{};
  {
    const WindowDc dc(window_);
    const Selection selected(dc.get(), font_ != nullptr ? font_ : GetStockObject(DEFAULT_GUI_FONT));
    GetTextMetricsW(dc.get(), &metrics);
  }
  // The caption's line with room above and below it, as the system's tabs have, and never
  // lower than the 270 twips the pages were laid out for.
  rowHeight_ = std::max(static_cast<int>(metrics.tmHeight) + MulDiv(7, static_cast<int>(dpi), 96),
                        px(270, dpi));
  InvalidateRect(window_, nullptr, FALSE);
}

int TabStrip::stripHeight() const { return view::tabRows(count(), tabsPerRow_) * rowHeight_; }

view::TabPlace TabStrip::placeOf(int index) const {
  RECT client{};
  GetClientRect(window_, &client);
  return view::tabPlace(index, current_, count(), tabsPerRow_, client.right, rowHeight_,
                        MulDiv(2, static_cast<int>(dpi_), 96), kFrame);
}

RECT TabStrip::tabRect(int index) const { return toRect(placeOf(index).hit); }

RECT TabStrip::drawnRect(int index) const { return toRect(placeOf(index).drawn); }

RECT TabStrip::pageRect() const {
  RECT client{};
  GetClientRect(window_, &client);
  return {kFrame, stripHeight() + kFrame, std::max<LONG>(kFrame, client.right - kFrame),
          std::max<LONG>(stripHeight() + kFrame, client.bottom - kFrame)};
}

int TabStrip::tabAt(POINT point) const {
  for (int i = 0; i < count(); ++i) {
    const RECT tab = tabRect(i);
    if (PtInRect(&tab, point)) return i;
  }
  return -1;
}

void TabStrip::setHot(int index) {
  if (index == hot_) return;
  hot_ = index;
  if (theme_ != nullptr) InvalidateRect(window_, nullptr, FALSE);
}

// --- drawing ---------------------------------------------------------------------------------

void TabStrip::paint(HDC dc) {
  RECT client{};
  GetClientRect(window_, &client);
  FillRect(dc, &client, GetSysColorBrush(COLOR_BTNFACE));
  const Selection font(dc, font_ != nullptr ? font_ : GetStockObject(DEFAULT_GUI_FONT));
  SetBkMode(dc, TRANSPARENT);
  SetTextColor(dc, GetSysColor(COLOR_BTNTEXT));
  if (theme_ != nullptr) {
    paintThemed(dc);
  } else {
    paintClassic(dc);
  }
  const LRESULT cues = SendMessageW(window_, WM_QUERYUISTATE, 0, 0);
  if (hasFocus() && (cues & UISF_HIDEFOCUS) == 0 && current_ >= 0 && current_ < count()) {
    // The dotted focus rectangle around the caption of the tab in front.
    RECT text{0, 0, 0, 0};
    DrawTextW(dc, caption(current_).c_str(), -1, &text, DT_CALCRECT | DT_SINGLELINE | DT_NOPREFIX);
    const RECT drawn = drawnRect(current_);
    const int width = text.right - text.left + MulDiv(6, static_cast<int>(dpi_), 96);
    const int height = text.bottom - text.top + MulDiv(2, static_cast<int>(dpi_), 96);
    const int x = (drawn.left + drawn.right - width) / 2;
    const int y = (drawn.top + drawn.bottom - height) / 2;
    RECT focus{x, y, x + width, y + height};
    SetTextColor(dc, GetSysColor(COLOR_BTNTEXT));
    SetBkColor(dc, GetSysColor(COLOR_BTNFACE));
    DrawFocusRect(dc, &focus);
  }
}

std::vector<int> TabStrip::drawingOrder() const {
  // The tab in front last, so that it overlaps its neighbours.
  std::vector<int> order;
  for (int i = 0; i < count(); ++i) {
    if (i != current_) order.push_back(i);
  }
  if (current_ >= 0 && current_ < count()) order.push_back(current_);
  return order;
}

RECT TabStrip::bodyRect() const {
  RECT client{};
  GetClientRect(window_, &client);
  return {0, stripHeight(), client.right, client.bottom};
}

void TabStrip::paintCaption(HDC dc, int index, const RECT& drawn) {
  RECT text = drawn;
  DrawTextW(dc, caption(index).c_str(), -1, &text,
            DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX | DT_END_ELLIPSIS);
}

void TabStrip::paintClassic(HDC dc) {
  // The pages' raised frame, then the tabs: the top row first, the tab in front last, so each
  // overlaps what lies behind it. Light at the top and left, dark at the bottom and right.
  RECT body = bodyRect();
  DrawEdge(dc, &body, EDGE_RAISED, BF_RECT);
  for (const int i : drawingOrder()) {
    const RECT tab = drawnRect(i);
    const int left = tab.left;
    const int top = tab.top;
    const int right = tab.right - 1;  // the last column of the tab
    const int bottom = tab.bottom;
    fill(dc, left + 1, top + 1, right - 1, bottom, COLOR_BTNFACE);
    fill(dc, left, top + 2, left + 1, bottom, COLOR_BTNHIGHLIGHT);
    fill(dc, left + 1, top + 1, left + 2, top + 2, COLOR_BTNHIGHLIGHT);
    fill(dc, left + 2, top, right - 1, top + 1, COLOR_BTNHIGHLIGHT);
    fill(dc, right - 1, top + 1, right, top + 2, COLOR_3DDKSHADOW);
    fill(dc, right, top + 2, right + 1, bottom, COLOR_3DDKSHADOW);
    fill(dc, right - 1, top + 2, right, bottom, COLOR_BTNSHADOW);
    paintCaption(dc, i, tab);
  }
}

void TabStrip::paintThemed(HDC dc) {
  const auto theme = static_cast<HTHEME>(theme_);
  RECT body = bodyRect();
  DrawThemeBackground(theme, dc, TABP_PANE, 0, &body, nullptr);
  for (const int i : drawingOrder()) {
    const RECT tab = drawnRect(i);
    const int state = i == current_ ? TIS_SELECTED : i == hot_ ? TIS_HOT : TIS_NORMAL;
    DrawThemeBackground(theme, dc, TABP_TABITEM, state, &tab, nullptr);
    paintCaption(dc, i, tab);
  }
}

// --- messages --------------------------------------------------------------------------------

LRESULT CALLBACK TabStrip::proc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_NCCREATE) {
    auto* self = static_cast<TabStrip*>(reinterpret_cast<CREATESTRUCTW*>(lParam)->lpCreateParams);
    self->window_ = window;
    SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(self));
  }
  TabStrip* self = stripOf(window);
  if (self == nullptr) return DefWindowProcW(window, message, wParam, lParam);
  if (message == WM_NCDESTROY) {
    SetWindowLongPtrW(window, GWLP_USERDATA, 0);
    if (self->theme_ != nullptr) CloseThemeData(static_cast<HTHEME>(self->theme_));
    self->theme_ = nullptr;
    self->window_ = nullptr;
    return DefWindowProcW(window, message, wParam, lParam);
  }
  return self->handle(message, wParam, lParam);
}

LRESULT TabStrip::handle(UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_CREATE:
      theme_ = OpenThemeData(window_, L"TAB");
      setFont(nullptr, dpiOf(window_));
      return 0;
    case WM_THEMECHANGED:
      if (theme_ != nullptr) CloseThemeData(static_cast<HTHEME>(theme_));
      theme_ = OpenThemeData(window_, L"TAB");
      InvalidateRect(window_, nullptr, FALSE);
      return 0;
    case WM_SETFONT:
      setFont(reinterpret_cast<HFONT>(wParam), dpiOf(window_));
      return 0;
    case WM_GETFONT:
      return reinterpret_cast<LRESULT>(font_);
    case WM_ERASEBKGND:
      return 1;  // all of it is painted at once, off the screen
    case WM_PAINT: {
      PAINTSTRUCT paintStruct;
      HDC dc = BeginPaint(window_, &paintStruct);
      RECT client{};
      GetClientRect(window_, &client);
      {
        const OffScreen memory(dc, std::max<LONG>(1, client.right),
                               std::max<LONG>(1, client.bottom));
        paint(memory.dc());
        BitBlt(dc, 0, 0, client.right, client.bottom, memory.dc(), 0, 0, SRCCOPY);
      }
      EndPaint(window_, &paintStruct);
      return 0;
    }
    case WM_PRINTCLIENT:
      paint(reinterpret_cast<HDC>(wParam));
      return 0;
    case WM_SIZE:
    case WM_SYSCOLORCHANGE:
    case WM_KILLFOCUS:
      InvalidateRect(window_, nullptr, FALSE);
      break;
    case WM_UPDATEUISTATE: {
      const LRESULT result = DefWindowProcW(window_, message, wParam, lParam);
      InvalidateRect(window_, nullptr, FALSE);
      return result;
    }
    case WM_SETFOCUS:
      InvalidateRect(window_, nullptr, FALSE);
      announce(EVENT_OBJECT_FOCUS, current_);
      if (onFocus) onFocus();
      return 0;
    case WM_GETDLGCODE:
      return DLGC_WANTARROWS;
    case WM_KEYDOWN:
      if (GetKeyState(VK_CONTROL) >= 0 && GetKeyState(VK_MENU) >= 0 && count() > 0) {
        // The arrows step through the pages in their order, round from the last to the first.
        if (wParam == VK_LEFT || wParam == VK_UP) {
          choose((current_ + count() - 1) % count());
          return 0;
        }
        if (wParam == VK_RIGHT || wParam == VK_DOWN) {
          choose((current_ + 1) % count());
          return 0;
        }
      }
      break;
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK: {
      const int index = tabAt({GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)});
      if (index >= 0) {
        if (!hasFocus()) SetFocus(window_);
        choose(index);
      }
      return 0;
    }
    case WM_MOUSEMOVE: {
      setHot(tabAt({GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)}));
      TRACKMOUSEEVENT track{sizeof track, TME_LEAVE, window_, 0};
      TrackMouseEvent(&track);
      return 0;
    }
    case WM_MOUSELEAVE:
      setHot(-1);
      return 0;
    case WM_GETOBJECT:
      if (static_cast<LONG>(lParam) == static_cast<LONG>(OBJID_CLIENT)) {
        return tabStripAccessible(window_, wParam);
      }
      break;
    default:
      break;
  }
  return DefWindowProcW(window_, message, wParam, lParam);
}

}  // namespace mudatron::windows
