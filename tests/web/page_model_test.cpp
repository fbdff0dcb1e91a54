// The model as the page sees it: what the page is told to show, and what it may not do to it.

#include "web/page_model.h"

#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "support/recording_platform.h"

namespace mudatron::web {
namespace {

using testing::RecordingPlatform;

// One row of changes(): [box,"text",selStart,selLength]. Built by appending (GCC 12 warns,
// wrongly, about `"[" + std::to_string(...)`).
std::string row(int box, const std::string& text, int start, int length) {
  std::string out = "[";
  out += std::to_string(box);
  out += ",\"";
  out += text;
  out += "\",";
  out += std::to_string(start);
  out += ',';
  out += std::to_string(length);
  out += ']';
  return out;
}

class PageModelTest : public ::testing::Test {
 protected:
  int box(const std::string& name) {
    // The layouts name each field's box number: "name":"Euro",...,"box":N.
    const std::string json = model.layouts();
    const std::size_t at = json.find("\"name\":\"" + name + "\"");
    EXPECT_NE(at, std::string::npos) << name;
    const std::size_t number = json.find("\"box\":", at) + 6;
    return std::stoi(json.substr(number));
  }

  // A page that has built every field.
  PageModelTest() {
    for (int i = 0; i < model.boxCount(); ++i) model.bind(i);
  }

  RecordingPlatform platform;
  PageModel model{platform};
};

TEST_F(PageModelTest, ShowsEveryBoxOnceAtStartThenOnlyWhatChanged) {
  const std::string first = model.changes();
  EXPECT_NE(first.find("\"166.386\""), std::string::npos);  // Peseta's initial text
  EXPECT_EQ(model.changes(), "[]");

  const int euro = box("Euro");
  const int peseta = box("Peseta");
  model.focus(euro);
  model.edit(euro, u"5", 1, 0);
  std::string expected = "[";
  expected += row(peseta, "831.93", 0, 0);
  expected += ',';
  expected += row(euro, "5", 1, 0);
  expected += ']';
  EXPECT_EQ(model.changes(), expected);
  EXPECT_EQ(model.changes(), "[]");
}

TEST_F(PageModelTest, ACaretMoveWaitsUntilThePageHasShownTheModelsNews) {
  const int euro = box("Euro");
  const int peseta = box("Peseta");
  model.changes();
  model.focus(euro);
  model.edit(euro, u"5", 1, 0);
  // The page has not shown the pass yet: its caret in Peseta is from before it.
  model.select(peseta, 3, 2);
  EXPECT_NE(model.changes().find(",\"831.93\",0,0]"), std::string::npos);
  model.select(peseta, 3, 2);
  EXPECT_EQ(model.changes(), "[]");  // shown already: the page made it
  model.select(euro, 0, 1);
  EXPECT_EQ(model.changes(), "[]");
}

TEST_F(PageModelTest, BoxesThatAreNotThereAreIgnored) {
  model.changes();
  model.start();
  for (const int wrong : {-2, -1000, model.boxCount(), 1 << 30}) {
    model.edit(wrong, u"123", 3, 0);
    model.select(wrong, 1, 1);
    model.bind(wrong);
    EXPECT_FALSE(model.inspection().marked(wrong));
  }
  EXPECT_EQ(model.changes(), "[]");
  EXPECT_EQ(model.focusMove(), "null");
  model.focus(box("Bar"));
  // Where the focus is after the page's own move (a GotFocus may move it on): here, Bar.
  EXPECT_EQ(model.focusMove(), "{\"box\":" + std::to_string(box("Bar")) + ",\"page\":1}");
  model.focus(model.boxCount());  // not a box: the tab control
  model.focusTabControl();
  EXPECT_EQ(model.inspection().form().focus(), nullptr);
  EXPECT_FALSE(model.inspection().marked(box("Bar")));
}

TEST_F(PageModelTest, TheStartAndTheModelsFocusMovesNameTheBoxAndItsPage) {
  EXPECT_EQ(model.start(), "{\"box\":null,\"page\":1}");  // the tab control, "Presión" in front
  const int peseta = box("Peseta");
  model.focus(peseta);
  model.edit(peseta, u"20000000000", 11, 0);  // the limit's alert focuses Peseta again
  EXPECT_EQ(model.focusMove(), "{\"box\":" + std::to_string(peseta) + ",\"page\":6}");
  EXPECT_EQ(model.focusMove(), "null");
}

TEST(PageModelBinding, OnlyTheFieldsThePageBuiltAreShown) {
  RecordingPlatform platform;
  PageModel model(platform);
  EXPECT_EQ(model.changes(), "[]");
  model.bind(3);
  EXPECT_EQ(model.changes().rfind("[[3,", 0), 0u);
}

TEST_F(PageModelTest, AnEditIsCutToTheBoxAndItsCaretKeptInsideIt) {
  const int euro = box("Euro");  // MaxLength 10
  model.focus(euro);
  model.edit(euro, u"0.000000000001234", 99, 5);
  const std::string shown = model.changes();
  EXPECT_NE(shown.find(row(euro, "0.00000000", 10, 0)), std::string::npos) << shown;
}

TEST_F(PageModelTest, ALimitDialogOpensInsideTheEditAndThePageThenShowsTheReset) {
  const int peseta = box("Peseta");
  model.changes();
  std::string shownWhileOpen;
  platform.whileDialogOpen = [&](const DialogLayout&) { shownWhileOpen = model.changes(); };
  model.focus(peseta);
  model.edit(peseta, u"20000000000", 11, 0);
  ASSERT_EQ(platform.dialogs, std::vector<std::u16string>{u"formmaxpeseta"});
  EXPECT_EQ(platform.beeps, 1);
  // Behind the dialog: the text as typed; after it: the reset's zeros.
  EXPECT_NE(shownWhileOpen.find("\"20000000000\""), std::string::npos) << shownWhileOpen;
  const std::string after = model.changes();
  std::string zero = row(peseta, "0", 0, 0);  // whatever its selection: up to the text
  zero.resize(zero.find(",\"0\",") + 5);
  EXPECT_NE(after.find(zero), std::string::npos) << after;
  EXPECT_EQ(model.inspection().form().focus(), &model.inspection().box(peseta));
}

// A fault of the program inside a field's handling (here thrown from the limit dialog) ends
// that event, is reported once as what it is, and the page goes on converting.
TEST(PageModelFaultTest, AFaultEndsTheEventIsReportedAndThePageGoesOn) {
  struct Case {
    const char* name;
    std::function<void()> fault;
    std::string report;
  };
  const Case cases[] = {
      {"an exception with a message", [] { throw std::runtime_error("out of order"); },
       "typing in a field: the handling ended on an exception: out of order"},
      {"anything else thrown", [] { throw 42; },
       "typing in a field: the handling ended on an exception"},
  };
  for (const Case& fault : cases) {
    SCOPED_TRACE(fault.name);
    RecordingPlatform platform;
    std::vector<std::string> reports;
    PageModel model(platform, [&](std::string_view message) { reports.emplace_back(message); });
    for (int i = 0; i < model.boxCount(); ++i) model.bind(i);
    platform.whileDialogOpen = [&](const DialogLayout&) { fault.fault(); };
    const std::string layouts = model.layouts();
    const auto box = [&](const std::string& name) {
      const std::size_t at = layouts.find("\"name\":\"" + name + "\"");
      return std::stoi(layouts.substr(layouts.find("\"box\":", at) + 6));
    };
    model.changes();
    model.focus(box("Peseta"));
    model.edit(box("Peseta"), u"20000000000", 11, 0);
    EXPECT_EQ(reports, std::vector<std::string>{fault.report});

    platform.whileDialogOpen = nullptr;
    model.focus(box("Euro"));
    model.edit(box("Euro"), u"5", 1, 0);
    EXPECT_NE(model.changes().find(row(box("Peseta"), "831.93", 0, 0)), std::string::npos);
    EXPECT_EQ(reports.size(), 1U);
  }
}

TEST_F(PageModelTest, BaseValuesByName) {
  bool known = false;
  const view::Inspection inspection = model.inspection();
  EXPECT_FALSE(inspection.base(u"basePeseta", known).has_value());
  EXPECT_TRUE(known);
  const int euro = box("Euro");
  model.focus(euro);
  model.edit(euro, u"5", 1, 0);
  EXPECT_DOUBLE_EQ(*inspection.base(u"basePeseta", known), 831.93);
  EXPECT_FALSE(inspection.base(u"baseNothing", known).has_value());
  EXPECT_FALSE(known);
}

// How often `what` stands in `text`.
int count(const std::string& text, const std::string& what) {
  int found = 0;
  for (std::size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1))
    ++found;
  return found;
}

// Whether the brackets of a JSON text, outside its strings, pair up.
bool bracketsPair(const std::string& json) {
  std::string open;
  bool inString = false;
  for (std::size_t i = 0; i < json.size(); ++i) {
    const char c = json[i];
    if (inString) {
      if (c == '\\')
        ++i;
      else if (c == '"')
        inString = false;
    } else if (c == '"') {
      inString = true;
    } else if (c == '[' || c == '{') {
      open += c;
    } else if (c == ']' || c == '}') {
      if (open.empty() || open.back() != (c == ']' ? '[' : '{')) return false;
      open.pop_back();
    }
  }
  return open.empty() && !inString;
}

TEST(PageModelFurnitureTest, NamesTheWindowsPartsAsTheWindowHasThem) {
  const std::string json = PageModel::furniture();
  ASSERT_TRUE(bracketsPair(json)) << json;
  EXPECT_EQ(json.front(), '{');
  for (const char* text :
       {"\"window\":{\"name\":\"Form1\"", "\"tabControl\":{\"name\":\"SSTab1\"",
        "\"accessibleName\":\"Páginas\"", "\"tabsPerRow\":4",
        "\"descriptions\":[\"Página Temperatura, 1 de 7\",\"Página Presión, 2 de 7\"",
        "\"Página Peseta/Euro, 7 de 7\"]", "\"hint\":{\"name\":\"Label40\"",
        "\"command\":\"CalculadoraW\"", "\"command\":\"Catalogo_de_Productos\"",
        "\"about\":{\"name\":\"frmAbout\"",
        "\"caption\":\"Acerca de Mudatron de unidades de ingeniería\"", "\"accept\":\"Aceptar\"",
        "\"logoName\":\"Logotipo de ZELMORA\""}) {
    EXPECT_NE(json.find(text), std::string::npos) << text;
  }
  EXPECT_EQ(count(json, "\"menu\":"), 4);
  // Only the commands that start something have a box for their failure.
  EXPECT_EQ(count(json, "\"failureTitle\":"), 2);
  // The hint strip's text is black on its light cyan; the About box's labels black too.
  EXPECT_NE(json.find("\"wrap\":false,\"text\":[0,0,0]},\"hintFill\":[192,255,255]"),
            std::string::npos);
  EXPECT_EQ(count(json, "\"text\":[0,0,0]"), 5);
}

TEST_F(PageModelTest, EveryFieldHasItsDescriptionAndLimitAndLabelsOverPanelsAColour) {
  const std::string json = model.layouts();
  ASSERT_TRUE(bracketsPair(json));
  const int fields = count(json, "\"box\":");
  EXPECT_GT(fields, 60);
  EXPECT_EQ(count(json, "\"description\":\"Página "), fields);
  EXPECT_EQ(count(json, "\"maxLength\":"), fields);
  EXPECT_EQ(count(json, "\"maxLength\":0"), 0);  // every field of the program has a limit
  EXPECT_NE(json.find("\"description\":\"Página Presión. Escriba el número con punto como "
                      "separador decimal.\""),
            std::string::npos);
  // Each page's banner carries its text colour: white on its navy.
  int banners = 0;
  for (std::size_t at = json.find("\"style\":\"banner\""); at != std::string::npos;
       at = json.find("\"style\":\"banner\"", at + 1)) {
    ++banners;
    const std::string rest = json.substr(at, json.find('}', at) - at);
    EXPECT_NE(rest.find("\"text\":[255,255,255]"), std::string::npos) << rest;
  }
  EXPECT_EQ(banners, 7);
  // And the labels that stand on a light panel: black.
  EXPECT_GT(count(json, "\"text\":[0,0,0]"), 0);
}

TEST_F(PageModelTest, LayoutsHoldEveryPageAndTheirDialogs) {
  const std::string json = model.layouts();
  for (const char* text :
       {"\"caption\":\"Temperatura\"", "\"caption\":\"Peseta/Euro\"", "\"name\":\"TºC\"",
        "\"name\":\"formpremax\"", "\"name\":\"Label27(0)\"", "\"label\":\"Presión en bares\""}) {
    EXPECT_NE(json.find(text), std::string::npos) << text;
  }
  EXPECT_EQ(json.front(), '[');
  EXPECT_EQ(json.back(), ']');
}

}  // namespace
}  // namespace mudatron::web
