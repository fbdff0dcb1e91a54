#pragma once

#include <array>
#include <string>
#include <string_view>

#include "fields/form.h"

namespace mudatron::pages {

// The fields of the signal scaling page: the signal range and a signal value, the engineering
// range and an engineering value. The page's layout is checked against these where it is defined.
namespace scaling {
inline constexpr std::u16string_view kSignalMin = u"Z_SMin";
inline constexpr std::u16string_view kSignalMax = u"Z_SMax";
inline constexpr std::u16string_view kSignal = u"Z_SX";
inline constexpr std::u16string_view kUnitsMin = u"Z_UMin";
inline constexpr std::u16string_view kUnitsMax = u"Z_UMax";
inline constexpr std::u16string_view kUnits = u"Z_UX";
inline constexpr std::array kFields{kSignalMin, kSignalMax, kSignal, kUnitsMin, kUnitsMax, kUnits};
}  // namespace scaling

// The signal scaling page: a signal range (4 to 20 mA, say) against an engineering range (0
// to 100 ºC), and a value of either computed from a value of the other. No base value and no
// ring: each value field computes the other directly from the four range fields.
class ScalingPage final : public FieldHandler {
 public:
  explicit ScalingPage(Form& form);

  void change(TextBox& box) override;
  void gotFocus(TextBox& box) override;
  void lostFocus(TextBox& box) override;

  // What typing into the value field `value` (Z_SX or Z_UX) writes into the other one: the
  // plain display of the result, whole, before that field keeps its first MaxLength characters.
  // RunError as the computation raises it (13 for a low end of the result's range that is not
  // a number, 11 for a range whose ends are equal, 6 beyond the double range).
  std::u16string display(const TextBox& value) const;

 private:
  // One direction of the computation: typing in `value` writes `result`.
  struct Direction {
    TextBox* value;
    TextBox* valueMin;  // the typed value's range
    TextBox* valueMax;
    TextBox* resultMin;  // the result's range; its low end is added with the regional reading
    TextBox* resultMax;
    TextBox* result;
  };
  void compute(const Direction& direction);
  std::u16string result(const Direction& direction) const;
  Direction direction(const TextBox& value) const;
  bool isRange(const TextBox& box) const;

  Form& form_;
  TextBox& sMin_;
  TextBox& sMax_;
  TextBox& sX_;
  TextBox& uMin_;
  TextBox& uMax_;
  TextBox& uX_;
};

}  // namespace mudatron::pages
