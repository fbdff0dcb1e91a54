/*
 * Drives a form with two text boxes through program writes, backspace presses, focus moves and
 * selection changes, then checks the resulting text, caret, selection and events. Both boxes
 * report to one log, so events from either land in a single list in the order they were raised.
 * Writes and focus moves made as setup raise events too, so tests that need them clear the log
 * before the action they examine.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "fields/form.h"
#include "support/recording_platform.h"

namespace mudatron {
namespace {

// Records the events of every box it handles, with the text each saw.
class EventLog : public FieldHandler {
 public:
  // Stores the text the box holds while the event runs; "Change 12345" thus shows that the cut
  // text is already in place when the handler is called.
  void change(TextBox& box) override { events.push_back(u"Change " + box.text()); }
  void gotFocus(TextBox& box) override {
    events.push_back(u"GotFocus " + std::u16string(box.name()));
  }
  void lostFocus(TextBox& box) override {
    events.push_back(u"LostFocus " + std::u16string(box.name()));
  }
  std::vector<std::u16string> events;
};

class FormTest : public ::testing::Test {
 protected:
  // Members initialize in declaration order, so platform must stay before form, and form before
  // box and other, which bind to what its add returns. The first box starts as "ab" and holds five
  // characters at most, the limit the cut tests rely on.
  FormTest() : form(platform), box(form.add(u"Box", 5, u"ab")), other(form.add(u"Other", 9, u"")) {
    box.setHandler(&log);
    other.setHandler(&log);
  }
  testing::RecordingPlatform platform;
  Form form;
  EventLog log;
  TextBox& box;
  TextBox& other;
};

TEST_F(FormTest, AProgramWriteIsCutPutsTheCaretAtTheStartAndRaisesChange) {
  box.setSelection(1, 1);
  EXPECT_TRUE(box.write(u"1234567"));
  EXPECT_EQ(box.text(), u"12345");
  EXPECT_EQ(box.selStart(), 0);
  EXPECT_EQ(box.selLength(), 0);
  EXPECT_EQ(log.events, std::vector<std::u16string>{u"Change 12345"});
}

TEST_F(FormTest, WritingTheTextAlreadyHeldChangesNothingAtAll) {
  box.setSelection(2, 0);
  EXPECT_FALSE(box.write(u"ab"));
  // The caret staying at 2 shows the write was skipped, since a write that goes through puts it at
  // 0.
  EXPECT_EQ(box.selStart(), 2);
  box.write(u"12345");
  log.events.clear();
  box.setSelection(3, 1);
  EXPECT_FALSE(box.write(u"123456789"));  // the same once cut
  EXPECT_EQ(box.selStart(), 3);
  EXPECT_EQ(box.selLength(), 1);
  EXPECT_TRUE(log.events.empty());
}

// A pass's write adds the Change to the plain rule and nothing else: a new text is an ordinary
// write, the same text (once cut) keeps its caret and selection.
TEST_F(FormTest, APassWriteOfANewTextIsAnOrdinaryWrite) {
  box.setSelection(1, 1);
  box.writeAlways(u"abc");
  EXPECT_EQ(box.selStart(), 0);
  EXPECT_EQ(box.selLength(), 0);
  EXPECT_EQ(log.events, std::vector<std::u16string>{u"Change abc"});
}

TEST_F(FormTest, APassWriteOfTheSameTextRaisesChangeAndKeepsCaretAndSelection) {
  box.setSelection(1, 1);
  const std::uint64_t revision = box.revision();
  box.writeAlways(u"ab");
  EXPECT_EQ(box.text(), u"ab");
  EXPECT_EQ(box.selStart(), 1);
  EXPECT_EQ(box.selLength(), 1);
  EXPECT_EQ(box.revision(), revision);  // the view has nothing to redraw
  box.write(u"12345");
  box.setSelection(0, 5);
  log.events.clear();
  box.writeAlways(u"123456789");  // the same once cut to five characters
  EXPECT_EQ(box.selStart(), 0);
  EXPECT_EQ(box.selLength(), 5);
  EXPECT_EQ(log.events, std::vector<std::u16string>{u"Change 12345"});
}

TEST_F(FormTest, FocusMovesRunLostFocusThenGotFocus) {
  form.setFocus(&box);
  form.setFocus(&box);  // already there: nothing
  form.setFocus(&other);
  form.setFocus(nullptr);
  EXPECT_EQ(log.events, (std::vector<std::u16string>{u"GotFocus Box", u"LostFocus Box",
                                                     u"GotFocus Other", u"LostFocus Other"}));
  EXPECT_EQ(form.focus(), nullptr);
}

struct BackspaceCase {
  const char* name;
  std::u16string text;
  int selStart;
  int selLength;
  std::u16string expected;
  int expectedCaret;
  bool raisesChange;
};

class BackspaceTest : public FormTest, public ::testing::WithParamInterface<BackspaceCase> {};

TEST_P(BackspaceTest, EditsAtTheCaretAsATextBoxDoes) {
  const BackspaceCase& c = GetParam();
  box.write(c.text);
  form.setFocus(&box);
  box.setSelection(c.selStart, c.selLength);
  // Drops the Change and GotFocus raised by the setup, leaving just the events of the key press to
  // be counted.
  log.events.clear();
  form.pressBackspace();
  EXPECT_EQ(box.text(), c.expected);
  EXPECT_EQ(box.selStart(), c.expectedCaret);
  EXPECT_EQ(box.selLength(), 0);
  EXPECT_EQ(log.events.size(), c.raisesChange ? 1u : 0u);
}

// With "12345", start 1 and length 3, the key deletes 234 and leaves the caret at 1. Without a
// selection it deletes the character before the caret: "1x2" at 2 becomes "12" with the caret at
// 1. At position 0 there is nothing to delete, so no Change is raised.
INSTANTIATE_TEST_SUITE_P(
    Keys, BackspaceTest,
    ::testing::Values(BackspaceCase{"CharacterBeforeTheCaret", u"12x", 3, 0, u"12", 2, true},
                      BackspaceCase{"InTheMiddle", u"1x2", 2, 0, u"12", 1, true},
                      BackspaceCase{"Selection", u"12345", 1, 3, u"15", 1, true},
                      BackspaceCase{"CaretAtTheStart", u"12", 0, 0, u"12", 0, false},
                      BackspaceCase{"EmptyText", u"", 0, 0, u"", 0, false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(FormTest, BackspaceWithNoFocusedBoxDoesNothing) {
  form.pressBackspace();
  EXPECT_EQ(box.text(), u"ab");
  EXPECT_TRUE(log.events.empty());
}

TEST_F(FormTest, SelectionIsClampedToTheText) {
  box.setSelection(0, 21);
  EXPECT_EQ(box.selLength(), 2);
  // Both values are clamped: 7 becomes 2, the end of "ab", which leaves no room for a length of 3.
  box.setSelection(7, 3);
  EXPECT_EQ(box.selStart(), 2);
  EXPECT_EQ(box.selLength(), 0);
}

}  // namespace
}  // namespace mudatron
