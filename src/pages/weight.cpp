#include <array>

#include "furniture.h"
#include "pages.h"

namespace mudatron::pages {

namespace {

// The page's fields arrive with their own change; until then it shows its furniture.
// clang-format off
constexpr std::array kLabels{
  banner(u"Label27(2)"),
};
constexpr std::array kShapes{
  ShapeLayout{.name = u"Shape12", .place = {3120, 960, 1815, 2175}, .fill = kLightGreen},
};
// clang-format on

constexpr RingTable kTable{.baseName = u"baseWeight", .ring = {}};

constexpr PageLayout kLayout{
    .caption = u"Peso",
    .fields = {},
    .labels = kLabels,
    .shapes = kShapes,
    .lines = {},
    .logo = logo(u"Picture1(1)", 495),
};

}  // namespace

const RingTable& weightTable() { return kTable; }
const PageLayout& weightLayout() { return kLayout; }

}  // namespace mudatron::pages
