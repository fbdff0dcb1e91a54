#include <array>

#include "furniture.h"
#include "instrument_furniture.h"
#include "instrument_model.h"
#include "instruments/instrument_pages.h"
#include "instruments/rtd.h"

namespace mudatron::pages {

namespace {

namespace ins = instruments;
using namespace instrument_fields;

// clang-format off
constexpr std::array kFields{
  FieldLayout{.name = u"RT_C",     .place = {1080, 1080, 1320, 285}, .accessibleName = u"Temperatura en grados Celsius", .label = u"RT_Label2", .abbreviations = {u"ºC", u"celsius"}},
  FieldLayout{.name = u"RT_F",     .place = {1080, 1440, 1320, 285}, .accessibleName = u"Temperatura en grados Fahrenheit", .label = u"RT_Label3", .abbreviations = {u"ºF", u"fahrenheit"}},
  FieldLayout{.name = u"Pt100",    .place = {4200, 1080, 1560, 285}, .accessibleName = u"Resistencia de una Pt100 en ohmios", .label = u"RT_Sensor(0)", .abbreviations = {u"ohm", u"ohmios"}},
  FieldLayout{.name = u"Pt500",    .place = {4200, 1440, 1560, 285}, .accessibleName = u"Resistencia de una Pt500 en ohmios", .label = u"RT_Sensor(1)"},
  FieldLayout{.name = u"Pt1000",   .place = {4200, 1800, 1560, 285}, .accessibleName = u"Resistencia de una Pt1000 en ohmios", .label = u"RT_Sensor(2)"},
  FieldLayout{.name = u"clase_AA", .place = {4200, 3120, 1560, 285}, .accessibleName = u"Tolerancia de la clase AA en grados Celsius", .label = u"RT_Clase(0)", .readOnly = true},
  FieldLayout{.name = u"clase_A",  .place = {4200, 3480, 1560, 285}, .accessibleName = u"Tolerancia de la clase A en grados Celsius", .label = u"RT_Clase(1)", .readOnly = true},
  FieldLayout{.name = u"clase_B",  .place = {4200, 3840, 1560, 285}, .accessibleName = u"Tolerancia de la clase B en grados Celsius", .label = u"RT_Clase(2)", .readOnly = true},
  FieldLayout{.name = u"clase_C",  .place = {4200, 4200, 1560, 285}, .accessibleName = u"Tolerancia de la clase C en grados Celsius", .label = u"RT_Clase(3)", .readOnly = true},
};

constexpr std::array kLabels{
  LabelLayout{.name = u"RT_Label1",    .caption = u"Temperatura",          .place = {240, 720, 2160, 255},   .align = Align::kCenter, .style = LabelStyle::kTransparent},
  LabelLayout{.name = u"RT_Label2",    .caption = u"ºC",                   .place = {360, 1080, 615, 255},   .style = LabelStyle::kTransparent},
  LabelLayout{.name = u"RT_Label3",    .caption = u"ºF",                   .place = {360, 1440, 615, 255},   .style = LabelStyle::kTransparent},
  LabelLayout{.name = u"RT_Label4",    .caption = u"Termorresistencias de platino de IEC 60751 (α = 0,00385), de -200 a 850 ºC. Tolerancias de las clases de IEC 60751:2008, en el rango de las resistencias bobinadas.", .place = {120, 2280, 2400, 1695}, .wrap = true},
  LabelLayout{.name = u"RT_Label5",    .caption = u"Resistencia (Ω)",      .place = {2880, 720, 4200, 255},  .align = Align::kCenter, .style = LabelStyle::kTransparent},
  LabelLayout{.name = u"RT_Sensor(0)", .caption = u"Pt100",                .place = {2880, 1080, 1200, 255}, .style = LabelStyle::kTransparent},
  LabelLayout{.name = u"RT_Sensor(1)", .caption = u"Pt500",                .place = {2880, 1440, 1200, 255}, .style = LabelStyle::kTransparent},
  LabelLayout{.name = u"RT_Sensor(2)", .caption = u"Pt1000",               .place = {2880, 1800, 1200, 255}, .style = LabelStyle::kTransparent},
  LabelLayout{.name = u"RT_Label6",    .caption = u"Tolerancia (± ºC)",    .place = {2880, 2760, 2880, 255}, .align = Align::kCenter, .style = LabelStyle::kTransparent},
  LabelLayout{.name = u"RT_Label7",    .caption = u"Válida (ºC)",          .place = {5880, 2760, 1200, 255}, .align = Align::kCenter, .style = LabelStyle::kTransparent},
  LabelLayout{.name = u"RT_Clase(0)",  .caption = u"Clase AA",             .place = {2880, 3120, 1200, 255}, .style = LabelStyle::kTransparent},
  LabelLayout{.name = u"RT_Clase(1)",  .caption = u"Clase A",              .place = {2880, 3480, 1200, 255}, .style = LabelStyle::kTransparent},
  LabelLayout{.name = u"RT_Clase(2)",  .caption = u"Clase B",              .place = {2880, 3840, 1200, 255}, .style = LabelStyle::kTransparent},
  LabelLayout{.name = u"RT_Clase(3)",  .caption = u"Clase C",              .place = {2880, 4200, 1200, 255}, .style = LabelStyle::kTransparent},
  LabelLayout{.name = u"RT_Valida(0)", .caption = u"-50 a 250",            .place = {5880, 3120, 1200, 255}, .align = Align::kCenter, .style = LabelStyle::kTransparent},
  LabelLayout{.name = u"RT_Valida(1)", .caption = u"-100 a 450",           .place = {5880, 3480, 1200, 255}, .align = Align::kCenter, .style = LabelStyle::kTransparent},
  LabelLayout{.name = u"RT_Valida(2)", .caption = u"-196 a 600",           .place = {5880, 3840, 1200, 255}, .align = Align::kCenter, .style = LabelStyle::kTransparent},
  LabelLayout{.name = u"RT_Valida(3)", .caption = u"-196 a 600",           .place = {5880, 4200, 1200, 255}, .align = Align::kCenter, .style = LabelStyle::kTransparent},
  instrumentBanner(u"RT_Banner"),
};

constexpr std::array kShapes{
  ShapeLayout{.name = u"RT_Shape1", .place = {120, 600, 2400, 1440},  .fill = kLightGreen},
  ShapeLayout{.name = u"RT_Shape2", .place = {2760, 600, 4440, 1800}, .fill = kMidGreen},
  ShapeLayout{.name = u"RT_Shape3", .place = {2760, 2640, 4440, 2160}, .fill = kLightGreen},
};
// clang-format on

static_assert(captionsResolve(kFields, kLabels));

constexpr std::array<const DialogLayout*, 1> kDialogs{&kTemperatureLimitDialog};

constexpr PageLayout kLayout{
    .caption = u"Termorresistencias",
    .word = u"rtd",
    .fields = kFields,
    .labels = kLabels,
    .shapes = kShapes,
    .logo = logo(u"RT_Logo", 495),
    .dialogs = kDialogs,
};

}  // namespace

const PageLayout& rtdsLayout() { return kLayout; }

RtdPage::RtdPage(Form& form)
    : TemperaturePage(form, kRtdCelsius, kRtdFahrenheit,
                      *ins::fieldNamed(ins::rtdPage(), ins::fields::kCelsius)) {
  for (std::size_t i = 0; i < ohms_.size(); ++i) {
    ohms_[i] = &add(kOhms[i], kInstrumentFieldLength, u"", Kind::kSource);
  }
  for (std::size_t i = 0; i < classes_.size(); ++i) {
    classes_[i] = &add(kClasses[i], kInstrumentFieldLength, u"", Kind::kResult);
  }
}

void RtdPage::show(const TextBox* source, double value) {
  if (source == nullptr) return;
  ins::Result temperature = typedTemperature(*source, value);
  for (std::size_t i = 0; i < ohms_.size(); ++i) {
    if (source == ohms_[i]) temperature = ins::celsiusOfOhms(ins::kRtdNominals[i], value);
  }
  showTemperature(temperature);
  for (std::size_t i = 0; i < ohms_.size(); ++i) {
    put(*ohms_[i],
        temperature.ok() ? ins::ohms(ins::kRtdNominals[i], temperature.value) : temperature,
        ins::ohmField(static_cast<int>(i)));
  }
  for (std::size_t i = 0; i < classes_.size(); ++i) {
    put(*classes_[i],
        temperature.ok() ? ins::classTolerance(ins::kRtdClasses[i].tolerance, temperature.value)
                         : temperature,
        ins::classField(static_cast<int>(i)));
  }
}

}  // namespace mudatron::pages
