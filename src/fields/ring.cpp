#include "ring.h"

#include "numbers.h"
#include "run_error.h"

#include <algorithm>
#include <cassert>
#include <stdexcept>

namespace mudatron {

namespace {

// Selecting 21 characters selects the whole text of any field: none holds more than 15.
constexpr int kSelectAll = 21;

class DepthGuard {
 public:
  DepthGuard(int& depth, int& maxDepth) : depth_(++depth) {
    if (depth_ > maxDepth) maxDepth = depth_;
  }
  ~DepthGuard() { --depth_; }
  DepthGuard(const DepthGuard&) = delete;
  DepthGuard& operator=(const DepthGuard&) = delete;
  bool tooDeep() const { return depth_ > RingPage::kMaxDepth; }

 private:
  int& depth_;
};

}  // namespace

void selectWholeText(TextBox& box) { box.setSelection(0, kSelectAll); }

void markOnFocus(TextBox& box) {
  box.setMarked(true);
  selectWholeText(box);
}

void unmarkOnFocusLoss(TextBox& box) { box.setMarked(false); }

void repairEntry(Form& form, TextBox& box) {
  if (box.text() == u"-") {
    box.write(u"-");  // the same text: no event, the caret stays after the sign
    return;
  }
  form.pressBackspace();
  // The Backspace ran the box's change handling, which may have rewritten everything.
  if (leadingNumber(box.text()) != 0) return;
  form.platform().pressNumLock();
  box.write(u"0");
  box.setSelection(0, 1);
}

RingPage::RingPage(Form& form, const RingTable& table) : form_(form), table_(table) {
  boxes_.reserve(table.ring.size());
  for (const RingField& field : table.ring) {
    TextBox& box = form.add(field.name, field.maxLength, field.initialText);
    box.setHandler(this);
    boxes_.push_back(&box);
  }
}

std::size_t RingPage::indexOf(const TextBox& box) const {
  for (std::size_t i = 0; i < boxes_.size(); ++i) {
    if (boxes_[i] == &box) return i;
  }
  return boxes_.size();
}

TextBox& RingPage::box(std::u16string_view name) {
  const auto found = std::find_if(boxes_.begin(), boxes_.end(),
                                  [name](TextBox* box) { return box->name() == name; });
  assert(found != boxes_.end());  // checkedTable() has checked every name a reset gives
  return **found;
}

const RingField* RingPage::row(const TextBox& box) const {
  const std::size_t index = indexOf(box);
  return index < table_.ring.size() ? &table_.ring[index] : nullptr;
}

void RingPage::setBase(double value) {
  base_ = value;
  baseSet_ = true;
}

double RingPage::reading(const TextBox& box) const { return leadingNumber(box.text()); }

Decimal RingPage::strict(const TextBox& box) const {
  return strictReading(box.text(), form_.regional());
}

std::u16string RingPage::display(const TextBox& box) const {
  const RingField* field = row(box);
  if (field == nullptr) throw std::invalid_argument("no such field on this page");
  return decimalDisplay(checked(field->fromBase(base_)), form_.regional());
}

void RingPage::gotFocus(TextBox& box) { markOnFocus(box); }

void RingPage::lostFocus(TextBox& box) { unmarkOnFocusLoss(box); }

bool RingPage::anyMarked() const {
  for (const TextBox* box : boxes_) {
    if (box->marked()) return true;
  }
  return false;
}

void RingPage::passWrite(TextBox& box, std::u16string_view text) {
  // A pass ends at the field before the marked one. With no field of the page marked there is
  // no such end, so an unchanged text ends it instead.
  if (anyMarked()) {
    box.writeAlways(text);
  } else {
    box.write(text);
  }
}

void RingPage::change(TextBox& box) {
  const std::size_t index = indexOf(box);
  if (index == boxes_.size()) return;
  DepthGuard guard(depth_, maxDepth_);
  if (guard.tooDeep()) return;
  try {
    runChange(index);
  } catch (const RunError& error) {
    if (error.number() != RunError::kTypeMismatch) return;
    try {
      repairEntry(form_, box);
    } catch (const RunError&) {
      // An error inside the repair itself (an overflow reading a text its Backspace brought
      // back) ends the handling.
    }
  }
}

void RingPage::runChange(std::size_t index) {
  const RingField& field = table_.ring[index];
  TextBox& box = *boxes_[index];
  if (field.beforeSource != nullptr) field.beforeSource(*this, box);
  if (box.marked()) {
    if (field.inSource != nullptr) field.inSource(*this, box);
    // Read afresh: a reset in the test above may have rewritten the text.
    setBase(checked(field.toBase(reading(box))));
    static_cast<void>(strict(box));
  }
  const std::size_t nextIndex = (index + 1) % boxes_.size();
  TextBox& next = *boxes_[nextIndex];
  if (next.marked()) return;
  if (field.inRing != nullptr) field.inRing(*this, box);
  passWrite(next, display(next));
}

void RingPage::reset(const ResetProcedure& procedure, TextBox& tested) {
  // Only a listed alert has had its names checked with the table.
  assert(std::find(table_.resets.begin(), table_.resets.end(), &procedure) != table_.resets.end());
  if (procedure.zeroTestedFieldFirst) tested.write(u"0");
  Platform& platform = form_.platform();
  platform.beep();
  platform.showDialog(*procedure.dialog);
  TextBox& field = box(procedure.field);
  // The dialog held the keyboard focus while it was open, so the field gains it now even when
  // it had it before the dialog: its GotFocus runs either way.
  if (form_.focus() == &field) {
    field.raiseGotFocus();
  } else {
    form_.setFocus(&field);
  }
  field.writeAlways(u"0");
  switch (procedure.base) {
    case ResetBase::kLeadingReading:
      setBase(reading(field));
      break;
    case ResetBase::kToBaseRule:
      setBase(checked(row(field)->toBase(reading(field))));
      break;
    case ResetBase::kZero:
      setBase(0);
      break;
  }
  TextBox& neighbour = box(procedure.neighbour);
  neighbour.writeAlways(neighbourText(procedure.neighbourText, *row(neighbour)));
}

std::u16string RingPage::neighbourText(const NeighbourText& text, const RingField& row) const {
  struct Maker {
    const RingField& row;
    double base;
    const Regional& regional;
    std::u16string operator()(ZeroText) const { return u"0"; }
    std::u16string operator()(OwnRuleText) const {
      return decimalDisplay(checked(row.fromBase(base)), regional);
    }
    std::u16string operator()(MadeText made) const { return made.make(base, regional); }
  };
  return std::visit(Maker{row, base_, form_.regional()}, text);
}

}  // namespace mudatron
