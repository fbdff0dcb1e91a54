#include <array>

#include "furniture.h"
#include "pages.h"

namespace mudatron::pages {

namespace {

// clang-format off
constexpr std::array kLimitLabels{
  LabelLayout{.name = u"Label1", .caption = u"El caudal mínimo que puede convertir este programa es 0.0001 cm3/seg", .place = {720, 360, 3135, 615}, .align = Align::kCenter, .wrap = true},
  LabelLayout{.name = u"Label2", .caption = u"El caudal máximo que puede convertir este programa es 10000 m3/seg",  .place = {600, 1200, 3375, 735}, .align = Align::kCenter, .wrap = true},
};
// clang-format on

// Both messages show on every alert, whichever limit was broken.
constexpr DialogLayout kFormCaudalMin{
    .name = u"formcaudalmin",
    .caption = u"Error",
    .clientWidth = 4680,
    .clientHeight = 2580,
    .ownedByMainWindow = true,
    .labels = kLimitLabels,
    .button = acceptButton({1440, 2040, 1695, 375}),
};

// The neighbour is written from the base value, not with a plain "0": the decimal display of
// base x 1000, which the reset has just set to 0.
constexpr ResetProcedure kResetFlow{
    .dialog = &kFormCaudalMin,
    .field = u"C_cm3s",
    .base = ResetBase::kZero,
    .neighbour = u"C_cm3m",
    .neighbourText = OwnRuleText{},
};

// 0.0001 cm3/s is the least flow the page converts. Only the typed cubic centimetres per
// second meet this test, and with no absolute value: any negative flow is below the limit.
void typedFlowMin(RingPage& page, TextBox& cm3s) {
  const double x = page.reading(cm3s);
  if (x != 0 && x < 0.0001) page.reset(kResetFlow, cm3s);
}

// The same least flow in litres per minute, on the base value as the decimal display sees it,
// whenever C_cm3s writes C_cm3m. A value typed in C_cm3m itself never meets it.
void baseFlowMin(RingPage& page, TextBox& cm3s) {
  const Decimal base = Decimal::fromDouble(page.base());
  if (!base.isZero() && base < Decimal::fromParts(false, 6, 6)) page.reset(kResetFlow, cm3s);
}

// 10000 m3/s is the most the page converts. The shown text is read, so a regional decimal
// comma written by the ring ends the reading at the integer part.
void flowMax(RingPage& page, TextBox& m3s) {
  if (page.reading(m3s) > 10000) page.reset(kResetFlow, m3s);
}

// Litres per minute are the base. The volume constants are the page's own rounded litres
// (28.316, not 28.316846592; 0.01639, not 0.016387064; 4.546, not 4.54609; 3.785306, not
// 3.785411784), and each rule keeps its own order of operations: some multiply by a
// reciprocal formed first where others divide, and C_GUh divides by 60 before it multiplies.
// clang-format off
constexpr std::array kRing{
  RingField{.name = u"C_cm3s", .maxLength = 12, .toBase = [](double x) { return x * (60.0 / 1000); },     .fromBase = [](double b) { return (b / 60) * 1000; },             .inSource = typedFlowMin, .inRing = baseFlowMin},
  RingField{.name = u"C_cm3m", .maxLength = 13, .toBase = [](double x) { return x * (1.0 / 1000); },      .fromBase = [](double b) { return b * 1000; }},
  RingField{.name = u"C_cm3h", .maxLength = 15, .toBase = [](double x) { return x * (1.0 / 60000); },     .fromBase = [](double b) { return b * 60000; }},
  RingField{.name = u"C_lits", .maxLength = 12, .toBase = [](double x) { return x * 60; },                .fromBase = [](double b) { return b / 60; }},
  RingField{.name = u"C_litm", .maxLength = 13, .toBase = [](double x) { return x; },                     .fromBase = [](double b) { return b; }},
  RingField{.name = u"C_lith", .maxLength = 15, .toBase = [](double x) { return x / 60; },                .fromBase = [](double b) { return b * 60; }},
  RingField{.name = u"C_m3s",  .maxLength = 12, .toBase = [](double x) { return x * 60000; },             .fromBase = [](double b) { return b / 60000; },                   .beforeSource = flowMax},
  RingField{.name = u"C_m3m",  .maxLength = 13, .toBase = [](double x) { return x * 1000; },              .fromBase = [](double b) { return b / 1000; }},
  RingField{.name = u"C_m3h",  .maxLength = 15, .toBase = [](double x) { return x * (1000.0 / 60); },     .fromBase = [](double b) { return (b * 60) / 1000; }},
  RingField{.name = u"C_ft3s", .maxLength = 12, .toBase = [](double x) { return (x * 60) * 28.316; },     .fromBase = [](double b) { return (b / 60) * (1 / 28.316); }},
  RingField{.name = u"C_ft3m", .maxLength = 13, .toBase = [](double x) { return x * 28.316; },            .fromBase = [](double b) { return b * (1 / 28.316); }},
  RingField{.name = u"C_ft3h", .maxLength = 15, .toBase = [](double x) { return (x * 28.316) / 60; },     .fromBase = [](double b) { return (b * 60) * (1 / 28.316); }},
  RingField{.name = u"C_in3s", .maxLength = 12, .toBase = [](double x) { return (x * 60) * 0.01639; },    .fromBase = [](double b) { return (b / 60) * (1 / 0.01639); }},
  RingField{.name = u"C_in3m", .maxLength = 13, .toBase = [](double x) { return x * 0.01639; },           .fromBase = [](double b) { return b / 0.01639; }},
  RingField{.name = u"C_in3h", .maxLength = 15, .toBase = [](double x) { return (x * 0.01639) / 60; },    .fromBase = [](double b) { return (b * 60) / 0.01639; }},
  RingField{.name = u"C_GIs",  .maxLength = 12, .toBase = [](double x) { return (x * 60) * 4.546; },      .fromBase = [](double b) { return (b / 60) / 4.546; }},
  RingField{.name = u"C_GIm",  .maxLength = 13, .toBase = [](double x) { return x * 4.546; },             .fromBase = [](double b) { return b / 4.546; }},
  RingField{.name = u"C_GIh",  .maxLength = 15, .toBase = [](double x) { return (x * 4.546) / 60; },      .fromBase = [](double b) { return (b * 60) / 4.546; }},
  RingField{.name = u"C_GUs",  .maxLength = 12, .toBase = [](double x) { return (x * 60) * 3.785306; },   .fromBase = [](double b) { return (b / 60) / 3.785306; }},
  RingField{.name = u"C_GUm",  .maxLength = 13, .toBase = [](double x) { return x * 3.785306; },          .fromBase = [](double b) { return b / 3.785306; }},
  RingField{.name = u"C_GUh",  .maxLength = 15, .toBase = [](double x) { return (x / 60) * 3.785306; },   .fromBase = [](double b) { return (b * 60) / 3.785306; }},
};

// Seven rows of volume units, three columns of time units; Tab runs row by row like the ring.
constexpr std::array kFields{
  FieldLayout{.name = u"C_cm3s", .place = {1440, 1260, 1215, 285}, .accessibleName = u"Caudal en centímetros cúbicos por segundo", .label = u"Label28", .heading = u"Label35", .abbreviations = {u"cm3/s", u"ml/s"}},
  FieldLayout{.name = u"C_cm3m", .place = {3360, 1260, 1335, 285}, .accessibleName = u"Caudal en centímetros cúbicos por minuto", .label = u"Label28", .heading = u"Label36", .abbreviations = {u"cm3/min", u"ml/min"}},
  FieldLayout{.name = u"C_cm3h", .place = {5400, 1260, 1575, 285}, .accessibleName = u"Caudal en centímetros cúbicos por hora", .label = u"Label28", .heading = u"Label37", .abbreviations = {u"cm3/h", u"ml/h"}},
  FieldLayout{.name = u"C_lits", .place = {1440, 1740, 1215, 285}, .accessibleName = u"Caudal en litros por segundo", .label = u"Label29", .heading = u"Label35", .abbreviations = {u"l/s", u"dm3/s"}},
  FieldLayout{.name = u"C_litm", .place = {3360, 1740, 1335, 285}, .accessibleName = u"Caudal en litros por minuto", .label = u"Label29", .heading = u"Label36", .abbreviations = {u"l/min", u"dm3/min"}},
  FieldLayout{.name = u"C_lith", .place = {5400, 1740, 1575, 285}, .accessibleName = u"Caudal en litros por hora", .label = u"Label29", .heading = u"Label37", .abbreviations = {u"l/h", u"dm3/h"}},
  FieldLayout{.name = u"C_m3s",  .place = {1440, 2220, 1215, 285}, .accessibleName = u"Caudal en metros cúbicos por segundo", .label = u"Label30", .heading = u"Label35", .abbreviations = {u"m3/s"}},
  FieldLayout{.name = u"C_m3m",  .place = {3360, 2220, 1335, 285}, .accessibleName = u"Caudal en metros cúbicos por minuto", .label = u"Label30", .heading = u"Label36", .abbreviations = {u"m3/min"}},
  FieldLayout{.name = u"C_m3h",  .place = {5400, 2220, 1575, 285}, .accessibleName = u"Caudal en metros cúbicos por hora", .label = u"Label30", .heading = u"Label37", .abbreviations = {u"m3/h"}},
  FieldLayout{.name = u"C_ft3s", .place = {1440, 2700, 1215, 285}, .accessibleName = u"Caudal en pies cúbicos por segundo", .label = u"Label31", .heading = u"Label35", .abbreviations = {u"ft3/s", u"cfs"}},
  FieldLayout{.name = u"C_ft3m", .place = {3360, 2700, 1335, 285}, .accessibleName = u"Caudal en pies cúbicos por minuto", .label = u"Label31", .heading = u"Label36", .abbreviations = {u"ft3/min", u"cfm"}},
  FieldLayout{.name = u"C_ft3h", .place = {5400, 2700, 1575, 285}, .accessibleName = u"Caudal en pies cúbicos por hora", .label = u"Label31", .heading = u"Label37", .abbreviations = {u"ft3/h"}},
  FieldLayout{.name = u"C_in3s", .place = {1440, 3180, 1215, 285}, .accessibleName = u"Caudal en pulgadas cúbicas por segundo", .label = u"Label32", .heading = u"Label35", .abbreviations = {u"in3/s"}},
  FieldLayout{.name = u"C_in3m", .place = {3360, 3180, 1335, 285}, .accessibleName = u"Caudal en pulgadas cúbicas por minuto", .label = u"Label32", .heading = u"Label36", .abbreviations = {u"in3/min"}},
  FieldLayout{.name = u"C_in3h", .place = {5400, 3180, 1575, 285}, .accessibleName = u"Caudal en pulgadas cúbicas por hora", .label = u"Label32", .heading = u"Label37", .abbreviations = {u"in3/h"}},
  FieldLayout{.name = u"C_GIs",  .place = {1440, 3660, 1215, 285}, .accessibleName = u"Caudal en galones imperiales por segundo", .label = u"Label33", .heading = u"Label35", .abbreviations = {u"galimp/s"}},
  FieldLayout{.name = u"C_GIm",  .place = {3360, 3660, 1335, 285}, .accessibleName = u"Caudal en galones imperiales por minuto", .label = u"Label33", .heading = u"Label36", .abbreviations = {u"galimp/min"}},
  FieldLayout{.name = u"C_GIh",  .place = {5400, 3660, 1575, 285}, .accessibleName = u"Caudal en galones imperiales por hora", .label = u"Label33", .heading = u"Label37", .abbreviations = {u"galimp/h"}},
  FieldLayout{.name = u"C_GUs",  .place = {1440, 4140, 1215, 285}, .accessibleName = u"Caudal en galones estadounidenses por segundo", .label = u"Label34", .heading = u"Label35", .abbreviations = {u"galus/s"}},
  FieldLayout{.name = u"C_GUm",  .place = {3360, 4140, 1335, 285}, .accessibleName = u"Caudal en galones estadounidenses por minuto", .label = u"Label34", .heading = u"Label36", .abbreviations = {u"galus/min", u"gpm"}},
  FieldLayout{.name = u"C_GUh",  .place = {5400, 4140, 1575, 285}, .accessibleName = u"Caudal en galones estadounidenses por hora", .label = u"Label34", .heading = u"Label37", .abbreviations = {u"galus/h", u"gph"}},
};

constexpr std::array kLabels{
  LabelLayout{.name = u"Label38(0)", .caption = u"CAUDAL  -->",       .place = {120, 840, 975, 255}},
  LabelLayout{.name = u"Label35",    .caption = u"por segundo",       .place = {1440, 780, 1095, 255}, .align = Align::kCenter, .style = LabelStyle::kTransparent},
  LabelLayout{.name = u"Label36",    .caption = u"por minuto",        .place = {3480, 780, 1095, 255}, .align = Align::kCenter, .style = LabelStyle::kTransparent},
  LabelLayout{.name = u"Label37",    .caption = u"por hora",          .place = {5640, 780, 1095, 255}, .align = Align::kCenter, .style = LabelStyle::kTransparent},
  LabelLayout{.name = u"Label28",    .caption = u"cm3 = mili litros", .place = {120, 1260, 1095, 255}},
  LabelLayout{.name = u"Label29",    .caption = u"dm3 = litros",      .place = {120, 1740, 1095, 255}},
  LabelLayout{.name = u"Label30",    .caption = u"m3 ",               .place = {120, 2220, 1095, 255}},
  LabelLayout{.name = u"Label31",    .caption = u"pies cúbicos",      .place = {120, 2700, 1095, 255}},
  LabelLayout{.name = u"Label32",    .caption = u"pulgadas cubicas",  .place = {120, 3180, 1335, 255}},
  LabelLayout{.name = u"Label33",    .caption = u"Gal (Imperiales)",  .place = {120, 3660, 1095, 255}},
  LabelLayout{.name = u"Label34",    .caption = u"Gal (U.S.A.)",      .place = {120, 4140, 1095, 255}},
  banner(u"Label27(3)"),
};

constexpr std::array kShapes{
  ShapeLayout{.name = u"Shape1", .place = {1320, 780, 1455, 3735}, .fill = kLightGreen},
  ShapeLayout{.name = u"Shape2", .place = {3240, 780, 1575, 3735}, .fill = kMidGreen},
  ShapeLayout{.name = u"Shape3", .place = {5280, 780, 1815, 3735}, .fill = kGreen},
};
// clang-format on

constexpr std::array kResets{&kResetFlow};
constexpr RingTable kTable =
    checkedTable({.baseName = u"baseFlow", .ring = kRing, .resets = kResets});
static_assert(laysOutTheRing(kRing, kFields));
static_assert(captionsResolve(kFields, kLabels));

constexpr std::array<const DialogLayout*, 1> kDialogs{&kFormCaudalMin};

constexpr PageLayout kLayout{
    .caption = u"Caudal y Volumen",
    .word = u"caudal",
    .fields = kFields,
    .labels = kLabels,
    .shapes = kShapes,
    .lines = {},
    .logo = logo(u"Picture3(0)", 495),
    .dialogs = kDialogs,
};

}  // namespace

const RingTable& flowTable() { return kTable; }
const PageLayout& flowLayout() { return kLayout; }

}  // namespace mudatron::pages
