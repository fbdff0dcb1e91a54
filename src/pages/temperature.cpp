#include <array>

#include "furniture.h"
#include "pages.h"

namespace mudatron::pages {

namespace {

// "-273 ºC" has a blank before the unit and "99999999ºC" none, as the dialog has always shown.
// clang-format off
constexpr std::array kLimitLabels{
  LabelLayout{.name = u"Label1", .caption = u"La temperatura no puede ser menor de -273 ºC",                           .place = {960, 120, 2775, 495}, .align = Align::kCenter, .wrap = true},
  LabelLayout{.name = u"Label2", .caption = u"La temperatura máxima que puede convertir este programa es 99999999ºC", .place = {600, 840, 3495, 615}, .align = Align::kCenter, .wrap = true},
};
// clang-format on

constexpr DialogLayout kFormTempMin{
    .name = u"Formtempmin",
    .caption = u"Error",
    .clientWidth = 4680,
    .clientHeight = 2148,
    .ownedByMainWindow = false,
    .labels = kLimitLabels,
    .button = acceptButton({1680, 1560, 1575, 375}),
};

constexpr ResetProcedure kResetTemperature{
    .dialog = &kFormTempMin,
    .field = u"TºC",
    .base = ResetBase::kLeadingReading,
    .neighbour = u"TºF",
    .neighbourText = OwnRuleText{},
};

// Both limits judge the Celsius text, typed or written by the ring from another scale; -273
// and 99999999 themselves pass. Under a comma format the written "-273,33333" reads as -273.
void celsiusRange(RingPage& page, TextBox& celsius) {
  if (page.reading(celsius) < -273) page.reset(kResetTemperature, celsius);
  // Read again: a reset by the first test has written "0".
  if (page.reading(celsius) > 99999999) page.reset(kResetTemperature, celsius);
}

// The base unit is the degree Celsius. The kelvin offset is the whole 273, and ºR is Réaumur
// (80 at the boiling point of water), not Rankine.
// clang-format off
constexpr std::array kRing{
  RingField{.name = u"TºC", .maxLength = 10, .toBase = [](double x) { return x; },                  .fromBase = [](double b) { return b; },                    .beforeSource = celsiusRange},
  RingField{.name = u"TºF", .maxLength = 11, .toBase = [](double x) { return (x - 32) * (5.0 / 9); }, .fromBase = [](double b) { return ((b * 9) / 5) + 32; }},
  RingField{.name = u"TºK", .maxLength = 9,  .toBase = [](double x) { return x - 273; },            .fromBase = [](double b) { return b + 273; }},
  RingField{.name = u"TºR", .maxLength = 10, .toBase = [](double x) { return (x * 5) / 4; },        .fromBase = [](double b) { return (b * 4) / 5; }},
};

constexpr std::array kFields{
  FieldLayout{.name = u"TºC", .place = {3600, 1260, 1095, 285}, .accessibleName = u"Temperatura en grados Celsius", .label = u"Label23", .abbreviations = {u"c", u"celsius"}},
  FieldLayout{.name = u"TºF", .place = {3600, 1740, 1095, 285}, .accessibleName = u"Temperatura en grados Fahrenheit", .label = u"Label24", .abbreviations = {u"f", u"fahrenheit"}},
  FieldLayout{.name = u"TºK", .place = {3600, 2220, 1095, 285}, .accessibleName = u"Temperatura en kelvin", .label = u"Label25", .abbreviations = {u"ºk", u"kelvin"}},
  FieldLayout{.name = u"TºR", .place = {3600, 2700, 1095, 285}, .accessibleName = u"Temperatura en grados Réaumur", .label = u"Label26", .abbreviations = {u"r", u"reaumur"}},
};

constexpr std::array kLabels{
  LabelLayout{.name = u"Label23", .caption = u"ºC", .place = {2400, 1260, 975, 255}, .align = Align::kRight},
  LabelLayout{.name = u"Label24", .caption = u"ºF", .place = {2400, 1740, 975, 255}, .align = Align::kRight},
  LabelLayout{.name = u"Label25", .caption = u"K",  .place = {2400, 2220, 975, 255}, .align = Align::kRight},
  LabelLayout{.name = u"Label26", .caption = u"ºR", .place = {2400, 2700, 975, 255}, .align = Align::kRight},
  banner(u"Label27(0)"),
};

constexpr std::array kShapes{
  ShapeLayout{.name = u"Shape11", .place = {3480, 960, 1335, 2415}, .fill = kLightGreen},
};
// clang-format on

constexpr std::array kResets{&kResetTemperature};
constexpr RingTable kTable =
    checkedTable({.baseName = u"baseTemperature", .ring = kRing, .resets = kResets});
static_assert(laysOutTheRing(kRing, kFields));
static_assert(captionsResolve(kFields, kLabels));

constexpr std::array<const DialogLayout*, 1> kDialogs{&kFormTempMin};

constexpr PageLayout kLayout{
    .caption = u"Temperatura",
    .word = u"temperatura",
    .fields = kFields,
    .labels = kLabels,
    .shapes = kShapes,
    .lines = {},
    .logo = logo(u"Picture2(0)", 510),
    .dialogs = kDialogs,
};

}  // namespace

const RingTable& temperatureTable() { return kTable; }
const PageLayout& temperatureLayout() { return kLayout; }

}  // namespace mudatron::pages
