#pragma once

// The 4-20 mA loop: a transmitter's current, its percentage of span, the flow of a
// differential-pressure transmitter, the engineering value, the NAMUR NE 43 band of a current
// and the largest load a loop supply can drive.

#include <string_view>

#include "result.h"

namespace mudatron::instruments {

enum class Transfer {
  kLinear,      // the engineering value follows the current
  kSquareRoot,  // the current is linear in ΔP; the engineering value is the flow, √ΔP
};

// The engineering range as written: `low` at 4 mA, `high` at 20 mA. A reverse-acting
// transmitter has `low` above `high` (100 → 0).
struct Loop {
  double low = 0.0;
  double high = 100.0;
  Transfer transfer = Transfer::kLinear;
};

// The low-flow rule of the square root: below this percentage of ΔP the flow follows the
// straight line from 0 to the root's value there (8.944 % of flow at 0.8 % of ΔP), where the
// root's gain would multiply the noise of the current without bound. So the flow is a
// continuous, rising function of ΔP that can be turned back.
inline constexpr double kLowFlowBreakpoint = 0.8;  // % of ΔP

// Flow % from ΔP % and back, with the low-flow rule; ΔP below 0 % follows the same line.
double flowPercent(double dpPercent);
double dpPercent(double flowPercent);

// Every quantity of the loop at once.
struct LoopPoint {
  double milliamps = 0.0;
  double spanPercent = 0.0;  // the current's % of span (of ΔP, for the square root)
  double flowPercent = 0.0;  // % of flow: the square root only; for linear, spanPercent
  double value = 0.0;        // the engineering value
};

// The loop point of a current, of a percentage of span, of a flow percentage, of an
// engineering value. kNoSpan when the range's ends are equal (only for `fromValue`, which
// divides by the span); every input must be finite (kOutOfRange otherwise).
struct LoopResult {
  Status status = Status::kOk;
  LoopPoint point;
  bool ok() const { return status == Status::kOk; }
};
LoopResult fromCurrent(const Loop& loop, double milliamps);
LoopResult fromSpanPercent(const Loop& loop, double percent);
LoopResult fromFlowPercent(const Loop& loop, double percent);
LoopResult fromValue(const Loop& loop, double value);

// The NAMUR NE 43 band of a current.
enum class Ne43Band {
  kFailureLow,     // ≤ 3.6 mA
  kUndefinedLow,   // 3.6 to 3.8 mA: neither a measurement nor a failure signal
  kUnderRange,     // 3.8 to 4 mA: a measurement, saturated low
  kMeasurement,    // 4 to 20 mA
  kOverRange,      // 20 to 20.5 mA: a measurement, saturated high
  kUndefinedHigh,  // 20.5 to 21 mA
  kFailureHigh,    // ≥ 21 mA
};
Ne43Band ne43Band(double milliamps);

// The band in words, Spanish, as the pages show it.
std::u16string_view ne43Words(Ne43Band band);

// The largest loop load (Ω) a supply of `supplyVolts` drives with the transmitter's
// `transmitterVolts` left at its terminals at 22 mA, the highest current a NE 43 transmitter
// sends; kOutOfRange for non-finite voltages. It may be negative: that supply cannot drive it.
Result largestLoad(double supplyVolts, double transmitterVolts);

// The resistance a HART modem needs in the loop.
inline constexpr double kHartOhms = 250.0;

}  // namespace mudatron::instruments
