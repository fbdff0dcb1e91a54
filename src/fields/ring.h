#pragma once

// A conversion page as a table: its fields in ring order, each with its rules and limit
// tests, and one generic change handling for all of them.
//
// A field's change handling runs these steps; an error in steps 1 to 3 goes to step 4:
//   1. the limit test placed before the source step (runs on every pass);
//   2. the source step, when the field is marked: its in-source limit test, then the base value
//      from its to-base rule on the leading number of its text, then the strict reading of
//      that text (its value discarded: a rejection is error 13);
//   3. the ring step, when the next field is not marked: its in-ring limit test, then the
//      decimal display of the next field's from-base rule written into the next field, whose
//      own handling runs inside that write;
//   4. the error tail: error 13 repairs the entry, any other error ends the handling.

#include <algorithm>
#include <span>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "decimal.h"
#include "form.h"

namespace mudatron {

class RingPage;

// A limit test of a field. It reads what it needs through the page and may call one of the
// page's reset procedures; RunError raised in it goes to the field's error tail.
using LimitTest = void (*)(RingPage& page, TextBox& field);

struct RingField {
  std::u16string_view name;
  int maxLength = 0;
  double (*toBase)(double x) = nullptr;    // the field's own reading to the base value
  double (*fromBase)(double b) = nullptr;  // the base value to what the field shows
  LimitTest beforeSource = nullptr;        // before the source step, on every pass
  LimitTest inSource = nullptr;            // inside the source step, before the to-base rule
  LimitTest inRing = nullptr;              // inside the ring step, before the next write
  std::u16string_view initialText = u"";
};

// How a reset procedure sets the base value after writing "0" into its field.
enum class ResetBase {
  kLeadingReading,  // the leading number of the field's text
  kToBaseRule,      // the field's to-base rule on that reading
  kZero,
};

// What a reset procedure writes into its neighbouring field.
struct ZeroText {};     // "0"
struct OwnRuleText {};  // the decimal display of the neighbour's own from-base rule
struct MadeText {       // what `make` makes of the base value
  std::u16string (*make)(double base, const Regional& regional) = nullptr;
};
using NeighbourText = std::variant<ZeroText, OwnRuleText, MadeText>;

// The limit alert of a page: beep, the modal dialog, the focus and "0" into `field`, the base
// value set, and one neighbouring field written.
struct ResetProcedure {
  const DialogLayout* dialog = nullptr;
  std::u16string_view field;
  ResetBase base = ResetBase::kZero;
  std::u16string_view neighbour;
  NeighbourText neighbourText = ZeroText{};
  // The limit test writes "0" into the field it tests before the alert, so that field's own
  // pass from 0 runs before the dialog opens.
  bool zeroTestedFieldFirst = false;
};

// The same alert, with "0" written first into the field whose limit test calls it.
constexpr ResetProcedure zeroingTestedFieldFirst(ResetProcedure procedure) {
  procedure.zeroTestedFieldFirst = true;
  return procedure;
}

struct RingTable {
  std::u16string_view baseName;  // "basePressure"
  std::span<const RingField> ring;
  std::span<const ResetProcedure* const> resets;  // every alert that its limit tests call
};

constexpr bool onRing(std::span<const RingField> ring, std::u16string_view name) {
  return std::any_of(ring.begin(), ring.end(),
                     [name](const RingField& field) { return field.name == name; });
}

// Whether the ring's names are unique and every field that the table's reset procedures name
// is on the ring.
constexpr bool namesResolve(const RingTable& table) {
  for (std::size_t i = 0; i < table.ring.size(); ++i) {
    if (onRing(table.ring.subspan(i + 1), table.ring[i].name)) return false;
  }
  return std::all_of(
      table.resets.begin(), table.resets.end(), [&table](const ResetProcedure* reset) {
        return onRing(table.ring, reset->field) && onRing(table.ring, reset->neighbour);
      });
}

// A page's table, checked where it is defined: a reset that names a field missing from the
// ring, or a name that the ring holds twice, fails the build.
consteval RingTable checkedTable(RingTable table) {
  if (!namesResolve(table)) throw "a reset procedure names a field that is not on the ring";
  return table;
}

class RingPage final : public FieldHandler {
 public:
  // Deeper than any legitimate nest (a pass, a reset's pass inside it, a repair inside that);
  // a handler entered deeper than this returns at once rather than exhausting the stack.
  static constexpr int kMaxDepth = 400;

  // Adds the table's fields to `form` and handles their events.
  RingPage(Form& form, const RingTable& table);

  void change(TextBox& box) override;
  void gotFocus(TextBox& box) override;
  void lostFocus(TextBox& box) override;

  std::u16string_view baseName() const { return table_.baseName; }
  double base() const { return base_; }  // unset counts as 0
  bool baseSet() const { return baseSet_; }
  void setBase(double value);

  Form& form() { return form_; }
  // The row of a box of this page; nullptr for a box that is not on it.
  const RingField* row(const TextBox& box) const;
  std::span<TextBox* const> boxes() const { return boxes_; }

  // The readings of a field's text, for limit tests.
  double reading(const TextBox& box) const;
  Decimal strict(const TextBox& box) const;

  // What a ring step writes into `box` from the current base value: the decimal display of its
  // from-base rule, whole, before the box keeps its first MaxLength characters. RunError 6 when
  // the rule leaves the double range or the display cannot show the value.
  std::u16string display(const TextBox& box) const;

  // A limit alert that `tested`'s limit test raises.
  void reset(const ResetProcedure& procedure, TextBox& tested);

  // The deepest nest of this page's handlers seen so far.
  int maxDepth() const { return maxDepth_; }

 private:
  std::size_t indexOf(const TextBox& box) const;
  // A field that a checked table names: always on this page.
  TextBox& box(std::u16string_view name);
  void runChange(std::size_t index);
  bool anyMarked() const;
  void passWrite(TextBox& box, std::u16string_view text);
  std::u16string neighbourText(const NeighbourText& text, const RingField& row) const;

  Form& form_;
  RingTable table_;
  std::vector<TextBox*> boxes_;
  double base_ = 0;
  bool baseSet_ = false;
  int depth_ = 0;
  int maxDepth_ = 0;
};

// The repair of a text that fails the strict reading, in the error tail of the field's change
// handling: a lone "-" stays; otherwise a Backspace goes to the focused box, and a text that
// then reads as 0 becomes a selected "0" (with a Num Lock press before the write).
void repairEntry(Form& form, TextBox& box);

// Selects the whole text of a field, as its GotFocus does.
void selectWholeText(TextBox& box);

// The common focus handling of a unit field: marked and all selected on GotFocus, unmarked
// on LostFocus.
void markOnFocus(TextBox& box);
void unmarkOnFocusLoss(TextBox& box);

}  // namespace mudatron
