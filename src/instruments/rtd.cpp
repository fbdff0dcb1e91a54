#include "rtd.h"

#include <algorithm>
#include <cmath>

#include "solve.h"

namespace mudatron::instruments {

namespace {

// IEC 60751's coefficients for α = 0.00385 /ºC.
constexpr double kA = 3.9083e-3;
constexpr double kB = -5.775e-7;
constexpr double kC = -4.183e-12;

double ratio(double t) {
  double r = 1.0 + kA * t + kB * t * t;
  if (t < 0.0) r += kC * (t - 100.0) * t * t * t;
  return r;
}

bool valid(double r0) { return std::isfinite(r0) && r0 > 0.0; }

}  // namespace

Result ohms(double r0, double celsius) {
  if (!valid(r0) || !(celsius >= kRtdLowest && celsius <= kRtdHighest)) {
    return Result::none(Status::kOutOfRange);
  }
  return Result::of(r0 * ratio(celsius));
}

Result celsiusOfOhms(double r0, double ohms) {
  if (!valid(r0)) return Result::none(Status::kOutOfRange);
  const double w = ohms / r0;
  if (!(w >= ratio(kRtdLowest) && w <= ratio(kRtdHighest))) {
    return Result::none(Status::kOutOfRange);
  }
  if (w >= 1.0) {
    // The root of B·t² + A·t + (1 − W) = 0 that rises from 0 ºC, written so that no two nearly
    // equal numbers are subtracted near W = 1.
    const double c = 1.0 - w;
    const double t = -2.0 * c / (kA + std::sqrt(kA * kA - 4.0 * kB * c));
    return Result::of(std::min(t, kRtdHighest));
  }
  // Below 0 ºC the equation is a quartic that rises over -200 to 0 ºC.
  return Result::of(solveRising(ratio, kRtdLowest, 0.0, w));
}

const RtdClassRule& ruleOf(RtdClass tolerance) {
  return kRtdClasses[static_cast<std::size_t>(tolerance)];
}

Result classTolerance(RtdClass tolerance, double celsius) {
  const RtdClassRule& rule = ruleOf(tolerance);
  if (!(celsius >= rule.wireLow && celsius <= rule.wireHigh)) {
    return Result::none(Status::kOutOfRange);
  }
  return Result::of(rule.base + rule.slope * std::abs(celsius));
}

bool thinFilmHolds(RtdClass tolerance, double celsius) {
  const RtdClassRule& rule = ruleOf(tolerance);
  return celsius >= rule.filmLow && celsius <= rule.filmHigh;
}

}  // namespace mudatron::instruments
