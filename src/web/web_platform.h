#pragma once

#include "fields/platform.h"

namespace mudatron::web {

// The platform the model runs on in a browser. The page (site/mudatron.js) supplies what a
// browser does: a tone through Web Audio for the beep, and a modal <dialog> built from the
// dialog's layout. Num Lock is the program's emulated key: counted, nothing else.
//
// showDialog suspends the handler that called it until the dialog has been closed, with
// emscripten's Asyncify: the nested change handlers stay on their (unwound) stack while the
// browser's event loop runs the dialog, and resume afterwards, exactly as the window's modal
// loop runs inside them.
class WebPlatform final : public Platform {
 public:
  explicit WebPlatform(Regional regional) : regional_(std::move(regional)) {}

  void beep() override;
  void showDialog(const DialogLayout& dialog) override;
  void pressNumLock() override { ++numLocks_; }
  const Regional& regional() const override { return regional_; }

  int beeps() const { return beeps_; }
  int numLocks() const { return numLocks_; }

 private:
  Regional regional_;
  int beeps_ = 0;
  int numLocks_ = 0;
};

}  // namespace mudatron::web
