#pragma once

// A page of linked fields computed by functions rather than by a ring of factors: the
// instrument pages. Typing into any of its sources rewrites every other field of the page on
// each key, as on the converter's pages; its settings (a cold-junction temperature, a range)
// rewrite the page from the source typed last; its results are only written.
//
// A keystroke runs these steps in the box's change handling, only while the box is marked
// (the user's own edit; the page's writes into other boxes find them unmarked and stop there):
//   1. the strict reading of the text: a text that is no number goes to the input repair
//      (RunError 13), one beyond what a number can hold to the page's limit alert;
//   2. the leading-number reading of the text, the value the page computes with;
//   3. the page's limits on that value: beyond them, the limit alert (a beep, the page's
//      "Error" dialog, then "0" written into the box, whose own pass sets the page to zero);
//   4. every other field written from the page's state.

#include <optional>
#include <string_view>
#include <vector>

#include "fields/form.h"
#include "instruments/instrument_pages.h"
#include "instruments/result.h"
#include "pages/layout.h"

namespace mudatron::pages {

class LinkedPage : public FieldHandler {
 public:
  enum class Kind {
    kSource,   // typed into, the page computes from it
    kSetting,  // typed into, the page computes with it from the last source
    kWords,    // typed into as free text (a unit's caption), no number
    kResult,   // only written
  };

  void change(TextBox& box) override;
  void gotFocus(TextBox& box) override;
  void lostFocus(TextBox& box) override;

  // The source typed last and the value read from it; none before the first.
  const TextBox* source() const { return source_; }
  std::optional<double> sourceValue() const {
    return source_ != nullptr ? std::optional<double>(sourceValue_) : std::nullopt;
  }

  // The number a setting holds now (0 for a text that reads as none).
  double settingValue(const TextBox& box) const;

 protected:
  LinkedPage(Form& form, const DialogLayout& limitDialog);
  ~LinkedPage() = default;

  TextBox& add(std::u16string_view name, int maxLength, std::u16string_view initialText, Kind kind);

  // Whether a value typed into `box` lies within the page's limits.
  virtual bool withinLimits(const TextBox& box, double value) const = 0;
  // Writes every field but the source from the page's state: `source` and its value, or none
  // yet (only what the settings decide).
  virtual void show(const TextBox* source, double value) = 0;

  // Writes `text` into `box` unless it is the source being typed.
  void put(TextBox& box, std::u16string_view text);
  // Writes `result` into `box` in `field`'s digits, or the words of why there is no number.
  void put(TextBox& box, const instruments::Result& result,
           const instruments::InstrumentField& field);

  Form& form_;

 private:
  struct Entry {
    TextBox* box;
    Kind kind;
  };
  Kind kindOf(const TextBox& box) const;
  void alert(TextBox& box);

  const DialogLayout& limitDialog_;
  std::vector<Entry> entries_;
  const TextBox* source_ = nullptr;
  double sourceValue_ = 0.0;
};

}  // namespace mudatron::pages
