// The as-found / as-left check of a transmitter.

#include <gtest/gtest.h>

#include <cmath>

#include "instruments/calibration_check.h"

namespace mudatron::instruments {
namespace {

TEST(CalibrationCheck, FoundOutOfToleranceAtOnePoint) {
  // 0-100 in, 4-20 mA out, ±0.25 % of span (±0.04 mA): 8.05 mA at 25 % is 0.3125 % high.
  const CheckSetup setup;
  const CheckOutcome outcome = check(setup, {4.0, 8.05, 12.0, 16.0, 20.0}, std::nullopt);
  ASSERT_EQ(outcome.fault, CheckFault::kNone);
  const CheckReport& r = outcome.report;
  ASSERT_EQ(r.points.size(), 5u);
  EXPECT_DOUBLE_EQ(r.points[1].input, 25.0);
  EXPECT_DOUBLE_EQ(r.points[1].ideal, 8.0);
  EXPECT_NEAR(r.points[1].found.errorPercent, 0.3125, 1e-9);
  EXPECT_FALSE(r.points[1].found.pass);
  EXPECT_TRUE(r.points[0].found.pass);
  EXPECT_FALSE(r.foundPass);
  EXPECT_FALSE(r.leftPass.has_value());
  EXPECT_FALSE(r.pass());
}

TEST(CalibrationCheck, AsLeftDecidesAfterAdjustment) {
  const CheckSetup setup;
  const CheckOutcome outcome =
      check(setup, {4.0, 8.05, 12.0, 16.0, 20.0}, std::vector{4.0, 8.04, 11.96, 16.0, 20.0});
  ASSERT_EQ(outcome.fault, CheckFault::kNone);
  EXPECT_FALSE(outcome.report.foundPass);
  ASSERT_TRUE(outcome.report.leftPass.has_value());
  // 8.04 and 11.96 mA are exactly at the limit of 0.04 mA: they pass.
  EXPECT_TRUE(*outcome.report.leftPass);
  EXPECT_TRUE(outcome.report.pass());
  EXPECT_NEAR(outcome.report.points[2].left->errorPercent, -0.25, 1e-9);
}

TEST(CalibrationCheck, SquareRootTransmitter) {
  CheckSetup setup;
  setup.inputLow = 0;
  setup.inputHigh = 250;  // mbar ΔP
  setup.transfer = Transfer::kSquareRoot;
  setup.points = {0, 0.5, 25, 50, 100};
  // Ideal: 25 % ΔP → 50 % flow → 12 mA; 50 % → 70.71 % → 15.3137 mA; 0.5 % below the breakpoint
  // on the low-flow line: 0.5 · 11.18 = 5.59 % of flow → 4.894 mA.
  const CheckOutcome o = check(setup, {4, 4.894, 12, 15.3137, 20}, std::nullopt);
  ASSERT_EQ(o.fault, CheckFault::kNone);
  EXPECT_NEAR(o.report.points[1].ideal, 4.8944, 0.0001);
  EXPECT_DOUBLE_EQ(o.report.points[2].ideal, 12.0);
  EXPECT_NEAR(o.report.points[3].ideal, 15.3137, 0.0001);
  EXPECT_DOUBLE_EQ(o.report.points[3].input, 125.0);
  EXPECT_TRUE(o.report.pass());
}

TEST(CalibrationCheck, ReverseOutputErrorIsOfTheSpansSize) {
  CheckSetup setup;
  setup.outputLow = 20;
  setup.outputHigh = 4;
  const CheckOutcome o = check(setup, {20, 16.1, 12, 8, 4}, std::nullopt);
  ASSERT_EQ(o.fault, CheckFault::kNone);
  EXPECT_DOUBLE_EQ(o.report.points[1].ideal, 16.0);
  EXPECT_NEAR(o.report.points[1].found.errorPercent, 0.625, 1e-9);  // reading high
  EXPECT_FALSE(o.report.pass());
}

TEST(CalibrationCheck, Faults) {
  CheckSetup setup;
  const std::vector<double> five{4, 8, 12, 16, 20};
  EXPECT_EQ(check(setup, {4, 8}, std::nullopt).fault, CheckFault::kFoundCount);
  EXPECT_EQ(check(setup, five, std::vector<double>{4}).fault, CheckFault::kLeftCount);
  EXPECT_EQ(check(setup, {4, 8, 12, 16, std::nan("")}, std::nullopt).fault, CheckFault::kNotFinite);
  setup.tolerance = 0;
  EXPECT_EQ(check(setup, five, std::nullopt).fault, CheckFault::kBadTolerance);
  setup.tolerance = 0.25;
  setup.inputHigh = setup.inputLow;
  EXPECT_EQ(check(setup, five, std::nullopt).fault, CheckFault::kNoInputSpan);
  setup.inputHigh = 100;
  setup.outputHigh = setup.outputLow;
  EXPECT_EQ(check(setup, five, std::nullopt).fault, CheckFault::kNoOutputSpan);
  setup.outputHigh = 20;
  setup.points.clear();
  EXPECT_EQ(check(setup, {}, std::nullopt).fault, CheckFault::kNoPoints);
}

}  // namespace
}  // namespace mudatron::instruments
