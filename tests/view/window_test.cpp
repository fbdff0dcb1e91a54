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

}  // namespace
}  // namespace mudatron::view
