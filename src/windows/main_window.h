#pragma once

// The main window as Win32 controls over the view model: the caption and menu bar, the tab
// control (tab_strip.h) with a child window per page (panels, lines, labels, banner, logo and the
// EDIT fields), the hint strip. It maps the controls' messages to the view model (edits, caret
// moves, focus) and shows the boxes back, suppressing its own EDIT notifications while it
// writes; the model decides everything else.

#include <windows.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "dialogs.h"
#include "fields/platform.h"
#include "starter.h"
#include "tab_strip.h"
#include "view/view_model.h"
#include "view/window.h"

namespace mudatron::windows {

class MainWindow final : public Platform {
 public:
  // A handler of the window's messages ahead of its own (test builds' channel); true when it
  // handled the message, with its result.
  using Extra = std::function<bool(HWND, UINT, WPARAM, LPARAM, LRESULT&)>;

  MainWindow(HINSTANCE instance, Regional regional, ProgramStarter& starter,
             const view::Window& window = view::converterWindow());
  ~MainWindow() override;
  MainWindow(const MainWindow&) = delete;
  MainWindow& operator=(const MainWindow&) = delete;

  // Creates and shows the window, the tab control holding the focus.
  HWND create(int showCommand);
  HWND handle() const { return window_; }
  // The keys the window moves the focus with (Tab, Shift+Tab; Ctrl+Tab on the tab control):
  // true when `message` was one and has been handled.
  bool preTranslate(const MSG& message);
  void setExtra(Extra extra) { extra_ = std::move(extra); }

  // --- Platform ---
  void beep() override;
  void showDialog(const DialogLayout& dialog) override;
  void pressNumLock() override;
  const Regional& regional() const override { return regional_; }

  // --- what a test build reads ---
  view::ViewModel& viewModel() { return view_; }
  HWND controlNamed(std::u16string_view name) const;
  std::u16string nameOf(HWND control) const;
  int beeps() const { return beeps_; }
  int numLocks() const { return numLocks_; }
  int currentPage() const { return tabStrip_.current(); }
  HWND openDialog() const { return dialog_; }
  const std::wstring& openDialogName() const { return dialogName_; }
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

  static LRESULT CALLBACK windowProc(HWND, UINT, WPARAM, LPARAM);
  static LRESULT CALLBACK pageProc(HWND, UINT, WPARAM, LPARAM);
  static LRESULT CALLBACK editProc(HWND, UINT, WPARAM, LPARAM, UINT_PTR, DWORD_PTR);
  LRESULT handle(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
  LRESULT paintPage(HWND page);
  LRESULT drawLabel(HWND page, const DRAWITEMSTRUCT& item);
  void paintDecoration(HDC dc, int page, POINT origin);

  void buildControls();
  void buildPage(int index);
  // Lays the window out at `dpi_`: at its own place, or at the system's `suggested` one.
  void layOut(const RECT* suggested = nullptr);
  HFONT fontOf(int kind);
  void showPage(int index);  // its window shown, the others hidden; the tabs already show it
  void runCommand(view::Command command);
  void startProgram(view::Command command, std::u16string_view commandLine);
  void showMessage(std::u16string_view title, std::string_view text);
  void showAbout();
  void modal(const DialogPlan& plan);

  void edited(int box);
  void followCaret(int box);
  void focused(view::Control control);
  HWND controlOf(view::Control control) const;
  // Brings the page of a focus move of the model's to the front and moves the focus there.
  void follow(const view::FocusMove& move);
  const PageLayout& pageLayout(int page) const;
  void refresh();
  std::optional<int> boxOf(HWND control) const;
  void moveFocus(bool backwards);

  HINSTANCE instance_;
  Regional regional_;
  ProgramStarter& starter_;
  const view::Window& window_data_;
  view::ViewModel view_;
  HWND window_ = nullptr;
  TabStrip tabStrip_;
  HWND tabs_ = nullptr;  // the tab strip's window
  HWND hint_ = nullptr;
  HMENU menuBar_ = nullptr;
  HBITMAP logo_ = nullptr;
  UINT dpi_ = 96;
  std::vector<HWND> pages_;
  std::vector<Field> fields_;  // by box number
  std::vector<Placed> placed_;
  std::vector<std::pair<HWND, std::u16string>> names_;
  struct LabelView {
    HWND control = nullptr;
    const LabelLayout* layout = nullptr;
    COLORREF colour = 0;
  };
  std::vector<LabelView> labels_;
  HBRUSH bannerBrush_ = nullptr;
  HBRUSH hintBrush_ = nullptr;
  HFONT bannerFont_ = nullptr;
  HFONT hintFont_ = nullptr;
  bool writing_ = false;         // the window itself is writing into the fields
  bool followingModel_ = false;  // the window itself is moving the focus
  int beeps_ = 0;
  int numLocks_ = 0;
  HWND restoreFocus_ = nullptr;  // where the focus returns when the window is activated
  HWND dialog_ = nullptr;
  std::wstring dialogName_;
  DialogHost host_;
  Extra extra_;
};

// The user's number format from the system's regional settings; a missing separator, or a
// decimal separator equal to the grouping one, falls back to "." and "," (noted in the log).
Regional systemRegional();
// The rule on three separators read from the system: the currency symbol kept unless empty.
Regional regionalFrom(std::u16string decimal, std::u16string grouping, std::u16string currency);

}  // namespace mudatron::windows
