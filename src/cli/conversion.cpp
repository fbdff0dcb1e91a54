#include "conversion.h"

#include <cmath>
#include <stdexcept>

#include "failure.h"
#include "fields/numbers.h"
#include "fields/platform.h"
#include "fields/run_error.h"
#include "pages/main_model.h"
#include "pages/scaling.h"
#include "text.h"

namespace mudatron::cli {

namespace {

// The machine under the model: no sound and no window. A limit dialog is kept instead of
// shown; it "closes" at once, and the page's reset runs on as in the window.
class SilentPlatform final : public Platform {
 public:
  explicit SilentPlatform(const Regional& regional) : regional_(regional) {}

  void beep() override {}
  void showDialog(const DialogLayout& dialog) override {
    if (firstDialog == nullptr) firstDialog = &dialog;
  }
  void pressNumLock() override {}
  const Regional& regional() const override { return regional_; }

  const DialogLayout* firstDialog = nullptr;

 private:
  const Regional& regional_;
};

// The window's user clicks the field and types: the whole text, selected on focus, becomes
// `text`. A text the field already holds changes nothing in a text box, but the user's last
// keystroke of it still ran the field's handling, so that runs here too.
void typeInto(pages::MainModel& model, std::u16string_view field, std::u16string_view text) {
  TextBox& box = *model.form().find(field);
  model.form().setFocus(&box);
  if (box.text() == text) {
    box.raiseChange();
  } else {
    box.edit(text, static_cast<int>(text.size()), 0);
  }
}

// A number written by a display, with "." in place of the regional decimal separator: the
// separator follows the sign and the integer digits.
std::u16string withPoint(std::u16string_view text, const Regional& regional) {
  std::size_t i = 0;
  if (i < text.size() && text[i] == u'-') ++i;
  while (i < text.size() && text[i] >= u'0' && text[i] <= u'9') ++i;
  std::u16string out(text.substr(0, i));
  if (!regional.decimal.empty() && text.substr(i).starts_with(regional.decimal)) {
    out += u'.';
    i += regional.decimal.size();
  }
  out += text.substr(i);
  return out;
}

Shown shown(const TextBox& box, std::u16string text, const Regional& regional) {
  Shown out;
  out.name = box.name();
  out.number = withPoint(text, regional);
  out.window = box.text();
  out.text = std::move(text);
  return out;
}

RingPage& ringOf(pages::MainModel& model, const Page& page) {
  for (const auto& ring : model.rings()) {
    if (ring->baseName() == page.table().baseName) return *ring;
  }
  throw std::logic_error("the window has no such page");
}

[[noreturn]] void overflow() { throw Failure{kBeyondLimits, RunError(RunError::kOverflow).what()}; }

// The limit dialog's texts, one line each.
[[noreturn]] void beyondLimits(const DialogLayout& dialog) {
  std::string message;
  for (const LabelLayout& label : dialog.labels) {
    if (!message.empty()) message += '\n';
    message += toUtf8(label.caption);
  }
  throw Failure{kBeyondLimits, message};
}

// A text the page refuses as a number. The number arguments are read before they are typed, in
// a form every reading takes, so only a regional format that no user has can get here.
[[noreturn]] void notANumber(const Number& value) {
  badArgument(quoted(value.shown) + " no es un número en la configuración regional");
}

// The scaling page reads the low end of the result's range in the regional format.
void requireNumber(const Number& value, const Regional& regional) {
  try {
    regionalReading(value.typed, regional);
  } catch (const RunError& error) {
    if (error.number() == RunError::kTypeMismatch) notANumber(value);
    overflow();
  }
}

class Scaling {
 public:
  Scaling(const Ranges& ranges, const Regional& regional) : platform_(regional), model_(platform_) {
    using namespace pages::scaling;
    const std::pair<std::u16string_view, const Number*> ends[] = {{kSignalMin, &ranges.signalMin},
                                                                  {kSignalMax, &ranges.signalMax},
                                                                  {kUnitsMin, &ranges.unitsMin},
                                                                  {kUnitsMax, &ranges.unitsMax}};
    for (const auto& [field, value] : ends) requireNumber(*value, regional);
    for (const auto& [field, value] : ends) typeInto(model_, field, value->typed);
  }

  // Types `value` into `field` (Z_SX or Z_UX) and reads both value fields.
  ScaledRow type(std::u16string_view field, const Number& value) {
    const Regional& regional = platform_.regional();
    const bool signal = field == pages::scaling::kSignal;
    typeInto(model_, field, value.typed);
    TextBox& typed = *model_.form().find(field);
    TextBox& other = *model_.form().find(signal ? pages::scaling::kUnits : pages::scaling::kSignal);
    ScaledRow row;
    Shown& typedShown = signal ? row.signal : row.units;
    try {
      (signal ? row.units : row.signal) = shown(other, model_.scaling().display(typed), regional);
      typedShown = shown(typed, value.shown, regional);
      // The page reads the typed value by its leading number.
      typedShown.number = plainDisplay(leadingNumber(value.typed), Regional::point());
    } catch (const RunError& error) {
      if (error.number() != RunError::kDivisionByZero) overflow();
      badArgument(signal ? "el rango de la señal no tiene amplitud: SMIN y SMAX valen lo mismo"
                         : "el rango de unidades de ingeniería no tiene amplitud: UMIN y UMAX "
                           "valen lo mismo");
    }
    return row;
  }

  double leading(std::u16string_view field) {
    return leadingNumber(model_.form().find(field)->text());
  }

 private:
  SilentPlatform platform_;
  pages::MainModel model_;
};

}  // namespace

std::vector<Shown> convert(const Page& page, std::u16string_view unit, const Number& value,
                           const Regional& regional) {
  // A text the strict reading refuses is one the window takes back keystroke by keystroke.
  try {
    strictReading(value.typed, regional);
  } catch (const RunError& error) {
    if (error.number() == RunError::kTypeMismatch) notANumber(value);
  }
  SilentPlatform platform(regional);
  pages::MainModel model(platform);
  RingPage& ring = ringOf(model, page);
  typeInto(model, unit, value.typed);
  if (platform.firstDialog != nullptr) beyondLimits(*platform.firstDialog);
  std::vector<Shown> fields;
  try {
    // A number too large for the strict reading leaves the window's other fields as they were.
    strictReading(value.typed, regional);
    for (TextBox* box : ring.boxes()) {
      if (box->name() == unit) {
        Shown typed = shown(*box, value.shown, regional);
        typed.number = decimalDisplay(leadingNumber(value.typed), Regional::point());
        fields.push_back(std::move(typed));
      } else {
        fields.push_back(shown(*box, ring.display(*box), regional));
      }
    }
  } catch (const RunError&) {
    overflow();
  }
  return fields;
}

ScaledRow scaleSignal(const Ranges& ranges, const Number& signal, const Regional& regional) {
  return Scaling(ranges, regional).type(pages::scaling::kSignal, signal);
}

ScaledRow scaleUnits(const Ranges& ranges, const Number& units, const Regional& regional) {
  return Scaling(ranges, regional).type(pages::scaling::kUnits, units);
}

std::vector<ScaledRow> calibrationTable(const Ranges& ranges, int points,
                                        const Regional& regional) {
  if (points < 2) badArgument("una tabla de calibración tiene dos puntos por lo menos");
  Scaling scaling(ranges, regional);
  const double low = scaling.leading(pages::scaling::kSignalMin);
  const double high = scaling.leading(pages::scaling::kSignalMax);
  std::vector<ScaledRow> rows;
  for (int i = 0; i < points; ++i) {
    const double fraction = static_cast<double>(i) / (points - 1);
    // Each signal value is typed as its plain display reads, so the table shows the engineering
    // value of exactly the signal it lists. std::lerp keeps both ends exact.
    const double signal = std::lerp(low, high, fraction);
    Number typed;
    try {
      typed.point = plainDisplay(signal, Regional::point());
      typed.shown = plainDisplay(signal, regional);
    } catch (const RunError&) {
      overflow();
    }
    typed.typed = typedForm(typed.point, regional);
    ScaledRow row = scaling.type(pages::scaling::kSignal, typed);
    row.signal.number = typed.point;
    row.percent.name = u"porcentaje";
    row.percent.number = plainDisplay(100.0 * i / (points - 1), Regional::point());
    row.percent.text = plainDisplay(100.0 * i / (points - 1), regional);
    rows.push_back(std::move(row));
  }
  return rows;
}

}  // namespace mudatron::cli
