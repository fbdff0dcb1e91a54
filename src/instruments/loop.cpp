#include "loop.h"

#include <cmath>

namespace mudatron::instruments {

namespace {

// The flow at the breakpoint, and the slope of the straight line below it.
double breakpointFlow() { return 100.0 * std::sqrt(kLowFlowBreakpoint / 100.0); }
double lowFlowSlope() { return breakpointFlow() / kLowFlowBreakpoint; }

LoopResult complete(const Loop& loop, double spanPercent) {
  if (!std::isfinite(spanPercent) || !std::isfinite(loop.low) || !std::isfinite(loop.high)) {
    return {Status::kOutOfRange, {}};
  }
  LoopPoint p;
  p.spanPercent = spanPercent;
  p.milliamps = 4.0 + 16.0 * spanPercent / 100.0;
  p.flowPercent = loop.transfer == Transfer::kSquareRoot ? flowPercent(spanPercent) : spanPercent;
  p.value = loop.low + (loop.high - loop.low) * p.flowPercent / 100.0;
  if (!std::isfinite(p.milliamps) || !std::isfinite(p.value)) return {Status::kOutOfRange, {}};
  return {Status::kOk, p};
}

}  // namespace

double flowPercent(double dp) {
  if (dp < kLowFlowBreakpoint) return dp * lowFlowSlope();
  return 100.0 * std::sqrt(dp / 100.0);
}

double dpPercent(double flow) {
  if (flow < breakpointFlow()) return flow / lowFlowSlope();
  return flow * flow / 100.0;
}

LoopResult fromCurrent(const Loop& loop, double milliamps) {
  return complete(loop, (milliamps - 4.0) / 16.0 * 100.0);
}

LoopResult fromSpanPercent(const Loop& loop, double percent) { return complete(loop, percent); }

LoopResult fromFlowPercent(const Loop& loop, double percent) {
  if (!std::isfinite(percent)) return {Status::kOutOfRange, {}};
  if (loop.transfer == Transfer::kLinear) return complete(loop, percent);
  LoopResult result = complete(loop, dpPercent(percent));
  if (result.ok()) result.point.flowPercent = percent;
  return result;
}

LoopResult fromValue(const Loop& loop, double value) {
  if (!std::isfinite(value)) return {Status::kOutOfRange, {}};
  if (loop.high == loop.low) return {Status::kNoSpan, {}};
  const double percent = (value - loop.low) / (loop.high - loop.low) * 100.0;
  LoopResult result = fromFlowPercent(loop, percent);
  if (result.ok()) result.point.value = value;
  return result;
}

Ne43Band ne43Band(double mA) {
  if (mA <= 3.6) return Ne43Band::kFailureLow;
  if (mA < 3.8) return Ne43Band::kUndefinedLow;
  if (mA < 4.0) return Ne43Band::kUnderRange;
  if (mA <= 20.0) return Ne43Band::kMeasurement;
  if (mA <= 20.5) return Ne43Band::kOverRange;
  if (mA < 21.0) return Ne43Band::kUndefinedHigh;
  return Ne43Band::kFailureHigh;
}

std::u16string_view ne43Words(Ne43Band band) {
  switch (band) {
    case Ne43Band::kFailureLow:
      return u"fallo (bajo)";
    case Ne43Band::kUndefinedLow:
      return u"ni medida ni fallo (bajo)";
    case Ne43Band::kUnderRange:
      return u"bajo rango (medida válida)";
    case Ne43Band::kMeasurement:
      return u"medida";
    case Ne43Band::kOverRange:
      return u"sobre rango (medida válida)";
    case Ne43Band::kUndefinedHigh:
      return u"ni medida ni fallo (alto)";
    case Ne43Band::kFailureHigh:
      return u"fallo (alto)";
  }
  return u"";
}

Result largestLoad(double supplyVolts, double transmitterVolts) {
  const double load = (supplyVolts - transmitterVolts) / 0.022;
  if (!std::isfinite(load)) return Result::none(Status::kOutOfRange);
  return Result::of(load);
}

}  // namespace mudatron::instruments
