// Tests of the weight page.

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
using testing::RingZero;
using testing::RowName;
using testing::Shown;
using Alert = testing::AlertRow;
using Conversion = testing::ConversionRow;
using Dialog = testing::DialogRow;
using testing::RingDialog;
using NextKey = testing::NextKeyRow;
using testing::RingNextKey;
constexpr auto kSelected = testing::ZeroAfter::kSelected;

// The page, with ResetWeight as its reset.
constexpr testing::RingPageInfo kWeight{.table = pages::weightTable,
                                        .baseName = u"baseWeight",
                                        .dialog = u"formmaxweight",
                                        .resetField = u"W_gr",
                                        .zeroField = u"W_L"};

class WeightTest : public testing::RingPageTest {
 protected:
  explicit WeightTest(Regional regional = Regional::point()) : RingPageTest(kWeight, regional) {}
};

// clang-format off
INSTANTIATE_TEST_SUITE_P(
    Weight, RingConversion,
    ::testing::ValuesIn(onPage(kWeight, {
        // 1000 / 453.59 and 1000 / 28.349375 cut to eleven characters, not rounded.
        Conversion{"OneKilogram",      u"W_K",  u"1",       {{u"W_gr", u"1000"}, {u"W_L", u"2.204634140"}, {u"W_O", u"35.27414625"}}},
        Conversion{"OnePound",         u"W_L",  u"1",       {{u"W_O", u"16"}, {u"W_gr", u"453.59"}, {u"W_K", u"0.45359"}}},
        Conversion{"SixteenOunces",    u"W_O",  u"16",      {{u"W_gr", u"453.59"}, {u"W_K", u"0.45359"}, {u"W_L", u"1"}}},
        Conversion{"TheMostPasses",    u"W_K",  u"9999999", {{u"W_gr", u"9999999000"}, {u"W_L", u"22046339.20"}, {u"W_O", u"352741427.2"}}},
        Conversion{"TheLeastPasses",   u"W_gr", u"0.0001",  {{u"W_K", u"0.0000001"}, {u"W_L", u"0.000000220"}, {u"W_O", u"0.000003527"}}}})),
    RowName());
// clang-format on

TEST_F(WeightTest, OneKilogramIsAThousandGramsOfBase) {
  typeInto(u"W_K", u"1");
  EXPECT_EQ(model.base(u"baseWeight"), 1000.0);
}

INSTANTIATE_TEST_SUITE_P(Weight, RingZero,
                         ::testing::ValuesIn(onPage<std::u16string>(kWeight, {u"W_gr", u"W_K",
                                                                              u"W_L", u"W_O"})),
                         RowName());

// clang-format off
INSTANTIATE_TEST_SUITE_P(
    Weight, RingAlert,
    ::testing::ValuesIn(onPage(kWeight, {
        Alert{"KilogramsAboveTheMost",         u"W_K",  u"1000000",    u"0", kSelected},
        Alert{"GramsAboveTheMost",             u"W_gr", u"9999999000", u"1", kSelected},
        // The comma is the grouping separator here: the leading reading stops at it, the
        // strict reading takes the whole 9999999001.
        Alert{"GroupedGramsAboveTheMost",      u"W_gr", u"9999999,00", u"1", kSelected},
        // 1e30 lies beyond what the strict reading holds: only the leading reading sees it.
        Alert{"ExponentGramsBeyondTheStrictReading", u"W_gr", u"1e3",   u"0", kSelected},
        Alert{"GramsBelowTheLeast",            u"W_gr", u"0.0000",     u"9", kSelected},
        Alert{"KilogramsBelowTheLeast",        u"W_K",  u"0.0000000",  u"1", kSelected},
        Alert{"NegativeGrams",                 u"W_gr", u"-",          u"1", kSelected},
        Alert{"NegativeKilograms",             u"W_K",  u"-",          u"1", kSelected},
        Alert{"NegativePounds",                u"W_L",  u"-",          u"1", kSelected},
        Alert{"NegativeOunces",                u"W_O",  u"-",          u"1", kSelected}})),
    RowName());
// clang-format on

// Whichever limit breaks, the gram field already shows the "0" the alert wrote before the
// dialog; a typed kilogram value stays behind it.
// clang-format off
INSTANTIATE_TEST_SUITE_P(
    Weight, RingDialog,
    ::testing::ValuesIn(onPage(kWeight, {
        Dialog{"BelowTheLeast", u"W_gr", u"0.00009", false, {u"El peso máximo que puede convertir este programa es 9.999.999 Kg", u"El peso mínimo que puede convertir este programa es 0.0001gramos"},
               {{u"W_gr", u"0"}, {u"W_K", u"0"}}, kSelected},
        Dialog{"AboveTheMostFromKilograms", u"W_K", u"10000000", false, {u"El peso máximo que puede convertir este programa es 9.999.999 Kg", u"El peso mínimo que puede convertir este programa es 0.0001gramos"},
               {{u"W_K", u"10000000"}, {u"W_gr", u"0"}}, kSelected}})),
    RowName());
// clang-format on

// The strict reading in the limit tests rejects "-" before the source step: unlike the other
// pages, the base value keeps what it held.
// The strict reading overflows on -1e30; the leading reading's lower test comes first.
TEST_F(WeightTest, APastedNegativeBeyondTheStrictReadingAlerts) {
  focus(u"W_gr");
  box(u"W_gr").edit(u"-1e30", 5, 0);
  expectResetOnce(kSelected);
}

TEST_F(WeightTest, ALoneMinusInTheGramFieldStaysAndLeavesTheBaseValue) {
  typeInto(u"W_K", u"2");
  focus(u"W_gr");
  type(u"-");
  EXPECT_EQ(text(u"W_gr"), u"-");
  EXPECT_EQ(text(u"W_K"), u"2");
  EXPECT_EQ(model.base(u"baseWeight"), 2000.0);
  EXPECT_EQ(platform.beeps, 0);
}

TEST_F(WeightTest, ALetterInTheGramFieldIsTakenBack) {
  typeInto(u"W_gr", u"5x");
  EXPECT_EQ(text(u"W_gr"), u"5");
  EXPECT_EQ(text(u"W_K"), u"0.005");
  EXPECT_EQ(platform.beeps, 0);
}

// Every limit test writes "0" into W_gr before the reset, whose focus step then selects it:
// the next key replaces it, wherever the weight was typed.
// clang-format off
INSTANTIATE_TEST_SUITE_P(
    Weight, RingNextKey,
    ::testing::ValuesIn(onPage(kWeight, {
        NextKey{"AboveTheMostFromKilograms", u"W_K",  u"10000000", kSelected, u"2", {{u"W_gr", u"2"}, {u"W_K", u"0.002"}}},
        NextKey{"NegativeOunces",            u"W_O",  u"-1",       kSelected, u"5", {{u"W_gr", u"5"}, {u"W_K", u"0.005"}, {u"W_O", u"0.176370731"}}},
        NextKey{"BelowTheLeastInGrams",      u"W_gr", u"0.00009",  kSelected, u"5", {{u"W_gr", u"5"}, {u"W_K", u"0.005"}}}})),
    RowName());
// clang-format on

// A letter over the selected "0" is taken back to a selected "0" by two repairs, each with its
// Num Lock press, so the key's state ends as it was.
TEST_F(WeightTest, ALetterAfterTheAlertLeavesTheZeroSelected) {
  typeInto(u"W_K", u"10000000");
  type(u"x");
  EXPECT_EQ(text(u"W_gr"), u"0");
  EXPECT_EQ(box(u"W_gr").selStart(), 0);
  EXPECT_EQ(box(u"W_gr").selLength(), 1);
  EXPECT_EQ(platform.numLocks, 2);
}

class WeightComma : public WeightTest {
 protected:
  WeightComma() : WeightTest(Regional::comma()) {}
};

// The leading reading of a written "0,00001" is 0; the strict reading sees the fraction.
TEST_F(WeightComma, AWrittenFractionBelowTheLeastMeetsTheStrictTest) {
  typeInto(u"W_K", u"0.00000001");
  expectResetOnce(kSelected);
}

TEST_F(WeightComma, TheLeastItselfPassesTheStrictTest) {
  typeInto(u"W_K", u"0.0000001");
  EXPECT_EQ(text(u"W_gr"), u"0,0001");
  EXPECT_EQ(platform.beeps, 0);
}

TEST_F(WeightComma, ATypedFractionWithTheRegionalSeparatorMeetsTheStrictTest) {
  typeInto(u"W_gr", u"0,00005");
  expectResetOnce(kSelected);
}

}  // namespace
}  // namespace mudatron
