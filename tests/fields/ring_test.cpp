// The linked-field mechanism on a small ring made for the test:
//   A (6 chars) -> B (4 chars) -> C (8 chars) -> A, base value in the units of A.
// A alerts above 1000 before its source step, B alerts on a negative typed value inside its
// source step, and C's ring step alerts on a base below 0.001 in magnitude.

#include <gtest/gtest.h>

#include <array>
#include <cmath>

#include "fields/form.h"
#include "fields/ring.h"
#include "pages/pages.h"
#include "support/recording_platform.h"
#include "support/typing.h"

namespace mudatron {
namespace {

constexpr DialogLayout kAlert{.name = u"formtest", .caption = u"Error"};

constexpr ResetProcedure kResetTest{
    .dialog = &kAlert,
    .field = u"A",
    .base = ResetBase::kLeadingReading,
    .neighbour = u"B",
};

void aAboveMax(RingPage& page, TextBox& a) {
  if (page.reading(a) > 1000) page.reset(kResetTest, a);
}
void bNegative(RingPage& page, TextBox& b) {
  if (page.reading(b) < 0) page.reset(kResetTest, b);
}
void baseTooSmall(RingPage& page, TextBox& c) {
  const Decimal d = Decimal::fromDouble(page.base());
  if (!d.isZero() && d.abs() < Decimal::fromParts(false, 1, 3)) page.reset(kResetTest, c);
}

// clang-format off
constexpr std::array kRing{
  RingField{.name = u"A", .maxLength = 6, .toBase = [](double x) { return x; },      .fromBase = [](double b) { return b; },      .beforeSource = aAboveMax},
  RingField{.name = u"B", .maxLength = 4, .toBase = [](double x) { return x * 10; }, .fromBase = [](double b) { return b / 10; }, .inSource = bNegative},
  RingField{.name = u"C", .maxLength = 8, .toBase = [](double x) { return x / 4; },  .fromBase = [](double b) { return b * 4; },  .inRing = baseTooSmall},
};
// clang-format on

constexpr std::array kResets{&kResetTest};
constexpr RingTable kTable =
    checkedTable({.baseName = u"baseTest", .ring = kRing, .resets = kResets});

// The checks that checkedTable() makes where a table is defined, so that a misspelt name in a
// reset procedure fails the build.
constexpr ResetProcedure kMisspeltField{.dialog = &kAlert, .field = u"a", .neighbour = u"B"};
constexpr ResetProcedure kMisspeltNeighbour{.dialog = &kAlert, .field = u"A", .neighbour = u"D"};
constexpr std::array kMisspeltFieldResets{&kMisspeltField};
constexpr std::array kMisspeltNeighbourResets{&kMisspeltNeighbour};
static_assert(namesResolve(kTable));
static_assert(!namesResolve({.baseName = u"b", .ring = kRing, .resets = kMisspeltFieldResets}));
static_assert(!namesResolve({.baseName = u"b", .ring = kRing, .resets = kMisspeltNeighbourResets}));
constexpr std::array kTwice{RingField{.name = u"A"}, RingField{.name = u"B"},
                            RingField{.name = u"A"}};
static_assert(!namesResolve({.baseName = u"b", .ring = kTwice, .resets = {}}));

// And the check of a page's layout against its ring.
constexpr std::array kLaidOut{FieldLayout{.name = u"C"}, FieldLayout{.name = u"A"},
                              FieldLayout{.name = u"B"}};
constexpr std::array kMisspeltLayout{FieldLayout{.name = u"C"}, FieldLayout{.name = u"A"},
                                     FieldLayout{.name = u"b"}};
static_assert(laysOutTheRing(kRing, kLaidOut));
static_assert(!laysOutTheRing(kRing, kMisspeltLayout));
static_assert(!laysOutTheRing(kRing, std::span(kLaidOut).first(2)));

class RingTest : public ::testing::Test {
 protected:
  RingTest() : form(platform), page(form, kTable) {}

  TextBox& box(std::u16string_view name) { return *form.find(name); }
  void type(std::u16string_view keys) { testing::typeKeys(form, keys); }
  void show(std::u16string_view a, std::u16string_view b, std::u16string_view c) {
    EXPECT_EQ(box(u"A").text(), a);
    EXPECT_EQ(box(u"B").text(), b);
    EXPECT_EQ(box(u"C").text(), c);
  }

  testing::RecordingPlatform platform;
  Form form;
  RingPage page;
};

TEST_F(RingTest, TypingConvertsEveryOtherFieldFromTheBase) {
  form.setFocus(&box(u"B"));
  type(u"5");
  show(u"50", u"5", u"200");
  EXPECT_EQ(page.base(), 50);
  EXPECT_TRUE(box(u"B").marked());
  EXPECT_FALSE(box(u"A").marked());
}

TEST_F(RingTest, FocusMarksAndSelectsTheWholeText) {
  form.setFocus(&box(u"A"));
  type(u"12");
  form.setFocus(&box(u"C"));
  EXPECT_FALSE(box(u"A").marked());
  EXPECT_TRUE(box(u"C").marked());
  EXPECT_EQ(box(u"C").selStart(), 0);
  EXPECT_EQ(box(u"C").selLength(), 2);  // "48", clamped from 21
  form.setFocus(nullptr);
  EXPECT_FALSE(box(u"C").marked());
}

TEST_F(RingTest, AnUnchangedFollowerDoesNotStopThePass) {
  form.setFocus(&box(u"A"));
  box(u"A").edit(u"999.99", 6, 0);  // B: 99.999 cut to "99.9", C: 3999.96
  show(u"999.99", u"99.9", u"3999.96");
  box(u"A").edit(u"999.98", 6, 0);  // B again "99.9": C must still follow
  show(u"999.98", u"99.9", u"3999.92");
}

TEST_F(RingTest, AnAlertFromAFollowerZeroesThePageAndFocusesTheResetField) {
  form.setFocus(&box(u"C"));
  type(u"8000");  // base 2000: A's test alerts when the pass writes it
  show(u"0", u"0", u"0");
  EXPECT_EQ(platform.beeps, 1);
  EXPECT_EQ(platform.dialogs, std::vector<std::u16string>{u"formtest"});
  EXPECT_EQ(form.focus(), &box(u"A"));
  EXPECT_TRUE(box(u"A").marked());
  EXPECT_FALSE(box(u"C").marked());
  EXPECT_EQ(page.base(), 0);
  EXPECT_EQ(box(u"A").selStart(), 0);
  EXPECT_EQ(box(u"A").selLength(), 0);
}

TEST_F(RingTest, AResetWhoseFieldAlreadyShowsZeroStillZeroesThePage) {
  form.setFocus(&box(u"A"));
  type(u"0");
  show(u"0", u"0", u"0");
  form.setFocus(&box(u"B"));
  type(u"-5");  // "-" is kept by the repair; "-5" alerts inside B's source step
  show(u"0", u"0", u"0");
  EXPECT_EQ(platform.beeps, 1);
  EXPECT_EQ(form.focus(), &box(u"A"));
  // The reset's write found the "0" that its focus step had selected: it stays selected, and
  // the next key replaces it.
  EXPECT_EQ(box(u"A").selStart(), 0);
  EXPECT_EQ(box(u"A").selLength(), 1);
  type(u"7");
  show(u"7", u"0.7", u"28");
}

TEST_F(RingTest, AnInRingTestSeesTheBaseOfEveryPass) {
  form.setFocus(&box(u"B"));
  type(u"0.0001");  // base 0.001: passes
  EXPECT_EQ(platform.beeps, 0);
  box(u"B").edit(u"0.00001", 7, 0);  // base 0.0001: C's ring step alerts before writing A
  EXPECT_EQ(platform.beeps, 1);
  show(u"0", u"0", u"0");
  EXPECT_EQ(form.focus(), &box(u"A"));
}

TEST_F(RingTest, TheWindowBehindTheDialogShowsTheTextThatHitTheLimit) {
  std::u16string shownA;
  platform.whileDialogOpen = [&](const DialogLayout&) { shownA = box(u"A").text(); };
  form.setFocus(&box(u"C"));
  type(u"8000");
  EXPECT_EQ(shownA, u"2000");
}

TEST_F(RingTest, ALetterAfterANumberIsTakenBack) {
  form.setFocus(&box(u"A"));
  type(u"12x");
  show(u"12", u"1.2", u"48");
  EXPECT_EQ(box(u"A").selStart(), 2);
  EXPECT_EQ(platform.numLocks, 0);
}

// The repair ends when the text left reads as any number but 0, a negative one included.
TEST_F(RingTest, ALetterAfterANegativeNumberIsTakenBack) {
  form.setFocus(&box(u"C"));
  type(u"-5x");
  show(u"-1.25", u"-0.1", u"-5");
  EXPECT_EQ(box(u"C").selStart(), 2);
  EXPECT_EQ(platform.numLocks, 0);
}

TEST_F(RingTest, ALetterInAnEmptyFieldLeavesASelectedZero) {
  form.setFocus(&box(u"A"));
  type(u"x");
  show(u"0", u"0", u"0");
  EXPECT_EQ(box(u"A").selStart(), 0);
  EXPECT_EQ(box(u"A").selLength(), 1);
  EXPECT_EQ(platform.numLocks, 2);  // the nested repair and the outer one
  type(u"7");                       // replaces the selected zero
  show(u"7", u"0.7", u"28");
}

TEST_F(RingTest, DeletingTheWholeTextLeavesASelectedZero) {
  form.setFocus(&box(u"A"));
  type(u"42");
  box(u"A").edit(u"", 0, 0);
  show(u"0", u"0", u"0");
  EXPECT_EQ(box(u"A").selLength(), 1);
  EXPECT_EQ(platform.numLocks, 1);
}

TEST_F(RingTest, ALoneMinusStaysAndTheNextDigitFollowsIt) {
  form.setFocus(&box(u"A"));
  type(u"-");
  show(u"-", u"", u"");
  EXPECT_EQ(page.base(), 0);
  EXPECT_EQ(box(u"A").selStart(), 1);
  type(u"5");
  show(u"-5", u"-0.5", u"-20");
  EXPECT_EQ(platform.numLocks, 0);
}

TEST_F(RingTest, AFollowerWhoseDisplayOverflowsEndsThePassThere) {
  form.setFocus(&box(u"A"));
  type(u"8");
  show(u"8", u"0.8", u"32");
  // B shows -3e27 (cut), but C's -1.2e29 cannot be shown: C keeps its text.
  box(u"A").edit(u"-3e28", 5, 0);
  show(u"-3e28", u"-300", u"32");
  EXPECT_EQ(page.base(), -3e28);
}

TEST_F(RingTest, AnOverflowInsideTheRepairEndsItQuietly) {
  form.setFocus(&box(u"C"));
  // The leading reading stops at "x"; the strict reading fails; the Backspace at the caret
  // (after the "x") brings back "1e400", whose reading overflows inside the repair.
  box(u"C").edit(u"1e4x00", 4, 0);
  EXPECT_EQ(box(u"C").text(), u"1e400");
}

TEST_F(RingTest, NestingStaysWithinTheRingAndTheRepair) {
  form.setFocus(&box(u"A"));
  type(u"x");
  form.setFocus(&box(u"C"));
  type(u"8000");
  EXPECT_LE(page.maxDepth(), 12);
}

}  // namespace
}  // namespace mudatron
