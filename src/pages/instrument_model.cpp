#include "instrument_model.h"

#include <stdexcept>

#include "instrument_furniture.h"

namespace mudatron::pages {

namespace ins = instruments;

bool isTemperature(double celsius) {
  return celsius >= kAbsoluteZero && celsius <= kHighestTemperature;
}

TemperaturePage::TemperaturePage(Form& form, std::u16string_view celsiusName,
                                 std::u16string_view fahrenheitName,
                                 const ins::InstrumentField& celsiusField)
    : LinkedPage(form, kTemperatureLimitDialog),
      celsiusBox_(add(celsiusName, kInstrumentFieldLength, u"", Kind::kSource)),
      fahrenheitBox_(add(fahrenheitName, kInstrumentFieldLength, u"", Kind::kSource)),
      celsiusField_(celsiusField) {}

bool TemperaturePage::withinLimits(const TextBox& box, double value) const {
  if (&box == &celsiusBox_) return isTemperature(value);
  if (&box == &fahrenheitBox_) return isTemperature(ins::celsiusOf(value));
  return true;  // a reading beyond a sensor's range is an answer: "fuera de rango"
}

ins::Result TemperaturePage::typedTemperature(const TextBox& source, double value) const {
  return ins::Result::of(&source == &fahrenheitBox_ ? ins::celsiusOf(value) : value);
}

void TemperaturePage::showTemperature(const ins::Result& temperature) {
  celsius_ = temperature.ok() ? std::optional<double>(temperature.value) : std::nullopt;
  put(celsiusBox_, temperature, celsiusField_);
  put(fahrenheitBox_,
      temperature.ok() ? ins::Result::of(ins::fahrenheitOf(temperature.value)) : temperature,
      celsiusField_);
}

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
