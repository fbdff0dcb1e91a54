#pragma once

// Platinum resistance thermometers of IEC 60751 (α = 0.00385 /ºC): the Callendar-Van Dusen
// equation from -200 to 850 ºC, and the tolerance classes of IEC 60751:2008.

#include <array>
#include <string_view>

#include "result.h"

namespace mudatron::instruments {

inline constexpr double kRtdLowest = -200.0;  // ºC
inline constexpr double kRtdHighest = 850.0;  // ºC

// The nominal resistances at 0 ºC of the sensors the pages show: Pt100, Pt500, Pt1000.
inline constexpr std::array<double, 3> kRtdNominals = {100.0, 500.0, 1000.0};

// R(t) = R0·(1 + A·t + B·t² + C·(t − 100)·t³), C only below 0 ºC. kOutOfRange beyond -200 to
// 850 ºC.
Result ohms(double r0, double celsius);

// The temperature of a resistance: exact (the root of the quadratic) from R0 up, solved below.
// kOutOfRange for a resistance beyond R(-200 ºC) to R(850 ºC).
Result celsiusOfOhms(double r0, double ohms);

// The tolerance classes of IEC 60751:2008, ±(base + slope·|t|) ºC, each valid over one range
// for wire-wound and another for thin-film resistors.
enum class RtdClass { kAA, kA, kB, kC };

struct RtdClassRule {
  RtdClass tolerance;
  std::u16string_view name;  // "AA"
  double base;               // ºC
  double slope;              // per ºC of |t|
  double wireLow, wireHigh;  // ºC, wire-wound
  double filmLow, filmHigh;  // ºC, thin-film
};

// clang-format off
inline constexpr std::array<RtdClassRule, 4> kRtdClasses = {{
    {.tolerance = RtdClass::kAA, .name = u"AA", .base = 0.10, .slope = 0.0017, .wireLow = -50,  .wireHigh = 250, .filmLow = 0,   .filmHigh = 150},
    {.tolerance = RtdClass::kA,  .name = u"A",  .base = 0.15, .slope = 0.0020, .wireLow = -100, .wireHigh = 450, .filmLow = -30, .filmHigh = 300},
    {.tolerance = RtdClass::kB,  .name = u"B",  .base = 0.30, .slope = 0.0050, .wireLow = -196, .wireHigh = 600, .filmLow = -50, .filmHigh = 500},
    {.tolerance = RtdClass::kC,  .name = u"C",  .base = 0.60, .slope = 0.0100, .wireLow = -196, .wireHigh = 600, .filmLow = -50, .filmHigh = 600},
}};
// clang-format on

const RtdClassRule& ruleOf(RtdClass tolerance);

// The class's tolerance at `celsius`, in ºC (the ± is understood). kOutOfRange where the class
// holds for no resistor (beyond its wire-wound range, which holds the thin-film one).
Result classTolerance(RtdClass tolerance, double celsius);

// Whether the class holds for thin-film resistors at `celsius`.
bool thinFilmHolds(RtdClass tolerance, double celsius);

}  // namespace mudatron::instruments
