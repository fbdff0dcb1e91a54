#include "calibration_check.h"

#include <algorithm>
#include <cmath>

namespace mudatron::instruments {

namespace {

bool finite(double x) { return std::isfinite(x); }

CheckedReading judge(const CheckSetup& setup, double ideal, double reading) {
  CheckedReading out;
  out.reading = reading;
  out.errorPercent = (reading - ideal) / std::abs(setup.outputHigh - setup.outputLow) * 100.0;
  out.pass = std::abs(out.errorPercent) <= setup.tolerance * (1.0 + 1e-6);
  return out;
}

}  // namespace

double idealOutput(const CheckSetup& setup, double percent) {
  const double share = setup.transfer == Transfer::kSquareRoot ? flowPercent(percent) : percent;
  return setup.outputLow + (setup.outputHigh - setup.outputLow) * share / 100.0;
}

CheckOutcome check(const CheckSetup& setup, const std::vector<double>& found,
                   const std::optional<std::vector<double>>& left) {
  const auto allFinite = [](const std::vector<double>& values) {
    return std::all_of(values.begin(), values.end(), finite);
  };
  if (!finite(setup.inputLow) || !finite(setup.inputHigh) || !finite(setup.outputLow) ||
      !finite(setup.outputHigh) || !allFinite(setup.points) || !allFinite(found) ||
      (left.has_value() && !allFinite(*left))) {
    return {CheckFault::kNotFinite, {}};
  }
  if (setup.inputLow == setup.inputHigh) return {CheckFault::kNoInputSpan, {}};
  if (setup.outputLow == setup.outputHigh) return {CheckFault::kNoOutputSpan, {}};
  if (!finite(setup.tolerance) || !(setup.tolerance > 0.0)) return {CheckFault::kBadTolerance, {}};
  if (setup.points.empty()) return {CheckFault::kNoPoints, {}};
  if (found.size() != setup.points.size()) return {CheckFault::kFoundCount, {}};
  if (left.has_value() && left->size() != setup.points.size()) return {CheckFault::kLeftCount, {}};

  CheckOutcome outcome;
  CheckReport& report = outcome.report;
  report.foundPass = true;
  if (left.has_value()) report.leftPass = true;
  for (std::size_t i = 0; i < setup.points.size(); ++i) {
    CheckedPoint point;
    point.percent = setup.points[i];
    point.input = setup.inputLow + (setup.inputHigh - setup.inputLow) * point.percent / 100.0;
    point.ideal = idealOutput(setup, point.percent);
    point.found = judge(setup, point.ideal, found[i]);
    report.foundPass = report.foundPass && point.found.pass;
    if (left.has_value()) {
      point.left = judge(setup, point.ideal, (*left)[i]);
      report.leftPass = *report.leftPass && point.left->pass;
    }
    report.points.push_back(point);
  }
  return outcome;
}

}  // namespace mudatron::instruments
