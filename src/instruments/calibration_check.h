#pragma once

// The as-found / as-left check of a transmitter: at each test point, the output it should give
// (the ideal), the output read, the error in % of the output span and whether it is within the
// tolerance.

#include <optional>
#include <vector>

#include "loop.h"
#include "result.h"

namespace mudatron::instruments {

struct CheckSetup {
  double inputLow = 0.0, inputHigh = 100.0;   // the input range (0 % and 100 %)
  double outputLow = 4.0, outputHigh = 20.0;  // the output range, mA by default
  Transfer transfer = Transfer::kLinear;      // square root: output ∝ √input, low-flow rule
  double tolerance = 0.25;                    // ± % of output span
  std::vector<double> points{0.0, 25.0, 50.0, 75.0, 100.0};  // % of input span
};

struct CheckedReading {
  double reading = 0.0;
  double errorPercent = 0.0;  // (reading − ideal) / |output span| · 100
  bool pass = false;          // |error| within the tolerance
};

struct CheckedPoint {
  double percent = 0.0;  // of input span
  double input = 0.0;    // the input applied
  double ideal = 0.0;    // the output it should give
  CheckedReading found;
  std::optional<CheckedReading> left;
};

struct CheckReport {
  std::vector<CheckedPoint> points;
  bool foundPass = false;
  std::optional<bool> leftPass;
  // The instrument's verdict: as left when it was adjusted, as found otherwise.
  bool pass() const { return leftPass.value_or(foundPass); }
};

enum class CheckFault {
  kNone,
  kNoInputSpan,
  kNoOutputSpan,
  kBadTolerance,  // not a finite number above 0
  kNoPoints,
  kFoundCount,  // not one reading found per point
  kLeftCount,   // not one reading left per point
  kNotFinite,   // a range end, point or reading that is not a finite number
};

struct CheckOutcome {
  CheckFault fault = CheckFault::kNone;
  CheckReport report;
};

// The output a point should give: the output range's share of the point's % of input span,
// through the square root (with the loop's low-flow rule) for a square-root transmitter.
double idealOutput(const CheckSetup& setup, double percent);

// A reading at the limit passes: the error is compared with a margin of a millionth of the
// tolerance, so 8.04 mA against 8 mA at 0.25 % of 16 mA passes where doubles would say 0.2500…1.
CheckOutcome check(const CheckSetup& setup, const std::vector<double>& found,
                   const std::optional<std::vector<double>>& left);

}  // namespace mudatron::instruments
