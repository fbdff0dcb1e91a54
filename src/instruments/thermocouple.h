#pragma once

// Thermocouples of the eight letter-designated types: the ITS-90 reference functions of NIST
// Monograph 175, which IEC 60584-1:2013 adopts. Temperatures in ºC (ITS-90), readings in mV
// with the reference junction at 0 ºC unless a cold-junction temperature is given.

#include <array>
#include <string_view>

#include "result.h"

namespace mudatron::instruments {

enum class Thermocouple { kB, kE, kJ, kK, kN, kR, kS, kT };

inline constexpr std::array<Thermocouple, 8> kThermocouples = {
    Thermocouple::kB, Thermocouple::kE, Thermocouple::kJ, Thermocouple::kK,
    Thermocouple::kN, Thermocouple::kR, Thermocouple::kS, Thermocouple::kT};

// "B", "E", ... "T".
char letterOf(Thermocouple type);

struct TemperatureRange {
  double low;   // ºC
  double high;  // ºC
};

// The range of the type's reference function: B 0 to 1820 ºC, E -270 to 1000, J -210 to 1200,
// K -270 to 1372, N -270 to 1300, R and S -50 to 1768.1, T -270 to 400.
TemperatureRange rangeOf(Thermocouple type);

// Below this temperature a type B reading does not tell one temperature: the function falls to a
// minimum near 21 ºC and comes back to 0 mV near 42 ºC. Its readings are solved from here up.
inline constexpr double kTypeBLowestSolved = 50.0;

// E(t): the reading of a thermocouple at `celsius` with its reference junction at 0 ºC.
// kOutOfRange beyond the type's range.
Result millivolts(Thermocouple type, double celsius);

// The temperature whose E(t) is `mv`, found by solving the reference function itself (to far
// better than 0.001 ºC). kOutOfRange beyond the readings of the type's range; kUndecided for a
// type B reading below E(50 ºC).
Result celsius(Thermocouple type, double mv);

// With the terminals (the cold junction) at `coldJunction` ºC: the meter reads
// E(t) - E(t_cj), and a reading `mv` is the temperature E⁻¹(mv + E(t_cj)). kOutOfRange when
// either temperature is beyond the type's range.
Result millivolts(Thermocouple type, double celsius, double coldJunction);
Result celsius(Thermocouple type, double mv, double coldJunction);

}  // namespace mudatron::instruments
