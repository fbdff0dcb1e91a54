#pragma once

// The behaviour of a window of pages: every field of every page on one form model, and the
// pages' base values. The converter's window is one (main_model.h); the view layer runs any.

#include <optional>
#include <string_view>

#include "fields/form.h"

namespace mudatron::pages {

class WindowModel {
 public:
  virtual ~WindowModel() = default;

  virtual Form& form() = 0;

  // A page's base value by its name ("basePressure"): nullopt while unset. Throws
  // std::out_of_range for an unknown name.
  virtual std::optional<double> base(std::u16string_view name) const = 0;
};

}  // namespace mudatron::pages
