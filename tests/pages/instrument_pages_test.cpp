// The instrument pages as a technician uses them: values typed key by key into the window's
// model, checked against the published tables (NIST Monograph 175 for thermocouples, IEC 60751
// for RTDs) and the loop's worked examples.

#include <gtest/gtest.h>

#include <string>

#include "page_fixture.h"
#include "pages/instrument_model.h"

namespace mudatron {
namespace {

// The instrument window.
using InstrumentTest = testing::ModelTest<pages::InstrumentModel>;

// Values of NIST's ITS-90 tables (reference junction at 0 ºC), typed as a temperature.
struct TableRow {
  // Ends the test's name, so it must be unique and hold only letters, digits or underscores; a
  // minus is spelled out, as in TMinus200.
  const char* name;
  std::u16string celsius;
  std::u16string field;
  // Compared as text, so the number of decimals counts too: three for millivolts, two for TP_F.
  std::u16string expected;
};

class ThermocoupleTable : public InstrumentTest, public ::testing::WithParamInterface<TableRow> {};

// TP_UF keeps its starting value, so the readings hold for terminals at 0 ºC. The keys go in one
// at a time, and only the text after the last one is compared.
TEST_P(ThermocoupleTable, ReadingAtATemperature) {
  typeInto(u"TP_C", GetParam().celsius);
  EXPECT_EQ(text(GetParam().field), GetParam().expected);
}

// Each type has its own range: 1400 reads in mV_S but not in mV_K, and 500 reads in mV_K but not
// in mV_T.
INSTANTIATE_TEST_SUITE_P(
    Nist, ThermocoupleTable,
    ::testing::Values(
        TableRow{"K100", u"100", u"mV_K", u"4.096"}, TableRow{"K500", u"500", u"mV_K", u"20.644"},
        TableRow{"TMinus200", u"-200", u"mV_T", u"-5.603"},
        TableRow{"S1400", u"1400", u"mV_S", u"14.373"},
        TableRow{"B1200", u"1200", u"mV_B", u"6.786"}, TableRow{"J500", u"500", u"mV_J", u"27.393"},
        TableRow{"E500", u"500", u"mV_E", u"37.005"}, TableRow{"N500", u"500", u"mV_N", u"16.748"},
        TableRow{"R1000", u"1000", u"mV_R", u"10.506"},
        TableRow{"KBeyondItsRange", u"1400", u"mV_K", u"fuera de rango"},
        TableRow{"TBeyondItsRange", u"500", u"mV_T", u"fuera de rango"},
        TableRow{"BBelowItsRange", u"-10", u"mV_B", u"fuera de rango"},
        TableRow{"Fahrenheit", u"100", u"TP_F", u"212.00"}),
    [](const auto& info) { return std::string(info.param.name); });

class ThermocouplePageTest : public InstrumentTest {};

TEST_F(ThermocouplePageTest, AReadingGivesTheTemperatureAndEveryOtherType) {
  typeInto(u"mV_K", u"20.644");
  EXPECT_EQ(text(u"TP_C"), u"499.99");  // the table's 20.644 is E(500) rounded to 1 µV
  EXPECT_EQ(text(u"mV_K"), u"20.644");  // the field typed into keeps what was typed
  ASSERT_TRUE(model.base(u"baseTermopares").has_value());
  // The base value is the temperature in ºC before it is cut to two decimals. The tolerance spans
  // 499.963 to 500.023, so an exact 500 would pass as well.
  EXPECT_NEAR(*model.base(u"baseTermopares"), 499.993, 0.03);
}

// A meter reading 4.096 mV on a type K with its terminals at 25 ºC: 124.31 ºC, not 100.
TEST_F(ThermocouplePageTest, ColdJunctionTypedAfterTheReading) {
  typeInto(u"mV_K", u"4.096");
  // The reading stays the source when the terminals' temperature changes: 4.096 + 1.000 = 5.096
  // mV, which type K gives at 124.31 ºC. If TP_C were the source, it would stay at 100 and mV_K
  // would change.
  typeInto(u"TP_UF", u"25");
  EXPECT_EQ(text(u"TP_C"), u"124.31");
  EXPECT_EQ(text(u"mV_K"), u"4.096");
}

// The same numbers in the other order must give the same temperature; here the compensation is in
// place before the first key of the reading.
TEST_F(ThermocouplePageTest, ColdJunctionTypedBeforeTheReading) {
  typeInto(u"TP_UF", u"25");
  typeInto(u"mV_K", u"4.096");
  EXPECT_EQ(text(u"TP_C"), u"124.31");
}

TEST_F(ThermocouplePageTest, ATemperatureWithTheTerminalsWarmReadsLess) {
  typeInto(u"TP_UF", u"25");
  typeInto(u"TP_C", u"100");
  EXPECT_EQ(text(u"mV_K"), u"3.096");  // E(100) - E(25) = 4.096 - 1.000
}

// Type B's curve dips below zero and climbs back near room temperature, so a voltage this small
// settles no temperature. The word then spreads to the other types, and the base value is emptied
// rather than left at an earlier number.
TEST_F(ThermocouplePageTest, TypeBBelowFiftyDegreesIsUndecided) {
  typeInto(u"mV_B", u"0.002");
  EXPECT_EQ(text(u"TP_C"), u"indeterminado");
  EXPECT_EQ(text(u"mV_K"), u"indeterminado");
  EXPECT_FALSE(model.base(u"baseTermopares").has_value());
}

// The keys pass through -3 and -30, which are valid, so the single beep belongs to the last 0. The
// reset leaves its "0" selected in the focused field, so the next key replaces it, and the other
// fields are recomputed from 0 ºC.
TEST_F(ThermocouplePageTest, BelowAbsoluteZeroAlertsAndSetsThePageToZero) {
  typeInto(u"TP_C", u"-300");
  EXPECT_EQ(platform.beeps, 1);
  EXPECT_EQ(platform.dialogs, std::vector<std::u16string>{u"formlimtemperatura"});
  EXPECT_EQ(text(u"TP_C"), u"0");
  EXPECT_EQ(box(u"TP_C").selLength(), 1);
  EXPECT_EQ(text(u"TP_F"), u"32.00");
  EXPECT_EQ(text(u"mV_K"), u"0.000");
  EXPECT_EQ(model.form().focus(), &box(u"TP_C"));
}

// -500 ºF is about -295.6 ºC. The zero goes into the field typed into, so the page then stands at
// 0 ºF: (0 - 32) × 5 / 9 = -17.78 ºC.
TEST_F(ThermocouplePageTest, AFahrenheitBelowAbsoluteZeroAlertsToo) {
  typeInto(u"TP_F", u"-500");
  EXPECT_EQ(platform.dialogs, std::vector<std::u16string>{u"formlimtemperatura"});
  EXPECT_EQ(text(u"TP_F"), u"0");
  EXPECT_EQ(text(u"TP_C"), u"-17.78");
}

// The x is removed and typing goes on after the 1, so the last key makes 10, and 0.397 mV is the
// type K reading at 10 ºC.
TEST_F(ThermocouplePageTest, ALetterIsTakenBack) {
  typeInto(u"TP_C", u"1x0");
  EXPECT_EQ(text(u"TP_C"), u"10");
  EXPECT_EQ(text(u"mV_K"), u"0.397");
  EXPECT_EQ(platform.beeps, 0);
}

TEST_F(ThermocouplePageTest, TooManyDigitsForANumberAlerts) {
  model.form().setFocus(&box(u"TP_C"));
  // Typed key by key, the text would first be read as 1e9; set whole, the first number met is one
  // that no double can hold.
  box(u"TP_C").edit(u"1e999", 5, 0);  // pasted whole
  EXPECT_EQ(platform.dialogs.size(), 1u);
  EXPECT_EQ(text(u"TP_C"), u"0");
}

class RtdPageTest : public InstrumentTest {};

// The tolerances grow with the temperature: class B is 0.3 + 0.005 × 100 = 0.80 and class AA is
// 0.1 + 0.0017 × 100 = 0.27.
TEST_F(RtdPageTest, ResistancesAndTolerancesAtATemperature) {
  typeInto(u"RT_C", u"100");
  EXPECT_EQ(text(u"Pt100"), u"138.5055");
  EXPECT_EQ(text(u"Pt500"), u"692.528");  // 5 × 138.5055 = 692.5275, half away from zero
  EXPECT_EQ(text(u"Pt1000"), u"1385.055");
  EXPECT_EQ(text(u"clase_AA"), u"0.27");
  EXPECT_EQ(text(u"clase_A"), u"0.35");
  EXPECT_EQ(text(u"clase_B"), u"0.80");
  EXPECT_EQ(text(u"clase_C"), u"1.60");
}

TEST_F(RtdPageTest, AResistanceBelowZeroDegreesIsSolved) {
  typeInto(u"Pt100", u"18.5201");
  EXPECT_EQ(text(u"RT_C"), u"-200.00");
  EXPECT_EQ(text(u"Pt1000"), u"185.201");
  EXPECT_EQ(text(u"clase_AA"), u"fuera de rango");  // AA holds from -50 ºC only
  EXPECT_EQ(text(u"clase_B"), u"fuera de rango");   // B from -196 ºC
}

// The two temperature scales still convert outside the sensor's range: 900 × 1.8 + 32 = 1652. In
// the other direction an impossible resistance blanks even Pt1000, although that is just ten times
// Pt100.
TEST_F(RtdPageTest, BeyondTheSensorsRangeSaysSo) {
  typeInto(u"RT_C", u"900");
  EXPECT_EQ(text(u"Pt100"), u"fuera de rango");
  EXPECT_EQ(text(u"RT_F"), u"1652.00");
  typeInto(u"Pt100", u"500");
  EXPECT_EQ(text(u"RT_C"), u"fuera de rango");
  EXPECT_EQ(text(u"Pt1000"), u"fuera de rango");
}

TEST_F(RtdPageTest, AResultCannotBeEdited) {
  typeInto(u"RT_C", u"100");
  typeInto(u"clase_A", u"9");
  EXPECT_EQ(text(u"RT_C"), u"100");
  EXPECT_EQ(text(u"Pt100"), u"138.5055");
}

class LoopPageTest : public InstrumentTest {};

// 12 mA is (12 - 4) / 16 = 50 % of the span, and the starting range of 0 to 100 makes the value
// equal to the percentage. The flow is the square root of 0.5.
TEST_F(LoopPageTest, ACurrentOnTheDefaultRange) {
  typeInto(u"mA", u"12");
  EXPECT_EQ(text(u"rango"), u"50.00");
  EXPECT_EQ(text(u"valor"), u"50.000");
  EXPECT_EQ(text(u"caudal"), u"70.71");  // a linear ΔP signal of 12 mA is 70.71 % of flow
  EXPECT_EQ(text(u"valor_raiz"), u"70.711");
  EXPECT_EQ(text(u"NE43"), u"medida");
  EXPECT_EQ(model.base(u"baseLazo"), 12.0);
}

// 25 lies (25 - 100) / (0 - 100) = 75 % of the way along the range, hence 4 + 0.75 × 16 = 16 mA.
TEST_F(LoopPageTest, AReverseActingRange) {
  typeInto(u"L_inicio", u"100");
  typeInto(u"L_final", u"0");
  typeInto(u"valor", u"25");
  EXPECT_EQ(text(u"mA"), u"16.000");
  EXPECT_EQ(text(u"rango"), u"75.00");
}

// On the first range 25 gives 8 mA. Had the current been kept as the source, the new range would
// turn the value into 75. Between the two edits the range runs from 100 to 100, and the typed
// value must survive that.
TEST_F(LoopPageTest, ANewRangeRecomputesFromTheValueTypedLast) {
  typeInto(u"valor", u"25");
  typeInto(u"L_inicio", u"100");
  typeInto(u"L_final", u"0");
  EXPECT_EQ(text(u"valor"), u"25");
  EXPECT_EQ(text(u"mA"), u"16.000");
}

struct Band {
  const char* name;
  std::u16string milliamps;
  std::u16string words;
};

class LoopBands : public InstrumentTest, public ::testing::WithParamInterface<Band> {};

TEST_P(LoopBands, Ne43BandOfACurrent) {
  typeInto(u"mA", GetParam().milliamps);
  EXPECT_EQ(text(u"NE43"), GetParam().words);
}

// One current inside each band, none on an edge. The normal band, "medida", is covered by
// ACurrentOnTheDefaultRange.
INSTANTIATE_TEST_SUITE_P(
    Namur, LoopBands,
    ::testing::Values(Band{"FailureLow", u"3.5", u"fallo (bajo)"},
                      Band{"NeitherLow", u"3.7", u"ni medida ni fallo (bajo)"},
                      Band{"UnderRange", u"3.9", u"bajo rango (medida válida)"},
                      Band{"OverRange", u"20.3", u"sobre rango (medida válida)"},
                      Band{"NeitherHigh", u"20.7", u"ni medida ni fallo (alto)"},
                      Band{"FailureHigh", u"22", u"fallo (alto)"}),
    [](const auto& info) { return std::string(info.param.name); });

// The square root alone would give 6.32 % of flow at 0.4 %. The second half goes back above the
// breakpoint, where 0.5 squared is 25 %, or 8 mA.
TEST_F(LoopPageTest, FlowBelowTheBreakpointFollowsTheLine) {
  typeInto(u"rango", u"0.4");  // half the 0.8 % breakpoint: half of 8.944 % of flow
  EXPECT_EQ(text(u"caudal"), u"4.47");
  typeInto(u"caudal", u"50");
  EXPECT_EQ(text(u"rango"), u"25.00");
  EXPECT_EQ(text(u"mA"), u"8.000");
}

// The range starts at 0, so a final 0 leaves a span of zero to divide by; the page shows words and
// drops the base value.
TEST_F(LoopPageTest, ARangeWithoutSpanSaysSo) {
  typeInto(u"L_final", u"0");
  typeInto(u"valor", u"3");
  EXPECT_EQ(text(u"mA"), u"rango sin amplitud");
  EXPECT_FALSE(model.base(u"baseLazo").has_value());
}

// This field takes letters and a slash, which the numeric fields take back.
TEST_F(LoopPageTest, TheUnitFollowsToBothValues) {
  typeInto(u"L_unidad", u"m3/h");
  EXPECT_EQ(text(u"L_unidad_lineal"), u"m3/h");
  EXPECT_EQ(text(u"L_unidad_raiz"), u"m3/h");
}

TEST_F(LoopPageTest, TheLoadOfASupply) {
  EXPECT_EQ(text(u"carga"), u"545.5");  // (24 V - 12 V) / 22 mA
  EXPECT_EQ(text(u"HART"), u"sí");
  typeInto(u"alimentacion", u"15");
  EXPECT_EQ(text(u"carga"), u"136.4");
  EXPECT_EQ(text(u"HART"), u"no");
}

// Eight nines still pass and the ninth alerts: an earlier reset would have left a 9 in L_final.
// The range is then 0 to 0, yet 12 mA still gives a value, because this direction multiplies by
// the span instead of dividing by it.
TEST_F(LoopPageTest, BeyondTheLoopsNumbersAlerts) {
  typeInto(u"mA", u"12");
  typeInto(u"L_final", u"999999999");
  EXPECT_EQ(platform.dialogs, std::vector<std::u16string>{u"formlimlazo"});
  EXPECT_EQ(text(u"L_final"), u"0");
  EXPECT_EQ(text(u"mA"), u"12");
  EXPECT_EQ(text(u"valor"), u"0.000");
}

class SpanishInstruments : public InstrumentTest {
 protected:
  SpanishInstruments() : InstrumentTest(Regional::comma()) {}
};

// The load is converted without any typing on the loop page, so the starting texts follow the
// regional separator too.
TEST_F(SpanishInstruments, ResultsCarryTheDecimalComma) {
  typeInto(u"TP_C", u"100");
  EXPECT_EQ(text(u"mV_K"), u"4,096");
  EXPECT_EQ(text(u"TP_F"), u"212,00");
  EXPECT_EQ(text(u"carga"), u"545,5");
}

}  // namespace
}  // namespace mudatron
