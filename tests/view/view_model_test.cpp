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
  // A face that shows every box.
  ViewModelTest() {
    for (int i = 0; i < view.boxCount(); ++i) view.bind(i);
  }

  // The boxes handed out by one takeChanges(), by name.
  std::map<std::u16string, BoxState> changes() {
    std::map<std::u16string, BoxState> out;
    view.takeChanges([&](const BoxState& state) {
      const std::u16string name(view.nameOf(state.box));
      EXPECT_EQ(out.count(name), 0u);
      out[name] = state;
    });
    return out;
  }
  int box(std::u16string_view name) {
    const std::optional<int> found = view.boxOf(name);
    EXPECT_TRUE(found.has_value()) << std::string(name.begin(), name.end());
    return found.value_or(0);
  }

  RecordingPlatform platform;
  std::vector<std::string> faults;
  ViewModel view{converterWindow(), platform,
                 [this](std::string_view message) { faults.emplace_back(message); }};
  Inspection inspect{view};
};

TEST_F(ViewModelTest, EveryBoxIsHandedOutOnceThenOnlyWhatChanged) {
  EXPECT_EQ(static_cast<int>(changes().size()), view.boxCount());
  EXPECT_TRUE(changes().empty());
  view.focus(Control::field(box(u"Euro")));
  view.edit(box(u"Euro"), u"5", {1, 0});
  const auto shown = changes();
  ASSERT_EQ(shown.size(), 2u);
  EXPECT_EQ(shown.at(u"Peseta").text, u"831.93");
  EXPECT_EQ(shown.at(u"Euro").selection, (Selection{1, 0}));
}

TEST_F(ViewModelTest, ANameWithNoBoxHasNoNumber) {
  EXPECT_EQ(view.boxOf(u"Label40"), std::nullopt);
  EXPECT_EQ(view.boxOf(u""), std::nullopt);
  EXPECT_EQ(view.nameOf(box(u"MPa")), u"MPa");
}

// A face that builds a page's widgets late binds them then; until then nothing of theirs is
// handed out, and once bound they come as they stand.
TEST(ViewModelBinding, OnlyBoundBoxesAreHandedOutAndABoxBoundAgainComesAsItStands) {
  RecordingPlatform platform;
  ViewModel view(converterWindow(), platform);
  const int euro = *view.boxOf(u"Euro");
  const int peseta = *view.boxOf(u"Peseta");
  view.bind(euro);
  std::vector<int> shown;
  const auto take = [&] {
    shown.clear();
    view.takeChanges([&](const BoxState& state) { shown.push_back(state.box); });
  };
  take();
  EXPECT_EQ(shown, std::vector<int>{euro});
  view.focus(Control::field(euro));
  view.edit(euro, u"5", {1, 0});
  take();
  EXPECT_EQ(shown, std::vector<int>{euro});  // Peseta changed, but no widget shows it
  view.bind(peseta);
  view.bind(-1);               // no such box: nothing happens
  view.bind(view.boxCount());  // nor here
  take();
  EXPECT_EQ(shown, std::vector<int>{peseta});
  view.unbind(peseta);
  view.edit(euro, u"52", {2, 0});
  take();
  EXPECT_EQ(shown, std::vector<int>{euro});
  view.bind(peseta);
  std::u16string text;
  view.takeChanges([&](const BoxState& state) { text = state.text; });
  EXPECT_EQ(text, u"8652.072");  // 52 euros (166.386 pesetas each), as it stands now
}

TEST_F(ViewModelTest, ACaretMoveIsTakenOnlyOnceTheViewShowsTheBox) {
  const int peseta = box(u"Peseta");
  changes();
  view.focus(Control::field(box(u"Euro")));
  view.edit(box(u"Euro"), u"5", {1, 0});
  view.select(peseta, {3, 2});  // from a widget that still shows the old text
  EXPECT_EQ(inspect.box(peseta).selStart(), 0);
  EXPECT_EQ(changes().at(u"Peseta").selection.length, 0);
  view.select(peseta, {3, 2});
  EXPECT_EQ(inspect.box(peseta).selStart(), 3);
  EXPECT_EQ(inspect.box(peseta).selLength(), 2);
  EXPECT_TRUE(changes().empty());  // the widget made that selection itself
}

TEST_F(ViewModelTest, AtStartTheTabControlHasTheFocusWithTheFirstPageInFront) {
  const FocusMove start = view.start();
  EXPECT_TRUE(start.to.isTabControl());
  EXPECT_EQ(start.page, converterWindow().firstPage);
  EXPECT_EQ(view.takeFocusMove(), std::nullopt);  // start() counts as shown
}

TEST_F(ViewModelTest, TheFocusMovesOfTheModelAreHandedOutOnceWithTheirPage) {
  view.start();
  const int peseta = box(u"Peseta");
  view.focus(Control::field(peseta));
  view.edit(peseta, u"20000000000", {11, 0});  // beyond the page: the alert focuses Peseta again
  EXPECT_EQ(platform.dialogs.size(), 1u);
  const std::optional<FocusMove> move = view.takeFocusMove();
  ASSERT_TRUE(move.has_value());
  EXPECT_EQ(move->to, Control::field(peseta));
  EXPECT_EQ(move->page, 6);  // "Peseta/Euro"
  EXPECT_EQ(view.takeFocusMove(), std::nullopt);
  view.focus(Control::tabControl());
  const std::optional<FocusMove> back = view.takeFocusMove();
  ASSERT_TRUE(back.has_value());
  EXPECT_TRUE(back->to.isTabControl());
  EXPECT_EQ(back->page, std::nullopt);  // the page in front stays
  EXPECT_EQ(view.focused(), Control::tabControl());
}

TEST_F(ViewModelTest, EveryFieldOfEveryPageIsOnItsPage) {
  const auto pages = converterWindow().pages;
  for (std::size_t page = 0; page < pages.size(); ++page) {
    for (const FieldLayout& field : pages[page]->fields)
      EXPECT_EQ(view.pageOf(box(field.name)), static_cast<int>(page));
  }
}

TEST_F(ViewModelTest, MaxLengthIsTheBoxsAndNoLimitIsZero) {
  EXPECT_EQ(view.maxLength(box(u"Euro")), 10);
  EXPECT_EQ(view.maxLength(-1), 0);
  EXPECT_EQ(view.maxLength(view.boxCount()), 0);
  for (int i = 0; i < view.boxCount(); ++i) {
    const int limit = inspect.box(i).maxLength();
    EXPECT_EQ(view.maxLength(i), limit > 0 ? limit : 0) << i;
  }
}

TEST_F(ViewModelTest, BaseValuesByNameAndUnknownNames) {
  bool known = false;
  EXPECT_EQ(inspect.base(u"basePeseta", known), std::nullopt);
  EXPECT_TRUE(known);
  view.focus(Control::field(box(u"Euro")));
  view.edit(box(u"Euro"), u"5", {1, 0});
  EXPECT_DOUBLE_EQ(*inspect.base(u"basePeseta", known), 831.93);
  EXPECT_EQ(inspect.base(u"baseNothing", known), std::nullopt);
  EXPECT_FALSE(known);
}

TEST_F(ViewModelTest, AFaultEndsTheEventAndIsReportedWithWhereItHappened) {
  platform.whileDialogOpen = [](const DialogLayout&) { throw std::runtime_error("broken"); };
  const int peseta = box(u"Peseta");
  view.focus(Control::field(peseta));
  view.edit(peseta, u"20000000000", {11, 0});
  ASSERT_EQ(faults.size(), 1u);
  EXPECT_EQ(faults[0], "typing in a field: the handling ended on an exception: broken");
  platform.whileDialogOpen = nullptr;
  changes();
  view.focus(Control::field(box(u"Euro")));
  view.edit(box(u"Euro"), u"2", {1, 0});  // and the window goes on converting
  EXPECT_EQ(changes().at(u"Peseta").text, u"332.772");
}

}  // namespace
}  // namespace mudatron::view
