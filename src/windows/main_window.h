#pragma once

// The main window as Win32 controls over the view model: the caption and menu bar, the tab
// control (tab_strip.h) with a child window per page (panels, lines, labels, banner, logo and the
// EDIT fields), the hint strip. It maps the controls' messages to the view model (edits, caret
// moves, focus) and shows the boxes back, suppressing its own EDIT notifications while it
// writes; the model decides everything else. Dialogs, the beep and the regional format are the
// platform's (windows_platform.h).
//
// Its parts, one file each: the window and its menus (main_window.cpp), the pages' building,
// layout and painting (page_view.cpp), the fields' binding to the model (field_binding.cpp).

#include <windows.h>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "gdi.h"
#include "starter.h"
#include "tab_strip.h"
#include "view/view_model.h"
#include "view/window.h"
#include "windows_platform.h"

namespace mudatron::windows {

class MainWindow final {
 public:
  MainWindow(HINSTANCE instance, WindowsPlatform& platform, ProgramStarter& starter,
             const view::Window& window = view::converterWindow());
  ~MainWindow();
  MainWindow(const MainWindow&) = delete;
  MainWindow& operator=(const MainWindow&) = delete;

  // Creates and shows the window, the tab control holding the focus. When the system will not
  // make it, says so in a message box and returns nullptr.
  HWND create(int showCommand);
  HWND handle() const { return window_; }
  // The keys the window moves the focus with (Tab, Shift+Tab; Ctrl+Tab on the tab control):
  // true when `message` was one and has been handled.
  bool preTranslate(const MSG& message);

  // --- what a test build reads (the controls it finds by their ids: window_parts.h) ---
  view::ViewModel& viewModel() { return view_; }
  int currentPage() const { return tabStrip_.current(); }
  HMENU menuBar() const { return menuBar_; }
  const TabStrip& tabStrip() const { return tabStrip_; }
  int commandId(view::Command command) const;
  const view::Window& windowData() const { return window_data_; }

 private:
  struct Placed {
    HWND control = nullptr;
    Rect place{};   // twips, on the page (tab control's top-left) or in the client area
    int page = -1;  // -1: a child of the main window
    int font = 0;   // 0 dialog, 1 bold banner, 2 hint
  };
  struct Field {
    HWND edit = nullptr;
    DWORD shownStart = 0;
    DWORD shownEnd = 0;
  };
  struct LabelView {
    HWND control = nullptr;
    const LabelLayout* layout = nullptr;
    COLORREF colour = 0;
  };

  // --- the window and its menus (main_window.cpp) ---
  static LRESULT CALLBACK windowProc(HWND, UINT, WPARAM, LPARAM);
  LRESULT handleMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
  LRESULT onCommand(HWND window, WPARAM wParam, LPARAM lParam);
  LRESULT onCtlColorStatic(HWND window, WPARAM wParam, LPARAM lParam);
  LRESULT onActivate(WPARAM wParam);
  LRESULT onDpiChanged(WPARAM wParam, LPARAM lParam);
  LRESULT onClose();
  LRESULT onDestroy();
  bool registerClasses();
  bool buildMenus();
  void runCommand(view::Command command);
  void startProgram(view::Command command, std::u16string_view commandLine);
  void showAbout();
  // Around every dialog: the boxes shown as they stand and the focus noted before it opens,
  // the focus back where it was (or where the model moved it meanwhile) once it has closed.
  void beforeDialog();
  void afterDialog();

  // --- the pages: building, layout, painting (page_view.cpp) ---
  static LRESULT CALLBACK pageProc(HWND, UINT, WPARAM, LPARAM);
  LRESULT onPaint(HWND page);
  LRESULT onDrawItem(HWND page, const DRAWITEMSTRUCT& item);
  void paintDecoration(HDC dc, int page, POINT origin);
  // Both false when the system would not make a control.
  bool buildControls();
  bool buildPage(int index);
  // Lays the window out at `dpi_`: at its own place, or at the system's `suggested` one.
  void layOut(const RECT* suggested = nullptr);
  HFONT fontOf(int kind);
  void showPage(int index);  // its window shown, the others hidden; the tabs already show it
  const PageLayout& pageLayout(int page) const;

  // --- the fields bound to the model (field_binding.cpp) ---
  static LRESULT CALLBACK editProc(HWND, UINT, WPARAM, LPARAM, UINT_PTR, DWORD_PTR);
  LRESULT onPageCommand(HWND page, WPARAM wParam, LPARAM lParam);  // its fields' notifications
  void edited(int box);
  void followCaret(int box);
  void focused(view::Control control);
  HWND controlOf(view::Control control) const;
  // Brings the page of a focus move of the model's to the front and moves the focus there.
  void follow(const view::FocusMove& move);
  // Puts the focus on `control` as the window's own move (the model is not told).
  void focusQuietly(HWND control);
  void refresh();
  std::optional<int> boxOf(HWND control) const;
  void moveFocus(bool backwards);

  HINSTANCE instance_;
  WindowsPlatform& platform_;
  ProgramStarter& starter_;
  const view::Window& window_data_;
  view::ViewModel view_;
  HWND window_ = nullptr;
  TabStrip tabStrip_;
  HWND tabs_ = nullptr;  // the tab strip's window
  HWND hint_ = nullptr;
  HMENU menuBar_ = nullptr;
  Bitmap logo_;
  UINT dpi_ = 96;
  std::vector<HWND> pages_;
  std::vector<Field> fields_;  // by box number
  std::vector<Placed> placed_;
  std::vector<LabelView> labels_;
  SolidBrushes brushes_;
  SolidPens pens_;
  Font bannerFont_;
  Font hintFont_;
  bool writing_ = false;         // the window itself is writing into the fields
  bool followingModel_ = false;  // the window itself is moving the focus
  HWND restoreFocus_ = nullptr;  // where the focus returns when the window is activated
};

}  // namespace mudatron::windows
