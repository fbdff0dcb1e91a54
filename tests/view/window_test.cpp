// The window's furniture: the rules every face draws it by.

#include "view/window.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

#include "pages/furniture.h"
#include "pages/main_model.h"

namespace mudatron::view {
namespace {

bool operator==(Colour a, Colour b) {
  return a.red == b.red && a.green == b.green && a.blue == b.blue;
}

constexpr Colour kBlack{0, 0, 0};
constexpr Colour kWhite{255, 255, 255};

struct Fill {
  const char* name;
  Colour fill;
  Colour text;
};

class TextOn : public ::testing::TestWithParam<Fill> {};

TEST_P(TextOn, PicksTheColourThatStandsOutAndMeetsTheMinimum) {
  const Fill& fill = GetParam();
  const Colour text = textOn(fill.fill);
  EXPECT_TRUE(text == fill.text);
  EXPECT_GE(contrastRatio(text, fill.fill), kMinimumContrast);
}

INSTANTIATE_TEST_SUITE_P(Fills, TextOn,
                         ::testing::Values(Fill{"HintStrip", {192, 255, 255}, kBlack},
                                           Fill{"LightGreen", pages::kLightGreen, kBlack},
                                           Fill{"Green", pages::kGreen, kBlack},
                                           Fill{"Navy", pages::kBannerFill, kWhite},
                                           Fill{"Black", kBlack, kWhite},
                                           Fill{"White", kWhite, kBlack},
                                           Fill{"DarkGrey", {85, 85, 85}, kWhite}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(ContrastRatio, SpansOneToTwentyOneBothWays) {
  EXPECT_DOUBLE_EQ(contrastRatio(kBlack, kWhite), 21.0);
  EXPECT_DOUBLE_EQ(contrastRatio(kWhite, kBlack), 21.0);
  EXPECT_DOUBLE_EQ(contrastRatio(pages::kGreen, pages::kGreen), 1.0);
}

// Every label of every page: over a panel it takes the contrast colour of the topmost panel
// under its middle; on the page's face, none; the banner, white.
TEST(LabelTextColour, FollowsThePanelUnderTheLabel) {
  int overPanels = 0;
  for (const PageLayout* page : pages::MainModel::layouts()) {
    for (const LabelLayout& label : page->labels) {
      const std::optional<Colour> text = labelTextColour(*page, label);
      if (label.style == LabelStyle::kBanner) {
        ASSERT_TRUE(text.has_value());
        EXPECT_TRUE(*text == kWhite);
        continue;
      }
      const int x = label.place.x + label.place.width / 2;
      const int y = label.place.y + label.place.height / 2;
      const ShapeLayout* smallest = nullptr;
      for (const ShapeLayout& shape : page->shapes) {
        const Rect& p = shape.place;
        if (x >= p.x && x < p.x + p.width && y >= p.y && y < p.y + p.height &&
            (smallest == nullptr ||
             p.width * p.height < smallest->place.width * smallest->place.height))
          smallest = &shape;
      }
      EXPECT_EQ(text.has_value(), smallest != nullptr)
          << std::string(label.name.begin(), label.name.end());
      if (smallest != nullptr && text) {
        EXPECT_TRUE(*text == textOn(smallest->fill));
        ++overPanels;
      }
    }
  }
  EXPECT_GT(overPanels, 0);  // the flow, velocity and scaling pages' column headings
}

TEST(Menus, EachCommandHasOneMenuAndOnlyTheStartingOnesAFailureBox) {
  std::set<Command> commands;
  for (const MenuLayout& menu : menus()) {
    EXPECT_TRUE(commands.insert(menu.command).second);
    EXPECT_EQ(&menuOf(menu.command), &menu);
    const bool starts = menu.command == Command::kCalculator || menu.command == Command::kCatalogue;
    EXPECT_EQ(failureTitle(menu.command).empty(), !starts);
  }
  EXPECT_EQ(commands.size(), 4u);
  EXPECT_EQ(menus().front().command, Command::kQuit);
  EXPECT_EQ(menus().back().command, Command::kAbout);
}

TEST(Descriptions, NameThePageAndItsPlace) {
  EXPECT_EQ(tabDescription(u"Presión", 1, 7), u"Página Presión, 2 de 7");
  EXPECT_EQ(fieldDescription(*pages::MainModel::layouts()[0]),
            u"Página Temperatura. Escriba el número con punto como separador decimal.");
  EXPECT_EQ(aboutCaption(), u"Acerca de Mudatron de unidades de ingeniería");
}

// The tab control stands inside the client area (the hint strip's last pixel row reaches a
// pixel below it, as laid out), the About box's parts inside the box.
TEST(Places, FitTheirWindows) {
  const auto inside = [](const Rect& part, int width, int height) {
    return part.x >= 0 && part.y >= 0 && part.x + part.width <= width &&
           part.y + part.height <= height;
  };
  const Rect& client = mainWindow().clientArea;
  EXPECT_TRUE(inside(tabControl().place, client.width, client.height));
  const AboutLayout& about = aboutBox();
  for (const Rect& part : {about.logo.place, about.title.place, about.version.place,
                           about.details.place, about.disclaimer.place, about.button.place})
    EXPECT_TRUE(inside(part, about.place.width, about.place.height));
}

// Seven tabs, four to a row, 400 pixels wide, rows of 20: the rows stay as they are whichever
// page is in front; only the tab in front grows.
TEST(TabPlaces, StayInTheirRowsWhicheverPageIsInFront) {
  EXPECT_EQ(tabRows(7, 4), 2);
  EXPECT_EQ(tabRows(8, 4), 2);
  EXPECT_EQ(tabRows(0, 4), 0);
  struct Case {
    int index;
    int x, y;
  };
  for (const int current : {0, 1, 4, 6}) {
    for (const Case& c : {Case{0, 0, 0}, Case{1, 100, 0}, Case{3, 300, 0}, Case{4, 0, 20},
                          Case{6, 200, 20}}) {
      const TabPlace place = tabPlace(c.index, current, 7, 4, 400, 20, 2, 1);
      EXPECT_EQ(place.hit.x, c.x) << c.index << " with " << current << " in front";
      EXPECT_EQ(place.hit.y, c.y) << c.index << " with " << current << " in front";
      EXPECT_EQ(place.hit.width, 100);
      EXPECT_EQ(place.hit.height, 20);
    }
  }
}

TEST(TabPlaces, TheTabInFrontStandsOutAndJoinsThePagesOnlyFromTheRowNextToThem) {
  const TabPlace behind = tabPlace(2, 1, 7, 4, 400, 20, 2, 1);
  EXPECT_EQ(behind.drawn.x, 200);
  EXPECT_EQ(behind.drawn.y, 2);
  EXPECT_EQ(behind.drawn.width, 99);
  EXPECT_EQ(behind.drawn.height, 18);
  // In front in the top row: taller and wider, but it stops at its row's foot.
  const TabPlace top = tabPlace(1, 1, 7, 4, 400, 20, 2, 1);
  EXPECT_EQ(top.drawn.x, 98);
  EXPECT_EQ(top.drawn.y, 0);
  EXPECT_EQ(top.drawn.width, 103);
  EXPECT_EQ(top.drawn.height, 20);
  // In front in the row next to the pages: it reaches over their top edge.
  const TabPlace front = tabPlace(5, 5, 7, 4, 400, 20, 3, 2);
  EXPECT_EQ(front.drawn.x, 97);
  EXPECT_EQ(front.drawn.y, 20);
  EXPECT_EQ(front.drawn.width, 105);
  EXPECT_EQ(front.drawn.height, 22);
}

}  // namespace
}  // namespace mudatron::view
