#pragma once

// The window's model driven as a user drives it: a value typed into one field, then every field
// of its page read back. The texts are the ones the window writes, whole: the window keeps the
// first MaxLength characters of each.

#include <string>
#include <string_view>
#include <vector>

#include "catalogue.h"
#include "fields/regional.h"
#include "number_argument.h"

namespace mudatron::cli {

// One field as the command line shows it.
struct Shown {
  std::u16string name;    // the field's name: "Bar"
  std::u16string text;    // its whole text, with the regional decimal separator
  std::u16string number;  // the same number written with "." for JSON
  std::u16string window;  // the text the window's field holds: `text` cut to its MaxLength
};

// Types `value` into `unit`'s field of `page`, as the user of the window would, and reads every
// field of the page in ring order. The typed field shows the value as its user wrote it, with
// the regional decimal separator.
//
// Every function here throws Failure: kBeyondLimits with the text of the page's limit dialog
// for a value beyond the page's limits, or with "Desbordamiento" for one that a display cannot
// show; kBadArgument for a scaling range without span.
std::vector<Shown> convert(const Page& page, std::u16string_view unit, const Number& value,
                           const Regional& regional);

// The four ends of the scaling page's ranges.
struct Ranges {
  Number signalMin;
  Number signalMax;
  Number unitsMin;
  Number unitsMax;
};

// One row of a scaling: the signal value and the engineering value (Z_SX and Z_UX), and the
// percentage of the range for a calibration table.
struct ScaledRow {
  Shown percent;
  Shown signal;
  Shown units;
};

// The engineering value of a signal value typed into Z_SX, or the signal value of an
// engineering value typed into Z_UX, over `ranges`.
ScaledRow scaleSignal(const Ranges& ranges, const Number& signal, const Regional& regional);
ScaledRow scaleUnits(const Ranges& ranges, const Number& units, const Regional& regional);

// `points` signal values evenly spaced from the low to the high end of the signal range (0 %
// to 100 %), each typed into Z_SX, with the engineering value the page computes for it.
std::vector<ScaledRow> calibrationTable(const Ranges& ranges, int points, const Regional& regional);

}  // namespace mudatron::cli
