/*
 * Creates the main window with its menus, brings it to the model's opening state and answers its
 * messages. Creation runs in a fixed order: classes, logo and menus, the window, its DPI, the
 * controls and their layout, then the page and focus the model starts with. Menu commands go
 * through runCommand to the starter, the About box or the window's end. Dialogs and activation
 * share restoreFocus_, the control that gets the focus back afterwards.
 */
#include "main_window.h"

#include <commctrl.h>

#include "fields/run_error.h"
#include "pages/furniture.h"
#include "pages/version.h"
#include "text.h"
#include "window_parts.h"

namespace mudatron::windows {

namespace {

constexpr wchar_t kWindowClass[] = L"MudatronForm1";
// A command's id is this plus its index in window_data_.menus: with four menus, 200 to 203 are
// commands and 204 is not. buildMenus and commandId number them this way and onCommand turns the
// id back into the index, so the three must agree.
constexpr int kFirstCommandId = 200;

}  // namespace

MainWindow::MainWindow(HINSTANCE instance, WindowsPlatform& platform, ProgramStarter& starter,
                       const view::Window& window)
    : instance_(instance),
      platform_(platform),
      starter_(starter),
      window_data_(window),
      view_(window, platform, [](std::string_view message) { report(message); }) {}

MainWindow::~MainWindow() = default;

int MainWindow::commandId(view::Command command) const {
  const auto menus = window_data_.menus;
  for (std::size_t i = 0; i < menus.size(); ++i) {
    if (menus[i].command == command) return kFirstCommandId + static_cast<int>(i);
  }
  // No menu has this command; 0 lies below the range onCommand accepts.
  return 0;
}

HWND MainWindow::create(int showCommand) {
  if (!registerClasses()) {
    tellFailure(L"No se pudo registrar la ventana");
    return nullptr;
  }
  logo_.reset(static_cast<HBITMAP>(
      LoadImageW(instance_, L"LOGO", IMAGE_BITMAP, 0, 0, LR_DEFAULTCOLOR | LR_CREATEDIBSECTION)));
  if (!buildMenus()) {
    tellFailure(L"No se pudo crear el menú");
    return nullptr;
  }

  const view::WindowLayout& layout = window_data_.layout;
  constexpr DWORD kStyle =
      WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX | WS_CLIPCHILDREN;
  // `this` goes along as the creation parameter, from which windowProc gets its object.
  // WM_NCCREATE sets window_ while this call is still running, so the messages sent during
  // creation already find it.
  window_ =
      CreateWindowExW(WS_EX_CONTROLPARENT, kWindowClass, wide(layout.caption).c_str(), kStyle,
                      CW_USEDEFAULT, CW_USEDEFAULT, 100, 100, nullptr, menuBar_, instance_, this);
  if (window_ == nullptr) {
    tellFailure(L"No se pudo crear la ventana principal");
    return nullptr;
  }
  platform_.setOwner({window_, logo_.get(), [this] { beforeDialog(); }, [this] { afterDialog(); }});
  // The DPI is asked of the window itself, so it can be known only now, and layOut needs it.
  dpi_ = dpiOf(window_);
  if (!buildControls()) {
    tellFailure(L"No se pudieron crear las páginas");
    // This runs onDestroy before it returns, so window_ is null again and a quit message is
    // posted; the caller leaves on the null result without entering its loop.
    DestroyWindow(window_);
    return nullptr;
  }
  layOut();
  // The opening page is put in front before the window is shown, so that no other page appears
  // first. The focus waits until the window is visible.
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

bool MainWindow::registerClasses() {
  if (!registerDialogClass(instance_)) return false;
  WNDCLASSEXW windowClass{};
  windowClass.cbSize = sizeof windowClass;
  windowClass.lpfnWndProc = windowProc;
  windowClass.hInstance = instance_;
  windowClass.hIcon = LoadIconW(instance_, L"IDI_ICON1");
  windowClass.hIconSm = windowClass.hIcon;
  windowClass.hCursor = LoadCursorW(nullptr, IDC_ARROW);
  windowClass.hbrBackground = GetSysColorBrush(COLOR_BTNFACE);
  windowClass.lpszClassName = kWindowClass;
  if (RegisterClassExW(&windowClass) == 0) return false;
  // The page class reuses the structure: instance, cursor and background brush carry over, and
  // only the procedure, the icons and the name change.
  windowClass.lpfnWndProc = pageProc;
  windowClass.hIcon = nullptr;
  windowClass.hIconSm = nullptr;
  windowClass.lpszClassName = kPageClass;
  return RegisterClassExW(&windowClass) != 0;
}

bool MainWindow::buildMenus() {
  menuBar_ = CreateMenu();
  if (menuBar_ == nullptr) return false;
  const auto menus = window_data_.menus;
  for (std::size_t i = 0; i < menus.size(); ++i) {
    HMENU popup = CreatePopupMenu();
    if (popup == nullptr) return false;
    // Each popup holds a single command. Once appended, the popup belongs to the bar, and the bar
    // to the window it is given to, which destroys them with itself.
    if (!AppendMenuW(popup, MF_STRING, kFirstCommandId + i,
                     wide(menus[i].commandCaption).c_str()) ||
        !AppendMenuW(menuBar_, MF_POPUP | MF_STRING, reinterpret_cast<UINT_PTR>(popup),
                     wide(menus[i].caption).c_str()))
      return false;
  }
  return true;
}

// --- dialogs ---------------------------------------------------------------------------------

void MainWindow::beforeDialog() {
  refresh();  // the boxes as they stand, under the dialog
  // Read after refresh, which may itself have moved the focus. When the focus is outside the
  // window's children, the control remembered earlier stays.
  HWND focus = GetFocus();
  if (focus != nullptr && IsChild(window_, focus)) restoreFocus_ = focus;
}

void MainWindow::afterDialog() {
  // The control may have gone while the dialog was open, hence IsWindow. The quiet focus keeps the
  // model from taking this for a move of the user's; refresh comes second, so that a move of the
  // model's own wins.
  if (restoreFocus_ != nullptr && IsWindow(restoreFocus_) && GetFocus() != restoreFocus_)
    focusQuietly(restoreFocus_);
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
    // Only a RunError becomes a message box; any other exception passes on to the guarded call in
    // onCommand.
    starter_.start(commandLine);
  } catch (const RunError& error) {
    // Every failed start is reported, a missing folder as much as a missing file.
    platform_.messageBox(view::failureTitle(command), view::failureMessage(error.number()));
  }
}

void MainWindow::showAbout() {
  const view::AboutLayout& about = view::aboutBox();
  DialogPlan plan;
  plan.name = wide(about.name);
  plan.caption = wide(view::aboutCaption());
  plan.clientWidth = about.place.width;
  plan.clientHeight = about.place.height;
  // With a place of its own the box is not centred on the owner; the same rectangle gives the
  // client size above, all in twips.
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
  platform_.runModal(plan);
}

// --- messages --------------------------------------------------------------------------------

LRESULT CALLBACK MainWindow::windowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  MainWindow* self = objectOf<MainWindow>(window, message, lParam);
  // Some messages, WM_GETMINMAXINFO among them, come before WM_NCCREATE, when the window has no
  // object yet.
  if (self == nullptr) return DefWindowProcW(window, message, wParam, lParam);
  if (message == WM_NCCREATE) self->window_ = window;
  return self->handleMessage(window, message, wParam, lParam);
}

// `window` is the window the message came for: after WM_DESTROY window_ is null, and the
// messages that follow (WM_NCDESTROY among them) still belong to it.
LRESULT MainWindow::handleMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_COMMAND:
      return onCommand(window, wParam, lParam);
    case WM_CTLCOLORSTATIC:
      return onCtlColorStatic(window, wParam, lParam);
    case WM_ACTIVATE:
      return onActivate(wParam);
    case WM_DPICHANGED:
      return onDpiChanged(wParam, lParam);
    case WM_CLOSE:
      return onClose();
    case WM_DESTROY:
      return onDestroy();
    default:
      return DefWindowProcW(window, message, wParam, lParam);
  }
}

LRESULT MainWindow::onCommand(HWND window, WPARAM wParam, LPARAM lParam) {
  const int id = LOWORD(wParam);
  const auto menus = window_data_.menus;
  // A non-zero lParam means the message comes from a control, whose id could fall in the same
  // range as the menus'.
  if (lParam != 0 || id < kFirstCommandId || id >= kFirstCommandId + static_cast<int>(menus.size()))
    return DefWindowProcW(window, WM_COMMAND, wParam, lParam);
  const view::Command command = menus[static_cast<std::size_t>(id - kFirstCommandId)].command;
  view_.guarded("a menu command", [&] { runCommand(command); });
  return 0;
}

LRESULT MainWindow::onCtlColorStatic(HWND window, WPARAM wParam, LPARAM lParam) {
  if (reinterpret_cast<HWND>(lParam) != hint_)
    return DefWindowProcW(window, WM_CTLCOLORSTATIC, wParam, lParam);
  HDC dc = reinterpret_cast<HDC>(wParam);
  SetTextColor(dc, rgb(view::textOn(window_data_.hintStrip.fill)));
  // The colour behind the letters must match the returned brush, or the text would stand in a box
  // of another colour. The system does not free that brush; brushes_ keeps it.
  SetBkColor(dc, rgb(window_data_.hintStrip.fill));
  return reinterpret_cast<LRESULT>(brushes_.get(rgb(window_data_.hintStrip.fill)));
}

LRESULT MainWindow::onActivate(WPARAM wParam) {
  // The focus comes back where it was when the window is activated again: that is no move of
  // the user's, and the model is not told.
  if (LOWORD(wParam) == WA_INACTIVE) {
    HWND focus = GetFocus();
    if (focus != nullptr && IsChild(window_, focus)) restoreFocus_ = focus;
  } else if (restoreFocus_ != nullptr && IsWindow(restoreFocus_) && IsWindowEnabled(window_)) {
    focusQuietly(restoreFocus_);
  }
  // DefWindowProcW is left out on purpose: it would put the focus on the window itself instead of
  // the control just restored.
  return 0;
}

LRESULT MainWindow::onDpiChanged(WPARAM wParam, LPARAM lParam) {
  // Set before layOut, which places things at the new DPI: 1500 twips are 100 pixels at 96 dpi and
  // 150 at 144. lParam points to the window rectangle the system suggests for that DPI.
  dpi_ = HIWORD(wParam);
  layOut(reinterpret_cast<const RECT*>(lParam));
  return 0;
}

LRESULT MainWindow::onClose() {
  DestroyWindow(window_);
  return 0;
}

LRESULT MainWindow::onDestroy() {
  window_ = nullptr;
  // Ends the loop in wWinMain, with 0 as the program's exit code, whether the window was closed or
  // the quit command was chosen.
  PostQuitMessage(0);
  return 0;
}

}  // namespace mudatron::windows
