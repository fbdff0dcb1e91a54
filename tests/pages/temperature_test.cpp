#include <gtest/gtest.h>

#include <array>
#include <string>
#include <string_view>

#include "pages/pages.h"
#include "ring_page_fixture.h"

namespace mudatron {
namespace {

using testing::onPage;
using testing::PageTest;
using testing::RingAlert;
using testing::RowName;
using Alert = testing::AlertRow;
using Dialog = testing::DialogRow;
using testing::RingDialog;

Regional regionalOf(bool comma) { return comma ? Regional::comma() : Regional::point(); }

class TemperatureTest : public PageTest {
 protected:
  explicit TemperatureTest(Regional regional = Regional::point()) : PageTest(regional) {}

  void expectPage(std::u16string_view c, std::u16string_view f, std::u16string_view k,
                  std::u16string_view r) {
    EXPECT_EQ(text(u"TºC"), c);
    EXPECT_EQ(text(u"TºF"), f);
    EXPECT_EQ(text(u"TºK"), k);
    EXPECT_EQ(text(u"TºR"), r);
  }
};

// ---- Conversions within the limits ----

struct Conversion {
  const char* name;
  std::u16string field;
  std::u16string typed;
  std::u16string celsius;
  std::u16string fahrenheit;
  std::u16string kelvin;
  std::u16string reaumur;
  bool comma = false;
};

void PrintTo(const Conversion& c, std::ostream* os) { *os << c.name; }

class TemperatureConversion : public TemperatureTest,
                              public ::testing::WithParamInterface<Conversion> {
 protected:
  TemperatureConversion() : TemperatureTest(regionalOf(GetParam().comma)) {}
};

TEST_P(TemperatureConversion, ShowsEveryScaleWithoutAnAlert) {
  const Conversion& c = GetParam();
  typeInto(c.field, c.typed);
  expectPage(c.celsius, c.fahrenheit, c.kelvin, c.reaumur);
  EXPECT_EQ(platform.beeps, 0);
  EXPECT_TRUE(platform.dialogs.empty());
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(
    Temperature, TemperatureConversion,
    ::testing::Values(
        Conversion{"BoilingCelsius",         u"TºC", u"100",       u"100",        u"212",         u"373",       u"80"},
        Conversion{"BoilingReaumur",         u"TºR", u"80",        u"100",        u"212",         u"373",       u"80"},
        Conversion{"FreezingFahrenheit",     u"TºF", u"32",        u"0",          u"32",          u"273",       u"0"},
        Conversion{"MinusFortyFahrenheit",   u"TºF", u"-40",       u"-40",        u"-40",         u"233",       u"-32"},
        Conversion{"BodyFahrenheit",         u"TºF", u"98.6",      u"37",         u"98.6",        u"310",       u"29.6"},
        // The kelvin offset is the whole 273, so 0 K is exactly the lowest Celsius value.
        Conversion{"ZeroKelvin",             u"TºK", u"0",         u"-273",       u"-459.4",      u"0",         u"-218.4"},
        Conversion{"LowestCelsius",          u"TºC", u"-273",      u"-273",       u"-459.4",      u"0",         u"-218.4"},
        Conversion{"HighestCelsius",         u"TºC", u"99999999",  u"99999999",   u"180000030.2", u"100000272", u"79999999.2"},
        Conversion{"HighestFromKelvin",      u"TºK", u"100000272", u"99999999",   u"180000030.2", u"100000272", u"79999999.2"},
        // The written "-273,33333" reads as -273: the comma ends the leading number.
        Conversion{"CommaStopsTheLowerTest", u"TºF", u"-460",      u"-273,33333", u"-460",        u"-0,333333", u"-218,66666", true},
        Conversion{"CommaInResults",         u"TºF", u"98.6",      u"37",         u"98.6",        u"310",       u"29,6",       true}),
    [](const auto& info) { return std::string(info.param.name); });
// clang-format on

// ---- The limit alert ----

// ResetTemperature writes "0" into TºC and the ring converts it: the conversions of zero.
constexpr std::array<std::u16string_view, 4> kConversionsOfZero{u"0", u"32", u"273", u"0"};

// The page, with ResetTemperature as its reset.
constexpr testing::RingPageInfo kTemperature{.table = pages::temperatureTable,
                                             .baseName = u"baseTemperature",
                                             .dialog = u"Formtempmin",
                                             .resetField = u"TºC",
                                             .zeroField = u"TºC",
                                             .resetTexts = kConversionsOfZero};

// clang-format off
INSTANTIATE_TEST_SUITE_P(
    Temperature, RingAlert,
    ::testing::ValuesIn(onPage(kTemperature, {
        Alert{"BelowLowestCelsius",             u"TºC", u"-27",      u"4"},
        Alert{"AboveHighestCelsius",            u"TºC", u"10000000", u"0"},
        Alert{"MinusOneKelvin",                 u"TºK", u"-",        u"1"},
        Alert{"MinusFiveHundredFahrenheit",     u"TºF", u"-50",      u"0"},
        Alert{"PointKeepsTheFractionRead",      u"TºF", u"-46",      u"0"},
        Alert{"AboveHighestFromKelvin",         u"TºK", u"10000027", u"3"},
        Alert{"BelowLowestFromReaumur",         u"TºR", u"-21",      u"9"},
        Alert{"CommaStillAlertsBelowMinus273",  u"TºF", u"-50",      u"0", testing::ZeroAfter::kCaretBefore, true}})),
    RowName());
// clang-format on

// The dialog has no owner; behind it, the Celsius field shows what the pass wrote, cut to its
// 10 characters.
// clang-format off
INSTANTIATE_TEST_SUITE_P(
    Temperature, RingDialog,
    ::testing::ValuesIn(onPage(kTemperature, {
        Dialog{"BelowTheLeastFromFahrenheit", u"TºF", u"-500", false,
               {u"La temperatura no puede ser menor de -273 ºC",
                u"La temperatura máxima que puede convertir este programa es 99999999ºC"},
               {{u"TºC", u"-295.55555"}, {u"TºF", u"-500"}}}})),
    RowName());
// clang-format on

TEST_F(TemperatureTest, ALoneMinusInCelsiusStaysAndRewritesNothing) {
  typeInto(u"TºC", u"100");
  model.form().setFocus(nullptr);
  typeInto(u"TºC", u"-");
  expectPage(u"-", u"212", u"373", u"80");
  EXPECT_EQ(model.base(u"baseTemperature"), 0);
  EXPECT_EQ(platform.beeps, 0);
  type(u"40");
  expectPage(u"-40", u"-40", u"233", u"-32");
}

TEST_F(TemperatureTest, StartsEmptyWithNoBaseValue) {
  expectPage(u"", u"", u"", u"");
  EXPECT_EQ(model.base(u"baseTemperature"), std::nullopt);
}

}  // namespace
}  // namespace mudatron
