#include <array>

#include "furniture.h"
#include "pages.h"

namespace mudatron::pages {

namespace {

// clang-format off
constexpr std::array kLimitLabels{
  LabelLayout{.name = u"Label1", .caption = u"El valor máximo que puede convertir este programa es 9.999.999 m/sg", .place = {360, 240, 3975, 975},  .align = Align::kCenter, .wrap = true},
  LabelLayout{.name = u"Label2", .caption = u"El valor mínimo que puede convertir este programa es 1mm/hora",      .place = {360, 1440, 4095, 735}, .align = Align::kCenter, .wrap = true},
};
// clang-format on

// Both messages show on every alert, whichever limit was broken.
constexpr DialogLayout kFormMaxVel{
    .name = u"formmaxvel",
    .caption = u"Error",
    .clientWidth = 4680,
    .clientHeight = 3168,
    .ownedByMainWindow = false,
    .labels = kLimitLabels,
    .button = acceptButton({1560, 2280, 1455, 615}),
};

constexpr ResetProcedure kResetVelocity{
    .dialog = &kFormMaxVel,
    .field = u"V_msg",
    .base = ResetBase::kLeadingReading,
    .neighbour = u"V_mmin",
};

// The minimum test's first alert: "0" into V_mmh, whose own pass runs before the dialog opens.
constexpr ResetProcedure kResetVelocityZeroingMmh = zeroingTestedFieldFirst(kResetVelocity);

// 9,999,999 m/s is the most the page converts. The test runs on every pass, so a speed typed
// in any field meets it when the ring writes V_msg.
void velocityMax(RingPage& page, TextBox& msg) {
  if (page.reading(msg) > 9999999) page.reset(kResetVelocity, msg);
}

// 1 mm/h is the least speed other than zero, negative speeds included; like the maximum it
// runs on every pass. The leading reading sees only the integer part of a text written with a
// regional decimal comma, so the strict reading is tested as well.
void velocityMin(RingPage& page, TextBox& mmh) {
  const double v = page.reading(mmh);
  if (v != 0 && v < 1) page.reset(kResetVelocityZeroingMmh, mmh);
  // Read afresh: the reset above rewrote the text. A text that is no number ends the pass here
  // and goes to the repair.
  const Decimal d = page.strict(mmh);
  if (!d.isZero() && d < Decimal::fromParts(false, 1, 0)) page.reset(kResetVelocity, mmh);
}

// Metres per minute are the base. Each rule runs left to right exactly as written. 0.0254 is
// the double nearest to the inch in metres; the foot fields reach the base through 0.0254 and
// 12 in two steps and come back through their stored product, one unit in the last place
// below the double nearest to 0.3048.
static_assert(0.0254 * 12 == 0.30479999999999996);
// clang-format off
constexpr std::array kRing{
  RingField{.name = u"V_mmsg",  .maxLength = 10, .toBase = [](double t) { return t * 60 / 1000; },           .fromBase = [](double b) { return b / 60 * 1000; }},
  RingField{.name = u"V_mmmin", .maxLength = 12, .toBase = [](double t) { return t / 1000; },                .fromBase = [](double b) { return b * 1000; }},
  RingField{.name = u"V_mmh",   .maxLength = 14, .toBase = [](double t) { return t / 1000 / 60; },           .fromBase = [](double b) { return b * 1000 * 60; },                       .beforeSource = velocityMin},
  RingField{.name = u"V_cmsg",  .maxLength = 10, .toBase = [](double t) { return t * 60 / 100; },            .fromBase = [](double b) { return b * 100 / 60; }},
  RingField{.name = u"V_cmmin", .maxLength = 12, .toBase = [](double t) { return t / 100; },                 .fromBase = [](double b) { return b * 100; }},
  RingField{.name = u"V_cmh",   .maxLength = 14, .toBase = [](double t) { return t / 100 / 60; },            .fromBase = [](double b) { return b * 100 * 60; }},
  RingField{.name = u"V_msg",   .maxLength = 10, .toBase = [](double t) { return t * 60; },                  .fromBase = [](double b) { return b / 60; },                              .beforeSource = velocityMax},
  RingField{.name = u"V_mmin",  .maxLength = 12, .toBase = [](double t) { return t; },                       .fromBase = [](double b) { return b; }},
  RingField{.name = u"V_mh",    .maxLength = 14, .toBase = [](double t) { return t / 60; },                  .fromBase = [](double b) { return b * 60; }},
  RingField{.name = u"V_insg",  .maxLength = 10, .toBase = [](double t) { return t * 60 * 0.0254; },         .fromBase = [](double b) { return b / 60 / 0.0254; }},
  RingField{.name = u"V_inmin", .maxLength = 12, .toBase = [](double t) { return t * 0.0254; },              .fromBase = [](double b) { return b / 0.0254; }},
  RingField{.name = u"V_inh",   .maxLength = 14, .toBase = [](double t) { return t * (1.0 / 60) * 0.0254; }, .fromBase = [](double b) { return b / 0.0254 * 60; }},
  RingField{.name = u"V_ftsg",  .maxLength = 10, .toBase = [](double t) { return t * 60 * 0.0254 * 12; },    .fromBase = [](double b) { return b * (1 / 0.30479999999999996) / 60; }},
  RingField{.name = u"V_ftmin", .maxLength = 12, .toBase = [](double t) { return t * 0.0254 * 12; },         .fromBase = [](double b) { return b / 0.30479999999999996; }},
  RingField{.name = u"V_fth",   .maxLength = 14, .toBase = [](double t) { return t * 0.0254 * 12 / 60; },    .fromBase = [](double b) { return b / 0.30479999999999996 * 60; }},
};

// Tab runs down the first four rows column by column, with V_msg after the per-hour column,
// then along the foot row.
constexpr std::array kFields{
  FieldLayout{.name = u"V_mmsg",  .place = {1560, 1560, 1215, 285}, .accessibleName = u"Velocidad en milímetros por segundo", .label = u"Label43", .heading = u"Label41(0)", .abbreviations = {u"mm/s"}},
  FieldLayout{.name = u"V_cmsg",  .place = {1560, 1920, 1215, 285}, .accessibleName = u"Velocidad en centímetros por segundo", .label = u"Label44", .heading = u"Label41(0)", .abbreviations = {u"cm/s"}},
  FieldLayout{.name = u"V_insg",  .place = {1560, 2640, 1215, 285}, .accessibleName = u"Velocidad en pulgadas por segundo", .label = u"Label46", .heading = u"Label41(0)", .abbreviations = {u"in/s"}},
  FieldLayout{.name = u"V_mmmin", .place = {3600, 1560, 1335, 285}, .accessibleName = u"Velocidad en milímetros por minuto", .label = u"Label43", .heading = u"Label41(1)", .abbreviations = {u"mm/min"}},
  FieldLayout{.name = u"V_cmmin", .place = {3600, 1920, 1335, 285}, .accessibleName = u"Velocidad en centímetros por minuto", .label = u"Label44", .heading = u"Label41(1)", .abbreviations = {u"cm/min"}},
  FieldLayout{.name = u"V_mmin",  .place = {3600, 2280, 1335, 285}, .accessibleName = u"Velocidad en metros por minuto", .label = u"Label45", .heading = u"Label41(1)", .abbreviations = {u"m/min"}},
  FieldLayout{.name = u"V_inmin", .place = {3600, 2640, 1335, 285}, .accessibleName = u"Velocidad en pulgadas por minuto", .label = u"Label46", .heading = u"Label41(1)", .abbreviations = {u"in/min"}},
  FieldLayout{.name = u"V_mmh",   .place = {5640, 1560, 1455, 285}, .accessibleName = u"Velocidad en milímetros por hora", .label = u"Label43", .heading = u"Label41(2)", .abbreviations = {u"mm/h"}},
  FieldLayout{.name = u"V_cmh",   .place = {5640, 1920, 1455, 285}, .accessibleName = u"Velocidad en centímetros por hora", .label = u"Label44", .heading = u"Label41(2)", .abbreviations = {u"cm/h"}},
  FieldLayout{.name = u"V_mh",    .place = {5640, 2280, 1455, 285}, .accessibleName = u"Velocidad en metros por hora", .label = u"Label45", .heading = u"Label41(2)", .abbreviations = {u"m/h"}},
  FieldLayout{.name = u"V_inh",   .place = {5640, 2640, 1455, 285}, .accessibleName = u"Velocidad en pulgadas por hora", .label = u"Label46", .heading = u"Label41(2)", .abbreviations = {u"in/h"}},
  FieldLayout{.name = u"V_msg",   .place = {1560, 2280, 1215, 285}, .accessibleName = u"Velocidad en metros por segundo", .label = u"Label45", .heading = u"Label41(0)", .abbreviations = {u"m/s"}},
  FieldLayout{.name = u"V_ftsg",  .place = {1560, 3000, 1215, 285}, .accessibleName = u"Velocidad en pies por segundo", .label = u"Label47", .heading = u"Label41(0)", .abbreviations = {u"ft/s"}},
  FieldLayout{.name = u"V_ftmin", .place = {3600, 3000, 1335, 285}, .accessibleName = u"Velocidad en pies por minuto", .label = u"Label47", .heading = u"Label41(1)", .abbreviations = {u"ft/min"}},
  FieldLayout{.name = u"V_fth",   .place = {5640, 3000, 1455, 285}, .accessibleName = u"Velocidad en pies por hora", .label = u"Label47", .heading = u"Label41(2)", .abbreviations = {u"ft/h"}},
};

constexpr std::array kLabels{
  LabelLayout{.name = u"Label38(1)", .caption = u"VELOCIDAD -->", .place = {120, 1080, 1215, 255}},
  LabelLayout{.name = u"Label41(0)", .caption = u"por segundo",   .place = {1680, 1080, 975, 255}, .style = LabelStyle::kTransparent},
  LabelLayout{.name = u"Label41(1)", .caption = u"por minuto",    .place = {3720, 1080, 975, 255}, .align = Align::kCenter, .style = LabelStyle::kTransparent},
  LabelLayout{.name = u"Label41(2)", .caption = u"por hora",      .place = {5880, 1080, 975, 255}, .align = Align::kCenter, .style = LabelStyle::kTransparent},
  LabelLayout{.name = u"Label43",    .caption = u"Milímetro",     .place = {480, 1560, 735, 255}},
  LabelLayout{.name = u"Label44",    .caption = u"Centímetro",    .place = {480, 1920, 855, 255}},
  LabelLayout{.name = u"Label45",    .caption = u"Metro",         .place = {480, 2280, 735, 255}},
  LabelLayout{.name = u"Label46",    .caption = u"Pulgada",       .place = {480, 2640, 735, 255}},
  LabelLayout{.name = u"Label47",    .caption = u"Pie",           .place = {480, 3000, 615, 255}},
  banner(u"Label27(1)"),
};

constexpr std::array kShapes{
  ShapeLayout{.name = u"Shape4(0)", .place = {1440, 960, 1455, 2775}, .fill = kLightGreen},
  ShapeLayout{.name = u"Shape4(1)", .place = {3480, 960, 1575, 2775}, .fill = kMidGreen},
  ShapeLayout{.name = u"Shape4(2)", .place = {5520, 960, 1695, 2775}, .fill = kGreen},
};
// clang-format on

constexpr std::array kResets{&kResetVelocity, &kResetVelocityZeroingMmh};
constexpr RingTable kTable =
    checkedTable({.baseName = u"baseVelocity", .ring = kRing, .resets = kResets});
static_assert(laysOutTheRing(kRing, kFields));
static_assert(captionsResolve(kFields, kLabels));

constexpr std::array<const DialogLayout*, 1> kDialogs{&kFormMaxVel};

constexpr PageLayout kLayout{
    .caption = u"Velocidad y longitud",
    .word = u"velocidad",
    .fields = kFields,
    .labels = kLabels,
    .shapes = kShapes,
    .lines = {},
    .logo = logo(u"Picture2(1)", 510),
    .dialogs = kDialogs,
};

}  // namespace

const RingTable& velocityTable() { return kTable; }
const PageLayout& velocityLayout() { return kLayout; }

}  // namespace mudatron::pages
