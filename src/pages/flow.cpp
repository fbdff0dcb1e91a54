#include <array>

#include "furniture.h"
#include "pages.h"

namespace mudatron::pages {

namespace {

// The page's fields arrive with their own change; until then it shows its furniture.
// clang-format off
constexpr std::array kLabels{
  banner(u"Label27(3)"),
};
constexpr std::array kShapes{
  ShapeLayout{.name = u"Shape1", .place = {1320, 780, 1455, 3735}, .fill = kLightGreen},
  ShapeLayout{.name = u"Shape2", .place = {3240, 780, 1575, 3735}, .fill = kMidGreen},
  ShapeLayout{.name = u"Shape3", .place = {5280, 780, 1815, 3735}, .fill = kGreen},
};
// clang-format on

constexpr RingTable kTable{.baseName = u"baseFlow", .ring = {}};

constexpr PageLayout kLayout{
    .caption = u"Caudal y Volumen",
    .fields = {},
    .labels = kLabels,
    .shapes = kShapes,
    .lines = {},
    .logo = logo(u"Picture3(0)", 495),
};

}  // namespace

const RingTable& flowTable() { return kTable; }
const PageLayout& flowLayout() { return kLayout; }

}  // namespace mudatron::pages
