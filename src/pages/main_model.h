#pragma once

#include <memory>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

#include "fields/form.h"
#include "fields/ring.h"
#include "pages/layout.h"
#include "scaling.h"
#include "window_model.h"

namespace mudatron::pages {

// The behaviour of the converter's window: every field of its seven pages and the pages' base
// values, on one form model.
class MainModel final : public WindowModel {
 public:
  explicit MainModel(Platform& platform);

  Form& form() override { return form_; }

  // The layouts of the seven pages, in tab index order (0 "Temperatura" ... 6 "Peseta/Euro").
  static std::span<const PageLayout* const> layouts();
  // The page shown when the window opens: "Presión".
  static constexpr int kFirstPage = 1;

  // A page's base value by its name ("basePressure"): nullopt while unset. Throws
  // std::out_of_range for an unknown name.
  std::optional<double> base(std::u16string_view name) const override;

  std::span<const std::unique_ptr<RingPage>> rings() const { return rings_; }
  ScalingPage& scaling() { return scaling_; }

 private:
  Form form_;
  std::vector<std::unique_ptr<RingPage>> rings_;
  ScalingPage scaling_;
};

}  // namespace mudatron::pages
