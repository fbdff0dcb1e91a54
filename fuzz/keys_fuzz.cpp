// Key sequences on the whole window's model: focus moves across every page, typing from a
// small alphabet, Backspace, Delete, caret moves, selections and pastes, as a text box would
// deliver them (an edit never makes a text longer than the box takes). Dialogs close at once.
//
// After every step:
//   - at most one field is marked, and only the focused one; a focused unit field is marked;
//   - texts fit their boxes, carets and selections lie inside them, one dialog per beep;
//   - every ring page's base value is finite and its nest of handlers stays shallow
//     (4 per field and 16 more: a pass, a reset's pass inside it and a repair inside that);
//   - a step that changes no text (caret, selection, focus, or a key the text refuses) changes
//     nothing at all, and a step in one page changes no other page;
//   - a key that changed a ring field's text and raised no alert leaves the page converted:
//     when the field's final text (after any repair) is a number by the strict reading, the base
//     value is the field's to-base rule of its leading reading, and going round the ring from
//     the next field, every field shows the decimal display of its from-base rule, cut to its
//     length, up to the first field whose value overflows (the pass stops there);
//   - a key in a scaling value field writes the page's result cut to the other field (or, when
//     the computation fails, changes nothing but a "0" for a range low end that is not a number);
//     a key in a range field empties both values;
//   - the scaling result keeps its properties: range ends map onto range ends, the result is
//     monotonic in the value, and typing it back into the other field gives the value again.

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "fields/numbers.h"
#include "fields/ring.h"
#include "fields/run_error.h"
#include "fuzz_support.h"
#include "key_ops.h"
#include "pages/main_model.h"
#include "pages/scaling.h"
#include "support/recording_platform.h"

namespace {

using mudatron::Form;
using mudatron::Regional;
using mudatron::RingPage;
using mudatron::RunError;
using mudatron::TextBox;
using mudatron::fuzz::attempt;
using mudatron::fuzz::fail;
using mudatron::fuzz::KeyOp;
using mudatron::fuzz::KeyStep;
using mudatron::fuzz::Move;
using mudatron::fuzz::quoted;
using mudatron::fuzz::require;
using mudatron::fuzz::utf8;

std::string nameOf(const TextBox* box) { return box == nullptr ? "SSTab1" : utf8(box->name()); }

// Everything a step may change, to compare before and after.
struct Snapshot {
  std::vector<std::u16string> texts;
  std::vector<double> bases;
  std::vector<bool> baseSet;
};

class Window {
 public:
  explicit Window(const Regional& regional) : platform_(regional), model_(platform_) {
    for (const TextBox& box : model_.form().boxes()) boxes_.push_back(form().find(box.name()));
    for (const auto& ring : model_.rings()) {
      for (TextBox* box : ring->boxes()) pageOf_[box] = ring.get();
    }
    for (const char16_t* name : {u"Z_SMin", u"Z_SMax", u"Z_SX", u"Z_UMin", u"Z_UMax", u"Z_UX"}) {
      TextBox* box = form().find(name);
      require(box != nullptr, "the scaling page has no " + utf8(name));
      scaling_.push_back(box);
    }
  }

  void run(const KeyStep& step) {
    const Snapshot before = snapshot();
    const int beeps = platform_.beeps;
    TextBox* source = form().focus();
    if (trace_) std::fprintf(stderr, "%s\n", describe(step).c_str());
    const std::u16string typedText = apply(step);
    const bool changed = source != nullptr && typedText != before.texts[indexOf(source)];
    steps_.push_back({step, changed ? typedText : std::u16string()});

    checkAlways();
    if (!changed) {
      requireSame(before, nullptr, "a step that changed no text");
      if (platform_.beeps != beeps) failAfterSteps("a step that changed no text beeped");
      return;
    }
    RingPage* page = pageOf(source);
    requireSame(before, source, "typing in " + nameOf(source));
    if (page != nullptr) {
      // After an alert the focus is on the field its reset wrote "0" into, and the page shows
      // that field's conversion; otherwise the typed field's.
      TextBox* focus = form().focus();
      if (platform_.beeps == beeps) {
        checkConverted(*page, *source, "after typing in ");
      } else if (focus != nullptr && pageOf(focus) == page) {
        checkConverted(*page, *focus, "after an alert with the focus on ");
      }
    } else {
      if (platform_.beeps != beeps) failAfterSteps("the scaling page beeped");
      checkScaling(*source, typedText, before);
    }
  }

 private:
  Form& form() { return model_.form(); }
  const Regional& regional() const { return platform_.regional(); }

  std::size_t indexOf(const TextBox* box) const {
    for (std::size_t i = 0; i < boxes_.size(); ++i) {
      if (boxes_[i] == box) return i;
    }
    fail("a box that is not in the form");
  }
  RingPage* pageOf(const TextBox* box) const {
    const auto found = pageOf_.find(box);
    return found == pageOf_.end() ? nullptr : found->second;
  }

  Snapshot snapshot() const {
    Snapshot s;
    for (const TextBox* box : boxes_) s.texts.push_back(box->text());
    for (const auto& ring : model_.rings()) {
      s.bases.push_back(ring->base());
      s.baseSet.push_back(ring->baseSet());
    }
    return s;
  }

  // Applies a step as a text box would; returns the text the user's edit gave the focused box
  // (its text before the step when the step is no edit or the box refused it).
  std::u16string apply(const KeyStep& step) {
    TextBox* box = form().focus();
    switch (step.op) {
      case KeyOp::kFocus:
        form().setFocus(boxes_[step.a % boxes_.size()]);
        return box != nullptr ? box->text() : std::u16string();
      case KeyOp::kFocusTabs:
        form().setFocus(nullptr);
        return box != nullptr ? box->text() : std::u16string();
      default:
        break;
    }
    if (box == nullptr) return {};
    std::u16string text = box->text();
    const auto start = static_cast<std::size_t>(box->selStart());
    const auto length = static_cast<std::size_t>(box->selLength());
    const std::size_t size = text.size();
    switch (step.op) {
      case KeyOp::kType:
      case KeyOp::kTypeDigit:
      case KeyOp::kPaste: {
        // A text box takes what fits once the selection is gone, and drops the rest.
        const std::size_t room = static_cast<std::size_t>(box->maxLength()) - (size - length);
        const std::u16string taken = step.text.substr(0, room);
        if (taken.empty()) return text;
        text.replace(start, length, taken);
        box->edit(text, static_cast<int>(start + taken.size()), 0);
        return text;
      }
      case KeyOp::kBackspace:
        if (length > 0) {
          text.erase(start, length);
          box->edit(text, static_cast<int>(start), 0);
        } else if (start > 0) {
          text.erase(start - 1, 1);
          box->edit(text, static_cast<int>(start - 1), 0);
        }
        return text;
      case KeyOp::kDelete:
        if (length > 0) {
          text.erase(start, length);
          box->edit(text, static_cast<int>(start), 0);
        } else if (start < size) {
          text.erase(start, 1);
          box->edit(text, static_cast<int>(start), 0);
        }
        return text;
      case KeyOp::kMove: {
        const int caret = static_cast<int>(start);
        const int selected = static_cast<int>(length);
        switch (static_cast<Move>(step.a)) {
          case Move::kLeft:
            box->setSelection(selected > 0 ? caret : caret - 1, 0);
            break;
          case Move::kRight:
            box->setSelection(selected > 0 ? caret + selected : caret + 1, 0);
            break;
          case Move::kHome:
            box->setSelection(0, 0);
            break;
          case Move::kEnd:
            box->setSelection(static_cast<int>(size), 0);
            break;
          case Move::kShiftLeft:
            if (selected > 0) {
              box->setSelection(caret, selected - 1);
            } else if (caret > 0) {
              box->setSelection(caret - 1, 1);
            }
            break;
          case Move::kShiftRight:
            box->setSelection(caret, selected + 1);
            break;
          case Move::kCount:
            break;
        }
        return text;
      }
      case KeyOp::kSelect:
        box->setSelection(step.a, step.b);
        return text;
      default:
        return text;
    }
  }

  std::string describe(const KeyStep& step) const {
    switch (step.op) {
      case KeyOp::kType:
      case KeyOp::kTypeDigit:
        return "type " + quoted(step.text);
      case KeyOp::kPaste:
        return "paste " + quoted(step.text);
      case KeyOp::kBackspace:
        return "key Backspace";
      case KeyOp::kDelete:
        return "key Delete";
      case KeyOp::kMove: {
        static const char* const kMoves[] = {"Left", "Right",      "Home",
                                             "End",  "Shift+Left", "Shift+Right"};
        return std::string("key ") + kMoves[step.a];
      }
      case KeyOp::kSelect:
        return "select " + std::to_string(step.a) + " " + std::to_string(step.b);
      case KeyOp::kFocus:
        return "focus " + nameOf(boxes_[step.a % boxes_.size()]);
      case KeyOp::kFocusTabs:
        return "focus SSTab1";
      default:
        return "?";
    }
  }

  // Fails with the steps so far, as scenario lines (each edit with the text it gave).
  [[noreturn]] void failAfterSteps(const std::string& message) const {
    std::string steps = regional().decimal == u"." ? "regional . , €\n" : "regional , . €\n";
    for (const auto& [step, typed] : steps_) {
      steps += describe(step);
      if (!typed.empty()) steps += "  -> " + quoted(typed);
      steps += '\n';
    }
    fail(message + "\nafter these steps:\n" + steps);
  }

  void checkAlways() {
    const TextBox* focus = form().focus();
    for (const TextBox* box : boxes_) {
      if (box->marked() && box != focus) {
        failAfterSteps(nameOf(box) + " is marked while " + nameOf(focus) + " has the focus");
      }
      const int size = static_cast<int>(box->text().size());
      if (size > box->maxLength()) {
        failAfterSteps(nameOf(box) + " holds " + quoted(box->text()) + ", longer than " +
                       std::to_string(box->maxLength()));
      }
      if (box->selStart() < 0 || box->selLength() < 0 ||
          box->selStart() + box->selLength() > size) {
        failAfterSteps(nameOf(box) + " has its selection outside its text");
      }
    }
    const bool unitField = focus != nullptr && (pageOf(focus) != nullptr || focus == scaling_[2] ||
                                                focus == scaling_[5]);
    if (unitField && !focus->marked()) {
      failAfterSteps("the focused field " + nameOf(focus) + " is not marked");
    }
    if (platform_.dialogs.size() != static_cast<std::size_t>(platform_.beeps)) {
      failAfterSteps("dialogs and beeps do not pair up");
    }
    for (const auto& ring : model_.rings()) {
      if (!std::isfinite(ring->base())) {
        failAfterSteps(utf8(ring->baseName()) + " is not finite");
      }
      const int limit = 4 * static_cast<int>(ring->boxes().size()) + 16;
      if (ring->maxDepth() > limit) {
        failAfterSteps(utf8(ring->baseName()) + "'s handlers nested " +
                       std::to_string(ring->maxDepth()) + " deep");
      }
    }
  }

  // Nothing outside `page` of `source` (nothing at all for nullptr) differs from `before`.
  void requireSame(const Snapshot& before, const TextBox* source, const std::string& what) const {
    const RingPage* page = source != nullptr ? pageOf(source) : nullptr;
    const bool scaling = source != nullptr && page == nullptr;
    for (std::size_t i = 0; i < boxes_.size(); ++i) {
      const TextBox* box = boxes_[i];
      const bool inPage =
          source != nullptr &&
          (page != nullptr ? pageOf(box) == page : scaling && pageOf(box) == nullptr);
      if (inPage) continue;
      if (box->text() != before.texts[i]) {
        failAfterSteps(what + " changed " + nameOf(box) + " from " + quoted(before.texts[i]) +
                       " to " + quoted(box->text()));
      }
    }
    for (std::size_t i = 0; i < model_.rings().size(); ++i) {
      const RingPage& ring = *model_.rings()[i];
      if (&ring == page) continue;
      if (ring.baseSet() != before.baseSet[i] || ring.base() != before.bases[i]) {
        failAfterSteps(what + " changed " + utf8(ring.baseName()));
      }
    }
  }

  std::u16string cut(std::u16string text, const TextBox& box) const {
    if (text.size() > static_cast<std::size_t>(box.maxLength())) text.resize(box.maxLength());
    return text;
  }

  void checkConverted(RingPage& page, TextBox& source, const char* when) const {
    const std::u16string& text = source.text();
    const auto strict = attempt([&] { return mudatron::strictReading(text, regional()); });
    if (!strict.ok()) return;  // a lone "-", or a text the repair could not mend: no pass ran
    const auto leading = attempt([&] { return mudatron::leadingNumber(text); });
    if (!leading.ok()) return;
    const double base = page.row(source)->toBase(*leading.value);
    if (!std::isfinite(base)) return;
    if (page.base() != base) {
      failAfterSteps(when + nameOf(&source) + " " + quoted(text) + ", " + utf8(page.baseName()) +
                     " is " + std::to_string(page.base()) + ", not " + std::to_string(base));
    }
    const auto ring = page.boxes();
    std::size_t at = 0;
    while (ring[at] != &source) ++at;
    for (std::size_t step = 1; step < ring.size(); ++step) {
      const TextBox& field = *ring[(at + step) % ring.size()];
      const double value = page.row(field)->fromBase(base);
      if (!std::isfinite(value)) return;
      const auto shown = attempt([&] { return mudatron::decimalDisplay(value, regional()); });
      if (!shown.ok()) return;
      const std::u16string expected = cut(*shown.value, field);
      if (field.text() != expected) {
        failAfterSteps(when + nameOf(&source) + " " + quoted(text) + ", " + nameOf(&field) +
                       " shows " + quoted(field.text()) + ", not " + quoted(expected));
      }
    }
  }

  // A value typed on the scaling page writes what the page computes from the texts as they stood
  // then, cut to the result field; a failure leaves everything as it was, except a low end of
  // the result's range that is not a number (13), which makes the typed value "0". A new range
  // empties both values. What the page computes is checked by its properties, not by a second
  // copy of its formula: see checkScalingProperties.
  void checkScaling(const TextBox& source, const std::u16string& typed, const Snapshot& before) {
    TextBox* const sX = scaling_[2];
    TextBox* const uX = scaling_[5];
    if (&source != sX && &source != uX) {
      if (!sX->text().empty() || !uX->text().empty()) {
        failAfterSteps("a new range in " + nameOf(&source) + " left the values " +
                       quoted(sX->text()) + " and " + quoted(uX->text()));
      }
      return;
    }
    const bool fromSignal = &source == sX;
    TextBox* const result = fromSignal ? uX : sX;
    const std::u16string resultBefore = before.texts[indexOf(result)];

    const auto computed = scratch_.evaluate(scalingRanges(), fromSignal, typed);
    std::u16string expectedValue = typed;
    std::u16string expectedResult = resultBefore;
    if (computed.ok()) {
      expectedResult = cut(*computed.value, *result);
    } else if (computed.error == RunError::kTypeMismatch) {
      expectedValue = u"0";
    }
    if (source.text() != expectedValue) {
      failAfterSteps("typing " + quoted(typed) + " in " + nameOf(&source) + " left it " +
                     quoted(source.text()) + ", not " + quoted(expectedValue));
    }
    if (result->text() != expectedResult) {
      failAfterSteps("typing " + quoted(typed) + " in " + nameOf(&source) + " wrote " +
                     quoted(result->text()) + " in " + nameOf(result) + ", not " +
                     quoted(expectedResult));
    }
    if (computed.ok()) checkScalingProperties(fromSignal, typed, *computed.value);
  }

  // The four range texts: signal low, signal high, engineering low, engineering high.
  std::array<std::u16string, 4> scalingRanges() const {
    return {scaling_[0]->text(), scaling_[1]->text(), scaling_[3]->text(), scaling_[4]->text()};
  }

  // What a scaling page must do with numbers, whatever its formula: the ends of one range map
  // onto the ends of the other, the result moves with the value in one direction only (up when
  // both ranges rise or both fall), and the result typed back into the other value field gives
  // the value again. Checked where the texts are plain numbers that every reading takes alike
  // (the low ends are read in the regional format, the rest as leading numbers), within what
  // the 15-digit display and the spans' rounding allow.
  void checkScalingProperties(bool fromSignal, const std::u16string& typed,
                              const std::u16string& shown) {
    const auto ranges = scalingRanges();
    const std::u16string& valueMin = fromSignal ? ranges[0] : ranges[2];
    const std::u16string& valueMax = fromSignal ? ranges[1] : ranges[3];
    const std::u16string& resultMin = fromSignal ? ranges[2] : ranges[0];
    const std::u16string& resultMax = fromSignal ? ranges[3] : ranges[1];
    const auto vMin = plainNumber(valueMin);
    const auto vMax = plainNumber(valueMax);
    const auto rMin = plainNumber(resultMin);
    const auto rMax = plainNumber(resultMax);
    const auto v = plainNumber(typed);
    if (!vMin || !vMax || !rMin || !rMax || !v) return;
    if (*vMin == *vMax || *rMin == *rMax) return;  // no span to scale by
    // The result is written in the regional format, and reads back so.
    const auto read = attempt([&] { return mudatron::regionalReading(shown, regional()); });
    if (!read.ok()) {
      failAfterSteps("typing " + quoted(typed) + " gave " + quoted(shown) +
                     ", which does not read back as a number");
    }
    const std::optional<double> r = read.value;
    const auto atMin = scratch_.evaluate(ranges, fromSignal, valueMin);
    const auto atMax = scratch_.evaluate(ranges, fromSignal, valueMax);
    if (!atMin.ok() || !atMax.ok()) return;  // a span beyond the double range
    const auto fMin = plainNumber(*atMin.value);
    const auto fMax = plainNumber(*atMax.value);
    if (!fMin || !fMax) return;
    const double resultScale = std::max({std::fabs(*rMin), std::fabs(*rMax), std::fabs(*r)});
    const double resultSlack = 1e-9 * resultScale;
    const auto near = [](double a, double b, double slack) { return std::fabs(a - b) <= slack; };
    const std::string what = "with the ranges " + quoted(valueMin) + ".." + quoted(valueMax) +
                             " and " + quoted(resultMin) + ".." + quoted(resultMax) + ", ";
    if (!near(*fMin, *rMin, resultSlack) || !near(*fMax, *rMax, resultSlack)) {
      failAfterSteps(what + "the range ends go to " + quoted(*atMin.value) + " and " +
                     quoted(*atMax.value));
    }
    // Moving the value from an end of its range moves the result the same way from the matching
    // end of the other range, or the opposite way when one range rises and the other falls.
    const double direction = ((*vMax > *vMin) == (*rMax > *rMin)) ? 1.0 : -1.0;
    for (const auto& [end, image] : {std::pair{*vMin, *rMin}, std::pair{*vMax, *rMax}}) {
      const double moved = (*r - image) * direction;
      if ((*v > end && moved < -resultSlack) || (*v < end && moved > resultSlack) ||
          (*v == end && !near(*r, image, resultSlack))) {
        failAfterSteps(what + "typing " + quoted(typed) + " gave " + quoted(shown) +
                       ", on the wrong side of " + std::to_string(image));
      }
    }
    // The round trip: the result as its field shows it (cut to the field's length), typed into
    // that field, gives back the value, give or take what the cut took off, the display's
    // precision and the spans' rounding, all magnified by the ratio of the spans. A value field
    // is read as a leading number, so only a result both readings take alike (no decimal comma)
    // comes back.
    const std::u16string kept = cut(shown, *scaling_[fromSignal ? 5 : 2]);
    const auto rKept = plainNumber(kept);
    if (!rKept) return;
    const auto back = scratch_.evaluate(ranges, !fromSignal, kept);
    if (!back.ok()) {
      if (back.error == RunError::kOverflow) return;
      failAfterSteps(what + quoted(shown) + " typed back fails with error " +
                     std::to_string(back.error));
    }
    const auto vBack = plainNumber(*back.value);
    if (!vBack) return;
    const double valueScale = std::max({std::fabs(*vMin), std::fabs(*vMax), std::fabs(*v)});
    const double spanRatio = std::fabs((*vMax - *vMin) / (*rMax - *rMin));
    const double valueSlack =
        (std::fabs(*rKept - *r) * (1 + 1e-9) + 1e-9 * resultScale) * spanRatio + 1e-9 * valueScale;
    if (!near(*vBack, *v, valueSlack)) {
      failAfterSteps(what + "typing " + quoted(typed) + " gave " + quoted(shown) + ", and " +
                     quoted(kept) + " typed back gave " + quoted(*back.value));
    }
  }

  // The number a text holds when the regional and the leading-number readings agree on it.
  std::optional<double> plainNumber(const std::u16string& text) const {
    const auto regionalValue = attempt([&] { return mudatron::regionalReading(text, regional()); });
    const auto leading = attempt([&] { return mudatron::leadingNumber(text); });
    if (!regionalValue.ok() || !leading.ok() || *regionalValue.value != *leading.value) return {};
    if (!std::isfinite(*leading.value)) return {};
    return leading.value;
  }

  // A scaling page of its own, to ask what the page computes for other texts without touching
  // the window's. Its fields never take the focus, so writing them computes nothing.
  class ScratchScaling {
   public:
    explicit ScratchScaling(const Regional& regional)
        : platform_(regional), form_(platform_), page_(form_) {}

    mudatron::fuzz::Outcome<std::u16string> evaluate(const std::array<std::u16string, 4>& ranges,
                                                     bool fromSignal, const std::u16string& value) {
      const std::array<const char16_t*, 4> names{u"Z_SMin", u"Z_SMax", u"Z_UMin", u"Z_UMax"};
      for (std::size_t i = 0; i < names.size(); ++i) form_.find(names[i])->write(ranges[i]);
      TextBox& box = *form_.find(fromSignal ? u"Z_SX" : u"Z_UX");
      box.write(value);
      return attempt([&] { return page_.display(box); });
    }

   private:
    mudatron::testing::RecordingPlatform platform_;
    Form form_;
    mudatron::pages::ScalingPage page_;
  };

  mudatron::testing::RecordingPlatform platform_;
  mudatron::pages::MainModel model_;
  std::vector<TextBox*> boxes_;  // every box, in the form's order
  std::map<const TextBox*, RingPage*> pageOf_;
  std::vector<TextBox*> scaling_;  // SMin, SMax, SX, UMin, UMax, UX
  ScratchScaling scratch_{platform_.regional()};
  std::vector<std::pair<KeyStep, std::u16string>> steps_;  // each with the text its edit gave
  // MUDATRON_FUZZ_TRACE set: each step is printed before it runs, to follow a slow input.
  bool trace_ = std::getenv("MUDATRON_FUZZ_TRACE") != nullptr;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  mudatron::fuzz::KeyReader reader(std::span(data, size));
  const Regional regional = reader.commaFormat() ? Regional::comma() : Regional::point();
  Window window(regional);
  while (!reader.done()) window.run(reader.step());
  return 0;
}
