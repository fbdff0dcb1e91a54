#include <array>

#include "furniture.h"
#include "pages.h"

namespace mudatron::pages {

namespace {

// clang-format off
constexpr std::array kLimitLabels{
  LabelLayout{.name = u"Label1", .caption = u"El peso máximo que puede convertir este programa es 9.999.999 Kg",     .place = {240, 120, 4215, 735},  .align = Align::kCenter, .wrap = true},
  LabelLayout{.name = u"Label2", .caption = u"El peso mínimo que puede convertir este programa es 0.0001gramos", .place = {120, 1080, 4455, 855}, .align = Align::kCenter, .wrap = true},
};
// clang-format on

// Both messages show on every alert, whichever limit was broken.
constexpr DialogLayout kFormMaxWeight{
    .name = u"formmaxweight",
    .caption = u"Error",
    .clientWidth = 4680,
    .clientHeight = 3168,
    .ownedByMainWindow = false,
    .labels = kLimitLabels,
    .button = acceptButton({1200, 2280, 2175, 615}),
};

constexpr ResetProcedure kResetWeight{
    .dialog = &kFormMaxWeight,
    .field = u"W_gr",
    .base = ResetBase::kLeadingReading,
    .neighbour = u"W_K",
    .zeroTestedFieldFirst = true,
};

// The page converts weights from 0.0001 g to 9,999,999 kg, zero included, both limits passing.
// All four tests sit in the gram field and run on every pass, so a weight typed anywhere meets
// them when the ring writes W_gr. Each reads the text as it stands after the test before it.
// The leading reading sees only the integer part of a text written with a regional decimal
// comma, so the strict reading is tested as well.
void weightLimits(RingPage& page, TextBox& gr) {
  const Decimal most = Decimal::fromParts(false, 9999999000, 0);
  const Decimal least = Decimal::fromParts(false, 1, 4);
  if (const double t = page.reading(gr); t != 0 && t > 9999999000) page.reset(kResetWeight, gr);
  if (const double t = page.reading(gr); t != 0 && t < 0.0001) page.reset(kResetWeight, gr);
  // A text that is no number ends the pass here and goes to the repair.
  if (const Decimal d = page.strict(gr); !d.isZero() && d > most) page.reset(kResetWeight, gr);
  if (const Decimal d = page.strict(gr); !d.isZero() && d < least) page.reset(kResetWeight, gr);
}

// Grams are the base. 453.59 g is the page's pound and 28.349375 g (453.59 / 16) its ounce,
// each the same double in both directions.
// clang-format off
constexpr std::array kRing{
  RingField{.name = u"W_gr", .maxLength = 11, .toBase = [](double t) { return t; },             .fromBase = [](double b) { return b; },             .beforeSource = weightLimits},
  RingField{.name = u"W_K",  .maxLength = 11, .toBase = [](double t) { return t * 1000; },      .fromBase = [](double b) { return b / 1000; }},
  RingField{.name = u"W_L",  .maxLength = 11, .toBase = [](double t) { return t * 453.59; },    .fromBase = [](double b) { return b / 453.59; }},
  RingField{.name = u"W_O",  .maxLength = 11, .toBase = [](double t) { return t * 28.349375; }, .fromBase = [](double b) { return b / 28.349375; }},
};

constexpr std::array kFields{
  FieldLayout{.name = u"W_gr", .place = {3240, 1320, 1575, 285}, .accessibleName = u"Peso en gramos", .label = u"Label42", .abbreviations = {u"g", u"gr"}},
  FieldLayout{.name = u"W_K",  .place = {3240, 1680, 1575, 285}, .accessibleName = u"Peso en kilogramos", .label = u"Label48", .abbreviations = {u"kg"}},
  FieldLayout{.name = u"W_L",  .place = {3240, 2040, 1575, 285}, .accessibleName = u"Peso en libras", .label = u"Label49", .abbreviations = {u"lb"}},
  FieldLayout{.name = u"W_O",  .place = {3240, 2400, 1575, 285}, .accessibleName = u"Peso en onzas", .label = u"Label50", .abbreviations = {u"oz"}},
};

constexpr std::array kLabels{
  LabelLayout{.name = u"Label42", .caption = u"gramo",     .place = {2400, 1320, 735, 255}},
  LabelLayout{.name = u"Label48", .caption = u"Kilogramo", .place = {2400, 1680, 735, 255}},
  LabelLayout{.name = u"Label49", .caption = u"Libra",     .place = {2400, 2040, 735, 255}},
  LabelLayout{.name = u"Label50", .caption = u"Onza",      .place = {2400, 2400, 735, 255}},
  banner(u"Label27(2)"),
};

constexpr std::array kShapes{
  ShapeLayout{.name = u"Shape12", .place = {3120, 960, 1815, 2175}, .fill = kLightGreen},
};
// clang-format on

constexpr std::array kResets{&kResetWeight};
constexpr RingTable kTable =
    checkedTable({.baseName = u"baseWeight", .ring = kRing, .resets = kResets});
static_assert(laysOutTheRing(kRing, kFields));
static_assert(captionsResolve(kFields, kLabels));

constexpr std::array<const DialogLayout*, 1> kDialogs{&kFormMaxWeight};

constexpr PageLayout kLayout{
    .caption = u"Peso",
    .word = u"peso",
    .fields = kFields,
    .labels = kLabels,
    .shapes = kShapes,
    .lines = {},
    .logo = logo(u"Picture1(1)", 495),
    .dialogs = kDialogs,
};

}  // namespace

const RingTable& weightTable() { return kTable; }
const PageLayout& weightLayout() { return kLayout; }

}  // namespace mudatron::pages
