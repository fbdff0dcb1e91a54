#include "main_model.h"

#include <array>
#include <stdexcept>

#include "pages.h"

namespace mudatron::pages {

MainModel::MainModel(Platform& platform) : form_(platform), scaling_(form_) {
  for (const RingTable* table : {&temperatureTable(), &pressureTable(), &flowTable(),
                                 &velocityTable(), &weightTable(), &pesetaEuroTable()}) {
    if (!table->ring.empty()) rings_.push_back(std::make_unique<RingPage>(form_, *table));
  }
}

std::span<const PageLayout* const> MainModel::layouts() {
  static const std::array<const PageLayout*, 7> kLayouts{
      &temperatureLayout(), &pressureLayout(), &flowLayout(),      &velocityLayout(),
      &weightLayout(),      &scalingLayout(),  &pesetaEuroLayout()};
  return kLayouts;
}

bool MainModel::hasBase(std::u16string_view name) const {
  for (const auto& ring : rings_) {
    if (ring->baseName() == name) return true;
  }
  return false;
}

std::optional<double> MainModel::base(std::u16string_view name) const {
  for (const auto& ring : rings_) {
    if (ring->baseName() != name) continue;
    if (!ring->baseSet()) return std::nullopt;
    return ring->base();
  }
  throw std::out_of_range("no page has this base value");
}

}  // namespace mudatron::pages
