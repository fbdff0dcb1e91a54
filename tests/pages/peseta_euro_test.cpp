/*
 * Types amounts into the Peseta and Euro fields and checks what the other field, the base value,
 * the beeps and the dialog show. Plain conversions run from a local table of rows, while the alert
 * cases hand their rows, tied to the page by kPesetaEuro, to the shared RingDialog and RingNextKey
 * suites. The remaining tests cover the state between keys: the starting texts, numbers too large
 * to display or to read, and texts cut to the field's width. Each key runs its own conversion, so
 * an expected text may come from an earlier key than the last.
 */
#include <gtest/gtest.h>

#include "pages/pages.h"
#include "ring_page_fixture.h"

namespace mudatron {
namespace {

using testing::PageTest;
using testing::RingDialog;
using testing::RingNextKey;

class PesetaEuroTest : public PageTest {};

struct Conversion {
  const char* name;
  std::u16string field;
  std::u16string typed;
  std::u16string other;
  std::u16string expected;
};

class PesetaEuroConversion : public PageTest, public ::testing::WithParamInterface<Conversion> {};

TEST_P(PesetaEuroConversion, ShowsTheOtherField) {
  const Conversion& c = GetParam();
  // Removes the starting 166.386 or 1, so the typed keys make up the whole text.
  box(c.field).write(u"");
  typeInto(c.field, c.typed);
  EXPECT_EQ(text(c.other), c.expected);
  // Holds for every key on the way, not just for the finished number.
  EXPECT_EQ(platform.beeps, 0);
}

// The results are cut to ten characters, sign and separator included: -9999999999 / 166.386 =
// -60101210.4..., which leaves the point last. The limit applies to positive amounts only, so the
// large negative ones pass.
INSTANTIATE_TEST_SUITE_P(
    Page, PesetaEuroConversion,
    ::testing::Values(
        Conversion{"ThousandPesetasCutToTheEuroField", u"Peseta", u"1000", u"Euro", u"6.01012104"},
        Conversion{"FiveEuros", u"Euro", u"5", u"Peseta", u"831.93"},
        Conversion{"MinusFiveEuros", u"Euro", u"-5", u"Peseta", u"-831.93"},
        Conversion{"ProductRoundedTo15Digits", u"Euro", u"6.01", u"Peseta", u"999.97986"},
        Conversion{"TheRateItself", u"Peseta", u"166.386", u"Euro", u"1"},
        Conversion{"ExactlyTheLimit", u"Peseta", u"10000000000", u"Euro", u"60101210.4"},
        Conversion{"JustBelowTheLimitFromEuros", u"Euro", u"60101210", u"Peseta", u"9999999927.06"},
        Conversion{"LargestNegative", u"Peseta", u"-9999999999999", u"Euro", u"-601012104"},
        Conversion{"SeparatorLeftLastByTheCut", u"Peseta", u"-9999999999", u"Euro", u"-60101210."},
        Conversion{"ExponentTyped", u"Euro", u"1e3", u"Peseta", u"166386"},
        Conversion{"CommaEndsTheReading", u"Euro", u"2,5", u"Peseta", u"332.772"}),
    [](const auto& info) { return std::string(info.param.name); });

// The starting texts are written without a conversion, so no base value exists until something is
// typed.
TEST_F(PesetaEuroTest, StartsWithTheRateAndNoBaseValue) {
  EXPECT_EQ(text(u"Peseta"), u"166.386");
  EXPECT_EQ(text(u"Euro"), u"1");
  EXPECT_EQ(model.base(u"basePeseta"), std::nullopt);
}

// The reset's "0" replaces the number that broke the limit, so the caret stands in front of it
// with nothing selected, whichever field was typed in.
constexpr testing::RingPageInfo kPesetaEuro{.table = pages::pesetaEuroTable,
                                            .baseName = u"basePeseta",
                                            .dialog = u"formmaxpeseta",
                                            .resetField = u"Peseta",
                                            .zeroField = u"Euro"};

// Pesetas above the limit alert at once; euros alert when the pass reaches the peseta field,
// which shows the converted amount behind the dialog.
// clang-format off
INSTANTIATE_TEST_SUITE_P(
    Page, RingDialog,
    ::testing::ValuesIn(testing::onPage(kPesetaEuro, {
        testing::DialogRow{"AboveTheLimitInPesetas", u"Peseta", u"10000000001", false,
                           {u"El valor máximo que puede convertir este programa es 10.000.000.000 Pesetas"},
                           {{u"Peseta", u"10000000001"}}},
        testing::DialogRow{"AboveTheLimitFromEuros", u"Euro", u"60101211", false,
                           {u"El valor máximo que puede convertir este programa es 10.000.000.000 Pesetas"},
                           {{u"Peseta", u"10000000093.44"}}}})),
    testing::RowName());
// clang-format on

// clang-format off
INSTANTIATE_TEST_SUITE_P(
    Page, RingNextKey,
    ::testing::ValuesIn(testing::onPage(kPesetaEuro, {
        testing::NextKeyRow{"AboveTheLimitInPesetas", u"Peseta", u"10000000001", testing::ZeroAfter::kCaretBefore, u"5", {{u"Peseta", u"50"}, {u"Euro", u"0.30050605"}}},
        testing::NextKeyRow{"AboveTheLimitFromEuros", u"Euro",   u"60101211",    testing::ZeroAfter::kCaretBefore, u"5", {{u"Peseta", u"50"}, {u"Euro", u"0.30050605"}}}})),
    testing::RowName());
// clang-format on

TEST_F(PesetaEuroTest, AnAlertOnAPageThatAlreadyShowsZerosHappensOnce) {
  typeInto(u"Peseta", u"0");
  typeInto(u"Euro", u"0");
  focus(u"Peseta");
  // 2000000000 is within the limit, so only the eleventh digit alerts. A single beep shows that
  // the zeros written by the reset raise no second alert.
  type(u"20000000000");
  EXPECT_EQ(platform.beeps, 1);
  EXPECT_EQ(text(u"Peseta"), u"0");
  EXPECT_EQ(text(u"Euro"), u"0");
}

TEST_F(PesetaEuroTest, OverflowingTheStrictReadingChangesNoOtherField) {
  typeInto(u"Euro", u"1e29");
  EXPECT_EQ(text(u"Peseta"), u"16638.6");  // from "1e2", before the 9
  // The number fits a double, so the base value is stored; it is too large for the decimal step
  // that follows, so the pass stops before it writes Peseta or tests the limit.
  EXPECT_DOUBLE_EQ(*model.base(u"basePeseta"), 1e29 * 166.386);
  EXPECT_EQ(platform.beeps, 0);
}

TEST_F(PesetaEuroTest, BeyondTheDoubleRangeNothingChanges) {
  typeInto(u"Euro", u"5");
  // Set whole because key by key the text would pass through 1e4 and convert that. No double holds
  // 1e400, so the result of the 5 stays.
  box(u"Euro").edit(u"1e400", 5, 0);
  EXPECT_EQ(text(u"Peseta"), u"831.93");
  EXPECT_EQ(platform.beeps, 0);
}

TEST_F(PesetaEuroTest, AppendingToACutTextReadsTheCutText) {
  typeInto(u"Peseta", u"1000");
  focus(u"Euro");
  // Puts the caret after the tenth and last character, with nothing selected.
  box(u"Euro").setSelection(10, 0);
  type(u"9");  // the field is full: the key is refused
  EXPECT_EQ(text(u"Euro"), u"6.01012104");
  model.form().pressBackspace();
  // 6.0101210 × 166.386: the result comes from the text as cut, not from the 1000 pesetas that
  // produced it.
  EXPECT_EQ(text(u"Peseta"), u"999.999992706");
}

class PesetaEuroComma : public PageTest {
 protected:
  PesetaEuroComma() : PageTest(Regional::comma()) {}
};

// A written result can't be read back in full here: "6,0101210" is read as 6, and 6 × 166.386 =
// 998.316. The typed 2.5 is read whole and gives 415.965.
TEST_F(PesetaEuroComma, ResultsUseTheRegionalSeparatorAndTypingUsesThePoint) {
  typeInto(u"Peseta", u"1000");
  EXPECT_EQ(text(u"Euro"), u"6,01012104");
  focus(u"Euro");
  box(u"Euro").setSelection(10, 0);
  model.form().pressBackspace();  // "6,0101210": the comma ends the reading
  EXPECT_EQ(text(u"Peseta"), u"998,316");
  box(u"Euro").write(u"");
  type(u"2.5");
  EXPECT_EQ(text(u"Peseta"), u"415,965");
}

}  // namespace
}  // namespace mudatron
