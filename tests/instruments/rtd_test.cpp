// Platinum RTDs against IEC 60751's table (Pt100, to 0.01 Ω, as reproduced by sensor makers,
// e.g. http://www.sensorsci.com/reference.htm) and the exact values of the equation above
// 0 ºC; the tolerance classes of IEC 60751:2008.

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "instruments/rtd.h"

namespace mudatron::instruments {
namespace {

struct RtdPoint {
  double celsius;
  double ohms;  // Pt100
};

constexpr RtdPoint kTable[] = {
    {-200, 18.52}, {-150, 39.72}, {-100, 60.26}, {-50, 80.31},  {-10, 96.09},
    {0, 100.00},   {10, 103.90},  {100, 138.51}, {200, 175.86}, {300, 212.05},
    {400, 247.09}, {500, 280.98}, {600, 313.71},
};

std::string nameOf(const testing::TestParamInfo<RtdPoint>& info) {
  const double t = info.param.celsius;
  std::string name = t < 0 ? "minus" : "";
  name += std::to_string(static_cast<int>(std::abs(t)));
  name += 'C';
  return name;
}

class Pt100Table : public testing::TestWithParam<RtdPoint> {};

TEST_P(Pt100Table, ResistanceWithinTheTablesRounding) {
  const Result r = ohms(100.0, GetParam().celsius);
  ASSERT_TRUE(r.ok());
  EXPECT_NEAR(r.value, GetParam().ohms, 0.005);
}

TEST_P(Pt100Table, TemperatureOfTheResistanceRoundTrips) {
  for (const double r0 : kRtdNominals) {
    const Result r = ohms(r0, GetParam().celsius);
    ASSERT_TRUE(r.ok());
    const Result t = celsiusOfOhms(r0, r.value);
    ASSERT_TRUE(t.ok());
    EXPECT_NEAR(t.value, GetParam().celsius, 1e-6) << r0;
  }
}

INSTANTIATE_TEST_SUITE_P(Iec60751, Pt100Table, testing::ValuesIn(kTable), nameOf);

TEST(Rtd, ExactValues) {
  // 100·(1 + 0.39083 − 0.005775) exactly; -200 ºC and Pt1000 from the request's check values.
  EXPECT_NEAR(ohms(100, 100).value, 138.5055, 1e-9);
  EXPECT_NEAR(ohms(100, -200).value, 18.5201, 0.00005);
  EXPECT_NEAR(ohms(1000, 100).value, 1385.055, 1e-8);
  EXPECT_NEAR(ohms(500, 100).value, 692.5275, 1e-8);
  EXPECT_NEAR(ohms(100, 850).value, 390.481125, 1e-9);  // 100·(1 + 3.32205 − 0.41724375)
  EXPECT_NEAR(celsiusOfOhms(100, 138.5055).value, 100.0, 1e-9);
  EXPECT_NEAR(celsiusOfOhms(100, 18.5201).value, -200.0, 0.001);
  EXPECT_NEAR(celsiusOfOhms(1000, 1385.055).value, 100.0, 1e-9);
  EXPECT_EQ(celsiusOfOhms(100, 100.0).value, 0.0);
}

TEST(Rtd, BeyondTheRange) {
  EXPECT_EQ(ohms(100, -200.01).status, Status::kOutOfRange);
  EXPECT_EQ(ohms(100, 850.01).status, Status::kOutOfRange);
  EXPECT_EQ(ohms(100, std::nan("")).status, Status::kOutOfRange);
  EXPECT_EQ(celsiusOfOhms(100, 18.0).status, Status::kOutOfRange);
  EXPECT_EQ(celsiusOfOhms(100, 391.0).status, Status::kOutOfRange);
  EXPECT_EQ(celsiusOfOhms(100, -1.0).status, Status::kOutOfRange);
  EXPECT_EQ(celsiusOfOhms(100, INFINITY).status, Status::kOutOfRange);
  EXPECT_EQ(celsiusOfOhms(0.0, 100.0).status, Status::kOutOfRange);
  EXPECT_TRUE(celsiusOfOhms(100, ohms(100, 850).value).ok());
  EXPECT_TRUE(celsiusOfOhms(100, ohms(100, -200).value).ok());
}

TEST(RtdClasses, ToleranceAtOneHundredDegrees) {
  // IEC 60751:2008: AA ±0.27, A ±0.35, B ±0.8, C ±1.6 ºC at 100 ºC.
  EXPECT_NEAR(classTolerance(RtdClass::kAA, 100).value, 0.27, 1e-12);
  EXPECT_NEAR(classTolerance(RtdClass::kA, 100).value, 0.35, 1e-12);
  EXPECT_NEAR(classTolerance(RtdClass::kB, 100).value, 0.80, 1e-12);
  EXPECT_NEAR(classTolerance(RtdClass::kC, 100).value, 1.60, 1e-12);
  EXPECT_NEAR(classTolerance(RtdClass::kA, -100).value, 0.35, 1e-12);  // |t|
  EXPECT_NEAR(classTolerance(RtdClass::kB, 0).value, 0.30, 1e-12);
}

TEST(RtdClasses, ValidityRanges) {
  struct Edge {
    RtdClass tolerance;
    double low, high;
  };
  constexpr Edge kWire[] = {{RtdClass::kAA, -50, 250},
                            {RtdClass::kA, -100, 450},
                            {RtdClass::kB, -196, 600},
                            {RtdClass::kC, -196, 600}};
  for (const Edge& edge : kWire) {
    SCOPED_TRACE(static_cast<int>(edge.tolerance));
    EXPECT_TRUE(classTolerance(edge.tolerance, edge.low).ok());
    EXPECT_TRUE(classTolerance(edge.tolerance, edge.high).ok());
    EXPECT_EQ(classTolerance(edge.tolerance, edge.low - 1).status, Status::kOutOfRange);
    EXPECT_EQ(classTolerance(edge.tolerance, edge.high + 1).status, Status::kOutOfRange);
  }
  EXPECT_TRUE(thinFilmHolds(RtdClass::kAA, 150));
  EXPECT_FALSE(thinFilmHolds(RtdClass::kAA, 151));
  EXPECT_FALSE(thinFilmHolds(RtdClass::kA, -31));
  EXPECT_TRUE(thinFilmHolds(RtdClass::kA, 300));
  EXPECT_FALSE(thinFilmHolds(RtdClass::kB, 501));
  EXPECT_TRUE(thinFilmHolds(RtdClass::kC, 600));
}

}  // namespace
}  // namespace mudatron::instruments
