#pragma once

// A fixture for the pages that are a ring of fields, built from a small description of the
// page, and the rows of the parameterised suites every such page instantiates (the suites
// themselves are in ring_page_test.cpp).

#include <gtest/gtest.h>

#include <cstddef>
#include <initializer_list>
#include <ostream>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "fields/ring.h"
#include "page_fixture.h"

namespace mudatron::testing {

using Shown = std::pair<std::u16string, std::u16string>;  // a field and its text

inline std::string narrow(std::u16string_view text) { return {text.begin(), text.end()}; }

// How the reset leaves its field's "0". Its focus step selects the whole text; its write of "0"
// then puts the caret at the start with nothing selected, unless the field already showed "0"
// (a limit test wrote it before the dialog), when the selected "0" stays.
enum class ZeroAfter { kCaretBefore, kSelected };

// A ring page and one of its reset procedures: what the tests need to know of them.
struct RingPageInfo {
  const RingTable& (*table)();
  std::u16string_view baseName;    // the page's base value
  std::u16string_view dialog;      // the limit dialog the reset shows
  std::u16string_view resetField;  // the field the reset focuses and marks, caret at 0
  std::u16string_view zeroField;   // a field where a typed "0" leaves the page as the reset does
  // The texts the reset leaves, in ring order; "0" in every field when empty.
  std::span<const std::u16string_view> resetTexts = {};
};

class RingPageTest : public PageTest {
 protected:
  explicit RingPageTest(const RingPageInfo& info, Regional regional = Regional::point())
      : PageTest(regional), pageInfo(info) {}

  const RingTable& table() const { return pageInfo.table(); }

  std::vector<Shown> texts(const std::vector<Shown>& fields) {
    std::vector<Shown> out;
    for (const auto& [name, ignored] : fields) out.emplace_back(name, text(name));
    return out;
  }
  // Every field of the page with its text, in ring order.
  std::vector<Shown> page() {
    std::vector<Shown> out;
    for (const RingField& field : table().ring) out.emplace_back(field.name, text(field.name));
    return out;
  }
  std::vector<Shown> pageShowing(std::u16string_view shown) const {
    std::vector<Shown> out;
    for (const RingField& field : table().ring) out.emplace_back(field.name, shown);
    return out;
  }
  // Every field of the page with the text the reset leaves in it, in ring order.
  std::vector<Shown> resetPage() const {
    if (pageInfo.resetTexts.empty()) return pageShowing(u"0");
    std::vector<Shown> out;
    const auto ring = table().ring;
    for (std::size_t i = 0; i < ring.size(); ++i) {
      out.emplace_back(ring[i].name,
                       i < pageInfo.resetTexts.size() ? pageInfo.resetTexts[i] : u"(none given)");
    }
    return out;
  }

  // The page as the reset leaves it after one alert.
  void expectResetOnce(ZeroAfter after) {
    const std::u16string_view reset = pageInfo.resetField;
    EXPECT_EQ(platform.beeps, 1);
    EXPECT_EQ(platform.dialogs, std::vector<std::u16string>{std::u16string(pageInfo.dialog)});
    EXPECT_EQ(page(), resetPage());
    EXPECT_EQ(model.form().focus(), &box(reset));
    for (const RingField& field : table().ring) {
      EXPECT_EQ(box(field.name).marked(), field.name == reset) << narrow(field.name);
    }
    EXPECT_EQ(box(reset).selStart(), 0);
    EXPECT_EQ(box(reset).selLength(), after == ZeroAfter::kSelected ? 1 : 0);
    EXPECT_EQ(model.base(pageInfo.baseName), 0.0);
    EXPECT_EQ(platform.numLocks, 0);
  }

  const RingPageInfo pageInfo;
};

// ---- Rows of the shared suites ----

// A value within the limits: the typed field keeps its text and the listed fields show theirs.
struct ConversionRow {
  const char* name;
  std::u16string field;
  std::u16string typed;
  std::vector<Shown> shown;
  bool comma = false;  // the regional format writes a decimal comma
};

// A to-base rule kept in its order of operations: `otherOrder` is the base value another
// order would give.
struct ToBaseRow {
  const char* name;
  std::u16string field;
  std::u16string typed;
  double base;
  double otherOrder;
};

// A value that breaks a limit: no alert while `before` is typed, one at `trigger`.
struct AlertRow {
  const char* name;
  std::u16string field;
  std::u16string before;
  std::u16string trigger;
  ZeroAfter after = ZeroAfter::kCaretBefore;
  bool comma = false;  // the regional format writes a decimal comma
};

// A value that alerts, then one more key typed into the field the reset focused: it replaces
// a selected "0" or goes in front of it, as `after` says, and the listed fields show the result.
struct NextKeyRow {
  const char* name;
  std::u16string field;
  std::u16string typed;
  ZeroAfter after;
  std::u16string key;
  std::vector<Shown> shown;
};

// A value whose alert opens the page's limit dialog: the dialog's owner and sentences, and
// the listed fields' texts while it is open (the page as the alert found it).
struct DialogRow {
  const char* name;
  std::u16string field;
  std::u16string typed;
  bool ownedByMainWindow;
  std::vector<std::u16string> sentences;
  std::vector<Shown> behind;
  ZeroAfter after = ZeroAfter::kCaretBefore;
};

// A row with the page it runs on.
template <typename Row>
struct PageCase {
  RingPageInfo page;
  Row row;
};

template <typename Row>
std::vector<PageCase<Row>> onPage(const RingPageInfo& page, std::initializer_list<Row> rows) {
  std::vector<PageCase<Row>> out;
  for (const Row& row : rows) out.push_back({page, row});
  return out;
}

// A row's name in test names and failure messages; a field name alone names itself.
inline std::string nameOf(const std::u16string& field) { return narrow(field); }
template <typename Row>
std::string nameOf(const Row& row) {
  return row.name;
}

template <typename Row>
void PrintTo(const PageCase<Row>& c, std::ostream* os) {
  *os << nameOf(c.row);
}

struct RowName {
  template <typename Row>
  std::string operator()(const ::testing::TestParamInfo<PageCase<Row>>& info) const {
    return nameOf(info.param.row);
  }
};

// ---- The shared suites' fixtures ----

template <typename Row>
class RingSuite : public RingPageTest, public ::testing::WithParamInterface<PageCase<Row>> {
 protected:
  explicit RingSuite(Regional regional = Regional::point())
      : RingPageTest(RingSuite::GetParam().page, regional) {}

  static const Row& row() { return RingSuite::GetParam().row; }
};

class RingConversion : public RingSuite<ConversionRow> {
 protected:
  RingConversion() : RingSuite(row().comma ? Regional::comma() : Regional::point()) {}
};

class RingToBase : public RingSuite<ToBaseRow> {};

// The parameter: a field where "0" is typed.
class RingZero : public RingSuite<std::u16string> {};

class RingNextKey : public RingSuite<NextKeyRow> {};

class RingDialog : public RingSuite<DialogRow> {};

class RingAlert : public RingSuite<AlertRow> {
 protected:
  RingAlert() : RingSuite(row().comma ? Regional::comma() : Regional::point()) {}
};

}  // namespace mudatron::testing
