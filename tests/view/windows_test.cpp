// What every window of pages must hold for any face to build it: the converter's and the
// instrument window alike.

#include <gtest/gtest.h>

#include <set>
#include <string>

#include "support/recording_platform.h"
#include "view/view_model.h"
#include "view/window.h"

namespace mudatron::view {
namespace {

std::string narrow(std::u16string_view text) { return {text.begin(), text.end()}; }

struct Named {
  const char* name;
  const Window& (*window)();
};

class EveryWindow : public ::testing::TestWithParam<Named> {
 protected:
  const Window& window() const { return GetParam().window(); }
};

TEST_P(EveryWindow, EveryLaidOutFieldIsABoxOnItsPageAndEveryBoxIsLaidOut) {
  testing::RecordingPlatform platform;
  ViewModel view(window(), platform);
  std::set<std::u16string_view> laidOut;
  for (std::size_t page = 0; page < window().pages.size(); ++page) {
    for (const FieldLayout& field : window().pages[page]->fields) {
      SCOPED_TRACE(narrow(field.name));
      EXPECT_TRUE(laidOut.insert(field.name).second);  // one box a name in the whole window
      const std::optional<int> box = view.boxOf(field.name);
      ASSERT_TRUE(box.has_value());
      EXPECT_EQ(view.pageOf(*box), static_cast<int>(page));
      EXPECT_EQ(view.readOnly(*box), field.readOnly);
    }
  }
  EXPECT_EQ(laidOut.size(), static_cast<std::size_t>(view.boxCount()));
}

TEST_P(EveryWindow, PagesFieldsAndLabelsStandInsideTheTabControl) {
  const Rect& tabs = window().tabControl.place;
  const Rect& client = window().layout.clientArea;
  EXPECT_LE(tabs.x + tabs.width, client.width);
  EXPECT_LE(tabs.y + tabs.height, client.height);
  const auto inside = [&tabs](const Rect& part) {
    return part.x >= 0 && part.y >= 0 && part.x + part.width <= tabs.width &&
           part.y + part.height <= tabs.height;
  };
  for (const PageLayout* page : window().pages) {
    SCOPED_TRACE(narrow(page->caption));
    for (const FieldLayout& field : page->fields)
      EXPECT_TRUE(inside(field.place)) << narrow(field.name);
    for (const LabelLayout& label : page->labels)
      EXPECT_TRUE(inside(label.place)) << narrow(label.name);
    for (const ShapeLayout& shape : page->shapes)
      EXPECT_TRUE(inside(shape.place)) << narrow(shape.name);
  }
}

// A face names pages by their words and fields by their captions and screen-reader names.
TEST_P(EveryWindow, PageWordsCaptionsAndAccessibleNamesNameOneThingEach) {
  std::set<std::u16string_view> words;
  std::set<std::u16string_view> labels;
  for (const PageLayout* page : window().pages) {
    SCOPED_TRACE(narrow(page->caption));
    EXPECT_TRUE(words.insert(page->word).second);
    std::set<std::u16string> captions;
    std::set<std::u16string_view> spoken;
    for (const FieldLayout& field : page->fields) {
      SCOPED_TRACE(narrow(field.name));
      EXPECT_TRUE(captions.insert(caption(*page, field)).second);
      EXPECT_FALSE(field.accessibleName.empty());
      EXPECT_TRUE(spoken.insert(field.accessibleName).second);
    }
    for (const LabelLayout& label : page->labels) {
      if (label.style != LabelStyle::kBanner) {
        EXPECT_TRUE(labels.insert(label.name).second) << narrow(label.name);
      }
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Windows, EveryWindow,
                         ::testing::Values(Named{"Converter", converterWindow},
                                           Named{"Instruments", instrumentWindow}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(WindowNamed, TheWordsThatOpenAWindow) {
  EXPECT_EQ(windowNamed("conversor"), &converterWindow());
  EXPECT_EQ(windowNamed("instrumentos"), &instrumentWindow());
  EXPECT_EQ(windowNamed("Instrumentos"), nullptr);
  EXPECT_EQ(windowNamed(""), nullptr);
}

TEST(InstrumentWindow, ThreePagesInOneRowWithTheThermocouplesInFront) {
  const Window& window = instrumentWindow();
  EXPECT_EQ(window.layout.caption, u"Mudatron Instrumentos");
  ASSERT_EQ(window.pages.size(), 3u);
  EXPECT_EQ(window.pages[0]->caption, u"Termopares");
  EXPECT_EQ(window.pages[1]->caption, u"Termorresistencias");
  EXPECT_EQ(window.pages[2]->caption, u"Lazo 4-20 mA");
  EXPECT_EQ(tabRows(3, window.tabControl.tabsPerRow), 1);
  EXPECT_EQ(window.firstPage, 0);
}

// A result is never edited, whatever a face sends: the model keeps its text and the face is
// handed the box again to show it.
TEST(ReadOnlyBoxes, AnEditIsRefusedAndTheBoxHandedOutAgain) {
  testing::RecordingPlatform platform;
  ViewModel view(instrumentWindow(), platform);
  for (int i = 0; i < view.boxCount(); ++i) view.bind(i);
  const int celsius = *view.boxOf(u"RT_C");
  const int classA = *view.boxOf(u"clase_A");
  view.focus(Control::field(celsius));
  view.edit(celsius, u"100", {3, 0});
  view.takeChanges([](const BoxState&) {});
  view.focus(Control::field(classA));
  view.edit(classA, u"9", {1, 0});
  std::vector<std::u16string> shown;
  view.takeChanges([&](const BoxState& state) {
    if (state.box == classA) shown.emplace_back(state.text);
  });
  EXPECT_EQ(shown, std::vector<std::u16string>{u"0.35"});
  EXPECT_FALSE(view.readOnly(celsius));
}

}  // namespace
}  // namespace mudatron::view
