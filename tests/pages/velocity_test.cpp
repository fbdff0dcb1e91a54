// Tests of the velocity page.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "fields/numbers.h"
#include "pages/pages.h"
#include "ring_page_fixture.h"

namespace mudatron {
namespace {

using testing::onPage;
using testing::RingAlert;
using testing::RingConversion;
using testing::RingToBase;
using testing::RingZero;
using testing::RowName;
using testing::Shown;
using Alert = testing::AlertRow;
using Conversion = testing::ConversionRow;
using Dialog = testing::DialogRow;
using testing::RingDialog;
using NextKey = testing::NextKeyRow;
using testing::RingNextKey;
using ToBase = testing::ToBaseRow;
constexpr auto kSelected = testing::ZeroAfter::kSelected;
constexpr auto kCaretBefore = testing::ZeroAfter::kCaretBefore;

// The foot factor as the page stores it: the double product of 0.0254 and 12.
constexpr double kFoot = 0.30479999999999996;

// What a field of `maxLength` characters shows for `value`.
std::u16string shown(double value, std::size_t maxLength) {
  return decimalDisplay(value, Regional::point()).substr(0, maxLength);
}

// The page, with ResetVelocity as its reset.
constexpr testing::RingPageInfo kVelocity{.table = pages::velocityTable,
                                          .baseName = u"baseVelocity",
                                          .dialog = u"formmaxvel",
                                          .resetField = u"V_msg",
                                          .zeroField = u"V_mmin"};

class VelocityTest : public testing::RingPageTest {
 protected:
  explicit VelocityTest(Regional regional = Regional::point())
      : RingPageTest(kVelocity, regional) {}
};

TEST_F(VelocityTest, OneMetrePerSecondInEveryField) {
  typeInto(u"V_msg", u"1");
  EXPECT_EQ(model.base(u"baseVelocity"), 60.0);
  const std::vector<Shown> expected{
      {u"V_mmin", u"60"},
      {u"V_mh", u"3600"},
      {u"V_insg", shown(1 / 0.0254, 10)},
      {u"V_inmin", shown(60 / 0.0254, 12)},
      {u"V_inh", shown(60 / 0.0254 * 60, 14)},
      {u"V_ftsg", shown(60 * (1 / kFoot) / 60, 10)},
      {u"V_ftmin", shown(60 / kFoot, 12)},
      {u"V_fth", shown(60 / kFoot * 60, 14)},
      {u"V_mmsg", u"1000"},
      {u"V_mmmin", u"60000"},
      {u"V_mmh", u"3600000"},
      {u"V_cmsg", u"100"},
      {u"V_cmmin", u"6000"},
      {u"V_cmh", u"360000"},
  };
  EXPECT_EQ(texts(expected), expected);
  EXPECT_EQ(text(u"V_insg"), u"39.3700787");
  EXPECT_EQ(platform.beeps, 0);
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(
    Velocity, RingConversion,
    ::testing::ValuesIn(onPage(kVelocity, {
        Conversion{"SixtyMetresPerMinute",        u"V_mmin",  u"60",      {{u"V_msg", u"1"}, {u"V_mh", u"3600"}}},
        Conversion{"OneFootPerMinute",            u"V_ftmin", u"1",       {{u"V_fth", u"60"}, {u"V_ftsg", u"0.01666666"}}},
        Conversion{"TheMostPasses",               u"V_msg",   u"9999999", {{u"V_mmin", u"599999940"}, {u"V_mmh", u"35999996400000"}}},
        Conversion{"OneMillimetrePerHourPasses",  u"V_mmh",   u"1",       {{u"V_mmin", u"0.0000166666"}, {u"V_msg", u"0.00000027"}}},
        Conversion{"ExponentTyped",               u"V_cmmin", u"1e2",     {{u"V_mmin", u"1"}, {u"V_msg", u"0.01666666"}}}})),
    RowName());
// clang-format on

// The to-base rules run left to right as written; each case is one where another order gives
// another double.
// clang-format off
INSTANTIATE_TEST_SUITE_P(
    Velocity, RingToBase,
    ::testing::ValuesIn(onPage(kVelocity, {
        ToBase{"FeetPerMinuteGiveTheStoredFootFactor", u"V_ftmin", u"1",  kFoot,                      0.3048},
        ToBase{"FeetPerSecondThroughInchesAndTwelve",  u"V_ftsg",  u"1",  1.0 * 60 * 0.0254 * 12,     60 * kFoot},
        ToBase{"FeetPerHourDivideLast",                u"V_fth",   u"3",  3.0 * 0.0254 * 12 / 60,     3.0 / 60 * 0.0254 * 12},
        ToBase{"InchesPerHourByTheQuotientFirst",      u"V_inh",   u"23", 23 * (1.0 / 60) * 0.0254,   23.0 / 60 * 0.0254},
        ToBase{"MillimetresPerHourInTwoDivisions",     u"V_mmh",   u"43", 43.0 / 1000 / 60,           43.0 / 60000},
        ToBase{"MillimetresPerSecondMultiplyFirst",    u"V_mmsg",  u"11", 11.0 * 60 / 1000,           11 * (60.0 / 1000)}})),
    RowName());
// clang-format on

INSTANTIATE_TEST_SUITE_P(Velocity, RingZero, ::testing::ValuesIn([] {
                           std::vector<testing::PageCase<std::u16string>> cases;
                           for (const RingField& field : pages::velocityTable().ring) {
                             cases.push_back({kVelocity, std::u16string(field.name)});
                           }
                           return cases;
                         }()),
                         RowName());

// clang-format off
INSTANTIATE_TEST_SUITE_P(
    Velocity, RingAlert,
    ::testing::ValuesIn(onPage(kVelocity, {
        Alert{"MetresPerSecondAboveTheMost",         u"V_msg",   u"1000000",       u"0"},
        Alert{"MetresPerMinuteAboveTheMost",         u"V_mmin",  u"60000000",      u"0"},
        Alert{"FourteenNinesInMillimetresPerHour",   u"V_mmh",   u"9999999999999", u"9"},
        Alert{"HalfAMillimetrePerHour",              u"V_mmh",   u"0.",            u"5", kSelected},
        Alert{"TenthOfAMicrometrePerSecondInMetres", u"V_msg",   u"0.000000",      u"1"},
        Alert{"NegativeMillimetresPerHour",          u"V_mmh",   u"-",             u"1", kSelected},
        Alert{"NegativeMetresPerSecond",             u"V_msg",   u"-",             u"1"},
        Alert{"NegativeCentimetresPerSecond",        u"V_cmsg",  u"-",             u"1"},
        Alert{"NegativeFeetPerHour",                 u"V_fth",   u"-",             u"1"}})),
    RowName());
// clang-format on

// Below the least, the millimetre field already shows the "0" the alert wrote before the dialog;
// above the most, the typed text stays behind it.
// clang-format off
INSTANTIATE_TEST_SUITE_P(
    Velocity, RingDialog,
    ::testing::ValuesIn(onPage(kVelocity, {
        Dialog{"BelowTheLeast", u"V_mmh", u"0.5", false, {u"El valor máximo que puede convertir este programa es 9.999.999 m/sg", u"El valor mínimo que puede convertir este programa es 1mm/hora"},
               {{u"V_mmh", u"0"}, {u"V_mmin", u"0"}}, kSelected},
        Dialog{"AboveTheMost", u"V_msg", u"10000000", false, {u"El valor máximo que puede convertir este programa es 9.999.999 m/sg", u"El valor mínimo que puede convertir este programa es 1mm/hora"},
               {{u"V_msg", u"10000000"}}, kCaretBefore}})),
    RowName());
// clang-format on

TEST_F(VelocityTest, ALoneMinusStaysAndChangesNoOtherField) {
  typeInto(u"V_mmin", u"5");
  focus(u"V_msg");
  type(u"-");
  EXPECT_EQ(text(u"V_msg"), u"-");
  EXPECT_EQ(text(u"V_mmin"), u"5");
  EXPECT_EQ(model.base(u"baseVelocity"), 0.0);
  EXPECT_EQ(platform.beeps, 0);
  EXPECT_EQ(platform.numLocks, 0);
}

// The strict reading in the minimum test rejects "-" before the source step, so the base value
// keeps what it held.
TEST_F(VelocityTest, ALoneMinusInMillimetresPerHourLeavesTheBaseValue) {
  typeInto(u"V_mmin", u"5");
  focus(u"V_mmh");
  type(u"-");
  EXPECT_EQ(text(u"V_mmh"), u"-");
  EXPECT_EQ(text(u"V_mmin"), u"5");
  EXPECT_EQ(model.base(u"baseVelocity"), 5.0);
  EXPECT_EQ(platform.beeps, 0);
}

TEST_F(VelocityTest, ALetterAfterMillimetresPerHourIsTakenBack) {
  typeInto(u"V_mmh", u"7x");
  EXPECT_EQ(text(u"V_mmh"), u"7");
  EXPECT_EQ(model.base(u"baseVelocity"), 7.0 / 1000 / 60);
  EXPECT_EQ(text(u"V_mh"), u"0.007");
  EXPECT_EQ(platform.beeps, 0);
}

// The minimum test writes "0" into V_mmh, whose own pass writes "0" into V_msg, before the
// reset focuses V_msg and selects it: the next key replaces it. Otherwise V_msg shows the
// typed speed when the reset writes its "0", so the caret stands in front of it.
// clang-format off
INSTANTIATE_TEST_SUITE_P(
    Velocity, RingNextKey,
    ::testing::ValuesIn(onPage(kVelocity, {
        NextKey{"HalfAMillimetrePerHour",       u"V_mmh",  u"0.5",      kSelected,    u"5", {{u"V_msg", u"5"}, {u"V_mmin", u"300"}}},
        NextKey{"NegativeMillimetresPerHour",   u"V_mmh",  u"-1",       kSelected,    u"5", {{u"V_msg", u"5"}, {u"V_mmh", u"18000000"}}},
        NextKey{"NegativeMillimetresPerSecond", u"V_mmsg", u"-1",       kCaretBefore, u"5", {{u"V_msg", u"50"}, {u"V_mmin", u"3000"}}},
        NextKey{"AboveTheMostInMetres",         u"V_msg",  u"10000000", kCaretBefore, u"2", {{u"V_msg", u"20"}, {u"V_mmin", u"1200"}}}})),
    RowName());
// clang-format on

class VelocityComma : public VelocityTest {
 protected:
  VelocityComma() : VelocityTest(Regional::comma()) {}
};

// The leading reading of "0,36" is 0; the strict reading sees 0.36.
TEST_F(VelocityComma, AWrittenFractionOfAMillimetrePerHourMeetsTheStrictTest) {
  typeInto(u"V_msg", u"0.0000001");
  expectResetOnce(kCaretBefore);
}

TEST_F(VelocityComma, ATypedFractionWithTheRegionalSeparatorMeetsTheStrictTest) {
  typeInto(u"V_mmh", u"0,5");
  expectResetOnce(kSelected);
}

TEST_F(VelocityComma, ResultsCarryTheComma) {
  typeInto(u"V_msg", u"1.5");
  EXPECT_EQ(text(u"V_mmin"), u"90");
  EXPECT_EQ(text(u"V_cmsg"), u"150");
  EXPECT_EQ(text(u"V_insg"), u"59,0551181");
}

}  // namespace
}  // namespace mudatron
