// The model as the page sees it: what the page is told to show, and what it may not do to it.

#include "web/page_model.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <memory>
#include <random>
#include <stdexcept>
#include <string>
#include <string_view>
#include <tuple>
#include <vector>

#include "support/recording_platform.h"
#include "view/window.h"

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
    const std::string json = PageModel::layouts();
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
    const std::string layouts = PageModel::layouts();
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
  // Each command with the kind the page carries out, after its caption.
  for (const char* command :
       {"\"command\":\"Salir\",\"commandCaption\":\"Salir\",\"kind\":\"quit\"",
        "\"command\":\"CalculadoraW\",\"commandCaption\":\"Calculadora de Windows\","
        "\"kind\":\"calculator\"",
        "\"command\":\"Catalogo_de_Productos\",\"commandCaption\":\"Catálogo de Productos\","
        "\"kind\":\"catalogue\"",
        "\"command\":\"Acerca_de\",\"commandCaption\":\"Acerca_de\",\"kind\":\"about\""}) {
    EXPECT_NE(json.find(command), std::string::npos) << command;
  }
  // Only the commands that start something have a box for their failure.
  EXPECT_EQ(count(json, "\"failureTitle\":"), 2);
  // The hint strip's text is black on its light cyan; the About box's labels black too.
  EXPECT_NE(json.find("\"wrap\":false,\"text\":[0,0,0]},\"hintFill\":[192,255,255]"),
            std::string::npos);
  EXPECT_EQ(count(json, "\"text\":[0,0,0]"), 5);
}

TEST_F(PageModelTest, EveryFieldHasItsDescriptionAndLimitAndLabelsOverPanelsAColour) {
  const std::string json = PageModel::layouts();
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
  const std::string json = PageModel::layouts();
  for (const char* text :
       {"\"caption\":\"Temperatura\"", "\"caption\":\"Peseta/Euro\"", "\"name\":\"TºC\"",
        "\"name\":\"formpremax\"", "\"name\":\"Label27(0)\"", "\"label\":\"Presión en bares\""}) {
    EXPECT_NE(json.find(text), std::string::npos) << text;
  }
  EXPECT_EQ(json.front(), '[');
  EXPECT_EQ(json.back(), ']');
}

// A page as the composing keyboard's code drives the model: what the model last showed of every
// box, kept from changes(), and characters typed as keys (a full box takes none).
class Keyboard {
 public:
  using Box = std::tuple<std::string, int, int>;  // text, selStart, selLength
  using Boxes = std::map<int, Box>;

  Keyboard() {
    for (int box = 0; box < model.boxCount(); ++box) model.bind(box);
    take();
  }

  // A key typed at the field's text and caret as the model holds them, or as `at` gives them.
  void type(int box, char key) { type(box, key, shown.at(box)); }

  void type(int box, char key, Box at) {
    const auto& [text, start, length] = at;
    const int limit = maxLength(box);
    if (limit > 0 && static_cast<int>(text.size()) - length + 1 > limit) return;
    edit(box,
         text.substr(0, static_cast<std::size_t>(start)) + key +
             text.substr(static_cast<std::size_t>(start + length)),
         start + 1, 0);
  }

  void edit(int box, const std::string& text, int start, int length) {
    model.edit(box, std::u16string(text.begin(), text.end()), start, length);
    take();
  }

  void focus(int box) {
    model.focus(box);
    take();
  }

  void select(int box, int caret) {
    model.select(box, caret, 0);
    take();
  }

  int maxLength(int box) {
    static std::map<int, int> maxLengths;  // the same in every model
    if (maxLengths.empty()) {
      const std::string json = PageModel::layouts();
      for (std::size_t at = json.find("\"box\":"); at != std::string::npos;
           at = json.find("\"box\":", at + 1)) {
        maxLengths[std::stoi(json.substr(at + 6))] =
            std::stoi(json.substr(json.find("\"maxLength\":", at) + 12));
      }
    }
    return maxLengths.at(box);
  }

  RecordingPlatform platform;
  PageModel model{platform};
  Boxes shown;

 private:
  // Rows of [box,"text",selStart,selLength]; the texts here are numbers and the characters
  // typed, with no escapes.
  void take() {
    const std::string rows = model.changes();
    for (std::size_t at = rows.find('[', 1); at != std::string::npos; at = rows.find('[', at + 1)) {
      const std::size_t quote = rows.find('"', at);
      const std::size_t close = rows.find('"', quote + 1);
      const int box = std::stoi(rows.substr(at + 1));
      const std::string text = rows.substr(quote + 1, close - quote - 1);
      ASSERT_EQ(text.find('\\'), std::string::npos) << text;
      const std::size_t comma = rows.find(',', close + 2);
      shown[box] = {text, std::stoi(rows.substr(close + 2)), std::stoi(rows.substr(comma + 1))};
    }
  }
};

// Every field's box number, from the layouts.
std::vector<int> everyField() {
  const std::string json = PageModel::layouts();
  std::vector<int> boxes;
  for (std::size_t at = json.find("\"box\":"); at != std::string::npos;
       at = json.find("\"box\":", at + 1))
    boxes.push_back(std::stoi(json.substr(at + 6)));
  return boxes;
}

// The composing keyboard takes a word back to its first characters by one edit of the field to
// the text and caret the model had there. For every field and random words: that edit raises
// no beep, dialog or Num Lock, and where it gives every box back as the model showed it there,
// the model goes on from it exactly as from those characters typed key by key.
TEST(PageModelRestoreTest, OneEditBackToAStateTheModelMadeEqualsTypingUpToIt) {
  const std::string alphabet = "0123456789012345.-e,a ";
  std::mt19937 random(39);  // fixed: a failure replays
  int faithful = 0;
  int unfaithful = 0;
  for (const int field : everyField()) {
    for (int round = 0; round < 6; ++round) {
      std::string word;
      const int size = 1 + static_cast<int>(random() % 11);
      for (int i = 0; i < size; ++i) word += alphabet[random() % alphabet.size()];
      const bool caretAtEnd = round % 2 == 1;
      const auto begin = [&](Keyboard& keyboard) {
        keyboard.focus(field);  // its whole text selected, as a field that gains the focus
        if (caretAtEnd) {
          keyboard.select(field, static_cast<int>(std::get<0>(keyboard.shown.at(field)).size()));
        }
      };
      // The word typed whole, the state after each character kept; a dialog ends it.
      Keyboard whole;
      begin(whole);
      std::vector<Keyboard::Boxes> states{whole.shown};
      for (const char key : word) {
        whole.type(field, key);
        if (!whole.platform.dialogs.empty()) break;
        states.push_back(whole.shown);
      }
      word.resize(states.size() - 1);
      for (std::size_t head = 0; head + 1 < states.size(); ++head) {
        SCOPED_TRACE("field " + std::to_string(field) + ", \"" + word + "\" back to " +
                     std::to_string(head));
        Keyboard back;
        begin(back);
        for (const char key : word) back.type(field, key);
        Keyboard typed;
        begin(typed);
        for (const char key : word.substr(0, head)) typed.type(field, key);
        std::string rest = "7.5";
        if (head == 0) {
          // Nothing of the word is kept: its new first key is typed at the text and caret the
          // field had before it, with no edit back to them.
          back.type(field, rest.front(), states[0].at(field));
          typed.type(field, rest.front());
          rest.erase(0, 1);
        } else {
          const int numLocks = back.platform.numLocks;
          const auto& [text, start, length] = states[head].at(field);
          back.edit(field, text, start, length);
          EXPECT_EQ(back.platform.beeps, 0);
          EXPECT_TRUE(back.platform.dialogs.empty());
          EXPECT_EQ(back.platform.numLocks, numLocks);
          if (back.shown != states[head]) {
            // A lone sign's handling ends before the other fields: they keep what they had.
            EXPECT_EQ(text, "-");
            ++unfaithful;
            continue;
          }
        }
        ++faithful;
        for (const char key : rest) {
          back.type(field, key);
          typed.type(field, key);
        }
        EXPECT_EQ(back.shown, typed.shown);
        EXPECT_EQ(back.platform.dialogs, typed.platform.dialogs);
      }
    }
  }
  // Most words go back faithfully; a few to a lone sign.
  EXPECT_GT(faithful, 20 * unfaithful);
  EXPECT_GT(unfaithful, 0);
}

// The instrument window's page: its own furniture, its fields with their limits, and its
// results marked read-only, which an edit from the page leaves as they were.
class InstrumentPageModelTest : public ::testing::Test {
 protected:
  InstrumentPageModelTest() {
    for (int i = 0; i < model.boxCount(); ++i) model.bind(i);
  }

  // Each field of the layouts by name: whether it is read-only.
  static std::map<std::string, bool> readOnlyByName(const std::string& json) {
    std::map<std::string, bool> fields;
    for (std::size_t at = json.find("\"readOnly\":"); at != std::string::npos;
         at = json.find("\"readOnly\":", at + 1)) {
      const std::size_t field = json.rfind("{\"name\":\"", at) + 9;
      fields[json.substr(field, json.find('"', field) - field)] =
          json.compare(at + 11, 4, "true") == 0;
    }
    return fields;
  }

  RecordingPlatform platform;
  PageModel model{platform, {}, view::instrumentWindow()};
};

TEST_F(InstrumentPageModelTest, FurnitureIsTheInstrumentWindowsOwn) {
  const std::string json = PageModel::furniture(view::instrumentWindow());
  ASSERT_TRUE(bracketsPair(json)) << json;
  for (const char* text :
       {"\"window\":{\"name\":\"Form1\",\"caption\":\"Mudatron Instrumentos\"", "\"tabsPerRow\":3",
        "\"descriptions\":[\"Página Termopares, 1 de 3\",\"Página Termorresistencias, 2 de 3\","
        "\"Página Lazo 4-20 mA, 3 de 3\"]",
        "\"hint\":{\"name\":\"Label40\"", "\"command\":\"Acerca_de\""}) {
    EXPECT_NE(json.find(text), std::string::npos) << text;
  }
  EXPECT_EQ(json.find("Peseta"), std::string::npos);
  // Without a window named, the converter's.
  EXPECT_NE(PageModel::furniture().find("\"caption\":\"Mudatron de Unidades ZELMORA.\""),
            std::string::npos);
}

TEST_F(InstrumentPageModelTest, ResultsAndOnlyResultsAreReadOnly) {
  const std::map<std::string, bool> fields =
      readOnlyByName(PageModel::layouts(view::instrumentWindow()));
  EXPECT_EQ(static_cast<int>(fields.size()), model.boxCount());
  std::vector<std::string> readOnly;
  for (const auto& [name, yes] : fields)
    if (yes) readOnly.push_back(name);
  EXPECT_EQ(readOnly,
            (std::vector<std::string>{"HART", "L_unidad_lineal", "L_unidad_raiz", "NE43", "carga",
                                      "clase_A", "clase_AA", "clase_B", "clase_C"}));
  EXPECT_TRUE(fields.count("TP_C") && !fields.at("TP_C"));
  // The converter's fields are all typed into.
  for (const auto& [name, yes] : readOnlyByName(PageModel::layouts())) EXPECT_FALSE(yes) << name;
}

TEST_F(InstrumentPageModelTest, AnEditOfAResultIsHandedBackAsItWas) {
  const std::string json = PageModel::layouts(view::instrumentWindow());
  const std::size_t at = json.find("\"name\":\"carga\"");
  ASSERT_NE(at, std::string::npos);
  const int carga = std::stoi(json.substr(json.find("\"box\":", at) + 6));
  model.changes();
  model.edit(carga, u"1", 1, 0);
  std::string expected = "[";  // appended, as row() is built
  expected += row(carga, "545.5", 0, 0);
  expected += "]";
  EXPECT_EQ(model.changes(), expected);
  EXPECT_EQ(model.changes(), "[]");
}

// The browser's model owns its platform: the model that JavaScript holds runs on it, in the
// page's regional format, and the layouts written at build time name its boxes.
TEST(PageModelOwnPlatformTest, RunsOnThePlatformItOwnsInItsFormat) {
  auto owned = std::make_unique<RecordingPlatform>(Regional::comma());
  const RecordingPlatform& platform = *owned;
  PageModel model(std::move(owned), {}, view::converterWindow());
  EXPECT_EQ(&model.platform(), &platform);
  const std::string layouts = PageModel::layouts();
  const auto box = [&](const std::string& name) {
    const std::size_t at = layouts.find("\"name\":\"" + name + "\"");
    return std::stoi(layouts.substr(layouts.find("\"box\":", at) + 6));
  };
  for (int i = 0; i < model.boxCount(); ++i) model.bind(i);
  model.changes();
  model.focus(box("Euro"));
  model.edit(box("Euro"), u"5", 1, 0);
  EXPECT_NE(model.changes().find(row(box("Peseta"), "831,93", 0, 0)), std::string::npos);
  EXPECT_TRUE(platform.dialogs.empty());
  model.focus(box("Peseta"));
  model.edit(box("Peseta"), u"20000000000", 11, 0);
  EXPECT_EQ(platform.dialogs.size(), 1u);
  EXPECT_EQ(platform.beeps, 1);
}

// What the site's build writes into each window's page: the furniture, and the layouts as its
// "pages".
TEST(PageModelWindowDataTest, IsTheFurnitureWithTheLayoutsAsItsPages) {
  for (const view::Window* window : {&view::converterWindow(), &view::instrumentWindow()}) {
    const std::string data = PageModel::windowData(*window);
    const std::string furniture = PageModel::furniture(*window);
    const std::string pages = ",\"pages\":" + PageModel::layouts(*window) + "}";
    ASSERT_TRUE(bracketsPair(data));
    EXPECT_EQ(data.substr(0, furniture.size() - 1), furniture.substr(0, furniture.size() - 1));
    ASSERT_GE(data.size(), pages.size());
    EXPECT_EQ(data.substr(data.size() - pages.size()), pages);
    EXPECT_EQ(data.size(), furniture.size() - 1 + pages.size());
  }
  EXPECT_NE(PageModel::windowData(view::instrumentWindow())
                .find("\"pages\":[{\"caption\":\"Termopares\""),
            std::string::npos);
}

}  // namespace
}  // namespace mudatron::web
