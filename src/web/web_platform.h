#pragma once

#include "fields/platform.h"

namespace mudatron::web {

// The platform the model runs on in a browser. The page (site/view.js) supplies what a browser
// does: a tone through Web Audio for the beep, and a modal <dialog> built from the dialog's
// layout. Num Lock is the program's emulated key: counted, nothing else.
//
// A limit dialog cannot block the browser's only thread the way a desktop's modal loop nests
// inside the handler that raised it. The page gets the same observable result by presenting
// the model's requests in order after the model's call returns: showDialog hands the page the
// dialog together with the boxes as they stand at that moment, and returns; the page shows
// those texts, opens the dialog modally (the window behind it takes no input) and only when it
// has been closed shows what the handlers did next (the reset's zeros, the focus in the reset's
// field), then the next dialog if the same event raised another. Nothing the model does after
// a dialog depends on how it was closed (its one button), so the user sees exactly what a
// suspended handler would show; the handler itself is not suspended. This keeps the module
// free of Asyncify, which made every call of the model several times slower and the module a
// third larger, and lets it use WebAssembly's own exceptions.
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
