#include "linked_page.h"

#include <algorithm>

#include "fields/numbers.h"
#include "fields/ring.h"
#include "fields/run_error.h"

namespace mudatron::pages {

LinkedPage::LinkedPage(Form& form, const DialogLayout& limitDialog)
    : form_(form), limitDialog_(limitDialog) {}

TextBox& LinkedPage::add(std::u16string_view name, int maxLength, std::u16string_view initialText,
                         Kind kind) {
  TextBox& box = form_.add(name, maxLength, initialText);
  box.setHandler(this);
  entries_.push_back({&box, kind});
  return box;
}

LinkedPage::Kind LinkedPage::kindOf(const TextBox& box) const {
  const auto entry = std::find_if(entries_.begin(), entries_.end(),
                                  [&box](const Entry& e) { return e.box == &box; });
  return entry != entries_.end() ? entry->kind : Kind::kResult;
}

void LinkedPage::gotFocus(TextBox& box) {
  if (kindOf(box) == Kind::kResult) {
    selectWholeText(box);  // a result is read, and copied whole
  } else {
    markOnFocus(box);
  }
}

void LinkedPage::lostFocus(TextBox& box) {
  if (kindOf(box) != Kind::kResult) unmarkOnFocusLoss(box);
}

double LinkedPage::settingValue(const TextBox& box) const {
  try {
    return leadingNumber(box.text());
  } catch (const RunError&) {
    return 0.0;  // a setting beyond the double range never stands: its alert set it to 0
  }
}

void LinkedPage::put(TextBox& box, std::u16string_view text) {
  if (&box == source_) return;
  box.write(text);
}

void LinkedPage::put(TextBox& box, const instruments::Result& result,
                     const instruments::InstrumentField& field) {
  if (result.ok()) {
    put(box, instruments::display(result.value, field, form_.regional()));
  } else {
    put(box, instruments::statusWords(result.status));
  }
}

void LinkedPage::change(TextBox& box) {
  // Only the user's own edit computes; the page's writes into the other boxes end here.
  if (!box.marked()) return;
  const Kind kind = kindOf(box);
  if (kind == Kind::kResult) return;
  if (kind == Kind::kWords) {
    show(source_, sourceValue_);
    return;
  }
  double value = 0.0;
  try {
    static_cast<void>(strictReading(box.text(), form_.regional()));
    value = leadingNumber(box.text());
  } catch (const RunError& error) {
    if (error.number() == RunError::kTypeMismatch) {
      repairEntry(form_, box);
    } else {
      alert(box);  // more digits than any number the page computes with
    }
    return;
  }
  if (!withinLimits(box, value)) {
    alert(box);
    return;
  }
  if (kind == Kind::kSource) {
    source_ = &box;
    sourceValue_ = value;
  }
  try {
    show(source_, sourceValue_);
  } catch (const RunError&) {
    // A result beyond what a display can show: what was written stays, as after any error.
  }
}

void LinkedPage::alert(TextBox& box) {
  Platform& platform = form_.platform();
  platform.beep();
  platform.showDialog(limitDialog_);
  // The dialog held the keyboard focus, so the box gains it now even when it had it before.
  if (form_.focus() == &box) {
    box.raiseGotFocus();
  } else {
    form_.setFocus(&box);
  }
  // "0" is within every page's limits: its own pass sets the page to zero.
  box.writeAlways(u"0");
  box.setSelection(0, 1);
}

}  // namespace mudatron::pages
