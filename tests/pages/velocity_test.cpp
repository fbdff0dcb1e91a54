// Tests of the velocity page.

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "fields/numbers.h"
#include "page_fixture.h"
#include "pages/pages.h"

namespace mudatron {
namespace {

using testing::PageTest;
using Shown = std::pair<std::u16string, std::u16string>;  // a field and its text

std::string narrow(std::u16string_view text) { return {text.begin(), text.end()}; }

// The foot factor as the page stores it: the double product of 0.0254 and 12.
constexpr double kFoot = 0.30479999999999996;

// What a field of `maxLength` characters shows for `value`.
std::u16string shown(double value, std::size_t maxLength) {
  return decimalDisplay(value, Regional::point()).substr(0, maxLength);
}

class VelocityTest : public PageTest {
 protected:
  explicit VelocityTest(Regional regional = Regional::point()) : PageTest(regional) {}

  std::vector<Shown> texts(const std::vector<Shown>& fields) {
    std::vector<Shown> out;
    for (const auto& [name, ignored] : fields) out.emplace_back(name, text(name));
    return out;
  }
  // Every field of the page with its text, in ring order.
  std::vector<Shown> page() {
    std::vector<Shown> out;
    for (const RingField& field : pages::velocityTable().ring) {
      out.emplace_back(field.name, text(field.name));
    }
    return out;
  }
  static std::vector<Shown> pageShowing(std::u16string_view shown) {
    std::vector<Shown> out;
    for (const RingField& field : pages::velocityTable().ring) {
      out.emplace_back(field.name, shown);
    }
    return out;
  }

  // The page as ResetVelocity leaves it after one alert.
  void expectResetOnce() {
    EXPECT_EQ(platform.beeps, 1);
    EXPECT_EQ(platform.dialogs, std::vector<std::u16string>{u"formmaxvel"});
    EXPECT_EQ(page(), pageShowing(u"0"));
    EXPECT_EQ(model.form().focus(), &box(u"V_msg"));
    for (const RingField& field : pages::velocityTable().ring) {
      EXPECT_EQ(box(field.name).marked(), field.name == u"V_msg") << narrow(field.name);
    }
    EXPECT_EQ(box(u"V_msg").selStart(), 0);
    EXPECT_EQ(box(u"V_msg").selLength(), 0);
    EXPECT_EQ(model.base(u"baseVelocity"), 0.0);
    EXPECT_EQ(platform.numLocks, 0);
  }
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

struct Conversion {
  const char* name;
  std::u16string field;
  std::u16string typed;
  std::vector<Shown> shown;
};

void PrintTo(const Conversion& c, std::ostream* os) { *os << c.name; }

class VelocityConversion : public VelocityTest, public ::testing::WithParamInterface<Conversion> {};

TEST_P(VelocityConversion, ShowsTheEquivalents) {
  const Conversion& c = GetParam();
  typeInto(c.field, c.typed);
  EXPECT_EQ(texts(c.shown), c.shown);
  EXPECT_EQ(text(c.field), c.typed);
  EXPECT_EQ(platform.beeps, 0);
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(
    Page, VelocityConversion,
    ::testing::Values(
        Conversion{"SixtyMetresPerMinute",        u"V_mmin",  u"60",      {{u"V_msg", u"1"}, {u"V_mh", u"3600"}}},
        Conversion{"OneFootPerMinute",            u"V_ftmin", u"1",       {{u"V_fth", u"60"}, {u"V_ftsg", u"0.01666666"}}},
        Conversion{"TheMostPasses",               u"V_msg",   u"9999999", {{u"V_mmin", u"599999940"}, {u"V_mmh", u"35999996400000"}}},
        Conversion{"OneMillimetrePerHourPasses",  u"V_mmh",   u"1",       {{u"V_mmin", u"0.0000166666"}, {u"V_msg", u"0.00000027"}}},
        Conversion{"ExponentTyped",               u"V_cmmin", u"1e2",     {{u"V_mmin", u"1"}, {u"V_msg", u"0.01666666"}}}),
    [](const auto& info) { return std::string(info.param.name); });
// clang-format on

// The to-base rules run left to right as written; each case is one where another order gives
// another double.
struct ToBase {
  const char* name;
  std::u16string field;
  std::u16string typed;
  double base;
  double otherOrder;
};

void PrintTo(const ToBase& c, std::ostream* os) { *os << c.name; }

class VelocityToBase : public VelocityTest, public ::testing::WithParamInterface<ToBase> {};

TEST_P(VelocityToBase, KeepsTheOrderOfOperations) {
  const ToBase& c = GetParam();
  ASSERT_NE(c.base, c.otherOrder);
  typeInto(c.field, c.typed);
  EXPECT_EQ(model.base(u"baseVelocity"), c.base);
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(
    Page, VelocityToBase,
    ::testing::Values(
        ToBase{"FeetPerMinuteGiveTheStoredFootFactor", u"V_ftmin", u"1",  kFoot,                      0.3048},
        ToBase{"FeetPerSecondThroughInchesAndTwelve",  u"V_ftsg",  u"1",  1.0 * 60 * 0.0254 * 12,     60 * kFoot},
        ToBase{"FeetPerHourDivideLast",                u"V_fth",   u"3",  3.0 * 0.0254 * 12 / 60,     3.0 / 60 * 0.0254 * 12},
        ToBase{"InchesPerHourByTheQuotientFirst",      u"V_inh",   u"23", 23 * (1.0 / 60) * 0.0254,   23.0 / 60 * 0.0254},
        ToBase{"MillimetresPerHourInTwoDivisions",     u"V_mmh",   u"43", 43.0 / 1000 / 60,           43.0 / 60000},
        ToBase{"MillimetresPerSecondMultiplyFirst",    u"V_mmsg",  u"11", 11.0 * 60 / 1000,           11 * (60.0 / 1000)}),
    [](const auto& info) { return std::string(info.param.name); });
// clang-format on

class VelocityZero : public VelocityTest, public ::testing::WithParamInterface<std::u16string> {};

TEST_P(VelocityZero, ShowsZeroEverywhereWithoutAlert) {
  typeInto(GetParam(), u"0");
  EXPECT_EQ(page(), pageShowing(u"0"));
  EXPECT_EQ(platform.beeps, 0);
}

INSTANTIATE_TEST_SUITE_P(Page, VelocityZero, ::testing::ValuesIn([] {
                           std::vector<std::u16string> names;
                           for (const RingField& field : pages::velocityTable().ring) {
                             names.emplace_back(field.name);
                           }
                           return names;
                         }()),
                         [](const auto& info) { return narrow(info.param); });

// A value that breaks a limit: no alert while `before` is typed, one at `trigger`.
struct Alert {
  const char* name;
  std::u16string field;
  std::u16string before;
  std::u16string trigger;
};

void PrintTo(const Alert& c, std::ostream* os) { *os << c.name; }

class VelocityAlert : public VelocityTest, public ::testing::WithParamInterface<Alert> {};

TEST_P(VelocityAlert, AlertsAtTheKeyThatBreaksTheLimitAndZeroesThePage) {
  const Alert& c = GetParam();
  typeInto(c.field, c.before);
  EXPECT_EQ(platform.beeps, 0);
  type(c.trigger);
  expectResetOnce();
}

TEST_P(VelocityAlert, AlertsAgainAfterTheFirstAlert) {
  const Alert& c = GetParam();
  typeInto(c.field, c.before + c.trigger);
  model.form().setFocus(nullptr);
  platform.beeps = 0;
  platform.dialogs.clear();
  typeInto(c.field, c.before + c.trigger);
  expectResetOnce();
}

TEST_P(VelocityAlert, AlertsOnceOnAPageThatAlreadyShowsZeros) {
  const Alert& c = GetParam();
  typeInto(u"V_mmin", u"0");
  ASSERT_EQ(page(), pageShowing(u"0"));
  model.form().setFocus(nullptr);
  typeInto(c.field, c.before + c.trigger);
  expectResetOnce();
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(
    Page, VelocityAlert,
    ::testing::Values(
        Alert{"MetresPerSecondAboveTheMost",         u"V_msg",   u"1000000",       u"0"},
        Alert{"MetresPerMinuteAboveTheMost",         u"V_mmin",  u"60000000",      u"0"},
        Alert{"FourteenNinesInMillimetresPerHour",   u"V_mmh",   u"9999999999999", u"9"},
        Alert{"HalfAMillimetrePerHour",              u"V_mmh",   u"0.",            u"5"},
        Alert{"TenthOfAMicrometrePerSecondInMetres", u"V_msg",   u"0.000000",      u"1"},
        Alert{"NegativeMillimetresPerHour",          u"V_mmh",   u"-",             u"1"},
        Alert{"NegativeMetresPerSecond",             u"V_msg",   u"-",             u"1"},
        Alert{"NegativeCentimetresPerSecond",        u"V_cmsg",  u"-",             u"1"},
        Alert{"NegativeFeetPerHour",                 u"V_fth",   u"-",             u"1"}),
    [](const auto& info) { return std::string(info.param.name); });
// clang-format on

TEST_F(VelocityTest, BelowTheLeastTheMillimetreFieldShowsZeroBehindTheDialog) {
  std::vector<Shown> behindDialog;
  const DialogLayout* shown = nullptr;
  platform.whileDialogOpen = [&](const DialogLayout& dialog) {
    shown = &dialog;
    behindDialog = texts({{u"V_mmh", u""}, {u"V_mmin", u""}});
  };
  typeInto(u"V_mmh", u"0.5");
  const std::vector<Shown> expected{{u"V_mmh", u"0"}, {u"V_mmin", u"0"}};
  EXPECT_EQ(behindDialog, expected);
  ASSERT_NE(shown, nullptr);
  EXPECT_FALSE(shown->ownedByMainWindow);
  ASSERT_EQ(shown->labels.size(), 2u);
  EXPECT_EQ(shown->labels[0].caption,
            u"El valor máximo que puede convertir este programa es 9.999.999 m/sg");
  EXPECT_EQ(shown->labels[1].caption,
            u"El valor mínimo que puede convertir este programa es 1mm/hora");
  expectResetOnce();
}

TEST_F(VelocityTest, AboveTheMostTheTypedTextStaysBehindTheDialog) {
  std::u16string behindDialog;
  platform.whileDialogOpen = [&](const DialogLayout&) { behindDialog = text(u"V_msg"); };
  typeInto(u"V_msg", u"10000000");
  EXPECT_EQ(behindDialog, u"10000000");
  expectResetOnce();
}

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

TEST_F(VelocityTest, AfterTheAlertTheNextKeyStartsANewConversion) {
  typeInto(u"V_msg", u"10000000");
  type(u"2");  // the reset left "0" with the caret before it
  EXPECT_EQ(text(u"V_msg"), u"20");
  EXPECT_EQ(text(u"V_mmin"), u"1200");
  EXPECT_EQ(platform.beeps, 1);
}

class VelocityComma : public VelocityTest {
 protected:
  VelocityComma() : VelocityTest(Regional::comma()) {}
};

// The leading reading of "0,36" is 0; the strict reading sees 0.36.
TEST_F(VelocityComma, AWrittenFractionOfAMillimetrePerHourMeetsTheStrictTest) {
  typeInto(u"V_msg", u"0.0000001");
  expectResetOnce();
}

TEST_F(VelocityComma, ATypedFractionWithTheRegionalSeparatorMeetsTheStrictTest) {
  typeInto(u"V_mmh", u"0,5");
  expectResetOnce();
}

TEST_F(VelocityComma, ResultsCarryTheComma) {
  typeInto(u"V_msg", u"1.5");
  EXPECT_EQ(text(u"V_mmin"), u"90");
  EXPECT_EQ(text(u"V_cmsg"), u"150");
  EXPECT_EQ(text(u"V_insg"), u"59,0551181");
}

}  // namespace
}  // namespace mudatron
