#pragma once

#include "layout.h"
#include "regional.h"

namespace mudatron {

// What the form model asks of the machine it runs on. The application implements it with Qt;
// tests implement it with recorders.
class Platform {
 public:
  virtual ~Platform() = default;

  virtual void beep() = 0;

  // Shows the dialog modally and returns once it has been closed. Other handlers may run
  // while it is open; the caller must re-read anything it read before.
  virtual void showDialog(const DialogLayout& dialog) = 0;

  // Presses Num Lock on the program's emulated keyboard: counted, never sent to the real one.
  virtual void pressNumLock() = 0;

  virtual const Regional& regional() const = 0;
};

}  // namespace mudatron
