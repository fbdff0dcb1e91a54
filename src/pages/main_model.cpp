#include "main_model.h"

#include <array>
#include <stdexcept>

#include "pages.h"

namespace mudatron::pages {

MainModel::MainModel(Platform& platform) : form_(platform), scaling_(form_) {
  for (const Page& page : kPages) {
    if (page.table != nullptr) rings_.push_back(std::make_unique<RingPage>(form_, page.table()));
  }
}

std::span<const PageLayout* const> MainModel::layouts() {
  static const std::array<const PageLayout*, kPages.size()> kLayouts = [] {
    std::array<const PageLayout*, kPages.size()> layouts{};
    for (std::size_t i = 0; i < kPages.size(); ++i) layouts[i] = &kPages[i].layout();
    return layouts;
  }();
  return kLayouts;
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
