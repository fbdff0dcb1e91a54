// Tests of the flow page.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "pages/pages.h"
#include "ring_page_fixture.h"

namespace mudatron {
namespace {

using testing::onPage;
using testing::RingAlert;
using testing::RingConversion;
using testing::RingToBase;
using testing::RowName;
using testing::Shown;
using Alert = testing::AlertRow;
using Conversion = testing::ConversionRow;
using Dialog = testing::DialogRow;
using testing::RingDialog;
using ToBase = testing::ToBaseRow;
constexpr auto kCaretBefore = testing::ZeroAfter::kCaretBefore;

// The page, with ResetFlow as its reset.
constexpr testing::RingPageInfo kFlow{.table = pages::flowTable,
                                      .baseName = u"baseFlow",
                                      .dialog = u"formcaudalmin",
                                      .resetField = u"C_cm3s",
                                      .zeroField = u"C_litm"};

class FlowTest : public testing::RingPageTest {
 protected:
  explicit FlowTest(Regional regional = Regional::point()) : RingPageTest(kFlow, regional) {}
};

// clang-format off
INSTANTIATE_TEST_SUITE_P(
    Flow, RingConversion,
    ::testing::ValuesIn(onPage(kFlow, {
        Conversion{"SixtyLitresPerMinuteInEveryField", u"C_litm", u"60", {
            {u"C_cm3s", u"1000"}, {u"C_cm3m", u"60000"}, {u"C_cm3h", u"3600000"},
            {u"C_lits", u"1"}, {u"C_lith", u"3600"},
            {u"C_m3s", u"0.001"}, {u"C_m3m", u"0.06"}, {u"C_m3h", u"3.6"},
            {u"C_ft3s", u"0.0353157225"}, {u"C_ft3m", u"2.11894335358"}, {u"C_ft3h", u"127.13660121486"},
            {u"C_in3s", u"61.012812690"}, {u"C_in3m", u"3660.76876143"}, {u"C_in3h", u"219646.12568639"},
            {u"C_GIs", u"0.2199736031"}, {u"C_GIm", u"13.1984161900"}, {u"C_GIh", u"791.90497140343"},
            {u"C_GUs", u"0.2641794348"}, {u"C_GUm", u"15.8507660939"}, {u"C_GUh", u"951.04596563659"}}},
        Conversion{"OneCubicFootPerMinute", u"C_ft3m", u"1", {{u"C_ft3h", u"60"}, {u"C_litm", u"28.316"}}},
        Conversion{"OneUsGallonPerMinute", u"C_GUm", u"1", {{u"C_GUh", u"60"}, {u"C_litm", u"3.785306"}}},
        Conversion{"OneCubicCentimetrePerSecond", u"C_cm3s", u"1", {
            {u"C_cm3m", u"60"}, {u"C_cm3h", u"3600"}, {u"C_lits", u"0.001"}, {u"C_litm", u"0.06"}}},
        Conversion{"TheLeastFlowPasses", u"C_cm3s", u"0.0001", {{u"C_cm3m", u"0.006"}, {u"C_litm", u"0.000006"}}},
        Conversion{"TheMostFlowPasses", u"C_m3s", u"10000", {{u"C_m3m", u"600000"}, {u"C_litm", u"600000000"}}},
        // C_cm3m is the one field whose values never meet a lower limit.
        Conversion{"NegativeCubicCentimetresPerMinute", u"C_cm3m", u"-1", {
            {u"C_cm3s", u"-0.016666666"}, {u"C_cm3h", u"-60"}, {u"C_lits", u"-0.000016666"},
            {u"C_litm", u"-0.001"}, {u"C_m3s", u"-0.000000016"}, {u"C_ft3m", u"-0.0000353157"},
            {u"C_GUh", u"-0.015850766093"}}},
        Conversion{"ZeroEverywhere", u"C_GIs", u"0", {{u"C_cm3s", u"0"}, {u"C_m3s", u"0"}, {u"C_GUh", u"0"}}},
        // Each of these differs in its last digit when the rule's operations run in another order.
        Conversion{"CubicFeetPerHourMultiplyByTheReciprocal", u"C_litm", u"453", {{u"C_ft3h", u"959.88133917219"}}},
        Conversion{"CubicInchesPerHourDivideByTheConstant", u"C_litm", u"21", {{u"C_in3h", u"76876.143990238"}}},
        Conversion{"UsGallonsPerHourDivideByTheConstant", u"C_litm", u"268", {{u"C_GUh", u"4248.0053131767"}}}})),
    RowName());
// clang-format on

// The to-base rules keep their order of operations; each case is one where the other order
// gives another double.
// clang-format off
INSTANTIATE_TEST_SUITE_P(
    Flow, RingToBase,
    ::testing::ValuesIn(onPage(kFlow, {
        ToBase{"UsGallonsPerHourDivideBy60First",  u"C_GUh",  u"7",  (7.0 / 60) * 3.785306, (7.0 * 3.785306) / 60},
        ToBase{"CubicFeetPerHourMultiplyFirst",    u"C_ft3h", u"19", (19.0 * 28.316) / 60,  (19.0 / 60) * 28.316},
        ToBase{"CubicInchesPerHourMultiplyFirst",  u"C_in3h", u"3",  (3.0 * 0.01639) / 60,  (3.0 / 60) * 0.01639},
        ToBase{"ImperialGallonsPerHourMultiplyFirst", u"C_GIh", u"7", (7.0 * 4.546) / 60,   (7.0 / 60) * 4.546},
        ToBase{"CubicMetresPerHourByAQuotient",    u"C_m3h",  u"5",  5 * (1000.0 / 60),     5 * 1000.0 / 60},
        ToBase{"CubicCentimetresPerSecondByAQuotient", u"C_cm3s", u"11", 11 * (60.0 / 1000), 11 * 60.0 / 1000},
        ToBase{"CubicFeetPerSecondInTwoSteps",     u"C_ft3s", u"7",  (7.0 * 60) * 28.316,   7 * (60 * 28.316)}})),
    RowName());
// clang-format on

// clang-format off
INSTANTIATE_TEST_SUITE_P(
    Flow, RingAlert,
    ::testing::ValuesIn(onPage(kFlow, {
        Alert{"TypedCubicCentimetresPerSecondBelowTheLeast", u"C_cm3s", u"0.0000", u"5"},
        Alert{"NegativeTypedCubicCentimetresPerSecond",      u"C_cm3s", u"-",      u"1"},
        Alert{"NegativeLitresPerSecondWhenTheRingWritesCm3s", u"C_lits", u"-",     u"1"},
        Alert{"NegativeUsGallonsPerHour",                    u"C_GUh",  u"-",      u"1"},
        Alert{"LitresPerMinuteBelowTheLeast",                u"C_litm", u"0.00000", u"5"},
        Alert{"CubicMetresPerSecondAboveTheMost",            u"C_m3s",  u"1000",   u"1"},
        Alert{"MillionCubicMetresPerMinute",                 u"C_m3m",  u"100000", u"0"},
        Alert{"CubicMetresPerMinuteJustAboveTheMost",        u"C_m3m",  u"60003",  u"0"}})),
    RowName());
// clang-format on

// The fields of fifteen characters are the widest of the window: focus selects all of them.
TEST_F(FlowTest, FocusSelectsTheWholeOfTheWidestText) {
  typeInto(u"C_cm3h", u"1234.5678901234");
  focus(u"C_litm");
  focus(u"C_cm3h");
  EXPECT_EQ(box(u"C_cm3h").selStart(), 0);
  EXPECT_EQ(box(u"C_cm3h").selLength(), 15);
}

// The dialog opens over the ring as it stood: the typed value and what the pass wrote before it
// stopped.
// clang-format off
INSTANTIATE_TEST_SUITE_P(
    Flow, RingDialog,
    ::testing::ValuesIn(onPage(kFlow, {
        Dialog{"AboveTheMost", u"C_m3m", u"1000000", true,
               {u"El caudal mínimo que puede convertir este programa es 0.0001 cm3/seg",
                u"El caudal máximo que puede convertir este programa es 10000 m3/seg"},
               {{u"C_m3m", u"1000000"}, {u"C_m3s", u"16666.666666"}}}})),
    RowName());
// clang-format on

// The base value of -1e31 cm3/s lies beyond the decimal range, so only the test on the typed
// number can catch it.
TEST_F(FlowTest, APastedNegativeBeyondTheDecimalRangeMeetsTheTypedTest) {
  focus(u"C_cm3s");
  box(u"C_cm3s").edit(u"-1e31", 5, 0);
  expectResetOnce(kCaretBefore);
}

TEST_F(FlowTest, ALoneMinusStaysAndReadsAsZero) {
  typeInto(u"C_cm3s", u"-");
  EXPECT_EQ(text(u"C_cm3s"), u"-");
  EXPECT_EQ(text(u"C_cm3m"), u"");
  EXPECT_EQ(model.base(u"baseFlow"), 0.0);
  EXPECT_EQ(platform.beeps, 0);
}

TEST_F(FlowTest, AfterTheAlertTheNextKeyStartsANewConversion) {
  typeInto(u"C_lits", u"-1");
  type(u"2");  // into C_cm3s, whose "0" the reset left with the caret before it
  EXPECT_EQ(text(u"C_cm3s"), u"20");
  EXPECT_EQ(text(u"C_litm"), u"1.2");
  EXPECT_EQ(platform.beeps, 1);
}

class FlowComma : public FlowTest {
 protected:
  FlowComma() : FlowTest(Regional::comma()) {}
};

TEST_F(FlowComma, TheUpperLimitReadsTheWrittenCubicMetresPerSecondUpToTheComma) {
  typeInto(u"C_m3m", u"600030");
  EXPECT_EQ(text(u"C_m3s"), u"10000,5");
  EXPECT_EQ(platform.beeps, 0);
}

TEST_F(FlowComma, TheLowerLimitOnTheBaseIsUnaffectedByTheComma) {
  typeInto(u"C_litm", u"0.000005");
  expectResetOnce(kCaretBefore);
}

}  // namespace
}  // namespace mudatron
