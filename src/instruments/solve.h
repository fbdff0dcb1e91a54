#pragma once

// Solving a reference function for the input that gives a reading.

#include <cmath>

namespace mudatron::instruments {

// The t in [low, high] where the rising function f gives `target`, f(low) ≤ target ≤ f(high):
// bisection, which cannot leave the bracket however flat the function; 100 halvings take any
// range of a sensor's size to the resolution of a double. Of the two ends left, the one whose
// value is nearer the target.
template <class Function>
double solveRising(Function f, double low, double high, double target) {
  for (int step = 0; step < 100; ++step) {
    const double middle = low + (high - low) / 2;
    if (middle <= low || middle >= high) break;
    (f(middle) < target ? low : high) = middle;
  }
  return std::abs(f(low) - target) <= std::abs(f(high) - target) ? low : high;
}

}  // namespace mudatron::instruments
