// What every face relies on to keep its widgets in step with the boxes.

#include "view/view_model.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "support/recording_platform.h"

namespace mudatron::view {
namespace {

using testing::RecordingPlatform;

class ViewModelTest : public ::testing::Test {
 protected:
  // The boxes handed out by one takeChanges(), by name.
  std::map<std::u16string, BoxState> changes() {
    std::map<std::u16string, BoxState> out;
    view.takeChanges([&](const BoxState& state) {
      EXPECT_EQ(out.count(std::u16string(view.box(state.box).name())), 0u);
      out[std::u16string(view.box(state.box).name())] = state;
    });
    return out;
  }
  int box(std::u16string_view name) {
    const int found = view.boxOf(name);
    EXPECT_GE(found, 0);
    return found;
  }

  RecordingPlatform platform;
  std::vector<std::string> faults;
  ViewModel view{platform, [this](std::string_view message) { faults.emplace_back(message); }};
};

TEST_F(ViewModelTest, EveryBoxIsHandedOutOnceThenOnlyWhatChanged) {
  EXPECT_EQ(static_cast<int>(changes().size()), view.boxCount());
  EXPECT_TRUE(changes().empty());
  view.focus(box(u"Euro"));
  view.edit(box(u"Euro"), u"5", 1, 0);
  const auto shown = changes();
  ASSERT_EQ(shown.size(), 2u);
  EXPECT_EQ(shown.at(u"Peseta").text, u"831.93");
  EXPECT_EQ(shown.at(u"Euro").selStart, 1);
}

// A face that builds a page's widgets late (or rebuilds one) asks for its boxes again.
TEST_F(ViewModelTest, ABoxUnshownIsHandedOutAgainAsItStands) {
  changes();
  view.unshown(box(u"Bar"));
  view.unshown(-1);               // the tab control: nothing to show
  view.unshown(view.boxCount());  // no such box
  const auto shown = changes();
  ASSERT_EQ(shown.size(), 1u);
  EXPECT_EQ(shown.begin()->first, u"Bar");
}

TEST_F(ViewModelTest, ACaretMoveIsTakenOnlyOnceTheViewShowsTheBox) {
  const int peseta = box(u"Peseta");
  changes();
  view.focus(box(u"Euro"));
  view.edit(box(u"Euro"), u"5", 1, 0);
  view.select(peseta, 3, 2);  // from a widget that still shows the old text
  EXPECT_EQ(view.box(peseta).selStart(), 0);
  EXPECT_EQ(changes().at(u"Peseta").selLength, 0);
  view.select(peseta, 3, 2);
  EXPECT_EQ(view.box(peseta).selStart(), 3);
  EXPECT_EQ(view.box(peseta).selLength(), 2);
  EXPECT_TRUE(changes().empty());  // the widget made that selection itself
}

TEST_F(ViewModelTest, TheFocusMovesOfTheModelAreHandedOutOnce) {
  EXPECT_EQ(view.takeFocusMove(), std::nullopt);  // at start: the tab control, as shown
  EXPECT_EQ(view.takeFocusMove(true), kTabControl);
  const int peseta = box(u"Peseta");
  view.focus(peseta);
  view.edit(peseta, u"20000000000", 11, 0);  // beyond the page: the alert focuses Peseta again
  EXPECT_EQ(platform.dialogs.size(), 1u);
  EXPECT_EQ(view.takeFocusMove(), peseta);
  EXPECT_EQ(view.takeFocusMove(), std::nullopt);
  view.focus(kTabControl);
  EXPECT_EQ(view.takeFocusMove(), kTabControl);
  EXPECT_EQ(view.focused(), kTabControl);
}

TEST_F(ViewModelTest, MaxLengthIsTheBoxsAndNoLimitIsZero) {
  EXPECT_EQ(view.maxLength(box(u"Euro")), 10);
  EXPECT_EQ(view.maxLength(-1), 0);
  EXPECT_EQ(view.maxLength(view.boxCount()), 0);
  for (int i = 0; i < view.boxCount(); ++i) {
    const int limit = view.box(i).maxLength();
    EXPECT_EQ(view.maxLength(i), limit > 0 ? limit : 0) << i;
  }
}

TEST_F(ViewModelTest, BaseValuesByNameAndUnknownNames) {
  bool known = false;
  EXPECT_EQ(view.base(u"basePeseta", known), std::nullopt);
  EXPECT_TRUE(known);
  view.focus(box(u"Euro"));
  view.edit(box(u"Euro"), u"5", 1, 0);
  EXPECT_DOUBLE_EQ(*view.base(u"basePeseta", known), 831.93);
  EXPECT_EQ(view.base(u"baseNothing", known), std::nullopt);
  EXPECT_FALSE(known);
}

TEST_F(ViewModelTest, AFaultEndsTheEventAndIsReportedWithWhereItHappened) {
  platform.whileDialogOpen = [](const DialogLayout&) { throw std::runtime_error("broken"); };
  const int peseta = box(u"Peseta");
  view.focus(peseta);
  view.edit(peseta, u"20000000000", 11, 0);
  ASSERT_EQ(faults.size(), 1u);
  EXPECT_EQ(faults[0], "typing in a field: the handling ended on an exception: broken");
  platform.whileDialogOpen = nullptr;
  changes();
  view.focus(box(u"Euro"));
  view.edit(box(u"Euro"), u"2", 1, 0);  // and the window goes on converting
  EXPECT_EQ(changes().at(u"Peseta").text, u"332.772");
}

}  // namespace
}  // namespace mudatron::view
