/*
 * Lays out the thermocouple page and converts between one temperature and the millivolts of eight
 * thermocouple types. The constant arrays describe what is drawn and meet in kLayout, while
 * ThermocouplePage creates the fields and does the arithmetic. show() first brings the source
 * field to a Celsius temperature, then writes the temperature fields and the millivolt fields from
 * it. The cold junction setting enters both directions. Fields and types are paired by index
 * alone, so kMillivolts, millivolts_ and ins::kThermocouples must keep the same order.
 */
#include <array>

#include "furniture.h"
#include "instrument_furniture.h"
#include "instrument_model.h"
#include "instruments/instrument_pages.h"

namespace mudatron::pages {

namespace {

namespace ins = instruments;
using namespace instrument_fields;

// clang-format off
constexpr std::array kFields{
  FieldLayout{.name = u"TP_C",  .place = {1080, 1080, 1320, 285}, .accessibleName = u"Temperatura en grados Celsius", .label = u"TP_Label2", .abbreviations = {u"ºC", u"celsius"}},
  FieldLayout{.name = u"TP_F",  .place = {1080, 1440, 1320, 285}, .accessibleName = u"Temperatura en grados Fahrenheit", .label = u"TP_Label3", .abbreviations = {u"ºF", u"fahrenheit"}},
  FieldLayout{.name = u"TP_UF", .place = {1080, 2280, 1320, 285}, .accessibleName = u"Temperatura de la unión fría en grados Celsius", .label = u"TP_Label5", .heading = u"TP_Label4", .abbreviations = {u"cj", u"union"}},
  FieldLayout{.name = u"mV_B",  .place = {4080, 1380, 1560, 285}, .accessibleName = u"Lectura del termopar tipo B en milivoltios", .label = u"TP_Tipo(0)", .heading = u"TP_Label9", .abbreviations = {u"B"}},
  FieldLayout{.name = u"mV_E",  .place = {4080, 1800, 1560, 285}, .accessibleName = u"Lectura del termopar tipo E en milivoltios", .label = u"TP_Tipo(1)", .heading = u"TP_Label9", .abbreviations = {u"E"}},
  FieldLayout{.name = u"mV_J",  .place = {4080, 2220, 1560, 285}, .accessibleName = u"Lectura del termopar tipo J en milivoltios", .label = u"TP_Tipo(2)", .heading = u"TP_Label9", .abbreviations = {u"J"}},
  FieldLayout{.name = u"mV_K",  .place = {4080, 2640, 1560, 285}, .accessibleName = u"Lectura del termopar tipo K en milivoltios", .label = u"TP_Tipo(3)", .heading = u"TP_Label9", .abbreviations = {u"K"}},
  FieldLayout{.name = u"mV_N",  .place = {4080, 3060, 1560, 285}, .accessibleName = u"Lectura del termopar tipo N en milivoltios", .label = u"TP_Tipo(4)", .heading = u"TP_Label9", .abbreviations = {u"N"}},
  FieldLayout{.name = u"mV_R",  .place = {4080, 3480, 1560, 285}, .accessibleName = u"Lectura del termopar tipo R en milivoltios", .label = u"TP_Tipo(5)", .heading = u"TP_Label9", .abbreviations = {u"R"}},
  FieldLayout{.name = u"mV_S",  .place = {4080, 3900, 1560, 285}, .accessibleName = u"Lectura del termopar tipo S en milivoltios", .label = u"TP_Tipo(6)", .heading = u"TP_Label9", .abbreviations = {u"S"}},
  FieldLayout{.name = u"mV_T",  .place = {4080, 4320, 1560, 285}, .accessibleName = u"Lectura del termopar tipo T en milivoltios", .label = u"TP_Tipo(7)", .heading = u"TP_Label9", .abbreviations = {u"T"}},
};

// A row's type, field and range share one top edge, 1380 + 420 * i: index 3 gives 2640, the type K
// row. The range captions are fixed text that takes no part in the computation, so a changed range
// has to be edited here as well. TP_Label2 and TP_Label5 both read "ºC"; the heading TP_Label4 is
// what tells the cold junction field from the Celsius one.
constexpr std::array kLabels{
  LabelLayout{.name = u"TP_Label1",   .caption = u"Temperatura",               .place = {240, 720, 2160, 255},   .align = Align::kCenter, .style = LabelStyle::kTransparent},
  LabelLayout{.name = u"TP_Label2",   .caption = u"ºC",                        .place = {360, 1080, 615, 255},   .style = LabelStyle::kTransparent},
  LabelLayout{.name = u"TP_Label3",   .caption = u"ºF",                        .place = {360, 1440, 615, 255},   .style = LabelStyle::kTransparent},
  LabelLayout{.name = u"TP_Label4",   .caption = u"Unión fría",                .place = {240, 1920, 2160, 255},  .align = Align::kCenter, .style = LabelStyle::kTransparent},
  LabelLayout{.name = u"TP_Label5",   .caption = u"ºC",                        .place = {360, 2280, 615, 255},   .style = LabelStyle::kTransparent},
  LabelLayout{.name = u"TP_Label6",   .caption = u"Funciones de referencia ITS-90 de NIST Monograph 175 (IEC 60584-1). Cada lectura se toma con los bornes a la temperatura de la unión fría.", .place = {120, 3000, 2400, 1455}, .wrap = true},
  LabelLayout{.name = u"TP_Label7",   .caption = u"Lectura del termopar",      .place = {2880, 720, 4200, 255},  .align = Align::kCenter, .style = LabelStyle::kTransparent},
  LabelLayout{.name = u"TP_Label8",   .caption = u"Tipo",                      .place = {2880, 1020, 1080, 255}, .style = LabelStyle::kTransparent},
  LabelLayout{.name = u"TP_Label9",   .caption = u"mV",                        .place = {4080, 1020, 1560, 255}, .align = Align::kCenter, .style = LabelStyle::kTransparent},
  LabelLayout{.name = u"TP_Label10",  .caption = u"Rango (ºC)",                .place = {5760, 1020, 1320, 255}, .align = Align::kCenter, .style = LabelStyle::kTransparent},
  LabelLayout{.name = u"TP_Tipo(0)",  .caption = u"Tipo B",                    .place = {2880, 1380, 1080, 255}, .style = LabelStyle::kTransparent},
  LabelLayout{.name = u"TP_Tipo(1)",  .caption = u"Tipo E",                    .place = {2880, 1800, 1080, 255}, .style = LabelStyle::kTransparent},
  LabelLayout{.name = u"TP_Tipo(2)",  .caption = u"Tipo J",                    .place = {2880, 2220, 1080, 255}, .style = LabelStyle::kTransparent},
  LabelLayout{.name = u"TP_Tipo(3)",  .caption = u"Tipo K",                    .place = {2880, 2640, 1080, 255}, .style = LabelStyle::kTransparent},
  LabelLayout{.name = u"TP_Tipo(4)",  .caption = u"Tipo N",                    .place = {2880, 3060, 1080, 255}, .style = LabelStyle::kTransparent},
  LabelLayout{.name = u"TP_Tipo(5)",  .caption = u"Tipo R",                    .place = {2880, 3480, 1080, 255}, .style = LabelStyle::kTransparent},
  LabelLayout{.name = u"TP_Tipo(6)",  .caption = u"Tipo S",                    .place = {2880, 3900, 1080, 255}, .style = LabelStyle::kTransparent},
  LabelLayout{.name = u"TP_Tipo(7)",  .caption = u"Tipo T",                    .place = {2880, 4320, 1080, 255}, .style = LabelStyle::kTransparent},
  LabelLayout{.name = u"TP_Rango(0)", .caption = u"0 a 1820",                  .place = {5760, 1380, 1320, 255}, .align = Align::kCenter, .style = LabelStyle::kTransparent},
  LabelLayout{.name = u"TP_Rango(1)", .caption = u"-270 a 1000",               .place = {5760, 1800, 1320, 255}, .align = Align::kCenter, .style = LabelStyle::kTransparent},
  LabelLayout{.name = u"TP_Rango(2)", .caption = u"-210 a 1200",               .place = {5760, 2220, 1320, 255}, .align = Align::kCenter, .style = LabelStyle::kTransparent},
  LabelLayout{.name = u"TP_Rango(3)", .caption = u"-270 a 1372",               .place = {5760, 2640, 1320, 255}, .align = Align::kCenter, .style = LabelStyle::kTransparent},
  LabelLayout{.name = u"TP_Rango(4)", .caption = u"-270 a 1300",               .place = {5760, 3060, 1320, 255}, .align = Align::kCenter, .style = LabelStyle::kTransparent},
  LabelLayout{.name = u"TP_Rango(5)", .caption = u"-50 a 1768,1",              .place = {5760, 3480, 1320, 255}, .align = Align::kCenter, .style = LabelStyle::kTransparent},
  LabelLayout{.name = u"TP_Rango(6)", .caption = u"-50 a 1768,1",              .place = {5760, 3900, 1320, 255}, .align = Align::kCenter, .style = LabelStyle::kTransparent},
  LabelLayout{.name = u"TP_Rango(7)", .caption = u"-270 a 400",                .place = {5760, 4320, 1320, 255}, .align = Align::kCenter, .style = LabelStyle::kTransparent},
  instrumentBanner(u"TP_Banner"),
};

// Places are left, top, width and height. The second panel ends at 600 + 4200 = 4800 and the type
// T row at 4320 + 285 = 4605, so a ninth row, ending at 5025, would need a taller panel.
constexpr std::array kShapes{
  ShapeLayout{.name = u"TP_Shape1", .place = {120, 600, 2400, 2160},  .fill = kLightGreen},
  ShapeLayout{.name = u"TP_Shape2", .place = {2760, 600, 4440, 4200}, .fill = kMidGreen},
};
// clang-format on

static_assert(captionsResolve(kFields, kLabels));

constexpr std::array<const DialogLayout*, 1> kDialogs{&kTemperatureLimitDialog};

// The members must stay in the order PageLayout declares them, as designated initializers require.
// No lines are named, so that member keeps its default.
constexpr PageLayout kLayout{
    .caption = u"Termopares",
    .word = u"termopares",
    .fields = kFields,
    .labels = kLabels,
    .shapes = kShapes,
    .logo = logo(u"TP_Logo", 495),
    .dialogs = kDialogs,
};

}  // namespace

// The layout is a constant with static storage, so the reference stays valid for the whole run.
const PageLayout& thermocouplesLayout() { return kLayout; }

// The base is built first with the two temperature fields, then the cold junction, then the
// millivolt fields. The result of fieldNamed() is dereferenced at once, so the thermocouple page's
// table must hold a kCelsius entry. The cold junction starts at "0", which gives readings against
// 0 ºC until the user sets another value.
ThermocouplePage::ThermocouplePage(Form& form)
    : TemperaturePage(form, kThermocoupleCelsius, kThermocoupleFahrenheit,
                      *ins::fieldNamed(ins::thermocouplePage(), ins::fields::kCelsius)),
      coldJunction_(add(kColdJunction, kInstrumentFieldLength, u"0", Kind::kSetting)) {
  // millivolts_ holds pointers that are set only here, and show() relies on all of them.
  // kMillivolts needs at least as many names as millivolts_ has places.
  for (std::size_t i = 0; i < millivolts_.size(); ++i) {
    millivolts_[i] = &add(kMillivolts[i], kInstrumentFieldLength, u"", Kind::kSource);
  }
}

// The cold junction is a temperature this class adds, so it is tested here; every other field, the
// millivolt ones included, goes to the base class. Boxes are told apart by address, not by name.
bool ThermocouplePage::withinLimits(const TextBox& box, double value) const {
  if (&box == &coldJunction_) return isTemperature(value);
  return TemperaturePage::withinLimits(box, value);
}

void ThermocouplePage::show(const TextBox* source, double value) {
  // Without a source there is nothing to convert, and the fields keep their text.
  if (source == nullptr) return;
  // Read once, so that a typed reading is turned into a temperature and back into millivolts
  // against the same cold junction.
  const double coldJunction = settingValue(coldJunction_);
  // This result stands when a temperature field is the source. For a millivolt source the loop
  // below replaces it.
  ins::Result temperature = typedTemperature(*source, value);
  for (std::size_t i = 0; i < millivolts_.size(); ++i) {
    if (source == millivolts_[i]) {
      // The inverse function of the typed field's own type. With the cold junction at 0, 4.096 mV
      // in the type K field gives about 100 ºC.
      temperature = ins::celsius(ins::kThermocouples[i], value, coldJunction);
    }
  }
  // Temperature fields and millivolt fields are written from the same result, so they agree with
  // each other.
  showTemperature(temperature);
  for (std::size_t i = 0; i < millivolts_.size(); ++i) {
    const ins::Thermocouple type = ins::kThermocouples[i];
    // A failed temperature is passed on as it is, so its value is never used and each millivolt
    // field receives the same failure. Otherwise each type gets a result of its own: 1500 ºC lies
    // within the ranges captioned for B, R and S but beyond those of the other five.
    put(*millivolts_[i],
        temperature.ok() ? ins::millivolts(type, temperature.value, coldJunction) : temperature,
        ins::millivoltField(type));
  }
}

}  // namespace mudatron::pages
