#pragma once

#include <functional>
#include <string>
#include <vector>

#include "fields/platform.h"
#include "pages/layout.h"

namespace mudatron::testing {

// A platform that records what the model asks of it. A dialog "closes" as soon as it is
// shown, after running `whileDialogOpen` if one is set.
class RecordingPlatform : public Platform {
 public:
  explicit RecordingPlatform(Regional regional = Regional::point()) : regional_(regional) {}

  void beep() override { ++beeps; }
  void showDialog(const DialogLayout& dialog) override {
    dialogs.emplace_back(dialog.name);
    if (whileDialogOpen) whileDialogOpen(dialog);
  }
  void pressNumLock() override { ++numLocks; }
  const Regional& regional() const override { return regional_; }

  int beeps = 0;
  int numLocks = 0;
  std::vector<std::u16string> dialogs;
  std::function<void(const DialogLayout&)> whileDialogOpen;

 private:
  Regional regional_;
};

}  // namespace mudatron::testing
