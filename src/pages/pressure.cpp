#include <array>
#include <cmath>

#include "fields/numbers.h"
#include "furniture.h"
#include "pages.h"

namespace mudatron::pages {

namespace {

// clang-format off
constexpr std::array kMaxLabels{
  LabelLayout{.name = u"Label1", .caption = u"Ha sobrepasado el número mayor que puede convertir este programa,   99999.9999 MPa", .place = {600, 480, 3615, 735}, .align = Align::kCenter, .wrap = true},
};
// The missing blank in "puedeconvertir" is the wording the dialog has always shown.
constexpr std::array kMinLabels{
  LabelLayout{.name = u"Label1", .caption = u"La presión nunca puede ser menor de -1 Atmosfera.",                               .place = {960, 360, 2775, 495},  .align = Align::kCenter, .wrap = true},
  LabelLayout{.name = u"Label2", .caption = u"La valor absoluto mínimo que puedeconvertir este programa es de 0.0001 Pascal", .place = {480, 1080, 3735, 495}, .align = Align::kCenter, .wrap = true},
};
// clang-format on

constexpr DialogLayout kFormPreMax{
    .name = u"formpremax",
    .caption = u"Error",
    .clientWidth = 4680,
    .clientHeight = 2160,
    .ownedByMainWindow = true,
    .labels = kMaxLabels,
    .button = acceptButton({1320, 1440, 1815, 375}),
};

// Both sentences are shown whichever lower limit was broken.
constexpr DialogLayout kFormPreMin{
    .name = u"formpremin",
    .caption = u"Error",
    .clientWidth = 4680,
    .clientHeight = 2256,
    .ownedByMainWindow = true,
    .labels = kMinLabels,
    .button = acceptButton({1560, 1680, 1455, 375}),
};

// Atm's neighbour text uses the pattern display, so a zero base shows as "0" and the decimal
// separator; the pass that MPa_Change resumes afterwards writes Atm again as "0".
constexpr ResetProcedure kResetPressureMax{
    .dialog = &kFormPreMax,
    .field = u"MPa",
    .base = ResetBase::kToBaseRule,
    .neighbour = u"Atm",
    .neighbourText = MadeText{.make =
                                  [](double b, const Regional& regional) {
                                    return patternDisplay(b * 0.986923, u"0.########", regional);
                                  }},
};

constexpr ResetProcedure kResetPressureMin{
    .dialog = &kFormPreMin,
    .field = u"Atm",
    .base = ResetBase::kZero,
    .neighbour = u"grcm2",
    .neighbourText = OwnRuleText{},
};

// 100000 MPa itself is already too much.
void pressureMax(RingPage& page, TextBox& mpa) {
  if (page.reading(mpa) >= 100000) page.reset(kResetPressureMax, mpa);
}

// Below one atmosphere of vacuum. The test reads Atm's written text, which carries the
// regional separator: under a comma format "-1,5" reads as -1 and passes.
void vacuumMin(RingPage& page, TextBox& atm) {
  if (page.reading(atm) < -1) page.reset(kResetPressureMin, atm);
}

// A typed pascal value smaller than 0.0001 Pa but not zero; ±0.0001 itself passes.
void typedPascalMin(RingPage& page, TextBox& pa) {
  const double r = page.reading(pa);
  if (r != 0 && std::abs(r) < 0.0001) page.reset(kResetPressureMin, pa);
}

// The same limit reached from another field, judged on the base value (1e-9 bar is
// 0.0001 Pa) as the decimal display would round it, so that exactly 0.0001 Pa passes.
void basePascalMin(RingPage& page, TextBox& pa) {
  const Decimal d = Decimal::fromDouble(page.base());
  if (!d.isZero() && d.abs() < Decimal::fromParts(false, 1, 9)) page.reset(kResetPressureMin, pa);
}

// The base unit is the bar. Atm, mmHg and Psi keep the rounded factor of each direction, so
// their two rules are not exact inverses (one atmosphere shows 759.998295 mmHg).
// clang-format off
constexpr std::array kRing{
  RingField{.name = u"Pa",      .maxLength = 12, .toBase = [](double r) { return r * 0.00001; },          .fromBase = [](double b) { return b * 100000; },               .inSource = typedPascalMin, .inRing = basePascalMin},
  RingField{.name = u"KPa",     .maxLength = 12, .toBase = [](double r) { return r / 100; },              .fromBase = [](double b) { return b * 100; }},
  RingField{.name = u"MPa",     .maxLength = 12, .toBase = [](double r) { return r * 10; },               .fromBase = [](double b) { return b / 10; },                   .beforeSource = pressureMax},
  RingField{.name = u"Atm",     .maxLength = 12, .toBase = [](double r) { return r * 1.01325; },          .fromBase = [](double b) { return b * 0.986923; },             .beforeSource = vacuumMin},
  RingField{.name = u"grcm2",   .maxLength = 12, .toBase = [](double r) { return r * 0.000980665; },      .fromBase = [](double b) { return b * (1000 / 0.980665); }},
  RingField{.name = u"Kgcm2",   .maxLength = 12, .toBase = [](double r) { return r * 0.980665; },         .fromBase = [](double b) { return b * (1 / 0.980665); }},
  RingField{.name = u"mmH2O20", .maxLength = 12, .toBase = [](double r) { return r * (1 / 10215.5); },    .fromBase = [](double b) { return b * 10215.5; }},
  RingField{.name = u"cmH2O20", .maxLength = 12, .toBase = [](double r) { return r * (1 / 1021.55); },    .fromBase = [](double b) { return b * 1021.55; }},
  RingField{.name = u"mH2O20",  .maxLength = 12, .toBase = [](double r) { return r * (1 / 10.2155); },    .fromBase = [](double b) { return b * 10.2155; }},
  RingField{.name = u"mmH2O4",  .maxLength = 12, .toBase = [](double r) { return r * 0.0000980665; },     .fromBase = [](double b) { return b * (10000 / 0.980665); }},
  RingField{.name = u"cmH2O4",  .maxLength = 12, .toBase = [](double r) { return r * 0.000980665; },      .fromBase = [](double b) { return b * (1 / 0.000980665); }},
  RingField{.name = u"mH2O4",   .maxLength = 12, .toBase = [](double r) { return r * 0.0980665; },        .fromBase = [](double b) { return b * (1 / 0.0980665); }},
  RingField{.name = u"mmHg",    .maxLength = 12, .toBase = [](double r) { return r * 0.001333; },         .fromBase = [](double b) { return b * 750.06; }},
  RingField{.name = u"Psi",     .maxLength = 12, .toBase = [](double r) { return r * 0.068948; },         .fromBase = [](double b) { return b * 14.504; }},
  RingField{.name = u"InH2O60", .maxLength = 12, .toBase = [](double r) { return r * (1 / 401.855); },    .fromBase = [](double b) { return b * 401.855; }},
  RingField{.name = u"FtH2O60", .maxLength = 12, .toBase = [](double r) { return r * (12 / 401.855); },   .fromBase = [](double b) { return (b * 401.855) / 12; }},
  RingField{.name = u"InH2O20", .maxLength = 12, .toBase = [](double r) { return r * (1 / 402.18); },     .fromBase = [](double b) { return b * 402.18; }},
  RingField{.name = u"FtH2O20", .maxLength = 12, .toBase = [](double r) { return r * (12 / 402.18); },    .fromBase = [](double b) { return (b * 402.18) / 12; }},
  RingField{.name = u"InHg",    .maxLength = 12, .toBase = [](double r) { return r * (1 / 29.53); },      .fromBase = [](double b) { return b * 29.53; }},
  RingField{.name = u"mBar",    .maxLength = 12, .toBase = [](double r) { return r / 1000; },             .fromBase = [](double b) { return b * 1000; }},
  RingField{.name = u"Bar",     .maxLength = 12, .toBase = [](double r) { return r; },                    .fromBase = [](double b) { return b * 1; }},
};

// In keyboard order, which starts at mBar and then follows the ring.
constexpr std::array kFields{
  FieldLayout{.name = u"mBar",    .place = {1200, 900, 1335, 285}, .accessibleName = u"Presión en milibares", .label = u"Label12", .abbreviations = {u"hpa"}},
  FieldLayout{.name = u"Bar",     .place = {3720, 900, 1335, 285}, .accessibleName = u"Presión en bares", .label = u"Label1"},
  FieldLayout{.name = u"Pa",      .place = {1200, 1260, 1335, 285}, .accessibleName = u"Presión en pascales", .label = u"Label2", .abbreviations = {u"pascal"}},
  FieldLayout{.name = u"KPa",     .place = {3720, 1260, 1335, 285}, .accessibleName = u"Presión en kilopascales", .label = u"Label13", .abbreviations = {u"kilopascal"}},
  FieldLayout{.name = u"MPa",     .place = {6120, 1260, 1335, 285}, .accessibleName = u"Presión en megapascales", .label = u"Label18", .abbreviations = {u"megapascal"}},
  FieldLayout{.name = u"Atm",     .place = {3720, 1620, 1335, 285}, .accessibleName = u"Presión en atmósferas", .label = u"Label3", .abbreviations = {u"atmosfera"}},
  FieldLayout{.name = u"grcm2",   .place = {1200, 1980, 1335, 285}, .accessibleName = u"Presión en gramos por centímetro cuadrado", .label = u"Label19", .abbreviations = {u"g/cm2", u"gf/cm2"}},
  FieldLayout{.name = u"Kgcm2",   .place = {3720, 1980, 1335, 285}, .accessibleName = u"Presión en kilogramos por centímetro cuadrado", .label = u"Label4", .abbreviations = {u"kgf/cm2"}},
  FieldLayout{.name = u"mmH2O20", .place = {1200, 2340, 1335, 285}, .accessibleName = u"Presión en milímetros de agua a 20 ºC", .label = u"Label16"},
  FieldLayout{.name = u"cmH2O20", .place = {3720, 2340, 1335, 285}, .accessibleName = u"Presión en centímetros de agua a 20 ºC", .label = u"Label14"},
  FieldLayout{.name = u"mH2O20",  .place = {6120, 2340, 1335, 285}, .accessibleName = u"Presión en metros de agua a 20 ºC", .label = u"Label5"},
  FieldLayout{.name = u"mmH2O4",  .place = {1200, 2700, 1335, 285}, .accessibleName = u"Presión en milímetros de agua a 4 ºC", .label = u"Label17"},
  FieldLayout{.name = u"cmH2O4",  .place = {3720, 2700, 1335, 285}, .accessibleName = u"Presión en centímetros de agua a 4 ºC", .label = u"Label15"},
  FieldLayout{.name = u"mH2O4",   .place = {6120, 2700, 1335, 285}, .accessibleName = u"Presión en metros de agua a 4 ºC", .label = u"Label6"},
  FieldLayout{.name = u"mmHg",    .place = {3720, 3060, 1335, 285}, .accessibleName = u"Presión en milímetros de mercurio", .label = u"Label7", .abbreviations = {u"torr"}},
  FieldLayout{.name = u"Psi",     .place = {3720, 3420, 1335, 285}, .accessibleName = u"Presión en libras por pulgada cuadrada", .label = u"Label8"},
  FieldLayout{.name = u"InH2O60", .place = {3720, 3780, 1335, 285}, .accessibleName = u"Presión en pulgadas de agua a 60 ºF", .label = u"Label9"},
  FieldLayout{.name = u"FtH2O60", .place = {6120, 3780, 1335, 285}, .accessibleName = u"Presión en pies de agua a 60 ºF", .label = u"Label20"},
  FieldLayout{.name = u"InH2O20", .place = {3720, 4140, 1335, 285}, .accessibleName = u"Presión en pulgadas de agua a 20 ºC", .label = u"Label10"},
  FieldLayout{.name = u"FtH2O20", .place = {6120, 4140, 1335, 285}, .accessibleName = u"Presión en pies de agua a 20 ºC", .label = u"Label21"},
  FieldLayout{.name = u"InHg",    .place = {3720, 4500, 1335, 285}, .accessibleName = u"Presión en pulgadas de mercurio", .label = u"Label11"},
};

// º is the masculine ordinal sign, standing for the degree; '"' is the inch and ' the foot.
constexpr std::array kLabels{
  LabelLayout{.name = u"Label12", .caption = u"mBar",       .place = {600, 900, 435, 255},    .align = Align::kRight},
  LabelLayout{.name = u"Label1",  .caption = u"Bar",        .place = {2640, 900, 1005, 255},  .align = Align::kRight},
  LabelLayout{.name = u"Label2",  .caption = u"Pa",         .place = {720, 1260, 285, 255},   .align = Align::kRight},
  LabelLayout{.name = u"Label13", .caption = u"KPa",        .place = {2640, 1260, 1035, 255}, .align = Align::kRight},
  LabelLayout{.name = u"Label18", .caption = u"MPa",        .place = {5520, 1260, 495, 255},  .align = Align::kRight},
  LabelLayout{.name = u"Label3",  .caption = u"Atm",        .place = {2640, 1620, 1005, 255}, .align = Align::kRight},
  LabelLayout{.name = u"Label19", .caption = u"gr/cm2",     .place = {480, 1980, 615, 255},   .align = Align::kRight},
  LabelLayout{.name = u"Label4",  .caption = u"Kg/cm2",     .place = {2640, 1980, 1005, 255}, .align = Align::kRight},
  LabelLayout{.name = u"Label16", .caption = u"mmH2O@20ºC", .place = {120, 2340, 1095, 255},  .align = Align::kLeft},
  LabelLayout{.name = u"Label14", .caption = u"cmH2O@20ºC", .place = {2640, 2340, 1095, 255}, .align = Align::kLeft},
  LabelLayout{.name = u"Label5",  .caption = u"mH2O@20ºC",  .place = {5040, 2340, 1005, 255}, .align = Align::kRight},
  LabelLayout{.name = u"Label17", .caption = u"mmH2O@4ºC",  .place = {120, 2700, 1095, 255},  .align = Align::kLeft},
  LabelLayout{.name = u"Label15", .caption = u"cmH2O@4ºC",  .place = {2640, 2700, 1095, 255}, .align = Align::kLeft},
  LabelLayout{.name = u"Label6",  .caption = u"mH2O@4ºC",   .place = {5040, 2700, 1005, 255}, .align = Align::kRight},
  LabelLayout{.name = u"Label7",  .caption = u"mmHg=Torr",  .place = {2640, 3060, 1005, 255}, .align = Align::kRight},
  LabelLayout{.name = u"Label8",  .caption = u"Psi",        .place = {2640, 3420, 1005, 255}, .align = Align::kRight},
  LabelLayout{.name = u"Label9",  .caption = u"\"H2O@60ºF", .place = {2640, 3780, 1005, 255}, .align = Align::kRight},
  LabelLayout{.name = u"Label20", .caption = u"'H2O@60ºF",  .place = {5040, 3780, 975, 255},  .align = Align::kRight},
  LabelLayout{.name = u"Label10", .caption = u"\"H2O@20ºC", .place = {2640, 4140, 1005, 255}, .align = Align::kRight},
  LabelLayout{.name = u"Label21", .caption = u"'H2O@20ºC",  .place = {5040, 4140, 975, 255},  .align = Align::kRight},
  LabelLayout{.name = u"Label11", .caption = u"\"Hg",       .place = {2640, 4500, 1005, 255}, .align = Align::kRight},
  banner(u"Label22"),
};
// clang-format on

constexpr std::array kResets{&kResetPressureMax, &kResetPressureMin};
constexpr RingTable kTable =
    checkedTable({.baseName = u"basePressure", .ring = kRing, .resets = kResets});
static_assert(laysOutTheRing(kRing, kFields));
static_assert(captionsResolve(kFields, kLabels));

constexpr std::array<const DialogLayout*, 2> kDialogs{&kFormPreMax, &kFormPreMin};

constexpr PageLayout kLayout{
    .caption = u"Presión",
    .word = u"presion",
    .fields = kFields,
    .labels = kLabels,
    .shapes = {},
    .lines = {},
    .logo = logo(u"Picture1(0)", 495),
    .dialogs = kDialogs,
};

}  // namespace

const RingTable& pressureTable() { return kTable; }
const PageLayout& pressureLayout() { return kLayout; }

}  // namespace mudatron::pages
