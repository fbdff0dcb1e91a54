#include <array>

#include "furniture.h"
#include "pages.h"

namespace mudatron::pages {

namespace {

// The page's fields arrive with their own change; until then it shows its furniture.
// clang-format off
constexpr std::array kLabels{
  banner(u"Label27(1)"),
};
constexpr std::array kShapes{
  ShapeLayout{.name = u"Shape4(0)", .place = {1440, 960, 1455, 2775}, .fill = kLightGreen},
  ShapeLayout{.name = u"Shape4(1)", .place = {3480, 960, 1575, 2775}, .fill = kMidGreen},
  ShapeLayout{.name = u"Shape4(2)", .place = {5520, 960, 1695, 2775}, .fill = kGreen},
};
// clang-format on

constexpr RingTable kTable{.baseName = u"baseVelocity", .ring = {}};

constexpr PageLayout kLayout{
    .caption = u"Velocidad y longitud",
    .fields = {},
    .labels = kLabels,
    .shapes = kShapes,
    .lines = {},
    .logo = logo(u"Picture2(1)", 510),
};

}  // namespace

const RingTable& velocityTable() { return kTable; }
const PageLayout& velocityLayout() { return kLayout; }

}  // namespace mudatron::pages
