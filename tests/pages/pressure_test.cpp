/*
 * Types values into the pressure page's ring of fields and checks the converted texts, the limit
 * alerts and their dialogs. The base value is in bar: a key turns the typed field into bar, and
 * the pass then rewrites the other fields from it in ring order, stopping where a limit breaks or
 * a number can't be displayed. Most cases are rows that onPage ties to kPressureUpper or
 * kPressureLower, according to the reset they expect, and that feed the shared Ring suites. The
 * tests written out here cover the empty start, a lone minus sign and an overflow.
 */
#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "pages/pages.h"
#include "ring_page_fixture.h"

namespace mudatron {
namespace {

using testing::onPage;
using testing::PageTest;
using testing::RingAlert;
using testing::RowName;
using Alert = testing::AlertRow;
using Conversion = testing::ConversionRow;
using testing::RingConversion;
using Dialog = testing::DialogRow;
using testing::RingDialog;
// Used by the rows where pascals come too close to zero: there the reset's "0" is left selected,
// so the next key replaces it.
constexpr auto kSelected = testing::ZeroAfter::kSelected;
// Spelled out only in a row that must also set the value after it, the one that turns on the
// decimal comma.
constexpr auto kCaretBefore = testing::ZeroAfter::kCaretBefore;

// The pressure fields in ring order.
constexpr std::array<std::u16string_view, 21> kPressureFields{
    u"Pa",      u"KPa",     u"MPa",     u"Atm",     u"grcm2", u"Kgcm2", u"mmH2O20",
    u"cmH2O20", u"mH2O20",  u"mmH2O4",  u"cmH2O4",  u"mH2O4", u"mmHg",  u"Psi",
    u"InH2O60", u"FtH2O60", u"InH2O20", u"FtH2O20", u"InHg",  u"mBar",  u"Bar"};

// The page with each of its resets: ResetPressureMax above the most, ResetPressureMin below
// -1 atmosphere and for pascals too close to zero.
constexpr testing::RingPageInfo kPressureUpper{.table = pages::pressureTable,
                                               .baseName = u"basePressure",
                                               .dialog = u"formpremax",
                                               .resetField = u"MPa",
                                               .zeroField = u"Bar"};
// Same table and base value as kPressureUpper. Only the dialog and the field that takes the
// reset's zero differ, so a row listed under the wrong one of the two would expect the wrong
// dialog.
constexpr testing::RingPageInfo kPressureLower{.table = pages::pressureTable,
                                               .baseName = u"basePressure",
                                               .dialog = u"formpremin",
                                               .resetField = u"Atm",
                                               .zeroField = u"Bar"};

class PressureTest : public PageTest {
 protected:
  // The tests built on this class run with the decimal point; the comma cases are rows whose last
  // value is true.
  explicit PressureTest(Regional regional = Regional::point()) : PageTest(regional) {}
};

// ---- Conversions that stay within the limits ----

// clang-format off
// One bar into every unit: the from-base rules, each cut to 12 characters.
INSTANTIATE_TEST_SUITE_P(
    OneBar, RingConversion,
    ::testing::ValuesIn(onPage(kPressureUpper, {
        Conversion{"InEveryUnit", u"Bar", u"1", {
            {u"Pa", u"100000"},         {u"KPa", u"100"},             {u"MPa", u"0.1"},
            {u"Atm", u"0.986923"},      {u"grcm2", u"1019.7162129"},  {u"Kgcm2", u"1.0197162129"},
            {u"mmH2O20", u"10215.5"},   {u"cmH2O20", u"1021.55"},     {u"mH2O20", u"10.2155"},
            {u"mmH2O4", u"10197.162129"}, {u"cmH2O4", u"1019.7162129"}, {u"mH2O4", u"10.197162129"},
            {u"mmHg", u"750.06"},       {u"Psi", u"14.504"},          {u"InH2O60", u"401.855"},
            {u"FtH2O60", u"33.487916666"}, {u"InH2O20", u"402.18"},   {u"FtH2O20", u"33.515"},
            {u"InHg", u"29.53"},        {u"mBar", u"1000"},           {u"Bar", u"1"}}}})),
    RowName());

// Every field's to-base rule, seen in Bar.
INSTANTIATE_TEST_SUITE_P(
    IntoBar, RingConversion,
    ::testing::ValuesIn(onPage(kPressureUpper, {
        Conversion{"Pa",      u"Pa",      u"100000",  {{u"Bar", u"1"}}},
        Conversion{"KPa",     u"KPa",     u"100",     {{u"Bar", u"1"}}},
        Conversion{"MPa",     u"MPa",     u"1",       {{u"Bar", u"10"}}},
        Conversion{"Atm",     u"Atm",     u"1",       {{u"Bar", u"1.01325"}}},
        Conversion{"grcm2",   u"grcm2",   u"1000",    {{u"Bar", u"0.980665"}}},
        Conversion{"Kgcm2",   u"Kgcm2",   u"1",       {{u"Bar", u"0.980665"}}},
        Conversion{"mmH2O20", u"mmH2O20", u"10215.5", {{u"Bar", u"1"}}},
        Conversion{"cmH2O20", u"cmH2O20", u"1021.55", {{u"Bar", u"1"}}},
        Conversion{"mH2O20",  u"mH2O20",  u"10.2155", {{u"Bar", u"1"}}},
        Conversion{"mmH2O4",  u"mmH2O4",  u"10000",   {{u"Bar", u"0.980665"}}},
        Conversion{"cmH2O4",  u"cmH2O4",  u"1000",    {{u"Bar", u"0.980665"}}},
        Conversion{"mH2O4",   u"mH2O4",   u"10",      {{u"Bar", u"0.980665"}}},
        Conversion{"mmHg",    u"mmHg",    u"1000",    {{u"Bar", u"1.333"}}},
        Conversion{"Psi",     u"Psi",     u"100",     {{u"Bar", u"6.8948"}}},
        Conversion{"InH2O60", u"InH2O60", u"401.855", {{u"Bar", u"1"}}},
        Conversion{"FtH2O60", u"FtH2O60", u"401.855", {{u"Bar", u"12"}}},
        Conversion{"InH2O20", u"InH2O20", u"402.18",  {{u"Bar", u"1"}}},
        Conversion{"FtH2O20", u"FtH2O20", u"402.18",  {{u"Bar", u"12"}}},
        Conversion{"InHg",    u"InHg",    u"29.53",   {{u"Bar", u"1"}}},
        Conversion{"mBar",    u"mBar",    u"1000",    {{u"Bar", u"1"}}}})),
    RowName());

// The factors of Atm, mmHg and Psi are rounded separately in each direction, so one
// atmosphere is not 760 mmHg.
INSTANTIATE_TEST_SUITE_P(
    OneAtmosphere, RingConversion,
    ::testing::ValuesIn(onPage(kPressureUpper, {
        Conversion{"InBarPascalsMercuryAndPsi", u"Atm", u"1", {
            {u"Bar", u"1.01325"}, {u"Pa", u"101325"}, {u"mmHg", u"759.998295"}, {u"Psi", u"14.696178"}}}})),
    RowName());

// Values at or just inside a limit, and the regional separator in written texts.
INSTANTIATE_TEST_SUITE_P(
    Limits, RingConversion,
    ::testing::ValuesIn(onPage(kPressureUpper, {
        Conversion{"LargestMPaCutWithTheSeparatorLast", u"MPa", u"99999.9999",   {{u"mmH2O20", u"10215499989."}}},
        Conversion{"LargestMPaReachedFromKPa",          u"KPa", u"99999999.999", {{u"MPa", u"99999.999999"}}},
        Conversion{"MinusOneAtmosphere",                u"Atm", u"-1",           {{u"Bar", u"-1.01325"}}},
        Conversion{"SmallestPascals",                   u"Pa",  u"0.0001",       {{u"Bar", u"0.000000001"}}},
        Conversion{"SmallestNegativePascals",           u"Pa",  u"-0.0001",      {{u"Bar", u"-0.000000001"}}},
        Conversion{"SmallestPascalsFromBar",            u"Bar", u"0.000000001",  {{u"Pa", u"0.0001"}}},
        Conversion{"TinyKPaEndsThePassAtPa",            u"KPa", u"0.00000001",   {{u"Pa", u"0.00001"}}},
        Conversion{"CommaInResults",                    u"Bar", u"1",            {{u"grcm2", u"1019,7162129"}}, true},
        Conversion{"CommaLeftLastByTheCut",             u"MPa", u"99999.9999",   {{u"mmH2O20", u"10215499989,"}}, true},
        Conversion{"CommaAtmReadsAsMinusOne",           u"Atm", u"-1,5",         {{u"Bar", u"-1,01325"}}, true},
        Conversion{"CommaWrittenAtmReadsAsMinusOne",    u"Bar", u"-2",           {{u"Atm", u"-1,973846"}}, true}})),
    RowName());
// clang-format on

// ---- The limit alerts ----

// clang-format off
INSTANTIATE_TEST_SUITE_P(
    PressureUpper, RingAlert,
    ::testing::ValuesIn(onPage(kPressureUpper, {
        Alert{"HundredThousandMPa",          u"MPa", u"10000",    u"0"},
        Alert{"MillionBarReachesMPa",        u"Bar", u"100000",   u"0"},
        Alert{"HundredMillionKPaReachesMPa", u"KPa", u"10000000", u"0"}})),
    RowName());

// The third value of a row is typed without an alert and the fourth is the key that breaks the
// limit. -1. bar is -0.986923 atm and passes, while -1.1 bar is about -1.086 atm. -1 psi passes,
// and -15 psi is about -1.02 atm. In pascals 0.0000 still reads as zero, which is allowed, and
// 0.00009 falls below 0.0001. The tiny bar and mBar rows both arrive at 0.00001 Pa.
INSTANTIATE_TEST_SUITE_P(
    PressureLower, RingAlert,
    ::testing::ValuesIn(onPage(kPressureLower, {
        Alert{"BelowMinusOneAtmosphere", u"Atm",  u"-1.000",      u"1"},
        Alert{"NegativeBarReachesAtm",   u"Bar",  u"-1.",         u"1"},
        Alert{"MinusTwoBarReachesAtm",   u"Bar",  u"-",           u"2"},
        Alert{"NegativePsiReachesAtm",   u"Psi",  u"-1",          u"5"},
        Alert{"NinetyMicroPascals",      u"Pa",   u"0.0000",      u"9", kSelected},
        Alert{"TenMicroPascals",         u"Pa",   u"0.0000",      u"1", kSelected},
        Alert{"NegativeMicroPascals",    u"Pa",   u"-0.0000",     u"5", kSelected},
        Alert{"TinyBarReachesPa",        u"Bar",  u"0.000000000", u"1", kSelected},
        Alert{"TinyMBarReachesPa",       u"mBar", u"0.000000",    u"1", kSelected},
        // -2.0 bar shows -1,973846 atm and passes; -2.03 bar shows -2,00345369 atm.
        Alert{"CommaAtmReadsAsMinusTwo", u"Bar",  u"-2.0",        u"3", kCaretBefore, true},
        Alert{"CommaMicroPascals",       u"Pa",   u"0.0000",      u"9", kSelected, true}})),
    RowName());
// clang-format on

// Both dialogs are owned by the window. The upper one opens when the pass reaches MPa, so the
// fields after it still show the previous key's values.
// clang-format off
INSTANTIATE_TEST_SUITE_P(
    PressureUpper, RingDialog,
    ::testing::ValuesIn(onPage(kPressureUpper, {
        Dialog{"MillionBarReachesMPa", u"Bar", u"1000000", true,
               {u"Ha sobrepasado el número mayor que puede convertir este programa,   99999.9999 MPa"},
               {{u"MPa", u"100000"}, {u"Atm", u"98692.3"}}}})),
    RowName());

// -1.000 still equals the limit, so the alert waits for the final 1. It comes from the typed field
// itself, which keeps its text behind the dialog. The dialog states both lower limits, although
// only the one in atmospheres is broken here.
INSTANTIATE_TEST_SUITE_P(
    PressureLower, RingDialog,
    ::testing::ValuesIn(onPage(kPressureLower, {
        Dialog{"BelowMinusOneAtmosphere", u"Atm", u"-1.0001", true,
               {u"La presión nunca puede ser menor de -1 Atmosfera.",
                u"La valor absoluto mínimo que puedeconvertir este programa es de 0.0001 Pascal"},
               {{u"Atm", u"-1.0001"}}}})),
    RowName());
// clang-format on

TEST_F(PressureTest, StartsEmptyWithNoBaseValue) {
  for (std::u16string_view name : kPressureFields) {
    EXPECT_EQ(text(name), u"");
    // The width behind the cut texts of the conversion rows: 1019.7162129 fills it exactly, and a
    // separator can end up as the last character.
    EXPECT_EQ(box(name).maxLength(), 12);
  }
  // No value at all, unlike the 0 that a lone minus sign gives.
  EXPECT_EQ(model.base(u"basePressure"), std::nullopt);
}

// ---- A lone minus sign ----

class PressureLoneMinus : public PressureTest,
                          public ::testing::WithParamInterface<std::u16string> {};

// A minus on its own sets the base value to 0 but must not spread that zero over the page. The
// first half checks that the other fields keep the conversion of 1 bar; the second types on and
// checks that a real number does rewrite them.
TEST_P(PressureLoneMinus, StaysAndRewritesNothing) {
  typeInto(u"Bar", u"1");
  // Leaving Bar makes the focus inside typeInto a fresh one even when Bar is the field under test,
  // so its text is selected and the minus replaces the 1 instead of following it.
  model.form().setFocus(nullptr);
  typeInto(GetParam(), u"-");
  EXPECT_EQ(text(GetParam()), u"-");
  EXPECT_EQ(model.base(u"basePressure"), 0);
  // When Bar is the field under test it shows its own minus; otherwise it still holds the 1 typed
  // at the start.
  EXPECT_EQ(text(u"Bar"), GetParam() == u"Bar" ? u"-" : u"1");
  EXPECT_EQ(text(u"mmHg"), u"750.06");
  EXPECT_EQ(platform.beeps, 0);
  // Continues after the minus. -0.05 stays inside the limits in all four units: the lowest
  // pressure is -0.05 MPa, about -0.49 atm, and -0.05 Pa is far enough from zero. -0.5 MPa would
  // already be below -1 atm and alert.
  type(u"0.05");
  EXPECT_EQ(text(GetParam()), u"-0.05");
  EXPECT_EQ(platform.beeps, 0);
  // Only the change is checked, because the new number depends on the unit typed into.
  EXPECT_NE(text(u"mmHg"), u"750.06");
}

INSTANTIATE_TEST_SUITE_P(Pressure, PressureLoneMinus,
                         ::testing::Values(u"Atm", u"Pa", u"MPa", u"Bar"), [](const auto& info) {
                           // Copies the name one character at a time from 16-bit to 8-bit, which
                           // keeps it intact because the field names are plain ASCII letters.
                           return std::string(info.param.begin(), info.param.end());
                         });

// ---- Failures ----

// 1e24 bar has no decimal display in pascals, so the pass ends at Bar's own ring step: no
// field changes and MPa's limit is never reached.
TEST_F(PressureTest, AnOverflowingDisplayEndsThePassBeforeTheLimit) {
  // The keys are read as 1, then 1e2, then 1e24. 100 bar is 10000000 Pa and 10 MPa, and those
  // texts stay because the last key writes no field.
  typeInto(u"Bar", u"1e24");
  // The base value is stored before the display fails, so it has moved on while the texts have
  // not.
  EXPECT_EQ(model.base(u"basePressure"), 1e24);
  EXPECT_EQ(text(u"Pa"), u"10000000");  // still the conversion of "1e2"
  EXPECT_EQ(text(u"MPa"), u"10");
  // 1e24 bar is far above the most allowed, but that test belongs to the MPa step, which the pass
  // doesn't reach.
  EXPECT_EQ(platform.beeps, 0);
}

}  // namespace
}  // namespace mudatron
