// The command line against the window: for the same typing, every text the command line writes,
// cut to its field's width, is the text the window's field shows. The window here is the model
// of the whole window on a recording platform, typed into key by key as its own tests do.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "cli/catalogue.h"
#include "cli/conversion.h"
#include "cli/failure.h"
#include "cli/number_argument.h"
#include "cli/text.h"
#include "pages/main_model.h"
#include "pages/page_fixture.h"

namespace mudatron {
namespace {

using cli::Shown;

std::string narrow(std::u16string_view text) { return {text.begin(), text.end()}; }

cli::Number number(std::u16string_view text, const Regional& regional) {
  return cli::readNumber("VALOR", text, regional);
}

std::u16string cut(std::u16string_view text, int maxLength) {
  return std::u16string(text.substr(0, static_cast<std::size_t>(maxLength)));
}

int maxLengthOf(const cli::Page& page, std::u16string_view field) {
  for (const RingField& row : page.table().ring) {
    if (row.name == field) return row.maxLength;
  }
  return 0;
}

struct Typing {
  const char* name;
  std::u16string_view page;
  std::u16string unit;
  std::u16string typed;
  bool comma = false;  // under ", . €" rather than ". , €"
};

void PrintTo(const Typing& typing, std::ostream* os) { *os << typing.name; }

class SameAsTheWindow : public testing::PageTest, public ::testing::WithParamInterface<Typing> {
 protected:
  SameAsTheWindow() : testing::PageTest(GetParam().comma ? Regional::comma() : Regional::point()) {}
};

// The window's user types the number with ".", as its hint strip asks; the command line types
// the form every reading of the page reads alike, and shows every other field as the window does.
TEST_P(SameAsTheWindow, EveryFieldCutToItsWidthIsTheWindowsText) {
  const Typing& typing = GetParam();
  const cli::Page* page = cli::findPage(typing.page);
  ASSERT_NE(page, nullptr);
  typeInto(typing.unit, typing.typed);
  ASSERT_TRUE(platform.dialogs.empty()) << "the window raised a limit alert";

  const cli::Number value = number(typing.typed, platform.regional());
  const std::vector<Shown> fields = cli::convert(*page, typing.unit, value, platform.regional());

  ASSERT_EQ(fields.size(), page->table().ring.size());
  for (std::size_t i = 0; i < fields.size(); ++i) {
    const Shown& field = fields[i];
    SCOPED_TRACE(narrow(field.name));
    EXPECT_EQ(field.name, page->table().ring[i].name);  // in ring order
    if (field.name == typing.unit) {
      EXPECT_EQ(field.window, value.typed);
      continue;
    }
    EXPECT_EQ(cut(field.text, maxLengthOf(*page, field.name)), text(field.name));
    EXPECT_EQ(field.window, text(field.name));
  }
}

// For each page, values whose texts the window's own tests know, and values whose displays
// are longer than their fields.
// clang-format off
INSTANTIATE_TEST_SUITE_P(
    Pages, SameAsTheWindow,
    ::testing::Values(
        Typing{"OneBar",                    u"presion",     u"Bar",     u"1"},
        Typing{"TwoAndAHalfBar",            u"presion",     u"Bar",     u"2.5"},
        Typing{"OneAtmosphere",             u"presion",     u"Atm",     u"1"},
        Typing{"JustBelowTheMostMPa",       u"presion",     u"MPa",     u"99999.9999"},
        Typing{"SmallKPa",                  u"presion",     u"KPa",     u"0.00000001"},
        Typing{"PressureUnderCommas",       u"presion",     u"Psi",     u"14.5",      true},
        Typing{"SmallPressureUnderCommas",  u"presion",     u"KPa",     u"0.0025",    true},
        Typing{"BoilingCelsius",            u"temperatura", u"TºC",     u"100"},
        Typing{"BodyFahrenheit",            u"temperatura", u"TºF",     u"98.6"},
        Typing{"FahrenheitUnderCommas",     u"temperatura", u"TºF",     u"-460",      true},
        Typing{"SixtyLitresPerMinute",      u"caudal",      u"C_litm",  u"60"},
        Typing{"CubicFeetPerHour",          u"caudal",      u"C_litm",  u"453"},
        Typing{"OneUsGallonPerMinute",      u"caudal",      u"C_GUm",   u"1"},
        Typing{"SixtyMetresPerMinute",      u"velocidad",   u"V_mmin",  u"60"},
        Typing{"FeetPerSecond",             u"velocidad",   u"V_ftsg",  u"3.3"},
        Typing{"OneKilogram",               u"peso",        u"W_K",     u"1"},
        Typing{"SixteenOunces",             u"peso",        u"W_O",     u"16"},
        Typing{"ThousandPesetas",           u"peseta",      u"Peseta",  u"1000"},
        Typing{"TheRateItself",             u"peseta",      u"Peseta",  u"166.386"},
        Typing{"LargestNegativePesetas",    u"peseta",      u"Peseta",  u"-9999999999999"},
        Typing{"ThousandPesetasUnderCommas", u"peseta",     u"Peseta",  u"1000",      true},
        Typing{"ExponentEuros",             u"peseta",      u"Euro",    u"1e3"}),
    [](const auto& info) { return std::string(info.param.name); });
// clang-format on

// The whole displays, where the window shows their first characters only.
struct Whole {
  const char* name;
  std::u16string_view page;
  std::u16string unit;
  std::u16string typed;
  std::u16string field;
  std::u16string text;    // the whole display
  std::u16string number;  // as JSON writes it
  bool comma = false;
};

void PrintTo(const Whole& whole, std::ostream* os) { *os << whole.name; }

class WholeDisplay : public ::testing::TestWithParam<Whole> {};

TEST_P(WholeDisplay, KeepsEveryDigitOfTheDisplay) {
  const Whole& c = GetParam();
  const Regional regional = c.comma ? Regional::comma() : Regional::point();
  const std::vector<Shown> fields =
      cli::convert(*cli::findPage(c.page), c.unit, number(c.typed, regional), regional);
  for (const Shown& field : fields) {
    if (field.name != c.field) continue;
    EXPECT_EQ(field.text, c.text);
    EXPECT_EQ(field.number, c.number);
    return;
  }
  ADD_FAILURE() << "no such field";
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(
    Pages, WholeDisplay,
    ::testing::Values(
        Whole{"GramsPerSquareCentimetre", u"presion",     u"Bar",    u"1",        u"grcm2",   u"1019.71621297793", u"1019.71621297793"},
        Whole{"FeetOfWater",              u"presion",     u"Bar",    u"1",        u"FtH2O60", u"33.4879166666667", u"33.4879166666667"},
        Whole{"WaterColumnPastItsWidth",  u"presion",     u"MPa",    u"99999.9999", u"mmH2O20", u"10215499989.7845", u"10215499989.7845"},
        Whole{"EurosOfAThousandPesetas",  u"peseta",      u"Peseta", u"1000",     u"Euro",    u"6.01012104383782", u"6.01012104383782"},
        Whole{"EurosUnderCommas",         u"peseta",      u"Peseta", u"1000",     u"Euro",    u"6,01012104383782", u"6.01012104383782", true},
        Whole{"TypedFieldShowsTheTyping", u"peseta",      u"Euro",   u"1e3",      u"Euro",    u"1e3",              u"1000"},
        Whole{"TypedFieldUnderCommas",    u"temperatura", u"TºC",    u"-40.5",    u"TºC",     u"-40,5",            u"-40.5", true},
        Whole{"TypedWithTheRegionalMark", u"temperatura", u"TºC",    u"-40,5",    u"TºR",     u"-32,4",            u"-32.4", true},
        Whole{"ReaumurUnderCommas",       u"temperatura", u"TºC",    u"-40.5",    u"TºR",     u"-32,4",            u"-32.4", true}),
    [](const auto& info) { return std::string(info.param.name); });
// clang-format on

// ---- The scaling page ----

cli::Ranges ranges(std::u16string_view signalMin, std::u16string_view signalMax,
                   std::u16string_view unitsMin, std::u16string_view unitsMax,
                   const Regional& regional = Regional::point()) {
  return {number(signalMin, regional), number(signalMax, regional), number(unitsMin, regional),
          number(unitsMax, regional)};
}

class ScalingAgreement : public testing::PageTest {};

TEST_F(ScalingAgreement, ASignalValueShowsWhatTheWindowShowsWhole) {
  typeInto(u"Z_SX", u"4.1");
  const cli::ScaledRow row = cli::scaleSignal(
      ranges(u"4", u"20", u"0", u"100"), number(u"4.1", platform.regional()), platform.regional());
  EXPECT_EQ(row.units.text, u"0.624999999999998");
  EXPECT_EQ(cut(row.units.text, 10), text(u"Z_UX"));
  EXPECT_EQ(row.units.window, text(u"Z_UX"));
  EXPECT_EQ(row.signal.text, u"4.1");
}

TEST_F(ScalingAgreement, AnEngineeringValueInExponentForm) {
  typeInto(u"Z_UX", u"1e20");
  const cli::ScaledRow row = cli::scaleUnits(
      ranges(u"4", u"20", u"0", u"100"), number(u"1e20", platform.regional()), platform.regional());
  EXPECT_EQ(row.signal.text, u"1.6E+19");
  EXPECT_EQ(row.signal.text, text(u"Z_SX"));
  EXPECT_EQ(row.units.number, u"1E+20");  // the typed value as the page reads it
}

TEST_F(ScalingAgreement, OtherRangesAreTypedAsTheUserTypesThem) {
  for (const auto& [field, typed] : {std::pair{u"Z_SMin", u"0"}, std::pair{u"Z_SMax", u"10"},
                                     std::pair{u"Z_UMin", u"-50"}, std::pair{u"Z_UMax", u"150"}}) {
    focus(field);
    box(field).edit(u"", 0, 0);
    type(typed);
  }
  typeInto(u"Z_SX", u"3.3");
  const cli::ScaledRow row =
      cli::scaleSignal(ranges(u"0", u"10", u"-50", u"150"), number(u"3.3", platform.regional()),
                       platform.regional());
  EXPECT_EQ(row.units.text, u"16");
  EXPECT_EQ(row.units.text, text(u"Z_UX"));
}

TEST(CalibrationTable, FivePointsOfFourToTwentyMilliamperes) {
  const auto rows = cli::calibrationTable(ranges(u"4", u"20", u"0", u"100"), 5, Regional::point());
  std::vector<std::vector<std::u16string>> shown;
  for (const cli::ScaledRow& row : rows) {
    shown.push_back({row.percent.text, row.signal.text, row.units.text});
  }
  EXPECT_EQ(shown, (std::vector<std::vector<std::u16string>>{{u"0", u"4", u"0"},
                                                             {u"25", u"8", u"25"},
                                                             {u"50", u"12", u"50"},
                                                             {u"75", u"16", u"75"},
                                                             {u"100", u"20", u"100"}}));
}

// Every point is the engineering value the window gives for the signal the table lists; the
// ends are the ends of the ranges exactly, even where the steps between them are not.
TEST(CalibrationTable, EveryPointIsWhatTheWindowGivesForItsSignal) {
  const auto rows = cli::calibrationTable(ranges(u"4", u"20", u"-30", u"70.3", Regional::comma()),
                                          7, Regional::comma());
  ASSERT_EQ(rows.size(), 7u);
  EXPECT_EQ(rows.front().signal.text, u"4");
  EXPECT_EQ(rows.front().units.text, u"-30");
  EXPECT_EQ(rows.back().signal.text, u"20");
  EXPECT_EQ(rows.back().units.text, u"70,3");
  EXPECT_EQ(rows[1].percent.text, u"16,6666666666667");
  EXPECT_EQ(rows[1].percent.number, u"16.6666666666667");
  for (const cli::ScaledRow& row : rows) {
    testing::RecordingPlatform platform(Regional::comma());
    pages::MainModel model(platform);
    for (const auto& [field, typed] :
         {std::pair{u"Z_UMin", u"-30"}, std::pair{u"Z_UMax", u"70.3"}}) {
      model.form().setFocus(model.form().find(field));
      model.form().find(field)->edit(typed, 0, 0);
    }
    TextBox& signal = *model.form().find(u"Z_SX");
    model.form().setFocus(&signal);
    signal.edit(row.signal.number, 0, 0);
    EXPECT_EQ(cut(row.units.text, 10), model.form().find(u"Z_UX")->text())
        << narrow(row.signal.number);
  }
}

// A low end of the result's range with a fraction, under a decimal comma: the page reads that
// end in the regional format, where the window's user typing "0.5" gets 5. The command line
// gets the number its user wrote.
TEST(ScalingUnderCommas, ALowEndWithAFractionIsTheNumberWritten) {
  for (const std::u16string_view low : {u"0.5", u"0,5"}) {
    const cli::ScaledRow row =
        cli::scaleSignal(ranges(u"4", u"20", low, u"100", Regional::comma()),
                         number(u"12", Regional::comma()), Regional::comma());
    EXPECT_EQ(row.units.text, u"50,25") << narrow(low);
    EXPECT_EQ(row.units.number, u"50.25");
  }
}

// ---- What the window refuses, the command line refuses ----

struct Refused {
  const char* name;
  std::u16string_view page;
  std::u16string unit;
  std::u16string typed;
  int status;
  std::u16string dialog = {};  // for a limit: the dialog the window shows
};

void PrintTo(const Refused& refused, std::ostream* os) { *os << refused.name; }

class RefusedLikeTheWindow : public testing::PageTest,
                             public ::testing::WithParamInterface<Refused> {};

std::string dialogText(std::u16string_view name) {
  for (const PageLayout* page : pages::MainModel::layouts()) {
    for (const DialogLayout* dialog : page->dialogs) {
      if (dialog->name != name) continue;
      std::string text;
      for (const LabelLayout& label : dialog->labels) {
        if (!text.empty()) text += '\n';
        text += cli::toUtf8(label.caption);
      }
      return text;
    }
  }
  return "Desbordamiento";
}

TEST_P(RefusedLikeTheWindow, GivesNoTextsAndSaysWhy) {
  const Refused& c = GetParam();
  typeInto(c.unit, c.typed);
  try {
    cli::convert(*cli::findPage(c.page), c.unit, number(c.typed, Regional::point()),
                 Regional::point());
    ADD_FAILURE() << "converted";
  } catch (const cli::Failure& failure) {
    EXPECT_EQ(failure.status, c.status);
    EXPECT_EQ(failure.message, dialogText(c.dialog));
    // The window showed the same dialog for the same typing, key by key.
    if (!c.dialog.empty()) {
      EXPECT_EQ(platform.dialogs, std::vector<std::u16string>{c.dialog});
    }
  }
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(
    Pages, RefusedLikeTheWindow,
    ::testing::Values(
        Refused{"TheMostMPa",                 u"presion",     u"MPa",    u"100000",        cli::kBeyondLimits, u"formpremax"},
        Refused{"AMillionBar",                u"presion",     u"Bar",    u"1000000",       cli::kBeyondLimits, u"formpremax"},
        Refused{"BelowOneAtmosphereOfVacuum", u"presion",     u"Atm",    u"-1.0001",       cli::kBeyondLimits, u"formpremin"},
        Refused{"BelowTheLeastPascal",        u"presion",     u"Pa",     u"0.00009",       cli::kBeyondLimits, u"formpremin"},
        Refused{"BelowAbsoluteZero",          u"temperatura", u"TºC",    u"-274",          cli::kBeyondLimits, u"Formtempmin"},
        Refused{"AboveTheMostFlow",           u"caudal",      u"C_m3s",  u"10001",         cli::kBeyondLimits, u"formcaudalmin"},
        Refused{"BelowOneMillimetrePerHour",  u"velocidad",   u"V_mmh",  u"0.5",           cli::kBeyondLimits, u"formmaxvel"},
        Refused{"NegativeWeight",             u"peso",        u"W_L",    u"-1",            cli::kBeyondLimits, u"formmaxweight"},
        Refused{"AboveTheMostPesetas",        u"peseta",      u"Peseta", u"10000000001",   cli::kBeyondLimits, u"formmaxpeseta"},
        Refused{"EurosAboveTheMostPesetas",   u"peseta",      u"Euro",   u"60101211",      cli::kBeyondLimits, u"formmaxpeseta"},
        // 1e28 bar is within the strict reading, but the pascal field's display overflows.
        Refused{"DisplayOverflows",           u"presion",     u"Bar",    u"1e28",          cli::kBeyondLimits},
        // Beyond the strict reading: the window leaves every other field as it was.
        Refused{"BeyondTheStrictReading",     u"peseta",      u"Euro",   u"1e29",          cli::kBeyondLimits},
        Refused{"BeyondTheDoubleRange",       u"peseta",      u"Euro",   u"1e400",         cli::kBeyondLimits}),
    [](const auto& info) { return std::string(info.param.name); });
// clang-format on

TEST(ScalingRefusals, EqualEndsOfTheTypedValuesRange) {
  try {
    cli::scaleSignal(ranges(u"4", u"4.0", u"0", u"100"), number(u"5", Regional::point()),
                     Regional::point());
    ADD_FAILURE() << "scaled";
  } catch (const cli::Failure& failure) {
    EXPECT_EQ(failure.status, cli::kBadArgument);
    EXPECT_EQ(failure.message,
              "el rango de la señal no tiene amplitud: SMIN y SMAX valen lo mismo");
  }
}

TEST(ScalingRefusals, AResultBeyondTheDoubleRangeOverflows) {
  try {
    cli::scaleSignal(ranges(u"0", u"1e-300", u"0", u"1e300"), number(u"1", Regional::point()),
                     Regional::point());
    ADD_FAILURE() << "scaled";
  } catch (const cli::Failure& failure) {
    EXPECT_EQ(failure.status, cli::kBeyondLimits);
    EXPECT_EQ(failure.message, "Desbordamiento");
  }
}

}  // namespace
}  // namespace mudatron
