#pragma once

// The platform the model runs on, made of Win32: the system beep, the dialogs run modally over
// the main window (the limit dialogs, the About box, the message boxes), the regional number
// format, and Num Lock on the program's emulated keyboard.

#include <windows.h>

#include <functional>
#include <string>
#include <string_view>

#include "dialogs.h"
#include "fields/platform.h"
#include "fields/regional.h"

namespace mudatron::windows {

class WindowsPlatform : public Platform {
 public:
  WindowsPlatform(HINSTANCE instance, Regional regional);
  ~WindowsPlatform() override = default;
  WindowsPlatform(const WindowsPlatform&) = delete;
  WindowsPlatform& operator=(const WindowsPlatform&) = delete;

  void beep() override;
  void showDialog(const DialogLayout& dialog) override;
  void pressNumLock() override;
  const Regional& regional() const override { return regional_; }

  // The main window the dialogs belong to: `before` runs as a dialog is about to open (the
  // boxes brought up to date, the focus noted), `after` once it has closed.
  struct Owner {
    HWND window = nullptr;
    HBITMAP logo = nullptr;
    std::function<void()> before;
    std::function<void()> after;
  };
  void setOwner(Owner owner);

  // Runs a dialog modally over the main window (disabled meanwhile).
  void runModal(const DialogPlan& plan);
  // A message box with one "Aceptar" button, named "msgbox"; `text` in UTF-8.
  void messageBox(std::u16string_view title, std::string_view text);
  // The dialog open now, or nullptr.
  HWND openDialog() const { return dialog_; }

 protected:
  // Told of each dialog as it opens, and (nullptr) as it closes.
  virtual void dialogChanged(HWND dialog, const std::wstring& name);

 private:
  Regional regional_;
  DialogHost host_;
  Owner owner_;
  HWND dialog_ = nullptr;
};

// The user's number format from the system's regional settings; a missing separator, or a
// decimal separator equal to the grouping one, falls back to "." and "," (noted in the log).
Regional systemRegional();
// The rule on three separators read from the system: the currency symbol kept unless empty.
Regional regionalFrom(std::u16string decimal, std::u16string grouping, std::u16string currency);

// A line for the debugger (OutputDebugString).
void report(std::string_view message);

// The program cannot go on because the system would not do `what` failed at: a message box
// says so ("No se pudo crear la ventana principal (error 1400).") before it stops.
void tellFailure(std::wstring_view what, DWORD error = GetLastError());
// What that message box says.
std::wstring failureText(std::wstring_view what, DWORD error);

}  // namespace mudatron::windows
