#pragma once

#include <gtest/gtest.h>

#include <string>

#include "pages/main_model.h"
#include "support/recording_platform.h"
#include "support/typing.h"

namespace mudatron::testing {

// A whole window's model on a recording platform, with key-by-key typing.
template <class Model>
class ModelTest : public ::testing::Test {
 protected:
  explicit ModelTest(Regional regional = Regional::point()) : platform(regional), model(platform) {}

  TextBox& box(std::u16string_view name) {
    TextBox* found = model.form().find(name);
    if (found == nullptr) throw std::out_of_range("no such field");
    return *found;
  }
  std::u16string text(std::u16string_view name) { return box(name).text(); }

  void focus(std::u16string_view name) { model.form().setFocus(&box(name)); }

  void type(std::u16string_view keys) { typeKeys(model.form(), keys); }
  // Focus the field as the Tab key would (whole text selected) and type.
  void typeInto(std::u16string_view name, std::u16string_view keys) {
    focus(name);
    type(keys);
  }

  RecordingPlatform platform;
  Model model;
};

// The converter's window.
using PageTest = ModelTest<pages::MainModel>;

}  // namespace mudatron::testing
