// The instruments' readings and solvers on any input: every temperature, reading, resistance,
// current and range a byte string makes, as raw doubles (NaN, infinities, the extremes) and as
// numbers spread over the sensors' ranges.
//
// Whatever the input:
//   - nothing crashes, and an answer reported as a number is finite;
//   - a temperature solved from a reading gives that reading back, and lies in the type's range;
//   - a reading made from a temperature in range solves back to it within 0.001 ºC (type B from
//     50 ºC), with or without a cold junction;
//   - an RTD's resistance and temperature go round likewise;
//   - the loop's quantities are finite where reported, and a current goes round through the
//     engineering value;
//   - a calibration check either names its fault or reports a verdict for every point.

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <optional>
#include <string>
#include <vector>

#include "fuzz_support.h"
#include "instruments/calibration_check.h"
#include "instruments/loop.h"
#include "instruments/rtd.h"
#include "instruments/thermocouple.h"

namespace {

using namespace mudatron::instruments;
using mudatron::fuzz::require;

class Bytes {
 public:
  Bytes(const std::uint8_t* data, std::size_t size) : data_(data), size_(size) {}

  bool empty() const { return at_ >= size_; }
  std::uint8_t byte() { return at_ < size_ ? data_[at_++] : 0; }

  // A raw double half the time; otherwise a number in [low, high].
  double number(double low, double high) {
    std::uint8_t bytes[8] = {};
    for (std::uint8_t& b : bytes) b = byte();
    if (bytes[0] & 1) {
      double raw = 0;
      std::memcpy(&raw, bytes, sizeof raw);
      return raw;
    }
    std::uint32_t whole = 0;
    std::memcpy(&whole, bytes + 4, sizeof whole);
    return low + (high - low) * (whole / 4294967295.0);
  }

 private:
  const std::uint8_t* data_;
  std::size_t size_;
  std::size_t at_ = 0;
};

std::string text(double x) { return std::to_string(x); }

void thermocouple(Bytes& in) {
  const Thermocouple type = kThermocouples[in.byte() % kThermocouples.size()];
  const std::string name(1, letterOf(type));
  const double t = in.number(-300.0, 1900.0);
  const double mv = in.number(-12.0, 80.0);
  const double cj = in.number(-60.0, 120.0);
  const TemperatureRange range = rangeOf(type);

  const Result e = millivolts(type, t);
  if (e.ok()) {
    require(std::isfinite(e.value), name + ": E(" + text(t) + ") is not finite");
    const Result back = celsius(type, e.value);
    if (type != Thermocouple::kB || t >= kTypeBLowestSolved) {
      require(back.ok() && std::abs(back.value - t) <= 0.001,
              name + ": " + text(t) + " ºC does not go round");
    }
  } else {
    require(!(t >= range.low && t <= range.high), name + ": " + text(t) + " refused in range");
  }

  const Result solved = celsius(type, mv);
  if (solved.ok()) {
    require(std::isfinite(solved.value) && solved.value >= range.low && solved.value <= range.high,
            name + ": " + text(mv) + " mV solved beyond the range");
    const Result again = millivolts(type, solved.value);
    require(again.ok() && std::abs(again.value - mv) <= 1e-9,
            name + ": " + text(mv) + " mV is not the reading of its temperature");
  }

  const Result withCj = millivolts(type, t, cj);
  if (withCj.ok()) {
    require(std::isfinite(withCj.value), name + ": a cold-junction reading that is not finite");
    const Result back = celsius(type, withCj.value, cj);
    if (type != Thermocouple::kB || t >= kTypeBLowestSolved) {
      require(back.ok() && std::abs(back.value - t) <= 0.001,
              name + ": " + text(t) + " ºC with the terminals at " + text(cj) +
                  " ºC does not go round");
    }
  }
  const Result solvedCj = celsius(type, mv, cj);
  if (solvedCj.ok()) require(std::isfinite(solvedCj.value), name + ": not finite");
}

void rtd(Bytes& in) {
  const double r0 = kRtdNominals[in.byte() % kRtdNominals.size()];
  const double t = in.number(-250.0, 900.0);
  const double r = in.number(0.0, 4.0 * r0);
  const Result resistance = ohms(r0, t);
  if (resistance.ok()) {
    require(std::isfinite(resistance.value), "RTD: not finite");
    const Result back = celsiusOfOhms(r0, resistance.value);
    require(back.ok() && std::abs(back.value - t) <= 1e-6, "RTD: " + text(t) + " ºC goes astray");
  }
  const Result solved = celsiusOfOhms(r0, r);
  if (solved.ok()) {
    require(solved.value >= kRtdLowest && solved.value <= kRtdHighest, "RTD: beyond the range");
    require(std::abs(ohms(r0, solved.value).value - r) <= 1e-9 * r0,
            "RTD: " + text(r) + " Ω is not the resistance of its temperature");
  }
  for (const RtdClassRule& rule : kRtdClasses) {
    const Result tolerance = classTolerance(rule.tolerance, t);
    if (tolerance.ok()) require(tolerance.value > 0 && std::isfinite(tolerance.value), "class");
  }
}

void loop(Bytes& in) {
  Loop loop;
  loop.low = in.number(-1000.0, 1000.0);
  loop.high = in.number(-1000.0, 1000.0);
  loop.transfer = in.byte() & 1 ? Transfer::kSquareRoot : Transfer::kLinear;
  const double mA = in.number(0.0, 24.0);
  const LoopResult current = fromCurrent(loop, mA);
  if (current.ok()) {
    const LoopPoint& p = current.point;
    require(std::isfinite(p.milliamps) && std::isfinite(p.spanPercent) &&
                std::isfinite(p.flowPercent) && std::isfinite(p.value),
            "loop: a quantity that is not finite");
    const LoopResult back = fromValue(loop, p.value);
    const double span = std::abs(loop.high - loop.low);
    // Round trip through the value, where the range is wide enough against the value's size
    // for the current to be recovered to a millionth of a milliamp.
    if (back.ok() && span > 1e-6 * std::max(1.0, std::abs(loop.low)) && std::abs(mA) < 1e6) {
      require(std::abs(back.point.milliamps - mA) <= 1e-6 * std::max(1.0, std::abs(mA)),
              "loop: " + text(mA) + " mA does not go round");
    }
  }
  ne43Band(mA);
  const Result load = largestLoad(in.number(0.0, 48.0), in.number(0.0, 30.0));
  if (load.ok()) require(std::isfinite(load.value), "load: not finite");
}

void calibration(Bytes& in) {
  CheckSetup setup;
  setup.inputLow = in.number(-100.0, 100.0);
  setup.inputHigh = in.number(-100.0, 1000.0);
  setup.outputLow = in.number(0.0, 20.0);
  setup.outputHigh = in.number(0.0, 20.0);
  setup.transfer = in.byte() & 1 ? Transfer::kSquareRoot : Transfer::kLinear;
  setup.tolerance = in.number(0.0, 2.0);
  setup.points.clear();
  const int points = in.byte() % 12;
  std::vector<double> found;
  std::optional<std::vector<double>> left;
  if (in.byte() & 1) left.emplace();
  for (int i = 0; i < points; ++i) {
    setup.points.push_back(in.number(-10.0, 110.0));
    found.push_back(in.number(0.0, 24.0));
    if (left.has_value()) left->push_back(in.number(0.0, 24.0));
  }
  if (in.byte() & 1) found.push_back(0.0);  // one reading too many, now and then
  const CheckOutcome outcome = check(setup, found, left);
  if (outcome.fault == CheckFault::kNone) {
    require(outcome.report.points.size() == setup.points.size(), "check: points lost");
    bool all = true;
    for (const CheckedPoint& p : outcome.report.points) {
      require(!std::isnan(p.ideal) && !std::isnan(p.found.errorPercent), "check: NaN");
      require(p.found.pass == (std::abs(p.found.errorPercent) <= setup.tolerance * (1 + 1e-6)),
              "check: a verdict against its error");
      all = all && p.found.pass;
    }
    require(all == outcome.report.foundPass, "check: the overall verdict");
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  Bytes in(data, size);
  while (!in.empty()) {
    switch (in.byte() % 4) {
      case 0:
        thermocouple(in);
        break;
      case 1:
        rtd(in);
        break;
      case 2:
        loop(in);
        break;
      default:
        calibration(in);
        break;
    }
  }
  return 0;
}
