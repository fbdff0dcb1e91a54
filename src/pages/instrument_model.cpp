#include "instrument_model.h"

#include <stdexcept>

namespace mudatron::pages {

InstrumentModel::InstrumentModel(Platform& platform)
    : form_(platform), thermocouples_(form_), rtds_(form_), loop_(form_) {}

std::span<const PageLayout* const> InstrumentModel::layouts() {
  static const std::array<const PageLayout*, 3> kLayouts{&thermocouplesLayout(), &rtdsLayout(),
                                                         &loopLayout()};
  return kLayouts;
}

std::optional<double> InstrumentModel::base(std::u16string_view name) const {
  if (name == u"baseTermopares") return thermocouples_.celsius();
  if (name == u"baseTermorresistencias") return rtds_.celsius();
  if (name == u"baseLazo") return loop_.milliamps();
  throw std::out_of_range("no page has this base value");
}

}  // namespace mudatron::pages
