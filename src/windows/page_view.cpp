// The main window's pages: their controls built from the page tables, laid out in twips at the
// window's DPI, and painted (panels, lines, owner-drawn labels).

#include "main_window.h"

#include <commctrl.h>

#include <algorithm>

#include "pages/furniture.h"
#include "text.h"
#include "window_parts.h"

namespace mudatron::windows {

namespace {

constexpr UINT_PTR kSubclassId = 1;

// Shapes from the largest (lowest) to the smallest (on top), as they are painted.
std::vector<const ShapeLayout*> paintOrder(const PageLayout& page) {
  std::vector<const ShapeLayout*> shapes;
  for (const ShapeLayout& shape : page.shapes) shapes.push_back(&shape);
  std::stable_sort(shapes.begin(), shapes.end(), [](const ShapeLayout* a, const ShapeLayout* b) {
    return a->place.width * a->place.height > b->place.width * b->place.height;
  });
  return shapes;
}

}  // namespace

const PageLayout& MainWindow::pageLayout(int page) const {
  return *window_data_.pages[static_cast<std::size_t>(page)];
}

// --- building --------------------------------------------------------------------------------

bool MainWindow::buildControls() {
  const view::TabControlLayout& tabLayout = window_data_.tabControl;
  const auto layouts = window_data_.pages;
  std::vector<std::wstring> captions;
  for (const PageLayout* page : layouts) captions.push_back(wide(page->caption));
  tabs_ = tabStrip_.create(instance_, window_, kTabControlId, wide(tabLayout.accessibleName),
                           std::move(captions), tabLayout.tabsPerRow);
  if (tabs_ == nullptr) return false;
  tabStrip_.onChoose = [this](int index) { showPage(index); };
  tabStrip_.onFocus = [this] { focused(view::Control::tabControl()); };
  placed_.push_back({tabs_, tabLayout.place, -1, 0});

  const view::StripLayout& strip = window_data_.hintStrip;
  hint_ = CreateWindowExW(0, L"STATIC", wide(strip.label.caption).c_str(),
                          WS_CHILD | WS_VISIBLE | SS_CENTER | SS_NOPREFIX, 0, 0, 10, 10, window_,
                          reinterpret_cast<HMENU>(static_cast<INT_PTR>(kHintStripId)), instance_,
                          nullptr);
  if (hint_ == nullptr) return false;
  placed_.push_back({hint_, strip.label.place, -1, 2});

  fields_.resize(static_cast<std::size_t>(view_.boxCount()));
  for (std::size_t i = 0; i < layouts.size(); ++i) {
    if (!buildPage(static_cast<int>(i))) return false;
  }
  return true;
}

bool MainWindow::buildPage(int index) {
  const PageLayout& layout = pageLayout(index);
  HWND page = CreateWindowExW(WS_EX_CONTROLPARENT, kPageClass, wide(layout.caption).c_str(),
                              WS_CHILD | WS_CLIPCHILDREN, 0, 0, 10, 10, tabs_,
                              reinterpret_cast<HMENU>(static_cast<INT_PTR>(kFirstPageId + index)),
                              instance_, this);
  if (page == nullptr) return false;
  pages_.push_back(page);
  const auto child = [&](const wchar_t* kind, std::u16string_view text, DWORD style, int id) {
    return CreateWindowExW(0, kind, wide(text).c_str(), WS_CHILD | WS_VISIBLE | style, 0, 0, 1, 1,
                           page, reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)), instance_,
                           nullptr);
  };

  for (std::size_t i = 0; i < layout.labels.size(); ++i) {
    const LabelLayout& label = layout.labels[i];
    HWND control = child(L"STATIC", label.caption, SS_OWNERDRAW | SS_NOPREFIX,
                         kFirstLabelId + static_cast<int>(i));
    if (control == nullptr) return false;
    const bool banner = label.style == LabelStyle::kBanner;
    placed_.push_back({control, label.place, index, banner ? 1 : 0});
    const std::optional<Colour> colour = view::labelTextColour(layout, label);
    labels_.push_back({control, &label, colour ? rgb(*colour) : GetSysColor(COLOR_BTNTEXT)});
  }

  HWND logo = child(L"STATIC", view::kLogoAccessibleName, SS_BITMAP | SS_REALSIZECONTROL, kLogoId);
  if (logo == nullptr) return false;
  SendMessageW(logo, STM_SETIMAGE, IMAGE_BITMAP, reinterpret_cast<LPARAM>(logo_.get()));
  placed_.push_back({logo, layout.logo.place, index, 0});

  for (const FieldLayout& field : layout.fields) {
    const std::optional<int> found = view_.boxOf(field.name);
    if (!found) continue;  // every field of a page is a box of the model
    const int box = *found;
    // A screen reader names an EDIT after the STATIC just before it: a hidden one, whose text
    // is the field's accessible name.
    HWND name =
        CreateWindowExW(0, L"STATIC", wide(field.accessibleName).c_str(), WS_CHILD | SS_NOPREFIX, 0,
                        0, 1, 1, page, nullptr, instance_, nullptr);
    placed_.push_back({name, field.place, index, 0});
    HWND edit = CreateWindowExW(
        WS_EX_CLIENTEDGE, L"EDIT", L"",
        WS_CHILD | WS_VISIBLE | WS_TABSTOP | ES_AUTOHSCROLL | (field.readOnly ? ES_READONLY : 0), 0,
        0, 1, 1, page, reinterpret_cast<HMENU>(static_cast<INT_PTR>(kFirstFieldId + box)),
        instance_, nullptr);
    if (name == nullptr || edit == nullptr) return false;
    SendMessageW(edit, EM_LIMITTEXT, static_cast<WPARAM>(view_.maxLength(box)), 0);
    SetWindowSubclass(edit, editProc, kSubclassId, reinterpret_cast<DWORD_PTR>(this));
    placed_.push_back({edit, field.place, index, 0});
    fields_[static_cast<std::size_t>(box)] = {edit, 0, 0};
    view_.bind(box);
  }
  return true;
}

// --- layout ----------------------------------------------------------------------------------

HFONT MainWindow::fontOf(int kind) {
  if (kind == 1) return bannerFont_.get();
  if (kind == 2) return hintFont_.get();
  return dialogFont(dpi_);
}

void MainWindow::layOut(const RECT* suggested) {
  // The controls still hold the fonts of the DPI before: they go once every control has
  // the new ones.
  Font bannerFont(CreateFontW(-MulDiv(8, static_cast<int>(dpi_), 72), 0, 0, 0, FW_BOLD, FALSE,
                              FALSE, FALSE, DEFAULT_CHARSET, OUT_DEFAULT_PRECIS,
                              CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, DEFAULT_PITCH | FF_SWISS,
                              L"Arial"));
  Font hintFont(CreateFontW(-MulDiv(8, static_cast<int>(dpi_), 72), 0, 0, 0, FW_NORMAL, FALSE,
                            FALSE, FALSE, DEFAULT_CHARSET, OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS,
                            DEFAULT_QUALITY, DEFAULT_PITCH | FF_ROMAN, L"Times New Roman"));
  std::swap(bannerFont_, bannerFont);
  std::swap(hintFont_, hintFont);

  // The window: its client area at its place on the screen, below the caption and menu bar;
  // moved to a screen of another DPI, where the system suggests.
  const Rect& area = window_data_.layout.clientArea;
  RECT frame{0, 0, px(area.width, dpi_), px(area.height, dpi_)};
  const DWORD style = static_cast<DWORD>(GetWindowLongPtrW(window_, GWL_STYLE));
  frameAround(frame, style, WS_EX_CONTROLPARENT, true, dpi_);
  const int left = suggested != nullptr ? suggested->left : px(area.x, dpi_) + frame.left;
  const int top = suggested != nullptr ? suggested->top : px(area.y, dpi_) + frame.top;
  SetWindowPos(window_, nullptr, left, top, frame.right - frame.left, frame.bottom - frame.top,
               SWP_NOZORDER | SWP_NOACTIVATE);
  // The frame as the system measured it may differ (a menu bar that wraps, a caption sized
  // for another DPI): the client area is what must have its size.
  RECT client{};
  GetClientRect(window_, &client);
  const int wider = px(area.width, dpi_) - client.right;
  const int taller = px(area.height, dpi_) - client.bottom;
  if (wider != 0 || taller != 0) {
    SetWindowPos(window_, nullptr, 0, 0, frame.right - frame.left + wider,
                 frame.bottom - frame.top + taller, SWP_NOZORDER | SWP_NOACTIVATE | SWP_NOMOVE);
  }

  const Rect& tabPlace = window_data_.tabControl.place;
  tabStrip_.setFont(dialogFont(dpi_), dpi_);
  SetWindowPos(tabs_, nullptr, px(tabPlace.x, dpi_), px(tabPlace.y, dpi_), px(tabPlace.width, dpi_),
               px(tabPlace.height, dpi_), SWP_NOZORDER | SWP_NOACTIVATE);
  const RECT display = tabStrip_.pageRect();
  for (HWND page : pages_) {
    SetWindowPos(page, nullptr, display.left, display.top, display.right - display.left,
                 display.bottom - display.top, SWP_NOZORDER | SWP_NOACTIVATE);
  }
  for (const Placed& placed : placed_) {
    if (placed.control == tabs_) continue;
    const int left = placed.page < 0 ? 0 : display.left;
    const int top = placed.page < 0 ? 0 : display.top;
    SetWindowPos(placed.control, nullptr, px(placed.place.x, dpi_) - left,
                 px(placed.place.y, dpi_) - top, px(placed.place.width, dpi_),
                 px(placed.place.height, dpi_), SWP_NOZORDER | SWP_NOACTIVATE);
    SendMessageW(placed.control, WM_SETFONT, reinterpret_cast<WPARAM>(fontOf(placed.font)), FALSE);
  }
  InvalidateRect(window_, nullptr, TRUE);
}

void MainWindow::showPage(int index) {
  for (std::size_t i = 0; i < pages_.size(); ++i)
    ShowWindow(pages_[i], static_cast<int>(i) == index ? SW_SHOWNA : SW_HIDE);
}

// --- painting --------------------------------------------------------------------------------

LRESULT CALLBACK MainWindow::pageProc(HWND page, UINT message, WPARAM wParam, LPARAM lParam) {
  MainWindow* self = objectOf<MainWindow>(page, message, lParam);
  if (self != nullptr) {
    switch (message) {
      case WM_PAINT:
        return self->onPaint(page);
      case WM_DRAWITEM:
        return self->onDrawItem(page, *reinterpret_cast<const DRAWITEMSTRUCT*>(lParam));
      case WM_COMMAND:
        return self->onPageCommand(page, wParam, lParam);
      default:
        break;
    }
  }
  return DefWindowProcW(page, message, wParam, lParam);
}

void MainWindow::paintDecoration(HDC dc, int index, POINT origin) {
  // The page's panels (largest first) and its lines, with the page's point `origin` at the
  // top-left of `dc`.
  const PageLayout& layout = pageLayout(index);
  POINT page{0, 0};
  MapWindowPoints(pages_[static_cast<std::size_t>(index)], tabs_, &page, 1);
  const auto x = [&](int twips) { return px(twips, dpi_) - page.x - origin.x; };
  const auto y = [&](int twips) { return px(twips, dpi_) - page.y - origin.y; };
  {
    const Selection outline(dc, GetStockObject(BLACK_PEN));
    for (const ShapeLayout* shape : paintOrder(layout)) {
      const Selection fill(dc, brushes_.get(rgb(shape->fill)));
      const int width = px(shape->place.width, dpi_);
      const int height = px(shape->place.height, dpi_);
      const int radius = std::min(width, height) / 5;
      RoundRect(dc, x(shape->place.x), y(shape->place.y), x(shape->place.x) + width,
                y(shape->place.y) + height, radius, radius);
    }
  }
  for (const LineLayout& line : layout.lines) {
    const Selection pen(dc, pens_.get(rgb(line.colour), std::max(1, line.width)));
    MoveToEx(dc, x(line.x1), y(line.y1), nullptr);
    LineTo(dc, x(line.x2), y(line.y2));
  }
}

LRESULT MainWindow::onPaint(HWND page) {
  PAINTSTRUCT paint;
  HDC dc = BeginPaint(page, &paint);
  const auto at = std::find(pages_.begin(), pages_.end(), page);
  if (at != pages_.end()) paintDecoration(dc, static_cast<int>(at - pages_.begin()), {0, 0});
  EndPaint(page, &paint);
  return 0;
}

LRESULT MainWindow::onDrawItem(HWND page, const DRAWITEMSTRUCT& item) {
  // A label draws what lies behind it (the page's face and panels) and then its caption, so
  // that it stands over the panels as if it had no background of its own.
  const auto at = std::find(pages_.begin(), pages_.end(), page);
  const auto label = std::find_if(labels_.begin(), labels_.end(), [&](const LabelView& view) {
    return view.control == item.hwndItem;
  });
  if (at == pages_.end() || label == labels_.end()) return FALSE;
  HDC dc = item.hDC;
  RECT box = item.rcItem;
  const bool banner = label->layout->style == LabelStyle::kBanner;
  if (banner) {
    FillRect(dc, &box, brushes_.get(rgb(pages::kBannerFill)));
  } else {
    FillRect(dc, &box, GetSysColorBrush(COLOR_BTNFACE));
    POINT origin{0, 0};
    MapWindowPoints(item.hwndItem, page, &origin, 1);
    paintDecoration(dc, static_cast<int>(at - pages_.begin()), origin);
  }
  UINT format = DT_NOPREFIX;
  format |= label->layout->align == Align::kCenter  ? DT_CENTER
            : label->layout->align == Align::kRight ? DT_RIGHT
                                                    : DT_LEFT;
  format |= label->layout->wrap ? DT_WORDBREAK : DT_SINGLELINE;
  const Selection font(dc, reinterpret_cast<HFONT>(SendMessageW(item.hwndItem, WM_GETFONT, 0, 0)));
  SetTextColor(dc, label->colour);
  SetBkMode(dc, TRANSPARENT);
  const std::wstring text = wide(windowText(item.hwndItem));
  if (banner) {  // the banner's lines stand in its middle
    RECT measured = box;
    DrawTextW(dc, text.c_str(), static_cast<int>(text.size()), &measured, format | DT_CALCRECT);
    box.top += std::max(0L, (box.bottom - box.top - (measured.bottom - measured.top)) / 2);
  }
  DrawTextW(dc, text.c_str(), static_cast<int>(text.size()), &box, format);
  return TRUE;
}

}  // namespace mudatron::windows
