// The thermocouple reference functions against NIST's published tables (Monograph 175, NIST
// SRD 60): the tables are the functions rounded to 1 µV, so each function is held to 0.5 µV of
// them. The values are taken from the publication, never computed here:
//   [allcoeff] the voltage ranges of the inverse functions in NIST's allcoeff.tab (E at each
//              range's ends), https://its90.nist.gov/downloadFiles/allcoeff.tab.txt
//   [table]    NIST's tables type_b.tab, type_k.tab, type_t.tab (srdata.nist.gov/its90/download)
//   [issue]    the check values of the feature's request, from the same tables

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "instruments/thermocouple.h"

namespace mudatron::instruments {
namespace {

using enum Thermocouple;

struct TablePoint {
  Thermocouple type;
  double celsius;
  double mv;
};

// A few points in each range of each type's reference function.
constexpr TablePoint kTable[] = {
    // B: 0 to 630.615 ºC, 630.615 to 1820 ºC
    {kB, 0.0, 0.000},
    {kB, 20.0, -0.003},
    {kB, 100.0, 0.033},
    {kB, 250.0, 0.291},
    {kB, 600.0, 1.792},
    {kB, 630.0, 1.975},
    {kB, 631.0, 1.981},
    {kB, 700.0, 2.431},
    {kB, 1000.0, 4.834},
    {kB, 1200.0, 6.786},
    {kB, 1500.0, 10.099},
    {kB, 1820.0, 13.820},
    // E: -270 to 0 ºC, 0 to 1000 ºC
    {kE, -200.0, -8.825},
    {kE, 700.0, 53.112},
    {kE, 1000.0, 76.373},
    // J: -210 to 760 ºC, 760 to 1200 ºC
    {kJ, -210.0, -8.095},
    {kJ, 500.0, 27.393},
    {kJ, 760.0, 42.919},
    {kJ, 1200.0, 69.553},
    // K: -270 to 0 ºC, 0 to 1372 ºC
    {kK, -270.0, -6.458},
    {kK, -200.0, -5.891},
    {kK, -150.0, -4.913},
    {kK, -100.0, -3.554},
    {kK, 100.0, 4.096},
    {kK, 300.0, 12.209},
    {kK, 500.0, 20.644},
    {kK, 1372.0, 54.886},
    // N: -270 to 0 ºC, 0 to 1300 ºC
    {kN, -200.0, -3.990},
    {kN, 600.0, 20.613},
    {kN, 900.0, 32.371},
    {kN, 1300.0, 47.513},
    // R: -50 to 1064.18 ºC, to 1664.5 ºC, to 1768.1 ºC
    {kR, -50.0, -0.226},
    {kR, 250.0, 1.923},
    {kR, 1064.0, 11.361},
    {kR, 1200.0, 13.228},
    {kR, 1600.0, 18.849},
    {kR, 1664.5, 19.739},
    {kR, 1768.1, 21.103},
    // S: the same ranges as R
    {kS, 0.0, 0.000},
    {kS, 250.0, 1.874},
    {kS, 1064.0, 10.332},
    {kS, 1400.0, 14.373},
    {kS, 1664.5, 17.536},
    // T: -270 to 0 ºC, 0 to 400 ºC
    {kT, -270.0, -6.258},
    {kT, -200.0, -5.603},
    {kT, -150.0, -4.648},
    {kT, -100.0, -3.379},
    {kT, -50.0, -1.819},
    {kT, 0.0, 0.000},
    {kT, 400.0, 20.872},
};

// "K_minus200C", "R_1768p1C".
std::string nameOf(const testing::TestParamInfo<TablePoint>& info) {
  const double t = info.param.celsius;
  const long tenths = std::lround(std::abs(t) * 10);
  std::string name(1, letterOf(info.param.type));
  name += t < 0 ? "_minus" : "_";
  name += std::to_string(tenths / 10);
  if (tenths % 10 != 0) {
    name += 'p';
    name += std::to_string(tenths % 10);
  }
  name += 'C';
  return name;
}

class PublishedTable : public testing::TestWithParam<TablePoint> {};

TEST_P(PublishedTable, ForwardWithinHalfAMicrovolt) {
  const TablePoint& p = GetParam();
  const Result e = millivolts(p.type, p.celsius);
  ASSERT_TRUE(e.ok());
  EXPECT_NEAR(e.value, p.mv, 0.0005);
}

TEST_P(PublishedTable, SolvedBackToTheTemperature) {
  const TablePoint& p = GetParam();
  const Result e = millivolts(p.type, p.celsius);
  ASSERT_TRUE(e.ok());
  const Result t = celsius(p.type, e.value);
  if (p.type == kB && p.celsius < kTypeBLowestSolved) {
    EXPECT_EQ(t.status, Status::kUndecided);  // two temperatures give this reading
    return;
  }
  ASSERT_TRUE(t.ok());
  EXPECT_NEAR(t.value, p.celsius, 0.001);
}

INSTANTIATE_TEST_SUITE_P(Nist, PublishedTable, testing::ValuesIn(kTable), nameOf);

// Round trips every 0.5 ºC over each type's whole range (type B from 50 ºC).
TEST(ThermocoupleRoundTrip, WholeRangeWithinAThousandthOfADegree) {
  for (const Thermocouple type : kThermocouples) {
    const TemperatureRange range = rangeOf(type);
    const double low = type == kB ? kTypeBLowestSolved : range.low;
    for (double t = low; t <= range.high; t += 0.5) {
      const Result e = millivolts(type, t);
      ASSERT_TRUE(e.ok()) << letterOf(type) << " " << t;
      const Result back = celsius(type, e.value);
      ASSERT_TRUE(back.ok()) << letterOf(type) << " " << t;
      ASSERT_NEAR(back.value, t, 0.001) << letterOf(type);
    }
  }
}

TEST(ThermocoupleRanges, EndsOfEachType) {
  struct Ends {
    Thermocouple type;
    double low, high;
  };
  constexpr Ends kEnds[] = {{kB, 0, 1820},     {kE, -270, 1000}, {kJ, -210, 1200},
                            {kK, -270, 1372},  {kN, -270, 1300}, {kR, -50, 1768.1},
                            {kS, -50, 1768.1}, {kT, -270, 400}};
  for (const Ends& ends : kEnds) {
    SCOPED_TRACE(letterOf(ends.type));
    EXPECT_TRUE(millivolts(ends.type, ends.low).ok());
    EXPECT_TRUE(millivolts(ends.type, ends.high).ok());
    EXPECT_EQ(millivolts(ends.type, ends.low - 0.01).status, Status::kOutOfRange);
    EXPECT_EQ(millivolts(ends.type, ends.high + 0.01).status, Status::kOutOfRange);
    const double top = millivolts(ends.type, ends.high).value;
    EXPECT_EQ(celsius(ends.type, top + 0.001).status, Status::kOutOfRange);
  }
}

TEST(ThermocoupleRanges, NotANumberIsOutOfRange) {
  EXPECT_EQ(millivolts(kK, std::nan("")).status, Status::kOutOfRange);
  EXPECT_EQ(celsius(kK, std::nan("")).status, Status::kOutOfRange);
  EXPECT_EQ(celsius(kK, INFINITY).status, Status::kOutOfRange);
  EXPECT_EQ(celsius(kK, -INFINITY).status, Status::kOutOfRange);
  EXPECT_EQ(celsius(kK, -6.459).status, Status::kOutOfRange);  // below E(-270 ºC)
}

// Type B falls from 0 mV at 0 ºC to a minimum near 21 ºC and is back at 0 mV near 42 ºC: two
// temperatures give each reading there, so none is answered below 50 ºC.
TEST(ThermocoupleTypeB, NoSingleTemperatureBelowFiftyDegrees) {
  EXPECT_EQ(celsius(kB, 0.0).status, Status::kUndecided);
  EXPECT_EQ(celsius(kB, -0.002).status, Status::kUndecided);
  EXPECT_EQ(celsius(kB, 0.002).status, Status::kUndecided);
  EXPECT_EQ(celsius(kB, -0.01).status, Status::kOutOfRange);  // below the minimum
  const Result fifty = celsius(kB, millivolts(kB, 50.0).value);
  ASSERT_TRUE(fifty.ok());
  EXPECT_NEAR(fifty.value, 50.0, 0.001);
}

TEST(ThermocoupleInverse, TableReadingsGiveTheirTemperatures) {
  // 1 µV of the rounded table is about 0.025 ºC of type K near 100 ºC.
  EXPECT_NEAR(celsius(kK, 4.096).value, 100.0, 0.03);
  EXPECT_NEAR(celsius(kK, 20.644).value, 500.0, 0.03);
  EXPECT_NEAR(celsius(kT, -5.603).value, -200.0, 0.03);
  EXPECT_NEAR(celsius(kK, -6.404).value, -250.0, 0.15);  // flat near the range's end: 4 µV/ºC
}

TEST(ColdJunction, MeterReadingWithTheTerminalsWarm) {
  // The terminals at 25 ºC: a K thermocouple reading 4.096 mV is at 124.31 ºC [issue], not 100.
  const Result t = celsius(kK, 4.096, 25.0);
  ASSERT_TRUE(t.ok());
  EXPECT_NEAR(t.value, 124.31, 0.005);
  // And the other way: E(100) − E(25) = 4.096 − 1.000 mV [table].
  const Result e = millivolts(kK, 100.0, 25.0);
  ASSERT_TRUE(e.ok());
  EXPECT_NEAR(e.value, 3.096, 0.001);
  // A cold junction beyond the type's range answers nothing.
  EXPECT_EQ(millivolts(kK, 100.0, 1400.0).status, Status::kOutOfRange);
  EXPECT_EQ(celsius(kK, 1.0, -300.0).status, Status::kOutOfRange);
}

TEST(ColdJunction, RoundTripAtAnyTerminalTemperature) {
  for (const Thermocouple type : kThermocouples) {
    for (const double cj : {0.0, 20.0, 25.0, 40.0}) {
      const Result e = millivolts(type, 300.0, cj);
      ASSERT_TRUE(e.ok());
      const Result t = celsius(type, e.value, cj);
      ASSERT_TRUE(t.ok()) << letterOf(type) << " " << cj;
      EXPECT_NEAR(t.value, 300.0, 0.001) << letterOf(type) << " " << cj;
    }
  }
}

}  // namespace
}  // namespace mudatron::instruments
