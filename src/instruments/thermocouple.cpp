#include "thermocouple.h"

#include <cmath>
#include <span>

#include "solve.h"

namespace mudatron::instruments {

namespace {

// The coefficients of the ITS-90 reference functions, E(mV) = Σ cᵢ·tⁱ (t in ºC), from NIST's
// public-domain table of all coefficients (NIST Standard Reference Database 60,
// https://its90.nist.gov/downloadFiles/allcoeff.tab.txt, reproducing NIST Monograph 175),
// written as published.
struct Piece {
  double upTo;  // the piece holds from the previous piece's end (or the type's low end) to here
  std::span<const double> c;
};

// clang-format off
constexpr double kB1[] = {0.0, -0.246508183460e-3, 0.590404211710e-5, -0.132579316360e-8,
    0.156682919010e-11, -0.169445292400e-14, 0.629903470940e-18};
constexpr double kB2[] = {-0.389381686210e1, 0.285717474700e-1, -0.848851047850e-4,
    0.157852801640e-6, -0.168353448640e-9, 0.111097940130e-12, -0.445154310330e-16,
    0.989756408210e-20, -0.937913302890e-24};
constexpr double kE1[] = {0.0, 0.586655087080e-1, 0.454109771240e-4, -0.779980486860e-6,
    -0.258001608430e-7, -0.594525830570e-9, -0.932140586670e-11, -0.102876055340e-12,
    -0.803701236210e-15, -0.439794973910e-17, -0.164147763550e-19, -0.396736195160e-22,
    -0.558273287210e-25, -0.346578420130e-28};
constexpr double kE2[] = {0.0, 0.586655087100e-1, 0.450322755820e-4, 0.289084072120e-7,
    -0.330568966520e-9, 0.650244032700e-12, -0.191974955040e-15, -0.125366004970e-17,
    0.214892175690e-20, -0.143880417820e-23, 0.359608994810e-27};
constexpr double kJ1[] = {0.0, 0.503811878150e-1, 0.304758369300e-4, -0.856810657200e-7,
    0.132281952950e-9, -0.170529583370e-12, 0.209480906970e-15, -0.125383953360e-18,
    0.156317256970e-22};
constexpr double kJ2[] = {0.296456256810e3, -0.149761277860e1, 0.317871039240e-2,
    -0.318476867010e-5, 0.157208190040e-8, -0.306913690560e-12};
constexpr double kK1[] = {0.0, 0.394501280250e-1, 0.236223735980e-4, -0.328589067840e-6,
    -0.499048287770e-8, -0.675090591730e-10, -0.574103274280e-12, -0.310888728940e-14,
    -0.104516093650e-16, -0.198892668780e-19, -0.163226974860e-22};
constexpr double kK2[] = {-0.176004136860e-1, 0.389212049750e-1, 0.185587700320e-4,
    -0.994575928740e-7, 0.318409457190e-9, -0.560728448890e-12, 0.560750590590e-15,
    -0.320207200030e-18, 0.971511471520e-22, -0.121047212750e-25};
constexpr double kN1[] = {0.0, 0.261591059620e-1, 0.109574842280e-4, -0.938411115540e-7,
    -0.464120397590e-10, -0.263033577160e-11, -0.226534380030e-13, -0.760893007910e-16,
    -0.934196678350e-19};
constexpr double kN2[] = {0.0, 0.259293946010e-1, 0.157101418800e-4, 0.438256272370e-7,
    -0.252611697940e-9, 0.643118193390e-12, -0.100634715190e-14, 0.997453389920e-18,
    -0.608632456070e-21, 0.208492293390e-24, -0.306821961510e-28};
constexpr double kR1[] = {0.0, 0.528961729765e-2, 0.139166589782e-4, -0.238855693017e-7,
    0.356916001063e-10, -0.462347666298e-13, 0.500777441034e-16, -0.373105886191e-19,
    0.157716482367e-22, -0.281038625251e-26};
constexpr double kR2[] = {0.295157925316e1, -0.252061251332e-2, 0.159564501865e-4,
    -0.764085947576e-8, 0.205305291024e-11, -0.293359668173e-15};
constexpr double kR3[] = {0.152232118209e3, -0.268819888545e0, 0.171280280471e-3,
    -0.345895706453e-7, -0.934633971046e-14};
constexpr double kS1[] = {0.0, 0.540313308631e-2, 0.125934289740e-4, -0.232477968689e-7,
    0.322028823036e-10, -0.331465196389e-13, 0.255744251786e-16, -0.125068871393e-19,
    0.271443176145e-23};
constexpr double kS2[] = {0.132900444085e1, 0.334509311344e-2, 0.654805192818e-5,
    -0.164856259209e-8, 0.129989605174e-13};
constexpr double kS3[] = {0.146628232636e3, -0.258430516752e0, 0.163693574641e-3,
    -0.330439046987e-7, -0.943223690612e-14};
constexpr double kT1[] = {0.0, 0.387481063640e-1, 0.441944343470e-4, 0.118443231050e-6,
    0.200329735540e-7, 0.901380195590e-9, 0.226511565930e-10, 0.360711542050e-12,
    0.384939398830e-14, 0.282135219250e-16, 0.142515947790e-18, 0.487686622860e-21,
    0.107955392700e-23, 0.139450270620e-26, 0.797951539270e-30};
constexpr double kT2[] = {0.0, 0.387481063640e-1, 0.332922278800e-4, 0.206182434040e-6,
    -0.218822568460e-8, 0.109968809280e-10, -0.308157587720e-13, 0.454791352900e-16,
    -0.275129016730e-19};
// clang-format on

struct Function {
  double low;
  Piece pieces[3];
  int count;
};

const Function& functionOf(Thermocouple type) {
  // clang-format off
  static const Function kB{0.0, {{630.615, kB1}, {1820.0, kB2}}, 2};
  static const Function kE{-270.0, {{0.0, kE1}, {1000.0, kE2}}, 2};
  static const Function kJ{-210.0, {{760.0, kJ1}, {1200.0, kJ2}}, 2};
  static const Function kK{-270.0, {{0.0, kK1}, {1372.0, kK2}}, 2};
  static const Function kN{-270.0, {{0.0, kN1}, {1300.0, kN2}}, 2};
  static const Function kR{-50.0, {{1064.18, kR1}, {1664.5, kR2}, {1768.1, kR3}}, 3};
  static const Function kS{-50.0, {{1064.18, kS1}, {1664.5, kS2}, {1768.1, kS3}}, 3};
  static const Function kT{-270.0, {{0.0, kT1}, {400.0, kT2}}, 2};
  // clang-format on
  switch (type) {
    case Thermocouple::kB:
      return kB;
    case Thermocouple::kE:
      return kE;
    case Thermocouple::kJ:
      return kJ;
    case Thermocouple::kK:
      return kK;
    case Thermocouple::kN:
      return kN;
    case Thermocouple::kR:
      return kR;
    case Thermocouple::kS:
      return kS;
    case Thermocouple::kT:
      return kT;
  }
  return kK;
}

double polynomial(std::span<const double> c, double t) {
  double sum = 0.0;
  for (auto i = c.size(); i-- > 0;) sum = sum * t + c[i];
  return sum;
}

// E(t) within the range, unchecked.
double emf(Thermocouple type, double t) {
  const Function& f = functionOf(type);
  int piece = 0;
  while (piece + 1 < f.count && t > f.pieces[piece].upTo) ++piece;
  double e = polynomial(f.pieces[piece].c, t);
  if (type == Thermocouple::kK && piece == 1) {
    // Type K above 0 ºC adds a term for the magnetic ordering of its negative leg.
    constexpr double a0 = 0.118597600000e0;
    constexpr double a1 = -0.118343200000e-3;
    constexpr double a2 = 0.126968600000e3;
    e += a0 * std::exp(a1 * (t - a2) * (t - a2));
  }
  return e;
}

bool inRange(Thermocouple type, double t) {
  const TemperatureRange range = rangeOf(type);
  return t >= range.low && t <= range.high;  // false for NaN too
}

}  // namespace

char letterOf(Thermocouple type) { return "BEJKNRST"[static_cast<int>(type)]; }

TemperatureRange rangeOf(Thermocouple type) {
  const Function& f = functionOf(type);
  return {f.low, f.pieces[f.count - 1].upTo};
}

Result millivolts(Thermocouple type, double celsius) {
  if (!inRange(type, celsius)) return Result::none(Status::kOutOfRange);
  return Result::of(emf(type, celsius));
}

Result celsius(Thermocouple type, double mv) {
  const TemperatureRange range = rangeOf(type);
  // Every type's function rises over the range solved, so the reading brackets one root.
  const double low = type == Thermocouple::kB ? kTypeBLowestSolved : range.low;
  const double high = range.high;
  const double eLow = emf(type, low);
  const double eHigh = emf(type, high);
  if (!(mv <= eHigh) || (type != Thermocouple::kB && !(mv >= eLow))) {
    return Result::none(Status::kOutOfRange);
  }
  if (mv < eLow) {
    // Type B between 0 and 50 ºC: E(0) = 0, a minimum of -0.0026 mV near 21 ºC, then back up.
    return Result::none(mv >= emf(type, 21.0) ? Status::kUndecided : Status::kOutOfRange);
  }
  return Result::of(solveRising([type](double t) { return emf(type, t); }, low, high, mv));
}

Result millivolts(Thermocouple type, double celsius, double coldJunction) {
  if (!inRange(type, celsius) || !inRange(type, coldJunction)) {
    return Result::none(Status::kOutOfRange);
  }
  return Result::of(emf(type, celsius) - emf(type, coldJunction));
}

Result celsius(Thermocouple type, double mv, double coldJunction) {
  if (!inRange(type, coldJunction)) return Result::none(Status::kOutOfRange);
  return celsius(type, mv + emf(type, coldJunction));
}

}  // namespace mudatron::instruments
