// The 4-20 mA loop: linear and square-root transfer, reverse-acting ranges, the low-flow rule,
// the NAMUR NE 43 bands and the loop load.

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "instruments/loop.h"

namespace mudatron::instruments {
namespace {

TEST(Loop, LinearMidScale) {
  const LoopResult r = fromCurrent({0, 100, Transfer::kLinear}, 12.0);
  ASSERT_TRUE(r.ok());
  EXPECT_DOUBLE_EQ(r.point.spanPercent, 50.0);
  EXPECT_DOUBLE_EQ(r.point.flowPercent, 50.0);
  EXPECT_DOUBLE_EQ(r.point.value, 50.0);
}

TEST(Loop, ReverseActingRange) {
  // The range written from 100 down to 0: 25 is 75 % of span, 16 mA.
  const Loop loop{100, 0, Transfer::kLinear};
  const LoopResult r = fromValue(loop, 25.0);
  ASSERT_TRUE(r.ok());
  EXPECT_DOUBLE_EQ(r.point.milliamps, 16.0);
  EXPECT_DOUBLE_EQ(fromCurrent(loop, 4.0).point.value, 100.0);
  EXPECT_DOUBLE_EQ(fromCurrent(loop, 20.0).point.value, 0.0);
}

TEST(Loop, SquareRootOfDifferentialPressure) {
  // A linear ΔP signal of 12 mA is 70.71 % of flow.
  const Loop loop{0, 200, Transfer::kSquareRoot};
  const LoopResult r = fromCurrent(loop, 12.0);
  ASSERT_TRUE(r.ok());
  EXPECT_DOUBLE_EQ(r.point.spanPercent, 50.0);
  EXPECT_NEAR(r.point.flowPercent, 70.7107, 0.0001);
  EXPECT_NEAR(r.point.value, 141.4214, 0.0001);
  // 25 % of ΔP is 50 % of flow; and back from the flow.
  EXPECT_NEAR(fromSpanPercent(loop, 25.0).point.flowPercent, 50.0, 1e-12);
  EXPECT_NEAR(fromFlowPercent(loop, 50.0).point.milliamps, 8.0, 1e-12);
  EXPECT_NEAR(fromValue(loop, 100.0).point.milliamps, 8.0, 1e-12);
}

TEST(Loop, LowFlowRuleIsLinearBelowTheBreakpoint) {
  const double atBreak = 100.0 * std::sqrt(0.008);  // 8.944 % of flow at 0.8 % of ΔP
  EXPECT_NEAR(flowPercent(0.8), atBreak, 1e-12);
  EXPECT_NEAR(flowPercent(0.4), atBreak / 2, 1e-12);
  EXPECT_EQ(flowPercent(0.0), 0.0);
  EXPECT_NEAR(flowPercent(-0.4), -atBreak / 2, 1e-12);
  // Continuous and rising across the breakpoint, and turned back exactly.
  EXPECT_LT(flowPercent(0.7999999), flowPercent(0.8));
  for (const double dp : {-5.0, 0.0, 0.3, 0.8, 1.0, 25.0, 100.0, 120.0}) {
    EXPECT_NEAR(dpPercent(flowPercent(dp)), dp, 1e-9) << dp;
  }
}

TEST(Loop, NoSpanAndNonNumbers) {
  EXPECT_EQ(fromValue({5, 5, Transfer::kLinear}, 5.0).status, Status::kNoSpan);
  EXPECT_TRUE(fromCurrent({5, 5, Transfer::kLinear}, 12.0).ok());
  EXPECT_EQ(fromCurrent({0, 100, Transfer::kLinear}, std::nan("")).status, Status::kOutOfRange);
  EXPECT_EQ(fromValue({0, 100, Transfer::kLinear}, INFINITY).status, Status::kOutOfRange);
  EXPECT_EQ(fromCurrent({0, 1e308, Transfer::kLinear}, 1e308).status, Status::kOutOfRange);
}

struct BandCase {
  double milliamps;
  Ne43Band band;
  const char* name;
};

class Ne43 : public testing::TestWithParam<BandCase> {};

TEST_P(Ne43, BandOfTheCurrent) { EXPECT_EQ(ne43Band(GetParam().milliamps), GetParam().band); }

INSTANTIATE_TEST_SUITE_P(
    Edges, Ne43,
    testing::Values(BandCase{0.0, Ne43Band::kFailureLow, "zero"},
                    BandCase{3.5, Ne43Band::kFailureLow, "three_five"},
                    BandCase{3.6, Ne43Band::kFailureLow, "three_six"},
                    BandCase{3.61, Ne43Band::kUndefinedLow, "three_six_one"},
                    BandCase{3.79, Ne43Band::kUndefinedLow, "three_seven_nine"},
                    BandCase{3.8, Ne43Band::kUnderRange, "three_eight"},
                    BandCase{3.99, Ne43Band::kUnderRange, "three_nine_nine"},
                    BandCase{4.0, Ne43Band::kMeasurement, "four"},
                    BandCase{20.0, Ne43Band::kMeasurement, "twenty"},
                    BandCase{20.01, Ne43Band::kOverRange, "twenty_zero_one"},
                    BandCase{20.5, Ne43Band::kOverRange, "twenty_five"},
                    BandCase{20.51, Ne43Band::kUndefinedHigh, "twenty_five_one"},
                    BandCase{20.99, Ne43Band::kUndefinedHigh, "twenty_nine_nine"},
                    BandCase{21.0, Ne43Band::kFailureHigh, "twenty_one"},
                    BandCase{22.0, Ne43Band::kFailureHigh, "twenty_two"}),
    [](const testing::TestParamInfo<BandCase>& info) { return std::string(info.param.name); });

TEST(Ne43Words, EachBandHasItsOwnWords) {
  EXPECT_EQ(ne43Words(Ne43Band::kFailureLow), u"fallo (bajo)");
  EXPECT_EQ(ne43Words(Ne43Band::kMeasurement), u"medida");
  EXPECT_NE(ne43Words(Ne43Band::kUndefinedLow), ne43Words(Ne43Band::kUndefinedHigh));
}

TEST(LoopLoad, LargestLoadAtTwentyTwoMilliamps) {
  // 24 V supply, 10.5 V for the transmitter: 13.5 V / 22 mA = 613.6 Ω, room for HART's 250 Ω.
  const Result load = largestLoad(24.0, 10.5);
  ASSERT_TRUE(load.ok());
  EXPECT_NEAR(load.value, 613.636, 0.001);
  EXPECT_GE(load.value, kHartOhms);
  // 15 V and 12 V: 136 Ω, too little for HART.
  EXPECT_LT(largestLoad(15.0, 12.0).value, kHartOhms);
  EXPECT_EQ(largestLoad(INFINITY, 12.0).status, Status::kOutOfRange);
}

}  // namespace
}  // namespace mudatron::instruments
