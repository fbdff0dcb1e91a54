#include "conversion.h"

#include <cmath>
#include <stdexcept>

#include "fields/numbers.h"
#include "fields/platform.h"
#include "fields/run_error.h"
#include "pages/main_model.h"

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

// A typed value as one line of output shows it: the blanks the readings allow around it left
// out, and a tab or line break inside it (between a sign and its digits) shown as a blank.
std::u16string oneLine(std::u16string_view value) {
  const auto blank = [](char16_t c) { return c == u' ' || c == u'\t' || c == u'\n' || c == u'\r'; };
  while (!value.empty() && blank(value.front())) value.remove_prefix(1);
  while (!value.empty() && blank(value.back())) value.remove_suffix(1);
  std::u16string line(value);
  for (char16_t& c : line) {
    if (blank(c)) c = u' ';
  }
  return line;
}

RingPage& ringOf(pages::MainModel& model, const Page& page) {
  for (const auto& ring : model.rings()) {
    if (ring->baseName() == page.table().baseName) return *ring;
  }
  throw std::logic_error("the window has no such page");
}

Refusal overflow() { return {.kind = Refusal::Kind::kOverflow}; }

// A scaling page's text: a number in the regional format (the page reads the target range's
// low end so, and the others by their leading number).
void requireNumber(std::u16string_view text, std::u16string_view field, const Regional& regional) {
  try {
    regionalReading(text, regional);
  } catch (const RunError& error) {
    if (error.number() == RunError::kTypeMismatch) {
      throw Refusal{.kind = Refusal::Kind::kNotANumber, .field = field};
    }
    throw overflow();
  }
}

class Scaling {
 public:
  Scaling(const Ranges& ranges, const Regional& regional) : platform_(regional), model_(platform_) {
    const std::pair<std::u16string_view, const std::u16string*> ends[] = {
        {u"Z_SMin", &ranges.signalMin},
        {u"Z_SMax", &ranges.signalMax},
        {u"Z_UMin", &ranges.unitsMin},
        {u"Z_UMax", &ranges.unitsMax}};
    for (const auto& [field, text] : ends) requireNumber(*text, field, regional);
    for (const auto& [field, text] : ends) typeInto(model_, field, *text);
  }

  // Types `value` into `field` (Z_SX or Z_UX) and reads both value fields.
  ScaledRow type(std::u16string_view field, std::u16string_view value) {
    const Regional& regional = platform_.regional();
    requireNumber(value, field, regional);
    typeInto(model_, field, value);
    TextBox& typed = *model_.form().find(field);
    TextBox& other = *model_.form().find(field == u"Z_SX" ? u"Z_UX" : u"Z_SX");
    ScaledRow row;
    const bool signal = field == u"Z_SX";
    Shown& typedShown = signal ? row.signal : row.units;
    try {
      (signal ? row.units : row.signal) = shown(other, model_.scaling().display(typed), regional);
      typedShown = shown(typed, oneLine(value), regional);
      // The page reads the typed value by its leading number.
      typedShown.number = plainDisplay(leadingNumber(value), Regional::point());
    } catch (const RunError& error) {
      if (error.number() == RunError::kDivisionByZero) {
        throw Refusal{.kind = Refusal::Kind::kEqualEnds};
      }
      throw overflow();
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

std::vector<Shown> convert(const Page& page, std::u16string_view unit, std::u16string_view value,
                           const Regional& regional) {
  // A text the strict reading refuses is one the window takes back keystroke by keystroke.
  try {
    strictReading(value, regional);
  } catch (const RunError& error) {
    if (error.number() == RunError::kTypeMismatch) {
      throw Refusal{.kind = Refusal::Kind::kNotANumber, .field = unit};
    }
  }
  SilentPlatform platform(regional);
  pages::MainModel model(platform);
  RingPage& ring = ringOf(model, page);
  typeInto(model, unit, value);
  if (platform.firstDialog != nullptr) {
    throw Refusal{.kind = Refusal::Kind::kLimit, .dialog = platform.firstDialog};
  }
  std::vector<Shown> fields;
  try {
    // A number too large for the strict reading leaves the window's other fields as they were.
    strictReading(value, regional);
    for (TextBox* box : ring.boxes()) {
      if (box->name() == unit) {
        Shown typed = shown(*box, oneLine(value), regional);
        typed.number = decimalDisplay(leadingNumber(value), Regional::point());
        fields.push_back(std::move(typed));
      } else {
        fields.push_back(shown(*box, ring.display(*box), regional));
      }
    }
  } catch (const RunError&) {
    throw overflow();
  }
  return fields;
}

ScaledRow scaleSignal(const Ranges& ranges, std::u16string_view signal, const Regional& regional) {
  return Scaling(ranges, regional).type(u"Z_SX", signal);
}

ScaledRow scaleUnits(const Ranges& ranges, std::u16string_view units, const Regional& regional) {
  return Scaling(ranges, regional).type(u"Z_UX", units);
}

std::vector<ScaledRow> calibrationTable(const Ranges& ranges, int points,
                                        const Regional& regional) {
  if (points < 2) throw std::invalid_argument("a calibration table has two points at least");
  Scaling scaling(ranges, regional);
  const double low = scaling.leading(u"Z_SMin");
  const double high = scaling.leading(u"Z_SMax");
  std::vector<ScaledRow> rows;
  for (int i = 0; i < points; ++i) {
    const double fraction = static_cast<double>(i) / (points - 1);
    // Each signal value is typed as its plain display reads, so the table shows the engineering
    // value of exactly the signal it lists. std::lerp keeps both ends exact.
    const double signal = std::lerp(low, high, fraction);
    std::u16string typed;
    try {
      typed = plainDisplay(signal, Regional::point());
    } catch (const RunError&) {
      throw overflow();
    }
    ScaledRow row = scaling.type(u"Z_SX", typed);
    row.signal.text = plainDisplay(signal, regional);
    row.signal.number = typed;
    row.percent.name = u"porcentaje";
    row.percent.number = plainDisplay(100.0 * i / (points - 1), Regional::point());
    row.percent.text = plainDisplay(100.0 * i / (points - 1), regional);
    rows.push_back(std::move(row));
  }
  return rows;
}

}  // namespace mudatron::cli
