#include "pages.h"

#include <array>

#include "furniture.h"

namespace mudatron::pages {

namespace {

// clang-format off
constexpr std::array kLimitLabels{
  LabelLayout{.name = u"Label1", .caption = u"El valor máximo que puede convertir este programa es 10.000.000.000 Pesetas", .place = {720, 600, 3255, 975}, .align = Align::kCenter, .wrap = true},
};
// clang-format on

constexpr DialogLayout kFormMaxPeseta{
    .name = u"formmaxpeseta",
    .caption = u"Error",
    .clientWidth = 4680,
    .clientHeight = 3168,
    .ownedByMainWindow = false,
    .labels = kLimitLabels,
    .button = acceptButton({1440, 2280, 1815, 495}),
};

constexpr ResetProcedure kResetPesetaMax{
    .dialog = &kFormMaxPeseta,
    .field = u"Peseta",
    .base = ResetBase::kLeadingReading,
    .neighbour = u"Euro",
};

// Ten thousand million pesetas is the most the page converts; exactly 1e10 passes.
void pesetaMax(RingPage& page, TextBox& peseta) {
  if (page.reading(peseta) > 1e10) page.reset(kResetPesetaMax, peseta);
}

// 166.386 is the double nearest to the legal rate.
// clang-format off
constexpr std::array kRing{
  RingField{.name = u"Peseta", .maxLength = 14, .toBase = [](double x) { return x; },           .fromBase = [](double b) { return b; },           .beforeSource = pesetaMax, .initialText = u"166.386"},
  RingField{.name = u"Euro",   .maxLength = 10, .toBase = [](double x) { return x * 166.386; }, .fromBase = [](double b) { return b / 166.386; }, .initialText = u"1"},
};

constexpr std::array kFields{
  FieldLayout{.name = u"Peseta", .place = {3480, 1440, 1455, 285}, .accessibleName = u"Importe en pesetas", .label = u"Label59", .abbreviations = {u"pta", u"ptas", u"esp"}},
  FieldLayout{.name = u"Euro",   .place = {3480, 1920, 1455, 285}, .accessibleName = u"Importe en euros", .label = u"Label60", .abbreviations = {u"eur", u"€"}},
};

constexpr std::array kLabels{
  LabelLayout{.name = u"Label59", .caption = u"Peseta", .place = {2280, 1440, 975, 255}},
  LabelLayout{.name = u"Label60", .caption = u"Euro",   .place = {2280, 1920, 975, 255}},
  banner(u"Label27(4)"),
};

constexpr std::array kShapes{
  ShapeLayout{.name = u"Shape13", .place = {3240, 1200, 1935, 1335}, .fill = kLightGreen},
};
// clang-format on

constexpr std::array kResets{&kResetPesetaMax};
constexpr RingTable kTable =
    checkedTable({.baseName = u"basePeseta", .ring = kRing, .resets = kResets});
static_assert(laysOutTheRing(kRing, kFields));
static_assert(captionsResolve(kFields, kLabels));

constexpr std::array<const DialogLayout*, 1> kDialogs{&kFormMaxPeseta};

constexpr PageLayout kLayout{
    .caption = u"Peseta/Euro",
    .word = u"peseta",
    .fields = kFields,
    .labels = kLabels,
    .shapes = kShapes,
    .lines = {},
    .logo = logo(u"Picture2(2)", 510),
    .dialogs = kDialogs,
};

}  // namespace

const RingTable& pesetaEuroTable() { return kTable; }
const PageLayout& pesetaEuroLayout() { return kLayout; }

}  // namespace mudatron::pages
