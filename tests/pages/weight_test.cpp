// Tests of the weight page.

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "page_fixture.h"
#include "pages/pages.h"

namespace mudatron {
namespace {

using testing::PageTest;
using Shown = std::pair<std::u16string, std::u16string>;  // a field and its text

std::string narrow(std::u16string_view text) { return {text.begin(), text.end()}; }

class WeightTest : public PageTest {
 protected:
  explicit WeightTest(Regional regional = Regional::point()) : PageTest(regional) {}

  std::vector<Shown> texts(const std::vector<Shown>& fields) {
    std::vector<Shown> out;
    for (const auto& [name, ignored] : fields) out.emplace_back(name, text(name));
    return out;
  }
  // Every field of the page with its text, in ring order.
  std::vector<Shown> page() {
    std::vector<Shown> out;
    for (const RingField& field : pages::weightTable().ring) {
      out.emplace_back(field.name, text(field.name));
    }
    return out;
  }
  static std::vector<Shown> pageShowing(std::u16string_view shown) {
    std::vector<Shown> out;
    for (const RingField& field : pages::weightTable().ring) out.emplace_back(field.name, shown);
    return out;
  }

  // The page as ResetWeight leaves it after one alert.
  void expectResetOnce() {
    EXPECT_EQ(platform.beeps, 1);
    EXPECT_EQ(platform.dialogs, std::vector<std::u16string>{u"formmaxweight"});
    EXPECT_EQ(page(), pageShowing(u"0"));
    EXPECT_EQ(model.form().focus(), &box(u"W_gr"));
    for (const RingField& field : pages::weightTable().ring) {
      EXPECT_EQ(box(field.name).marked(), field.name == u"W_gr") << narrow(field.name);
    }
    EXPECT_EQ(box(u"W_gr").selStart(), 0);
    EXPECT_EQ(box(u"W_gr").selLength(), 0);
    EXPECT_EQ(model.base(u"baseWeight"), 0.0);
    EXPECT_EQ(platform.numLocks, 0);
  }
};

struct Conversion {
  const char* name;
  std::u16string field;
  std::u16string typed;
  std::vector<Shown> shown;
};

void PrintTo(const Conversion& c, std::ostream* os) { *os << c.name; }

class WeightConversion : public WeightTest, public ::testing::WithParamInterface<Conversion> {};

TEST_P(WeightConversion, ShowsTheEquivalents) {
  const Conversion& c = GetParam();
  typeInto(c.field, c.typed);
  EXPECT_EQ(texts(c.shown), c.shown);
  EXPECT_EQ(text(c.field), c.typed);
  EXPECT_EQ(platform.beeps, 0);
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(
    Page, WeightConversion,
    ::testing::Values(
        // 1000 / 453.59 and 1000 / 28.349375 cut to eleven characters, not rounded.
        Conversion{"OneKilogram",      u"W_K",  u"1",       {{u"W_gr", u"1000"}, {u"W_L", u"2.204634140"}, {u"W_O", u"35.27414625"}}},
        Conversion{"OnePound",         u"W_L",  u"1",       {{u"W_O", u"16"}, {u"W_gr", u"453.59"}, {u"W_K", u"0.45359"}}},
        Conversion{"SixteenOunces",    u"W_O",  u"16",      {{u"W_gr", u"453.59"}, {u"W_K", u"0.45359"}, {u"W_L", u"1"}}},
        Conversion{"TheMostPasses",    u"W_K",  u"9999999", {{u"W_gr", u"9999999000"}, {u"W_L", u"22046339.20"}, {u"W_O", u"352741427.2"}}},
        Conversion{"TheLeastPasses",   u"W_gr", u"0.0001",  {{u"W_K", u"0.0000001"}, {u"W_L", u"0.000000220"}, {u"W_O", u"0.000003527"}}}),
    [](const auto& info) { return std::string(info.param.name); });
// clang-format on

TEST_F(WeightTest, OneKilogramIsAThousandGramsOfBase) {
  typeInto(u"W_K", u"1");
  EXPECT_EQ(model.base(u"baseWeight"), 1000.0);
}

class WeightZero : public WeightTest, public ::testing::WithParamInterface<std::u16string> {};

TEST_P(WeightZero, ShowsZeroEverywhereWithoutAlert) {
  typeInto(GetParam(), u"0");
  EXPECT_EQ(page(), pageShowing(u"0"));
  EXPECT_EQ(platform.beeps, 0);
}

INSTANTIATE_TEST_SUITE_P(Page, WeightZero, ::testing::Values(u"W_gr", u"W_K", u"W_L", u"W_O"),
                         [](const auto& info) { return narrow(info.param); });

// A value that breaks a limit: no alert while `before` is typed, one at `trigger`.
struct Alert {
  const char* name;
  std::u16string field;
  std::u16string before;
  std::u16string trigger;
};

void PrintTo(const Alert& c, std::ostream* os) { *os << c.name; }

class WeightAlert : public WeightTest, public ::testing::WithParamInterface<Alert> {};

TEST_P(WeightAlert, AlertsAtTheKeyThatBreaksTheLimitAndZeroesThePage) {
  const Alert& c = GetParam();
  typeInto(c.field, c.before);
  EXPECT_EQ(platform.beeps, 0);
  type(c.trigger);
  expectResetOnce();
}

TEST_P(WeightAlert, AlertsAgainAfterTheFirstAlert) {
  const Alert& c = GetParam();
  typeInto(c.field, c.before + c.trigger);
  model.form().setFocus(nullptr);
  platform.beeps = 0;
  platform.dialogs.clear();
  typeInto(c.field, c.before + c.trigger);
  expectResetOnce();
}

TEST_P(WeightAlert, AlertsOnceOnAPageThatAlreadyShowsZeros) {
  const Alert& c = GetParam();
  typeInto(u"W_L", u"0");
  ASSERT_EQ(page(), pageShowing(u"0"));
  model.form().setFocus(nullptr);
  typeInto(c.field, c.before + c.trigger);
  expectResetOnce();
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(
    Page, WeightAlert,
    ::testing::Values(
        Alert{"KilogramsAboveTheMost",         u"W_K",  u"1000000",    u"0"},
        Alert{"GramsAboveTheMost",             u"W_gr", u"9999999000", u"1"},
        // The comma is the grouping separator here: the leading reading stops at it, the
        // strict reading takes the whole 9999999001.
        Alert{"GroupedGramsAboveTheMost",      u"W_gr", u"9999999,00", u"1"},
        // 1e30 lies beyond what the strict reading holds: only the leading reading sees it.
        Alert{"ExponentGramsBeyondTheStrictReading", u"W_gr", u"1e3",   u"0"},
        Alert{"GramsBelowTheLeast",            u"W_gr", u"0.0000",     u"9"},
        Alert{"KilogramsBelowTheLeast",        u"W_K",  u"0.0000000",  u"1"},
        Alert{"NegativeGrams",                 u"W_gr", u"-",          u"1"},
        Alert{"NegativeKilograms",             u"W_K",  u"-",          u"1"},
        Alert{"NegativePounds",                u"W_L",  u"-",          u"1"},
        Alert{"NegativeOunces",                u"W_O",  u"-",          u"1"}),
    [](const auto& info) { return std::string(info.param.name); });
// clang-format on

TEST_F(WeightTest, BelowTheLeastTheGramFieldShowsZeroBehindTheDialog) {
  std::vector<Shown> behindDialog;
  const DialogLayout* shown = nullptr;
  platform.whileDialogOpen = [&](const DialogLayout& dialog) {
    shown = &dialog;
    behindDialog = texts({{u"W_gr", u""}, {u"W_K", u""}});
  };
  typeInto(u"W_gr", u"0.00009");
  const std::vector<Shown> expected{{u"W_gr", u"0"}, {u"W_K", u"0"}};
  EXPECT_EQ(behindDialog, expected);
  ASSERT_NE(shown, nullptr);
  EXPECT_FALSE(shown->ownedByMainWindow);
  ASSERT_EQ(shown->labels.size(), 2u);
  EXPECT_EQ(shown->labels[0].caption,
            u"El peso máximo que puede convertir este programa es 9.999.999 Kg");
  EXPECT_EQ(shown->labels[1].caption,
            u"El peso mínimo que puede convertir este programa es 0.0001gramos");
  expectResetOnce();
}

TEST_F(WeightTest, AboveTheMostFromKilogramsTheGramFieldShowsZeroBehindTheDialog) {
  std::vector<Shown> behindDialog;
  platform.whileDialogOpen = [&](const DialogLayout&) {
    behindDialog = texts({{u"W_K", u""}, {u"W_gr", u""}});
  };
  typeInto(u"W_K", u"10000000");
  const std::vector<Shown> expected{{u"W_K", u"10000000"}, {u"W_gr", u"0"}};
  EXPECT_EQ(behindDialog, expected);
  expectResetOnce();
}

// The strict reading in the limit tests rejects "-" before the source step: unlike the other
// pages, the base value keeps what it held.
// The strict reading overflows on -1e30; the leading reading's lower test comes first.
TEST_F(WeightTest, APastedNegativeBeyondTheStrictReadingAlerts) {
  focus(u"W_gr");
  box(u"W_gr").edit(u"-1e30", 5, 0);
  expectResetOnce();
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

TEST_F(WeightTest, AfterTheAlertTheNextKeyStartsANewConversion) {
  typeInto(u"W_K", u"10000000");
  type(u"2");  // into W_gr, whose "0" the reset left with the caret before it
  EXPECT_EQ(text(u"W_gr"), u"20");
  EXPECT_EQ(text(u"W_K"), u"0.02");
  EXPECT_EQ(platform.beeps, 1);
}

class WeightComma : public WeightTest {
 protected:
  WeightComma() : WeightTest(Regional::comma()) {}
};

// The leading reading of a written "0,00001" is 0; the strict reading sees the fraction.
TEST_F(WeightComma, AWrittenFractionBelowTheLeastMeetsTheStrictTest) {
  typeInto(u"W_K", u"0.00000001");
  expectResetOnce();
}

TEST_F(WeightComma, TheLeastItselfPassesTheStrictTest) {
  typeInto(u"W_K", u"0.0000001");
  EXPECT_EQ(text(u"W_gr"), u"0,0001");
  EXPECT_EQ(platform.beeps, 0);
}

TEST_F(WeightComma, ATypedFractionWithTheRegionalSeparatorMeetsTheStrictTest) {
  typeInto(u"W_gr", u"0,00005");
  expectResetOnce();
}

}  // namespace
}  // namespace mudatron
