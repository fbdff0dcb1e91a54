#include <array>
#include <cmath>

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
  FieldLayout{.name = u"L_inicio",        .place = {1680, 1080, 1200, 285}, .accessibleName = u"Valor de ingeniería a 4 mA", .label = u"L_Label2", .abbreviations = {u"inicio", u"lrv"}},
  FieldLayout{.name = u"L_final",         .place = {1680, 1440, 1200, 285}, .accessibleName = u"Valor de ingeniería a 20 mA", .label = u"L_Label3", .abbreviations = {u"final", u"urv"}},
  FieldLayout{.name = u"L_unidad",        .place = {1680, 1800, 1200, 285}, .accessibleName = u"Unidad de ingeniería", .label = u"L_Label4", .abbreviations = {u"unidad"}},
  FieldLayout{.name = u"mA",              .place = {4800, 1080, 1200, 285}, .accessibleName = u"Corriente en miliamperios", .label = u"L_Label6", .abbreviations = {u"ma", u"corriente"}},
  FieldLayout{.name = u"rango",           .place = {4800, 1440, 1200, 285}, .accessibleName = u"Porcentaje del rango", .label = u"L_Label7", .abbreviations = {u"%", u"span"}},
  FieldLayout{.name = u"NE43",            .place = {4800, 1800, 2280, 285}, .accessibleName = u"Banda NAMUR NE 43 de la corriente", .label = u"L_Label8", .readOnly = true},
  FieldLayout{.name = u"valor",           .place = {900, 3120, 1200, 285},  .accessibleName = u"Valor de ingeniería con transferencia lineal", .label = u"L_Label10", .heading = u"L_Label9", .abbreviations = {u"pv"}},
  FieldLayout{.name = u"L_unidad_lineal", .place = {900, 3480, 1200, 285},  .accessibleName = u"Unidad del valor lineal", .label = u"L_Label20", .heading = u"L_Label9", .readOnly = true},
  FieldLayout{.name = u"caudal",          .place = {4800, 3120, 1200, 285}, .accessibleName = u"Porcentaje del caudal con raíz cuadrada", .label = u"L_Label12", .heading = u"L_Label11", .abbreviations = {u"%caudal", u"flujo"}},
  FieldLayout{.name = u"valor_raiz",      .place = {4800, 3480, 1200, 285}, .accessibleName = u"Caudal en unidades de ingeniería con raíz cuadrada", .label = u"L_Label13", .heading = u"L_Label11"},
  FieldLayout{.name = u"L_unidad_raiz",   .place = {4800, 3840, 1200, 285}, .accessibleName = u"Unidad del caudal", .label = u"L_Label21", .heading = u"L_Label11", .readOnly = true},
  FieldLayout{.name = u"alimentacion",    .place = {5280, 5040, 1200, 285}, .accessibleName = u"Tensión de alimentación del lazo en voltios", .label = u"L_Label15", .abbreviations = {u"fuente"}},
  FieldLayout{.name = u"tension_minima",  .place = {5280, 5400, 1200, 285}, .accessibleName = u"Tensión mínima del transmisor en voltios", .label = u"L_Label16"},
  FieldLayout{.name = u"carga",           .place = {5280, 5760, 1200, 285}, .accessibleName = u"Carga máxima del lazo a 22 mA en ohmios", .label = u"L_Label17", .readOnly = true},
  FieldLayout{.name = u"HART",            .place = {5280, 6120, 1200, 285}, .accessibleName = u"Deja 250 ohmios para HART", .label = u"L_Label18", .readOnly = true},
};

constexpr std::array kLabels{
  LabelLayout{.name = u"L_Label1",  .caption = u"Rango de ingeniería",        .place = {240, 720, 2760, 255},   .align = Align::kCenter, .style = LabelStyle::kTransparent},
  LabelLayout{.name = u"L_Label2",  .caption = u"Inicio (4 mA)",              .place = {240, 1080, 1380, 255},  .style = LabelStyle::kTransparent},
  LabelLayout{.name = u"L_Label3",  .caption = u"Final (20 mA)",              .place = {240, 1440, 1380, 255},  .style = LabelStyle::kTransparent},
  LabelLayout{.name = u"L_Label4",  .caption = u"Unidad",                     .place = {240, 1800, 1380, 255},  .style = LabelStyle::kTransparent},
  LabelLayout{.name = u"L_Label5",  .caption = u"Señal 4-20 mA",              .place = {3360, 720, 3720, 255},  .align = Align::kCenter, .style = LabelStyle::kTransparent},
  LabelLayout{.name = u"L_Label6",  .caption = u"Corriente (mA)",             .place = {3360, 1080, 1380, 255}, .style = LabelStyle::kTransparent},
  LabelLayout{.name = u"L_Label7",  .caption = u"% del rango",                .place = {3360, 1440, 1380, 255}, .style = LabelStyle::kTransparent},
  LabelLayout{.name = u"L_Label8",  .caption = u"NAMUR NE 43",                .place = {3360, 1800, 1380, 255}, .style = LabelStyle::kTransparent},
  LabelLayout{.name = u"L_Label9",  .caption = u"Transferencia lineal",       .place = {240, 2760, 2760, 255},  .align = Align::kCenter, .style = LabelStyle::kTransparent},
  LabelLayout{.name = u"L_Label10", .caption = u"Valor",                      .place = {240, 3120, 600, 255},   .style = LabelStyle::kTransparent},
  LabelLayout{.name = u"L_Label11", .caption = u"Raíz cuadrada (caudal por presión diferencial)", .place = {3360, 2760, 3720, 255}, .align = Align::kCenter, .style = LabelStyle::kTransparent},
  LabelLayout{.name = u"L_Label12", .caption = u"% del caudal",               .place = {3360, 3120, 1380, 255}, .style = LabelStyle::kTransparent},
  LabelLayout{.name = u"L_Label13", .caption = u"Caudal",                     .place = {3360, 3480, 1380, 255}, .style = LabelStyle::kTransparent},
  LabelLayout{.name = u"L_Label14", .caption = u"Carga del lazo a 22 mA",     .place = {3360, 4680, 3720, 255}, .align = Align::kCenter, .style = LabelStyle::kTransparent},
  LabelLayout{.name = u"L_Label15", .caption = u"Alimentación (V)",           .place = {3360, 5040, 1800, 255}, .style = LabelStyle::kTransparent},
  LabelLayout{.name = u"L_Label16", .caption = u"Tensión mínima (V)",         .place = {3360, 5400, 1800, 255}, .style = LabelStyle::kTransparent},
  LabelLayout{.name = u"L_Label17", .caption = u"Carga máxima (Ω)",           .place = {3360, 5760, 1800, 255}, .style = LabelStyle::kTransparent},
  LabelLayout{.name = u"L_Label18", .caption = u"Deja 250 Ω para HART",       .place = {3360, 6120, 1800, 255}, .style = LabelStyle::kTransparent},
  LabelLayout{.name = u"L_Label19", .caption = u"Bandas de NAMUR NE 43. Raíz cuadrada: caudal = √ΔP; por debajo del 0,8 % de ΔP el caudal sigue la recta hasta el 8,944 %. Tensión mínima: la del transmisor a 22 mA.", .place = {120, 4320, 3000, 1335}, .wrap = true},
  LabelLayout{.name = u"L_Label20", .caption = u"Unidad",                     .place = {240, 3480, 600, 255},   .style = LabelStyle::kTransparent},
  LabelLayout{.name = u"L_Label21", .caption = u"Unidad",                     .place = {3360, 3840, 1380, 255}, .style = LabelStyle::kTransparent},
  instrumentBanner(u"L_Banner"),
};

constexpr std::array kShapes{
  ShapeLayout{.name = u"L_Shape1", .place = {120, 600, 3000, 1800},   .fill = kLightGreen},
  ShapeLayout{.name = u"L_Shape2", .place = {3240, 600, 3960, 1800},  .fill = kMidGreen},
  ShapeLayout{.name = u"L_Shape3", .place = {120, 2640, 3000, 1440},  .fill = kMidGreen},
  ShapeLayout{.name = u"L_Shape4", .place = {3240, 2640, 3960, 1800}, .fill = kLightGreen},
  ShapeLayout{.name = u"L_Shape5", .place = {3240, 4560, 3960, 1860}, .fill = kLightGreen},
};
// clang-format on

static_assert(captionsResolve(kFields, kLabels));

constexpr std::array<const DialogLayout*, 1> kDialogs{&kLoopLimitDialog};

constexpr PageLayout kLayout{
    .caption = u"Lazo 4-20 mA",
    .word = u"lazo",
    .fields = kFields,
    .labels = kLabels,
    .shapes = kShapes,
    .logo = logo(u"L_Logo", 495),
    .dialogs = kDialogs,
};

constexpr int kMaxLength = kInstrumentFieldLength;
constexpr int kUnitLength = 10;
// Every number the page takes stands within these, as the converter's pages keep theirs.
constexpr double kLargest = 99999999.0;

const ins::InstrumentField& field(std::u16string_view name) {
  return *ins::fieldNamed(ins::loopPage(), name);
}

}  // namespace

const PageLayout& loopLayout() { return kLayout; }

LoopPage::LoopPage(Form& form)
    : LinkedPage(form, kLoopLimitDialog),
      low_(add(kLow, kMaxLength, u"0", Kind::kSetting)),
      high_(add(kHigh, kMaxLength, u"100", Kind::kSetting)),
      unit_(add(kUnit, kUnitLength, u"%", Kind::kWords)),
      milliampsBox_(add(kMilliamps, kMaxLength, u"", Kind::kSource)),
      span_(add(kSpan, kMaxLength, u"", Kind::kSource)),
      band_(add(kBand, 40, u"", Kind::kResult)),
      value_(add(kValue, kMaxLength, u"", Kind::kSource)),
      valueUnit_(add(kValueUnit, kUnitLength, u"%", Kind::kResult)),
      flow_(add(kFlow, kMaxLength, u"", Kind::kSource)),
      flowValue_(add(kFlowValue, kMaxLength, u"", Kind::kSource)),
      flowUnit_(add(kFlowUnit, kUnitLength, u"%", Kind::kResult)),
      supply_(add(kSupply, kMaxLength, u"24", Kind::kSetting)),
      minimum_(add(kMinimum, kMaxLength, u"12", Kind::kSetting)),
      load_(add(kLoad, kMaxLength, u"", Kind::kResult)),
      hart_(add(kHart, kUnitLength, u"", Kind::kResult)) {
  showLoad();
}

bool LoopPage::withinLimits(const TextBox&, double value) const {
  return std::abs(value) <= kLargest;
}

ins::Loop LoopPage::loop(ins::Transfer transfer) const {
  return {.low = settingValue(low_), .high = settingValue(high_), .transfer = transfer};
}

void LoopPage::showLoad() {
  const ins::Result load = ins::largestLoad(settingValue(supply_), settingValue(minimum_));
  if (!load.ok()) {
    put(load_, ins::statusWords(load.status));
    put(hart_, u"");
    return;
  }
  put(load_, ins::display(load.value, field(ins::fields::kLoad), form_.regional()));
  put(hart_, load.value >= ins::kHartOhms ? u"sí" : u"no");
}

void LoopPage::show(const TextBox* source, double value) {
  put(valueUnit_, unit_.text());
  put(flowUnit_, unit_.text());
  showLoad();
  if (source == nullptr) return;
  const ins::Loop linear = loop(ins::Transfer::kLinear);
  const ins::Loop root = loop(ins::Transfer::kSquareRoot);
  ins::LoopResult from;
  if (source == &milliampsBox_) from = ins::fromCurrent(linear, value);
  if (source == &span_) from = ins::fromSpanPercent(linear, value);
  if (source == &value_) from = ins::fromValue(linear, value);
  if (source == &flow_) from = ins::fromFlowPercent(root, value);
  if (source == &flowValue_) from = ins::fromValue(root, value);
  milliamps_ = from.ok() ? std::optional<double>(from.point.milliamps) : std::nullopt;
  if (!from.ok()) {
    const std::u16string_view words = ins::statusWords(from.status);
    for (TextBox* box : {&milliampsBox_, &span_, &value_, &flow_, &flowValue_}) put(*box, words);
    put(band_, u"");
    return;
  }
  const Regional& regional = form_.regional();
  const double milliamps = from.point.milliamps;
  const ins::LoopResult asLinear = ins::fromCurrent(linear, milliamps);
  const ins::LoopResult asRoot = ins::fromCurrent(root, milliamps);
  put(milliampsBox_, ins::display(milliamps, field(ins::fields::kMilliamps), regional));
  put(span_, ins::display(asLinear.point.spanPercent, field(ins::fields::kSpan), regional));
  put(band_, ins::ne43Words(ins::ne43Band(milliamps)));
  put(value_, ins::display(asLinear.point.value, field(ins::fields::kValue), regional));
  put(flow_, ins::display(asRoot.point.flowPercent, field(ins::fields::kFlow), regional));
  put(flowValue_, ins::display(asRoot.point.value, field(ins::fields::kValue), regional));
}

}  // namespace mudatron::pages
