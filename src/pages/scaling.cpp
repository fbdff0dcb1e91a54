#include "scaling.h"

#include <array>
#include <stdexcept>

#include "fields/numbers.h"
#include "fields/ring.h"
#include "fields/run_error.h"
#include "furniture.h"
#include "pages.h"

namespace mudatron::pages {

namespace {

constexpr int kMaxLength = 10;

// clang-format off
constexpr std::array kFields{
  FieldLayout{.name = u"Z_UMin", .place = {4560, 2040, 1215, 285}, .accessibleName = u"Unidades de ingeniería, valor mínimo (cero)", .label = u"Label53", .heading = u"Label52"},
  FieldLayout{.name = u"Z_UMax", .place = {4560, 2520, 1215, 285}, .accessibleName = u"Unidades de ingeniería, valor máximo (span)", .label = u"Label54", .heading = u"Label52"},
  FieldLayout{.name = u"Z_UX",   .place = {4560, 3600, 1215, 285}, .accessibleName = u"Unidades de ingeniería, valor a calcular", .label = u"Label55", .heading = u"Label52"},
  FieldLayout{.name = u"Z_SX",   .place = {2400, 3600, 1215, 285}, .accessibleName = u"Señal, valor a calcular", .label = u"Label55", .heading = u"Label51"},
  FieldLayout{.name = u"Z_SMin", .place = {2400, 2040, 1215, 285}, .accessibleName = u"Señal, valor mínimo (cero)", .label = u"Label53", .heading = u"Label51"},
  FieldLayout{.name = u"Z_SMax", .place = {2400, 2520, 1215, 285}, .accessibleName = u"Señal, valor máximo (span)", .label = u"Label54", .heading = u"Label51"},
};

constexpr std::array kLabels{
  LabelLayout{.name = u"Label53",    .caption = u"Valor mínimo (Cero)",    .place = {360, 2040, 1575, 375}},
  LabelLayout{.name = u"Label54",    .caption = u"Valor Máximo (Span)",    .place = {360, 2520, 1455, 375}},
  LabelLayout{.name = u"Label55",    .caption = u"Valor a calcular (X)",   .place = {360, 3600, 1335, 375}},
  LabelLayout{.name = u"Label51",    .caption = u"Señal",                  .place = {2520, 1080, 855, 255},  .align = Align::kCenter, .style = LabelStyle::kTransparent},
  LabelLayout{.name = u"Label52",    .caption = u"Unidades de ingeniería", .place = {4680, 1080, 975, 375},  .align = Align::kCenter, .style = LabelStyle::kTransparent, .wrap = true},
  LabelLayout{.name = u"Label56",    .caption = u"Datos:ej. 4-20 mA",      .place = {2280, 1800, 1455, 255}, .align = Align::kCenter, .style = LabelStyle::kTransparent},
  LabelLayout{.name = u"Label57",    .caption = u"Datos: ej. 0-100ºC",     .place = {4440, 1800, 1455, 255}, .align = Align::kCenter, .style = LabelStyle::kTransparent},
  LabelLayout{.name = u"Label58(0)", .caption = u"Cálculo/Resultado",      .place = {2280, 3240, 1455, 255}, .align = Align::kCenter, .style = LabelStyle::kTransparent},
  LabelLayout{.name = u"Label58(1)", .caption = u"Cálculo/Resultado",      .place = {4440, 3240, 1455, 255}, .align = Align::kCenter, .style = LabelStyle::kTransparent},
  banner(u"Label39(1)"),
};

// The guide lines from the row captions to the fields.
constexpr std::array kLines{
  LineLayout{.name = u"Line1", .x1 = 1920, .y1 = 2160, .x2 = 2160, .y2 = 2160},
  LineLayout{.name = u"Line3", .x1 = 1920, .y1 = 2640, .x2 = 2160, .y2 = 2640},
  LineLayout{.name = u"Line5", .x1 = 1920, .y1 = 3720, .x2 = 2160, .y2 = 3720},
  LineLayout{.name = u"Line2", .x1 = 3840, .y1 = 2160, .x2 = 4320, .y2 = 2160},
  LineLayout{.name = u"Line4", .x1 = 3840, .y1 = 2640, .x2 = 4320, .y2 = 2640},
  LineLayout{.name = u"Line6", .x1 = 3840, .y1 = 3720, .x2 = 4320, .y2 = 3720},
};

// Smaller panels lie above the larger ones they stand on.
constexpr std::array kShapes{
  ShapeLayout{.name = u"Shape5",  .place = {2160, 960, 1695, 3135},  .fill = kLightGreen},
  ShapeLayout{.name = u"Shape6",  .place = {4320, 960, 1695, 3135},  .fill = kMidGreen},
  ShapeLayout{.name = u"Shape7",  .place = {2280, 1680, 1455, 1335}, .fill = {0, 255, 0}},
  ShapeLayout{.name = u"Shape8",  .place = {4440, 1680, 1455, 1335}, .fill = {0, 192, 0}},
  ShapeLayout{.name = u"Shape9",  .place = {2280, 3120, 1455, 855},  .fill = {255, 255, 0}},
  ShapeLayout{.name = u"Shape10", .place = {4440, 3120, 1455, 855},  .fill = {192, 192, 0}},
};
// clang-format on

static_assert(laysOutExactly(scaling::kFields, kFields));
static_assert(captionsResolve(kFields, kLabels));

constexpr PageLayout kLayout{
    .caption = u"Unidades ingeniería",
    .word = u"escala",
    .fields = kFields,
    .labels = kLabels,
    .shapes = kShapes,
    .lines = kLines,
    .logo = logo(u"Picture3(1)", 495),
};

}  // namespace

const PageLayout& scalingLayout() { return kLayout; }

ScalingPage::ScalingPage(Form& form)
    : form_(form),
      sMin_(form.add(scaling::kSignalMin, kMaxLength, u"4")),
      sMax_(form.add(scaling::kSignalMax, kMaxLength, u"20")),
      sX_(form.add(scaling::kSignal, kMaxLength, u"")),
      uMin_(form.add(scaling::kUnitsMin, kMaxLength, u"0")),
      uMax_(form.add(scaling::kUnitsMax, kMaxLength, u"100")),
      uX_(form.add(scaling::kUnits, kMaxLength, u"")) {
  for (TextBox* box : {&sMin_, &sMax_, &sX_, &uMin_, &uMax_, &uX_}) box->setHandler(this);
}

bool ScalingPage::isRange(const TextBox& box) const {
  return &box == &sMin_ || &box == &sMax_ || &box == &uMin_ || &box == &uMax_;
}

void ScalingPage::gotFocus(TextBox& box) {
  if (isRange(box)) {
    selectWholeText(box);  // the range fields select, but are never marked
  } else {
    markOnFocus(box);
  }
}

void ScalingPage::lostFocus(TextBox& box) {
  if (!isRange(box)) unmarkOnFocusLoss(box);
}

void ScalingPage::change(TextBox& box) {
  if (isRange(box)) {
    // A new range makes both values stale. Their own handling does nothing: neither is
    // marked while the user is in a range field.
    sX_.write(u"");
    uX_.write(u"");
  } else if (&box == &sX_ || &box == &uX_) {
    compute(direction(box));
  }
}

ScalingPage::Direction ScalingPage::direction(const TextBox& value) const {
  if (&value == &sX_) return {&sX_, &sMin_, &sMax_, &uMin_, &uMax_, &uX_};
  if (&value == &uX_) return {&uX_, &uMin_, &uMax_, &sMin_, &sMax_, &sX_};
  throw std::invalid_argument("not a value field of the scaling page");
}

std::u16string ScalingPage::display(const TextBox& value) const { return result(direction(value)); }

std::u16string ScalingPage::result(const Direction& d) const {
  // The value's distance from the low end of its range, times the ratio of the two spans,
  // from the low end of the result's range; each step in this order.
  const double offset = checked(leadingNumber(d.value->text()) - leadingNumber(d.valueMin->text()));
  const double resultSpan =
      checked(leadingNumber(d.resultMax->text()) - leadingNumber(d.resultMin->text()));
  const double valueSpan =
      checked(leadingNumber(d.valueMax->text()) - leadingNumber(d.valueMin->text()));
  const double scaledOffset = checked(offset * divide(resultSpan, valueSpan));
  // The low end of the result's range alone is read in the regional format, and is the only
  // reading here that can refuse its text.
  const double result =
      checked(regionalReading(d.resultMin->text(), form_.regional()) + scaledOffset);
  return plainDisplay(result, form_.regional());
}

void ScalingPage::compute(const Direction& d) {
  try {
    if (!d.value->marked()) return;
    d.result->write(result(d));
  } catch (const RunError& error) {
    // A value that cannot be computed against a range low end that is not a number becomes
    // "0"; any other failure leaves everything as it was.
    if (error.number() == RunError::kTypeMismatch) d.value->write(u"0");
  }
}

}  // namespace mudatron::pages
