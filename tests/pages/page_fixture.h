#pragma once

#include <gtest/gtest.h>

#include <string>

#include "pages/main_model.h"
#include "support/recording_platform.h"

namespace mudatron::testing {

// The whole window's model on a recording platform, with key-by-key typing.
class PageTest : public ::testing::Test {
 protected:
  explicit PageTest(Regional regional = Regional::point()) : platform(regional), model(platform) {}

  TextBox& box(std::u16string_view name) {
    TextBox* found = model.form().find(name);
    if (found == nullptr) throw std::out_of_range("no such field");
    return *found;
  }
  std::u16string text(std::u16string_view name) { return box(name).text(); }

  void focus(std::u16string_view name) { model.form().setFocus(&box(name)); }

  // Each character replaces the selection at the caret of the focused box, as a key does.
  void type(std::u16string_view keys) {
    for (char16_t key : keys) {
      TextBox& focused = *model.form().focus();
      if (static_cast<int>(focused.text().size()) - focused.selLength() >= focused.maxLength()) {
        continue;  // a full box takes no more characters
      }
      std::u16string edited = focused.text();
      edited.erase(focused.selStart(), focused.selLength());
      edited.insert(edited.begin() + focused.selStart(), key);
      focused.edit(edited, focused.selStart() + 1, 0);
    }
  }
  // Focus the field as the Tab key would (whole text selected) and type.
  void typeInto(std::u16string_view name, std::u16string_view keys) {
    focus(name);
    type(keys);
  }

  RecordingPlatform platform;
  pages::MainModel model;
};

}  // namespace mudatron::testing
