#include <gtest/gtest.h>

#include "page_fixture.h"

namespace mudatron {
namespace {

using testing::PageTest;

struct Scaling {
  const char* name;
  std::u16string field;  // Z_SX or Z_UX
  std::u16string typed;
  std::u16string expected;  // what the other value field shows
};

class ScalingConversion : public PageTest, public ::testing::WithParamInterface<Scaling> {};

TEST_P(ScalingConversion, ComputesTheOtherValueFromTheInitialRanges) {
  const Scaling& c = GetParam();
  typeInto(c.field, c.typed);
  EXPECT_EQ(text(c.field), c.typed);  // the typed value is never repaired
  EXPECT_EQ(text(c.field == u"Z_SX" ? u"Z_UX" : u"Z_SX"), c.expected);
}

INSTANTIATE_TEST_SUITE_P(
    Page, ScalingConversion,
    ::testing::Values(Scaling{"MidSignal", u"Z_SX", u"12", u"50"},
                      Scaling{"QuarterSignal", u"Z_SX", u"8", u"25"},
                      Scaling{"FullSignal", u"Z_SX", u"20", u"100"},
                      Scaling{"PlainDisplayCutToTen", u"Z_SX", u"4.1", u"0.62499999"},
                      Scaling{"BelowTheRangeExtrapolates", u"Z_SX", u"0", u"-25"},
                      Scaling{"AboveTheRangeExtrapolates", u"Z_SX", u"21", u"106.25"},
                      Scaling{"LettersReadAsZero", u"Z_SX", u"abc", u"-25"},
                      Scaling{"MidEngineering", u"Z_UX", u"50", u"12"},
                      Scaling{"FractionalEngineering", u"Z_UX", u"33.3", u"9.328"},
                      Scaling{"ExponentFormAtTheExtremes", u"Z_UX", u"1e20", u"1.6E+19"}),
    [](const auto& info) { return std::string(info.param.name); });

class ScalingTest : public PageTest {};

TEST_F(ScalingTest, StartsWithTheUsualRangesAndNoValues) {
  EXPECT_EQ(text(u"Z_SMin"), u"4");
  EXPECT_EQ(text(u"Z_SMax"), u"20");
  EXPECT_EQ(text(u"Z_UMin"), u"0");
  EXPECT_EQ(text(u"Z_UMax"), u"100");
  EXPECT_EQ(text(u"Z_SX"), u"");
  EXPECT_EQ(text(u"Z_UX"), u"");
}

TEST_F(ScalingTest, EmptyingTheValueComputesFromZero) {
  typeInto(u"Z_SX", u"12");
  box(u"Z_SX").edit(u"", 0, 0);
  EXPECT_EQ(text(u"Z_UX"), u"-25");
}

TEST_F(ScalingTest, EditingARangeEmptiesBothValues) {
  typeInto(u"Z_SX", u"12");
  typeInto(u"Z_UMax", u"2");
  EXPECT_EQ(text(u"Z_SX"), u"");
  EXPECT_EQ(text(u"Z_UX"), u"");
  EXPECT_FALSE(box(u"Z_UMax").marked());  // range fields select but are never marked
  EXPECT_FALSE(box(u"Z_SX").marked());
}

TEST_F(ScalingTest, RangeFieldsSelectTheirTextOnFocus) {
  focus(u"Z_UMax");
  EXPECT_EQ(box(u"Z_UMax").selStart(), 0);
  EXPECT_EQ(box(u"Z_UMax").selLength(), 3);
}

TEST_F(ScalingTest, AnEmptyLowEndTurnsTheTypedValueIntoZero) {
  focus(u"Z_UMin");
  box(u"Z_UMin").edit(u"", 0, 0);
  typeInto(u"Z_SX", u"5");
  EXPECT_EQ(text(u"Z_SX"), u"0");
  EXPECT_EQ(box(u"Z_SX").selStart(), 0);  // the next digit goes in front of the "0"
  EXPECT_EQ(text(u"Z_UX"), u"");
  type(u"7");
  EXPECT_EQ(text(u"Z_SX"), u"0");
}

TEST_F(ScalingTest, EqualRangeEndsLeaveTheResultAlone) {
  typeInto(u"Z_SMax", u"4");
  typeInto(u"Z_SX", u"12");
  EXPECT_EQ(text(u"Z_UX"), u"");
  EXPECT_EQ(text(u"Z_SX"), u"12");
}

TEST_F(ScalingTest, AResultBeyondTheDoubleRangeLeavesTheResultAlone) {
  typeInto(u"Z_UX", u"5");
  EXPECT_EQ(text(u"Z_SX"), u"4.8");
  box(u"Z_UX").edit(u"1e400", 5, 0);  // the leading reading overflows
  EXPECT_EQ(text(u"Z_SX"), u"4.8");
  typeInto(u"Z_UMax", u"1e-300");
  focus(u"Z_UX");
  box(u"Z_UX").edit(u"1e300", 5, 0);  // 1e300 * (16 / 1e-300) overflows
  EXPECT_EQ(text(u"Z_SX"), u"");
  EXPECT_EQ(text(u"Z_UX"), u"1e300");
}

class ScalingComma : public PageTest {
 protected:
  ScalingComma() : PageTest(Regional::comma()) {}
};

TEST_F(ScalingComma, TheLowEndTypedWithAPointReadsAsAGroupedWholeNumber) {
  typeInto(u"Z_UMin", u"0.5");
  typeInto(u"Z_SX", u"12");
  EXPECT_EQ(text(u"Z_UX"), u"54,75");
}

TEST_F(ScalingTest, TheLowEndTypedWithAPointUnderThePointFormat) {
  typeInto(u"Z_UMin", u"0.5");
  typeInto(u"Z_SX", u"12");
  EXPECT_EQ(text(u"Z_UX"), u"50.25");
}

}  // namespace
}  // namespace mudatron
