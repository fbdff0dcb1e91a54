#include "main_window.h"

#include <commctrl.h>

#include <algorithm>

#include "fields/run_error.h"
#include "pages/furniture.h"
#include "pages/version.h"
#include "text.h"

namespace mudatron::windows {

namespace {

constexpr wchar_t kWindowClass[] = L"MudatronForm1";
constexpr wchar_t kPageClass[] = L"MudatronPage";
constexpr int kTabControlId = 100;
constexpr int kFirstCommandId = 200;
constexpr int kFirstFieldId = 1000;
constexpr UINT_PTR kSubclassId = 1;

COLORREF rgb(Colour colour) { return RGB(colour.red, colour.green, colour.blue); }

MainWindow* windowOf(HWND window) {
  return reinterpret_cast<MainWindow*>(GetWindowLongPtrW(window, GWLP_USERDATA));
}

std::u16string windowText(HWND control) {
  const int length = GetWindowTextLengthW(control);
  std::wstring text(static_cast<std::size_t>(length) + 1, L'\0');
  text.resize(static_cast<std::size_t>(GetWindowTextW(control, text.data(), length + 1)));
  return u16(text);
}

void report(std::string_view message) {
  OutputDebugStringW((wideFromUtf8(message) + L"\n").c_str());
}

// Shapes from the largest (lowest) to the smallest (on top), as they are painted.
std::vector<const ShapeLayout*> paintOrder(const PageLayout& page) {
  std::vector<const ShapeLayout*> shapes;
  for (const ShapeLayout& shape : page.shapes) shapes.push_back(&shape);
  std::stable_sort(shapes.begin(), shapes.end(), [](const ShapeLayout* a, const ShapeLayout* b) {
    return a->place.width * a->place.height > b->place.width * b->place.height;
  });
  return shapes;
}

// The window's frame around a client area of `area`, at `dpi` where the system can size the
// frame for a DPI other than its own.
void frameAround(RECT& area, DWORD style, UINT dpi) {
  using AdjustForDpi = BOOL(WINAPI*)(RECT*, DWORD, BOOL, DWORD, UINT);
  static const auto adjustForDpi = reinterpret_cast<AdjustForDpi>(reinterpret_cast<void*>(
      GetProcAddress(GetModuleHandleW(L"user32.dll"), "AdjustWindowRectExForDpi")));
  if (adjustForDpi != nullptr && adjustForDpi(&area, style, TRUE, WS_EX_CONTROLPARENT, dpi)) return;
  AdjustWindowRectEx(&area, style, TRUE, WS_EX_CONTROLPARENT);
}

}  // namespace

Regional regionalFrom(std::u16string decimal, std::u16string grouping, std::u16string currency) {
  Regional regional{std::move(decimal), std::move(grouping), Regional().currency};
  if (!currency.empty()) regional.currency = std::move(currency);
  if (const RegionalFault fault = faultOf(regional); fault != RegionalFault::kNone) {
    report(std::string("Mudatron: the regional number format has ") + describe(fault) +
           "; using \".\" and \",\"");
  }
  return fitOrPoint(regional);
}

Regional systemRegional() {
  const auto read = [](LCTYPE what) {
    wchar_t buffer[16] = {};
    const int length = GetLocaleInfoEx(LOCALE_NAME_USER_DEFAULT, what, buffer, 16);
    return length > 1 ? std::u16string(buffer, buffer + length - 1) : std::u16string();
  };
  return regionalFrom(read(LOCALE_SDECIMAL), read(LOCALE_STHOUSAND), read(LOCALE_SCURRENCY));
}

MainWindow::MainWindow(HINSTANCE instance, Regional regional, ProgramStarter& starter,
                       const view::Window& window)
    : instance_(instance),
      regional_(std::move(regional)),
      starter_(starter),
      window_data_(window),
      view_(window, *this, [](std::string_view message) { report(message); }) {
  host_.instance = instance;
  host_.opened = [this](HWND dialog, const std::wstring& name) {
    dialog_ = dialog;
    dialogName_ = dialog != nullptr ? name : std::wstring();
  };
}

MainWindow::~MainWindow() {
  for (HGDIOBJ object : {static_cast<HGDIOBJ>(bannerBrush_), static_cast<HGDIOBJ>(hintBrush_),
                         static_cast<HGDIOBJ>(bannerFont_), static_cast<HGDIOBJ>(hintFont_),
                         static_cast<HGDIOBJ>(logo_)}) {
    if (object != nullptr) DeleteObject(object);
  }
}

int MainWindow::commandId(view::Command command) const {
  const auto menus = window_data_.menus;
  for (std::size_t i = 0; i < menus.size(); ++i) {
    if (menus[i].command == command) return kFirstCommandId + static_cast<int>(i);
  }
  return 0;
}

HWND MainWindow::create(int showCommand) {
  registerDialogClass(instance_);
  WNDCLASSEXW windowClass{};
  windowClass.cbSize = sizeof windowClass;
  windowClass.lpfnWndProc = windowProc;
  windowClass.hInstance = instance_;
  windowClass.hIcon = LoadIconW(instance_, L"IDI_ICON1");
  windowClass.hIconSm = windowClass.hIcon;
  windowClass.hCursor = LoadCursorW(nullptr, IDC_ARROW);
  windowClass.hbrBackground = GetSysColorBrush(COLOR_BTNFACE);
  windowClass.lpszClassName = kWindowClass;
  RegisterClassExW(&windowClass);
  windowClass.lpfnWndProc = pageProc;
  windowClass.hIcon = nullptr;
  windowClass.hIconSm = nullptr;
  windowClass.lpszClassName = kPageClass;
  RegisterClassExW(&windowClass);

  logo_ = static_cast<HBITMAP>(
      LoadImageW(instance_, L"LOGO", IMAGE_BITMAP, 0, 0, LR_DEFAULTCOLOR | LR_CREATEDIBSECTION));
  host_.logo = logo_;
  bannerBrush_ = CreateSolidBrush(rgb(pages::kBannerFill));
  hintBrush_ = CreateSolidBrush(rgb(window_data_.hintStrip.fill));

  menuBar_ = CreateMenu();
  const auto menus = window_data_.menus;
  for (std::size_t i = 0; i < menus.size(); ++i) {
    HMENU popup = CreatePopupMenu();
    AppendMenuW(popup, MF_STRING, kFirstCommandId + i, wide(menus[i].commandCaption).c_str());
    AppendMenuW(menuBar_, MF_POPUP | MF_STRING, reinterpret_cast<UINT_PTR>(popup),
                wide(menus[i].caption).c_str());
  }

  const view::WindowLayout& layout = window_data_.layout;
  constexpr DWORD kStyle =
      WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX | WS_CLIPCHILDREN;
  window_ =
      CreateWindowExW(WS_EX_CONTROLPARENT, kWindowClass, wide(layout.caption).c_str(), kStyle,
                      CW_USEDEFAULT, CW_USEDEFAULT, 100, 100, nullptr, menuBar_, instance_, this);
  if (window_ == nullptr) return nullptr;
  names_.emplace_back(window_, std::u16string(layout.name));
  dpi_ = dpiOf(window_);
  buildControls();
  layOut();
  const view::FocusMove start = view_.start();
  if (start.page) {
    tabStrip_.select(*start.page);
    showPage(*start.page);
  }
  ShowWindow(window_, showCommand);
  UpdateWindow(window_);
  follow(start);
  refresh();
  return window_;
}

const PageLayout& MainWindow::pageLayout(int page) const {
  return *window_data_.pages[static_cast<std::size_t>(page)];
}

void MainWindow::buildControls() {
  const view::TabControlLayout& tabLayout = window_data_.tabControl;
  const auto layouts = window_data_.pages;
  std::vector<std::wstring> captions;
  for (const PageLayout* page : layouts) captions.push_back(wide(page->caption));
  tabs_ = tabStrip_.create(instance_, window_, kTabControlId, wide(tabLayout.accessibleName),
                           std::move(captions), tabLayout.tabsPerRow);
  tabStrip_.onChoose = [this](int index) { showPage(index); };
  tabStrip_.onFocus = [this] { focused(view::Control::tabControl()); };
  names_.emplace_back(tabs_, std::u16string(tabLayout.name));
  placed_.push_back({tabs_, tabLayout.place, -1, 0});

  const view::StripLayout& strip = window_data_.hintStrip;
  hint_ = CreateWindowExW(0, L"STATIC", wide(strip.label.caption).c_str(),
                          WS_CHILD | WS_VISIBLE | SS_CENTER | SS_NOPREFIX, 0, 0, 10, 10, window_,
                          nullptr, instance_, nullptr);
  names_.emplace_back(hint_, std::u16string(strip.label.name));
  placed_.push_back({hint_, strip.label.place, -1, 2});

  fields_.resize(static_cast<std::size_t>(view_.boxCount()));
  for (std::size_t i = 0; i < layouts.size(); ++i) buildPage(static_cast<int>(i));
}

void MainWindow::buildPage(int index) {
  const PageLayout& layout = pageLayout(index);
  HWND page =
      CreateWindowExW(WS_EX_CONTROLPARENT, kPageClass, wide(layout.caption).c_str(),
                      WS_CHILD | WS_CLIPCHILDREN, 0, 0, 10, 10, tabs_, nullptr, instance_, this);
  pages_.push_back(page);
  const auto child = [&](const wchar_t* kind, std::u16string_view text, DWORD style, int id) {
    return CreateWindowExW(0, kind, wide(text).c_str(), WS_CHILD | WS_VISIBLE | style, 0, 0, 1, 1,
                           page, reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)), instance_,
                           nullptr);
  };

  for (const LabelLayout& label : layout.labels) {
    HWND control = child(L"STATIC", label.caption, SS_OWNERDRAW | SS_NOPREFIX, 0);
    names_.emplace_back(control, std::u16string(label.name));
    const bool banner = label.style == LabelStyle::kBanner;
    placed_.push_back({control, label.place, index, banner ? 1 : 0});
    const std::optional<Colour> colour = view::labelTextColour(layout, label);
    labels_.push_back({control, &label, colour ? rgb(*colour) : GetSysColor(COLOR_BTNTEXT)});
  }
  for (const ShapeLayout& shape : layout.shapes)
    names_.emplace_back(nullptr, std::u16string(shape.name));
  for (const LineLayout& line : layout.lines)
    names_.emplace_back(nullptr, std::u16string(line.name));

  HWND logo = child(L"STATIC", view::kLogoAccessibleName, SS_BITMAP | SS_REALSIZECONTROL, 0);
  SendMessageW(logo, STM_SETIMAGE, IMAGE_BITMAP, reinterpret_cast<LPARAM>(logo_));
  names_.emplace_back(logo, std::u16string(layout.logo.name));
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
        WS_EX_CLIENTEDGE, L"EDIT", L"", WS_CHILD | WS_VISIBLE | WS_TABSTOP | ES_AUTOHSCROLL, 0, 0,
        1, 1, page, reinterpret_cast<HMENU>(static_cast<INT_PTR>(kFirstFieldId + box)), instance_,
        nullptr);
    SendMessageW(edit, EM_LIMITTEXT, static_cast<WPARAM>(view_.maxLength(box)), 0);
    SetWindowSubclass(edit, editProc, kSubclassId, reinterpret_cast<DWORD_PTR>(this));
    names_.emplace_back(edit, std::u16string(field.name));
    placed_.push_back({edit, field.place, index, 0});
    fields_[static_cast<std::size_t>(box)] = {edit, 0, 0};
    view_.bind(box);
  }
}

HFONT MainWindow::fontOf(int kind) {
  if (kind == 1) return bannerFont_;
  if (kind == 2) return hintFont_;
  return dialogFont(dpi_);
}

void MainWindow::layOut(const RECT* suggested) {
  if (bannerFont_ != nullptr) DeleteObject(bannerFont_);
  if (hintFont_ != nullptr) DeleteObject(hintFont_);
  const int dpi = static_cast<int>(dpi_);
  bannerFont_ = CreateFontW(-MulDiv(8, dpi, 72), 0, 0, 0, FW_BOLD, FALSE, FALSE, FALSE,
                            DEFAULT_CHARSET, OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS,
                            DEFAULT_QUALITY, DEFAULT_PITCH | FF_SWISS, L"Arial");
  hintFont_ = CreateFontW(-MulDiv(8, dpi, 72), 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE,
                          DEFAULT_CHARSET, OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY,
                          DEFAULT_PITCH | FF_ROMAN, L"Times New Roman");

  // The window: its client area at its place on the screen, below the caption and menu bar;
  // moved to a screen of another DPI, where the system suggests.
  const Rect& area = window_data_.layout.clientArea;
  RECT frame{0, 0, px(area.width, dpi_), px(area.height, dpi_)};
  const DWORD style = static_cast<DWORD>(GetWindowLongPtrW(window_, GWL_STYLE));
  frameAround(frame, style, dpi_);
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

bool MainWindow::preTranslate(const MSG& message) {
  if (message.message != WM_KEYDOWN || message.wParam != VK_TAB) return false;
  HWND focus = GetFocus();
  if (focus == nullptr || (focus != window_ && !IsChild(window_, focus))) return false;
  if (GetKeyState(VK_MENU) < 0) return false;
  const bool shift = GetKeyState(VK_SHIFT) < 0;
  if (GetKeyState(VK_CONTROL) < 0) {
    if (focus != tabs_) return true;  // Ctrl+Tab switches pages from the tab control only
    const int count = static_cast<int>(pages_.size());
    tabStrip_.choose((tabStrip_.current() + (shift ? count - 1 : 1)) % count);
    return true;
  }
  moveFocus(shift);
  return true;
}

void MainWindow::moveFocus(bool backwards) {
  // The keyboard order: the tab control, then the fields of the page in front in their order.
  std::vector<HWND> order{tabs_};
  for (const FieldLayout& field : pageLayout(tabStrip_.current()).fields) {
    if (const std::optional<int> box = view_.boxOf(field.name))
      order.push_back(fields_[static_cast<std::size_t>(*box)].edit);
  }
  const auto at = std::find(order.begin(), order.end(), GetFocus());
  const int count = static_cast<int>(order.size());
  const int here = at == order.end() ? 0 : static_cast<int>(at - order.begin());
  const int next =
      at == order.end() && !backwards ? 0 : (here + (backwards ? count - 1 : 1)) % count;
  HWND target = order[static_cast<std::size_t>(next)];
  SetFocus(target);
  const std::optional<int> box = boxOf(target);
  if (box && GetFocus() == target) {
    // As the dialog manager does: a field reached with the keyboard is selected whole.
    SendMessageW(target, EM_SETSEL, 0, -1);
    followCaret(*box);
  }
}

std::optional<int> MainWindow::boxOf(HWND control) const {
  for (std::size_t i = 0; i < fields_.size(); ++i) {
    if (fields_[i].edit == control && control != nullptr) return static_cast<int>(i);
  }
  return std::nullopt;
}

HWND MainWindow::controlNamed(std::u16string_view name) const {
  for (const auto& [control, controlName] : names_) {
    if (controlName == name) return control;
  }
  return nullptr;
}

std::u16string MainWindow::nameOf(HWND control) const {
  for (const auto& [handle, name] : names_) {
    if (handle == control && control != nullptr) return name;
  }
  return {};
}

// --- the model -----------------------------------------------------------------------------

void MainWindow::edited(int box) {
  Field& field = fields_[static_cast<std::size_t>(box)];
  const std::u16string text = windowText(field.edit);
  DWORD start = 0;
  DWORD end = 0;
  SendMessageW(field.edit, EM_GETSEL, reinterpret_cast<WPARAM>(&start),
               reinterpret_cast<LPARAM>(&end));
  field.shownStart = start;
  field.shownEnd = end;
  view_.guarded("typing in a field", [&] {
    view_.edit(box, text, {static_cast<int>(start), static_cast<int>(end - start)});
  });
  refresh();
}

void MainWindow::followCaret(int box) {
  Field& field = fields_[static_cast<std::size_t>(box)];
  DWORD start = 0;
  DWORD end = 0;
  SendMessageW(field.edit, EM_GETSEL, reinterpret_cast<WPARAM>(&start),
               reinterpret_cast<LPARAM>(&end));
  if (start == field.shownStart && end == field.shownEnd) return;
  field.shownStart = start;
  field.shownEnd = end;
  view_.guarded("moving the caret", [&] {
    view_.select(box, {static_cast<int>(start), static_cast<int>(end - start)});
  });
  refresh();
}

void MainWindow::focused(view::Control control) {
  restoreFocus_ = controlOf(control);
  if (followingModel_) return;
  view_.focus(control);
  refresh();
}

HWND MainWindow::controlOf(view::Control control) const {
  return control.isTabControl() ? tabs_ : fields_.at(static_cast<std::size_t>(*control.box)).edit;
}

void MainWindow::follow(const view::FocusMove& move) {
  HWND target = controlOf(move.to);
  restoreFocus_ = target;
  if (move.page) {
    if (*move.page != tabStrip_.current()) tabStrip_.select(*move.page);
    showPage(*move.page);
  }
  if (target != nullptr && GetFocus() != target) {
    followingModel_ = true;
    SetFocus(target);
    followingModel_ = false;
  }
}

void MainWindow::refresh() {
  writing_ = true;
  view_.takeChanges([this](const view::BoxState& state) {
    Field& field = fields_[static_cast<std::size_t>(state.box)];
    if (field.edit == nullptr) return;
    const int start = state.selection.start;
    const int end = start + state.selection.length;
    if (windowText(field.edit) != state.text) SetWindowTextW(field.edit, wide(state.text).c_str());
    SendMessageW(field.edit, EM_SETSEL, start, end);
    field.shownStart = static_cast<DWORD>(start);
    field.shownEnd = static_cast<DWORD>(end);
  });
  writing_ = false;
  // Under a dialog the focus waits: it moves once the dialog has closed.
  if (dialog_ != nullptr) return;
  if (const std::optional<view::FocusMove> move = view_.takeFocusMove()) follow(*move);
}

// --- Platform --------------------------------------------------------------------------------

void MainWindow::beep() {
  ++beeps_;
  MessageBeep(MB_OK);
}

void MainWindow::pressNumLock() { ++numLocks_; }

void MainWindow::showDialog(const DialogLayout& layout) {
  refresh();  // the boxes as they stand, under the dialog
  DialogPlan plan;
  plan.name = wide(layout.name);
  plan.caption = wide(layout.caption);
  plan.clientWidth = layout.clientWidth;
  plan.clientHeight = layout.clientHeight;
  for (const LabelLayout& label : layout.labels) {
    plan.texts.push_back({wide(label.caption), label, false});
    if (!plan.description.empty()) plan.description += L" ";
    plan.description += wide(label.caption);
  }
  plan.button = layout.button;
  plan.escapeCloses = false;  // one button, no cancel: Esc does nothing
  modal(plan);
}

void MainWindow::modal(const DialogPlan& plan) {
  HWND focus = GetFocus();
  if (focus != nullptr && IsChild(window_, focus)) restoreFocus_ = focus;
  runModal(host_, window_, plan);
  if (restoreFocus_ != nullptr && IsWindow(restoreFocus_) && GetFocus() != restoreFocus_) {
    followingModel_ = true;
    SetFocus(restoreFocus_);
    followingModel_ = false;
  }
  refresh();  // a focus move the model made meanwhile
}

// --- menu commands ---------------------------------------------------------------------------

void MainWindow::runCommand(view::Command command) {
  switch (command) {
    case view::Command::kQuit:
      DestroyWindow(window_);
      break;
    case view::Command::kCalculator:
      startProgram(command, view::kCalculatorCommand);
      break;
    case view::Command::kCatalogue:
      startProgram(command, view::kCatalogueCommand);
      break;
    case view::Command::kAbout:
      showAbout();
      break;
  }
}

void MainWindow::startProgram(view::Command command, std::u16string_view commandLine) {
  try {
    starter_.start(commandLine);
  } catch (const RunError& error) {
    // Every failed start is reported, a missing folder as much as a missing file.
    showMessage(view::failureTitle(command), view::failureMessage(error.number()));
  }
}

void MainWindow::showMessage(std::u16string_view title, std::string_view text) {
  modal(messageBox(wide(title), wideFromUtf8(text), window_));
}

void MainWindow::showAbout() {
  const view::AboutLayout& about = view::aboutBox();
  DialogPlan plan;
  plan.name = wide(about.name);
  plan.caption = wide(view::aboutCaption());
  plan.clientWidth = about.place.width;
  plan.clientHeight = about.place.height;
  plan.screenPlace = about.place;
  plan.logo = about.logo;
  plan.texts.push_back({wide(about.product), about.title, true});
  plan.texts.push_back({wide(pages::programVersionLine()), about.version, false});
  plan.texts.push_back({wideFromUtf8(MUDATRON_MAKER_DETAILS), about.details, false});
  plan.texts.push_back({wide(about.disclaimer.caption), about.disclaimer, false});
  plan.lines.assign(about.separator.begin(), about.separator.end());
  plan.button = about.button;
  plan.face = about.face;
  plan.textColour = about.text;
  plan.escapeCloses = true;
  modal(plan);
}

// --- messages --------------------------------------------------------------------------------

LRESULT CALLBACK MainWindow::windowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_NCCREATE) {
    auto* create = reinterpret_cast<CREATESTRUCTW*>(lParam);
    auto* self = static_cast<MainWindow*>(create->lpCreateParams);
    SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(self));
    self->window_ = window;
  }
  MainWindow* self = windowOf(window);
  if (self == nullptr) return DefWindowProcW(window, message, wParam, lParam);
  return self->handle(window, message, wParam, lParam);
}

// `window` is the window the message came for: after WM_DESTROY window_ is null, and the
// messages that follow (WM_NCDESTROY among them) still belong to it.
LRESULT MainWindow::handle(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (extra_) {
    LRESULT result = 0;
    if (extra_(window, message, wParam, lParam, result)) return result;
  }
  switch (message) {
    case WM_COMMAND: {
      const int id = LOWORD(wParam);
      const auto menus = window_data_.menus;
      if (lParam == 0 && id >= kFirstCommandId &&
          id < kFirstCommandId + static_cast<int>(menus.size())) {
        const view::Command command = menus[static_cast<std::size_t>(id - kFirstCommandId)].command;
        view_.guarded("a menu command", [&] { runCommand(command); });
        return 0;
      }
      break;
    }
    case WM_CTLCOLORSTATIC:
      if (reinterpret_cast<HWND>(lParam) == hint_) {
        HDC dc = reinterpret_cast<HDC>(wParam);
        SetTextColor(dc, rgb(view::textOn(window_data_.hintStrip.fill)));
        SetBkColor(dc, rgb(window_data_.hintStrip.fill));
        return reinterpret_cast<LRESULT>(hintBrush_);
      }
      break;
    case WM_ACTIVATE:
      // The focus comes back where it was when the window is activated again: that is no
      // move of the user's, and the model is not told.
      if (LOWORD(wParam) == WA_INACTIVE) {
        HWND focus = GetFocus();
        if (focus != nullptr && IsChild(window_, focus)) restoreFocus_ = focus;
      } else if (restoreFocus_ != nullptr && IsWindow(restoreFocus_) && IsWindowEnabled(window_)) {
        followingModel_ = true;
        SetFocus(restoreFocus_);
        followingModel_ = false;
      }
      return 0;
    case WM_DPICHANGED: {
      dpi_ = HIWORD(wParam);
      layOut(reinterpret_cast<const RECT*>(lParam));
      return 0;
    }
    case WM_CLOSE:
      DestroyWindow(window_);
      return 0;
    case WM_DESTROY:
      window_ = nullptr;
      PostQuitMessage(0);
      return 0;
    default:
      break;
  }
  return DefWindowProcW(window, message, wParam, lParam);
}

LRESULT CALLBACK MainWindow::pageProc(HWND page, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_NCCREATE) {
    auto* create = reinterpret_cast<CREATESTRUCTW*>(lParam);
    SetWindowLongPtrW(page, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(create->lpCreateParams));
  }
  MainWindow* self = windowOf(page);
  if (self != nullptr) {
    switch (message) {
      case WM_PAINT:
        return self->paintPage(page);
      case WM_DRAWITEM:
        return self->drawLabel(page, *reinterpret_cast<const DRAWITEMSTRUCT*>(lParam));
      case WM_COMMAND: {
        const int box = static_cast<int>(LOWORD(wParam)) - kFirstFieldId;
        if (box < 0 || box >= static_cast<int>(self->fields_.size())) break;
        if (HIWORD(wParam) == EN_CHANGE && !self->writing_) {
          self->edited(box);
        } else if (HIWORD(wParam) == EN_SETFOCUS) {
          self->focused(view::Control::field(box));
        }
        return 0;
      }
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
  HGDIOBJ oldPen = SelectObject(dc, GetStockObject(BLACK_PEN));
  for (const ShapeLayout* shape : paintOrder(layout)) {
    HBRUSH fill = CreateSolidBrush(rgb(shape->fill));
    HGDIOBJ oldBrush = SelectObject(dc, fill);
    const int width = px(shape->place.width, dpi_);
    const int height = px(shape->place.height, dpi_);
    const int radius = std::min(width, height) / 5;
    RoundRect(dc, x(shape->place.x), y(shape->place.y), x(shape->place.x) + width,
              y(shape->place.y) + height, radius, radius);
    SelectObject(dc, oldBrush);
    DeleteObject(fill);
  }
  for (const LineLayout& line : layout.lines) {
    HPEN pen = CreatePen(PS_SOLID, std::max(1, line.width), rgb(line.colour));
    SelectObject(dc, pen);
    MoveToEx(dc, x(line.x1), y(line.y1), nullptr);
    LineTo(dc, x(line.x2), y(line.y2));
    SelectObject(dc, GetStockObject(BLACK_PEN));
    DeleteObject(pen);
  }
  SelectObject(dc, oldPen);
}

LRESULT MainWindow::paintPage(HWND page) {
  PAINTSTRUCT paint;
  HDC dc = BeginPaint(page, &paint);
  const auto at = std::find(pages_.begin(), pages_.end(), page);
  if (at != pages_.end()) paintDecoration(dc, static_cast<int>(at - pages_.begin()), {0, 0});
  EndPaint(page, &paint);
  return 0;
}

LRESULT MainWindow::drawLabel(HWND page, const DRAWITEMSTRUCT& item) {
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
    FillRect(dc, &box, bannerBrush_);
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
  HGDIOBJ oldFont =
      SelectObject(dc, reinterpret_cast<HFONT>(SendMessageW(item.hwndItem, WM_GETFONT, 0, 0)));
  SetTextColor(dc, label->colour);
  SetBkMode(dc, TRANSPARENT);
  const std::wstring text = wide(windowText(item.hwndItem));
  if (banner) {  // the banner's lines stand in its middle
    RECT measured = box;
    DrawTextW(dc, text.c_str(), static_cast<int>(text.size()), &measured, format | DT_CALCRECT);
    box.top += std::max(0L, (box.bottom - box.top - (measured.bottom - measured.top)) / 2);
  }
  DrawTextW(dc, text.c_str(), static_cast<int>(text.size()), &box, format);
  SelectObject(dc, oldFont);
  return TRUE;
}

LRESULT CALLBACK MainWindow::editProc(HWND edit, UINT message, WPARAM wParam, LPARAM lParam,
                                      UINT_PTR, DWORD_PTR data) {
  auto* self = reinterpret_cast<MainWindow*>(data);
  // Enter and Esc mean nothing in a field: the EDIT would only ring for them.
  if (message == WM_CHAR && (wParam == VK_RETURN || wParam == VK_ESCAPE)) return 0;
  // A click takes the focus first and then puts the caret where it points: the field's own
  // focus handling (which may select the text) comes before the click's caret.
  if ((message == WM_LBUTTONDOWN || message == WM_LBUTTONDBLCLK) && GetFocus() != edit)
    SetFocus(edit);
  const LRESULT result = DefSubclassProc(edit, message, wParam, lParam);
  switch (message) {
    case WM_KEYDOWN:
    case WM_KEYUP:
    case WM_CHAR:
    case WM_LBUTTONDOWN:
    case WM_LBUTTONUP:
    case WM_LBUTTONDBLCLK:
      if (!self->writing_ && GetFocus() == edit) {
        if (const std::optional<int> box = self->boxOf(edit)) self->followCaret(*box);
      }
      break;
    case WM_MOUSEMOVE:
      if ((wParam & MK_LBUTTON) != 0 && !self->writing_ && GetFocus() == edit) {
        if (const std::optional<int> box = self->boxOf(edit)) self->followCaret(*box);
      }
      break;
    default:
      break;
  }
  return result;
}

}  // namespace mudatron::windows
