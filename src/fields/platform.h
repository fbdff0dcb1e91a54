#pragma once

#include <utility>

#include "regional.h"

namespace mudatron {

// A limit dialog as the pages describe it (caption, messages, button, places). The form model
// only hands it on to the platform; what it holds is the pages' business (pages/layout.h).
struct DialogLayout;

// What the form model asks of the machine it runs on. Each face implements it (the Qt window,
// the page, the Windows window, the command line); tests implement it with recorders.
class Platform {
 public:
  virtual ~Platform() = default;

  virtual void beep() = 0;

  // Shows a limit dialog modally, over the boxes as they stand when it is called.
  //
  // The contract every face keeps: nothing in the model depends on how or when the dialog
  // closes. The window's faces return once the user has closed it (other handlers may run
  // meanwhile, so the caller re-reads anything it read before); the page returns at once and
  // shows the dialog over the texts of that moment, then what the handlers did next once it
  // closes. Either way the model goes on exactly as if the dialog had been closed at once:
  // the dialog has one button, no result, and changes no box. A face therefore shows the
  // boxes' state before the dialog appears, and takes no input for the window until it closes.
  virtual void showDialog(const DialogLayout& dialog) = 0;

  // Presses Num Lock on the program's emulated keyboard: counted, never sent to the real one.
  virtual void pressNumLock() = 0;

  virtual const Regional& regional() const = 0;
};

// A machine that does nothing the model asks of it: no sound, no dialog, no key pressed; for a
// model that is only read (the page's layouts) or timed.
class QuietPlatform final : public Platform {
 public:
  explicit QuietPlatform(Regional regional = Regional::point()) : regional_(std::move(regional)) {}

  void beep() override {}
  void showDialog(const DialogLayout&) override {}
  void pressNumLock() override {}
  const Regional& regional() const override { return regional_; }

 private:
  Regional regional_;
};

}  // namespace mudatron
