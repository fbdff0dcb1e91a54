// Tests of the flow page.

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

class FlowTest : public PageTest {
 protected:
  explicit FlowTest(Regional regional = Regional::point()) : PageTest(regional) {}

  std::vector<Shown> texts(const std::vector<Shown>& fields) {
    std::vector<Shown> out;
    for (const auto& [name, ignored] : fields) out.emplace_back(name, text(name));
    return out;
  }
  // Every field of the page with its text, in ring order.
  std::vector<Shown> page() {
    std::vector<Shown> out;
    for (const RingField& field : pages::flowTable().ring) {
      out.emplace_back(field.name, text(field.name));
    }
    return out;
  }
  static std::vector<Shown> pageShowing(std::u16string_view shown) {
    std::vector<Shown> out;
    for (const RingField& field : pages::flowTable().ring) out.emplace_back(field.name, shown);
    return out;
  }

  // The page as ResetFlow leaves it after one alert.
  void expectResetOnce() {
    EXPECT_EQ(platform.beeps, 1);
    EXPECT_EQ(platform.dialogs, std::vector<std::u16string>{u"formcaudalmin"});
    EXPECT_EQ(page(), pageShowing(u"0"));
    EXPECT_EQ(model.form().focus(), &box(u"C_cm3s"));
    for (const RingField& field : pages::flowTable().ring) {
      EXPECT_EQ(box(field.name).marked(), field.name == u"C_cm3s") << narrow(field.name);
    }
    EXPECT_EQ(box(u"C_cm3s").selStart(), 0);
    EXPECT_EQ(box(u"C_cm3s").selLength(), 0);
    EXPECT_EQ(model.base(u"baseFlow"), 0.0);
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

class FlowConversion : public FlowTest, public ::testing::WithParamInterface<Conversion> {};

TEST_P(FlowConversion, ShowsTheEquivalents) {
  const Conversion& c = GetParam();
  typeInto(c.field, c.typed);
  EXPECT_EQ(texts(c.shown), c.shown);
  EXPECT_EQ(text(c.field), c.typed);
  EXPECT_EQ(platform.beeps, 0);
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(
    Page, FlowConversion,
    ::testing::Values(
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
        Conversion{"UsGallonsPerHourDivideByTheConstant", u"C_litm", u"268", {{u"C_GUh", u"4248.0053131767"}}}),
    [](const auto& info) { return std::string(info.param.name); });
// clang-format on

// The to-base rules keep their order of operations; each case is one where the other order
// gives another double.
struct ToBase {
  const char* name;
  std::u16string field;
  std::u16string typed;
  double base;
  double otherOrder;
};

void PrintTo(const ToBase& c, std::ostream* os) { *os << c.name; }

class FlowToBase : public FlowTest, public ::testing::WithParamInterface<ToBase> {};

TEST_P(FlowToBase, KeepsTheOrderOfOperations) {
  const ToBase& c = GetParam();
  ASSERT_NE(c.base, c.otherOrder);
  typeInto(c.field, c.typed);
  EXPECT_EQ(model.base(u"baseFlow"), c.base);
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(
    Page, FlowToBase,
    ::testing::Values(
        ToBase{"UsGallonsPerHourDivideBy60First",  u"C_GUh",  u"7",  (7.0 / 60) * 3.785306, (7.0 * 3.785306) / 60},
        ToBase{"CubicFeetPerHourMultiplyFirst",    u"C_ft3h", u"19", (19.0 * 28.316) / 60,  (19.0 / 60) * 28.316},
        ToBase{"CubicInchesPerHourMultiplyFirst",  u"C_in3h", u"3",  (3.0 * 0.01639) / 60,  (3.0 / 60) * 0.01639},
        ToBase{"ImperialGallonsPerHourMultiplyFirst", u"C_GIh", u"7", (7.0 * 4.546) / 60,   (7.0 / 60) * 4.546},
        ToBase{"CubicMetresPerHourByAQuotient",    u"C_m3h",  u"5",  5 * (1000.0 / 60),     5 * 1000.0 / 60},
        ToBase{"CubicCentimetresPerSecondByAQuotient", u"C_cm3s", u"11", 11 * (60.0 / 1000), 11 * 60.0 / 1000},
        ToBase{"CubicFeetPerSecondInTwoSteps",     u"C_ft3s", u"7",  (7.0 * 60) * 28.316,   7 * (60 * 28.316)}),
    [](const auto& info) { return std::string(info.param.name); });
// clang-format on

// A value that breaks a limit: no alert while `before` is typed, one at `trigger`.
struct Alert {
  const char* name;
  std::u16string field;
  std::u16string before;
  std::u16string trigger;
};

void PrintTo(const Alert& c, std::ostream* os) { *os << c.name; }

class FlowAlert : public FlowTest, public ::testing::WithParamInterface<Alert> {};

TEST_P(FlowAlert, AlertsAtTheKeyThatBreaksTheLimitAndZeroesThePage) {
  const Alert& c = GetParam();
  typeInto(c.field, c.before);
  EXPECT_EQ(platform.beeps, 0);
  type(c.trigger);
  expectResetOnce();
}

TEST_P(FlowAlert, AlertsAgainAfterTheFirstAlert) {
  const Alert& c = GetParam();
  typeInto(c.field, c.before + c.trigger);
  model.form().setFocus(nullptr);
  platform.beeps = 0;
  platform.dialogs.clear();
  typeInto(c.field, c.before + c.trigger);
  expectResetOnce();
}

TEST_P(FlowAlert, AlertsOnceOnAPageThatAlreadyShowsZeros) {
  const Alert& c = GetParam();
  typeInto(u"C_litm", u"0");
  ASSERT_EQ(page(), pageShowing(u"0"));
  model.form().setFocus(nullptr);
  typeInto(c.field, c.before + c.trigger);
  expectResetOnce();
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(
    Page, FlowAlert,
    ::testing::Values(
        Alert{"TypedCubicCentimetresPerSecondBelowTheLeast", u"C_cm3s", u"0.0000", u"5"},
        Alert{"NegativeTypedCubicCentimetresPerSecond",      u"C_cm3s", u"-",      u"1"},
        Alert{"NegativeLitresPerSecondWhenTheRingWritesCm3s", u"C_lits", u"-",     u"1"},
        Alert{"NegativeUsGallonsPerHour",                    u"C_GUh",  u"-",      u"1"},
        Alert{"LitresPerMinuteBelowTheLeast",                u"C_litm", u"0.00000", u"5"},
        Alert{"CubicMetresPerSecondAboveTheMost",            u"C_m3s",  u"1000",   u"1"},
        Alert{"MillionCubicMetresPerMinute",                 u"C_m3m",  u"100000", u"0"},
        Alert{"CubicMetresPerMinuteJustAboveTheMost",        u"C_m3m",  u"60003",  u"0"}),
    [](const auto& info) { return std::string(info.param.name); });
// clang-format on

TEST_F(FlowTest, TheDialogOpensOverTheRingAsItStoodAndShowsBothLimits) {
  std::vector<Shown> behindDialog;
  const DialogLayout* shown = nullptr;
  platform.whileDialogOpen = [&](const DialogLayout& dialog) {
    shown = &dialog;
    behindDialog = texts({{u"C_m3m", u""}, {u"C_m3s", u""}});
  };
  typeInto(u"C_m3m", u"1000000");
  const std::vector<Shown> expected{{u"C_m3m", u"1000000"}, {u"C_m3s", u"16666.666666"}};
  EXPECT_EQ(behindDialog, expected);
  ASSERT_NE(shown, nullptr);
  EXPECT_TRUE(shown->ownedByMainWindow);
  ASSERT_EQ(shown->labels.size(), 2u);
  EXPECT_EQ(shown->labels[0].caption,
            u"El caudal mínimo que puede convertir este programa es 0.0001 cm3/seg");
  EXPECT_EQ(shown->labels[1].caption,
            u"El caudal máximo que puede convertir este programa es 10000 m3/seg");
  EXPECT_EQ(text(u"C_m3m"), u"0");
}

// The base value of -1e31 cm3/s lies beyond the decimal range, so only the test on the typed
// number can catch it.
TEST_F(FlowTest, APastedNegativeBeyondTheDecimalRangeMeetsTheTypedTest) {
  focus(u"C_cm3s");
  box(u"C_cm3s").edit(u"-1e31", 5, 0);
  expectResetOnce();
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
  expectResetOnce();
}

}  // namespace
}  // namespace mudatron
