#include "instrument_pages.h"

#include <cmath>

#include "fields/numbers.h"
#include "rtd.h"

namespace mudatron::instruments {

namespace {

using namespace fields;

// clang-format off
constexpr InstrumentField kThermocoupleFields[] = {
    {.name = kCelsius,      .caption = u"Temperatura",           .unit = u"ºC", .decimals = kCelsiusDigits,   .abbreviations = {u"ºC", u"celsius", u"grados"}},
    {.name = kFahrenheit,   .caption = u"Temperatura",           .unit = u"ºF", .decimals = kCelsiusDigits,   .abbreviations = {u"ºF", u"fahrenheit", {}}},
    {.name = kColdJunction, .caption = u"Unión fría",            .unit = u"ºC", .decimals = kCelsiusDigits,   .abbreviations = {}},
    {.name = u"mV_B",       .caption = u"Termopar tipo B",       .unit = u"mV", .decimals = kMillivoltDigits, .abbreviations = {u"B", {}, {}}},
    {.name = u"mV_E",       .caption = u"Termopar tipo E",       .unit = u"mV", .decimals = kMillivoltDigits, .abbreviations = {u"E", {}, {}}},
    {.name = u"mV_J",       .caption = u"Termopar tipo J",       .unit = u"mV", .decimals = kMillivoltDigits, .abbreviations = {u"J", {}, {}}},
    {.name = u"mV_K",       .caption = u"Termopar tipo K",       .unit = u"mV", .decimals = kMillivoltDigits, .abbreviations = {u"K", {}, {}}},
    {.name = u"mV_N",       .caption = u"Termopar tipo N",       .unit = u"mV", .decimals = kMillivoltDigits, .abbreviations = {u"N", {}, {}}},
    {.name = u"mV_R",       .caption = u"Termopar tipo R",       .unit = u"mV", .decimals = kMillivoltDigits, .abbreviations = {u"R", {}, {}}},
    {.name = u"mV_S",       .caption = u"Termopar tipo S",       .unit = u"mV", .decimals = kMillivoltDigits, .abbreviations = {u"S", {}, {}}},
    {.name = u"mV_T",       .caption = u"Termopar tipo T",       .unit = u"mV", .decimals = kMillivoltDigits, .abbreviations = {u"T", {}, {}}},
};

constexpr InstrumentField kRtdFields[] = {
    {.name = kCelsius,    .caption = u"Temperatura",          .unit = u"ºC", .decimals = kCelsiusDigits, .abbreviations = {u"ºC", u"celsius", u"grados"}},
    {.name = kFahrenheit, .caption = u"Temperatura",          .unit = u"ºF", .decimals = kCelsiusDigits, .abbreviations = {u"ºF", u"fahrenheit", {}}},
    {.name = u"Pt100",    .caption = u"Pt100",                .unit = u"Ω",  .decimals = kPt100Digits,   .abbreviations = {u"ohm", u"Ω", u"ohmios"}},
    {.name = u"Pt500",    .caption = u"Pt500",                .unit = u"Ω",  .decimals = kPt1000Digits,  .abbreviations = {}},
    {.name = u"Pt1000",   .caption = u"Pt1000",               .unit = u"Ω",  .decimals = kPt1000Digits,  .abbreviations = {}},
    {.name = u"clase_AA", .caption = u"Tolerancia clase AA",  .unit = u"± ºC", .decimals = kCelsiusDigits, .abbreviations = {}},
    {.name = u"clase_A",  .caption = u"Tolerancia clase A",   .unit = u"± ºC", .decimals = kCelsiusDigits, .abbreviations = {}},
    {.name = u"clase_B",  .caption = u"Tolerancia clase B",   .unit = u"± ºC", .decimals = kCelsiusDigits, .abbreviations = {}},
    {.name = u"clase_C",  .caption = u"Tolerancia clase C",   .unit = u"± ºC", .decimals = kCelsiusDigits, .abbreviations = {}},
};

constexpr InstrumentField kLoopFields[] = {
    {.name = kMilliamps, .caption = u"Corriente",           .unit = u"mA", .decimals = kMilliampDigits, .abbreviations = {u"ma", u"corriente", {}}},
    {.name = kSpan,      .caption = u"Porcentaje del rango", .unit = u"%", .decimals = kPercentDigits,  .abbreviations = {u"%", u"porcentaje", u"span"}},
    {.name = kFlow,      .caption = u"Porcentaje del caudal", .unit = u"%", .decimals = kPercentDigits, .abbreviations = {u"%caudal", u"flujo", {}}},
    {.name = kValue,     .caption = u"Valor de ingeniería", .unit = {},    .decimals = kValueDigits,    .abbreviations = {u"ing", u"unidades", u"pv"}},
    {.name = kBand,      .caption = u"Banda NAMUR NE 43",   .unit = {},    .decimals = -1,              .abbreviations = {}},
    {.name = kSupply,    .caption = u"Alimentación",        .unit = u"V",  .decimals = kVoltDigits,     .abbreviations = {}},
    {.name = kMinimum,   .caption = u"Tensión mínima del transmisor", .unit = u"V", .decimals = kVoltDigits, .abbreviations = {}},
    {.name = kLoad,      .caption = u"Carga máxima a 22 mA", .unit = u"Ω", .decimals = kOhmDigits,      .abbreviations = {}},
    {.name = kHart,      .caption = u"Deja 250 Ω para HART", .unit = {},   .decimals = -1,              .abbreviations = {}},
};
// clang-format on

std::u16string pattern(int decimals) {
  std::u16string out = u"0";
  if (decimals > 0) {
    out += u'.';
    out.append(static_cast<std::size_t>(decimals), u'0');
  }
  return out;
}

}  // namespace

const InstrumentPage& thermocouplePage() {
  static const InstrumentPage page{u"termopares", u"Termopares", kThermocoupleFields};
  return page;
}

const InstrumentPage& rtdPage() {
  static const InstrumentPage page{u"rtd", u"Termorresistencias", kRtdFields};
  return page;
}

const InstrumentPage& loopPage() {
  static const InstrumentPage page{u"lazo", u"Lazo 4-20 mA", kLoopFields};
  return page;
}

const InstrumentField& millivoltField(Thermocouple type) {
  return kThermocoupleFields[3 + static_cast<int>(type)];
}

const InstrumentField& ohmField(int index) { return kRtdFields[2 + index]; }

const InstrumentField& classField(int index) { return kRtdFields[5 + index]; }

const InstrumentField* fieldNamed(const InstrumentPage& page, std::u16string_view name) {
  for (const InstrumentField& field : page.fields) {
    if (field.name == name) return &field;
  }
  return nullptr;
}

std::u16string display(double value, const InstrumentField& field, const Regional& regional) {
  // Beyond 15 digits the fixed digits would be hundreds of zeros: the plain display's exponent.
  if (std::abs(value) >= 1e15) return plainDisplay(value, regional);
  return patternDisplay(value, pattern(field.decimals), regional);
}

std::u16string displayWithPoint(double value, const InstrumentField& field) {
  return display(value, field, Regional::point());
}

std::u16string_view statusWords(Status status) {
  switch (status) {
    case Status::kOk:
      return u"";
    case Status::kOutOfRange:
      return u"fuera de rango";
    case Status::kUndecided:
      return u"indeterminado";
    case Status::kNoSpan:
      return u"rango sin amplitud";
  }
  return u"";
}

}  // namespace mudatron::instruments
