/*
 * Plays short scenarios on a face made of plain members and checks what the player makes of them.
 * `playOn` puts a title line above the given lines, parses the text and hands the scenario to a
 * `ScenarioPlayer` over a `FakeDriver`. The player's questions are answered from the driver's
 * members, which a test may change beforehand, while its actions go to `log`. An opened dialog
 * runs back into the player through the `DialogWatch` that `start` received, so `start` has to
 * come before a menu command.
 */
#include "player.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <map>
#include <set>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

namespace mudatron::scenario {
namespace {

// A dialog of the fake face: it closes on the answers it is given in `closesOn`.
struct FakeDialog final : OpenDialog {
  std::string dialogName;
  std::vector<std::string> shows;
  // Answers missing here are still recorded, but the dialog stays open. An empty set makes a
  // dialog that no answer closes, as `DialogNeverCloses` needs.
  std::set<Answer> closesOn;
  bool hasButton = true;
  bool open = true;
  // Not owned: `chooseMenu` points it at the driver's `answers` before the dialog is handed over.
  // `answer` writes through it without a check, so it must be set first.
  std::vector<Answer>* answers = nullptr;

  std::string name() const override { return dialogName; }
  std::vector<std::string> texts() const override { return shows; }
  // False means that the dialog offers no such answer, and nothing is recorded then. True means
  // that the answer was given, not that it closed the dialog: with the dialog of `about`, `kSpace`
  // returns true and `isOpen` stays true.
  bool answer(Answer how) override {
    if (how == Answer::kButton && !hasButton) return false;
    answers->push_back(how);
    if (closesOn.count(how) != 0) open = false;
    return true;
  }
  bool isOpen() const override { return open; }
};

// A face as state in plain members; every action is written to `log`.
struct FakeDriver : Driver {
  bool open = true;
  std::map<std::string, std::string> texts{{"Peseta", "831.93"}, {"Euro", "5"}};
  std::set<std::string> textless{"Line1", "Oculto"};
  std::set<std::string> hidden{"Oculto"};
  std::string focused = "Euro";
  // Euro's text is the single character "5" and the selection is empty behind it: start 1, length
  // 0. So `select 1 1` would reach to 2 and fails with "Euro holds 1 characters".
  std::optional<FocusedField> field = FocusedField{"Euro", 1, 1, 0};
  // The messages say "Euro Peseta" and `expect marked Euro Peseta` passes, although the face lists
  // the two the other way round.
  std::vector<std::string> marked{"Peseta", "Euro"};
  // A name with `nullopt` is a known value that is unset, while a missing name is unknown; `base`
  // keeps the two apart.
  std::map<std::string, std::optional<double>> bases{{"basePeseta", 831.93},
                                                     {"baseEuro", std::nullopt}};
  std::vector<std::string> pages{"Presión", "Peseta/Euro"};
  std::string front = "Peseta/Euro";
  int beepCount = 1;
  int numLockCount = 2;
  // `chooseMenu` does not consult this state, so refusing a disabled or unknown command is up to
  // the player.
  std::map<std::string, bool> commands{
      {"Salir", true}, {"Acerca_de", true}, {"Calculadora de Windows", false}};
  // `enabled` looks here before it looks in `commands`. Archivo is in this map alone, so `expect
  // enabled Archivo` finds it although `commandEnabled` does not know it.
  std::map<std::string, bool> menus{{"Archivo", true}, {"Calculadora de Windows", false}};
  std::string started = "C:\\calc.exe";
  std::string troubleOnce;
  // The dialog each menu command opens.
  std::map<std::string, FakeDialog> dialogOf;
  std::vector<Answer> answers;

  std::vector<std::string> log;
  DialogWatch* watch = nullptr;

  void start(const Scenario& scenario, DialogWatch& dialogs) override {
    watch = &dialogs;
    log.push_back("start " + scenario.window);
  }
  void press(const NamedKey& key) override {
    log.push_back(std::string("press ") + std::to_string(static_cast<int>(key.key)) +
                  (key.ctrl ? " ctrl" : "") + (key.shift ? " shift" : ""));
  }
  void typeCharacter(char32_t character) override {
    log.push_back("type " + std::to_string(static_cast<std::uint32_t>(character)));
  }
  void focus(const std::string& name) override { log.push_back("focus " + name); }
  void click(const std::string& name) override { log.push_back("click " + name); }
  void select(int start, int length) override {
    log.push_back("select " + std::to_string(start) + ' ' + std::to_string(length));
  }
  void paste(const std::string& text) override { log.push_back("paste " + text); }
  void choosePage(const std::string& caption) override { log.push_back("page " + caption); }
  // Works like a modal dialog: `opened` runs, and the dialog gets its answers, before the menu
  // command returns.
  void chooseMenu(const std::string& caption) override {
    log.push_back("menu " + caption);
    if (auto found = dialogOf.find(caption); found != dialogOf.end()) {
      // A copy for this opening, so that the stored dialog is still open the next time. It dies at
      // the end of the block, so what later lines compare, such as the texts for `expect
      // dialog-text`, has to be taken during `opened`.
      FakeDialog dialog = found->second;
      dialog.answers = &answers;
      watch->opened(dialog);
    }
  }
  void newAction() override { log.push_back("new"); }
  void shot(const std::string& name) override { log.push_back("shot " + name); }

  bool windowOpen() const override { return open; }
  bool knowsControl(const std::string& name) override {
    return texts.count(name) != 0 || textless.count(name) != 0 || name == "SSTab1";
  }
  bool shown(const std::string& name) override { return hidden.count(name) == 0; }
  ControlText text(const std::string& name) override {
    if (auto found = texts.find(name); found != texts.end()) return {{}, found->second};
    return {textless.count(name) != 0 ? ControlText::Kind::kNoText : ControlText::Kind::kUnknown,
            {}};
  }
  std::string focusName() override { return focused; }
  std::optional<FocusedField> focusedField() override { return field; }
  bool knowsField(const std::string& name) override { return texts.count(name) != 0; }
  std::vector<std::string> markedFields() override { return marked; }
  BaseValue base(const std::string& name) override {
    if (auto found = bases.find(name); found != bases.end()) return {true, found->second};
    return {false, std::nullopt};
  }
  bool knowsPage(const std::string& caption) override {
    return std::find(pages.begin(), pages.end(), caption) != pages.end();
  }
  std::string pageInFront() override { return front; }
  int beeps() override { return beepCount; }
  int numLocks() override { return numLockCount; }
  std::optional<bool> commandEnabled(const std::string& caption) override {
    if (auto found = commands.find(caption); found != commands.end()) return found->second;
    return std::nullopt;
  }
  std::optional<bool> enabled(const std::string& name) override {
    if (auto found = menus.find(name); found != menus.end()) return found->second;
    return commandEnabled(name);
  }
  std::string lastStarted() override { return started; }
  std::string trouble() override { return std::exchange(troubleOnce, {}); }
};

FakeDialog about() {
  FakeDialog dialog;
  dialog.dialogName = "frmAbout";
  dialog.shows = {"Acerca de", "Aceptar"};
  dialog.closesOn = {Answer::kButton, Answer::kEnter, Answer::kEscape, Answer::kCloseBox};
  return dialog;
}

Outcome playOn(FakeDriver& driver, const std::string& lines) {
  const ScenarioFile file = parseScenarios("scenario title\n" + lines + '\n');
  EXPECT_FALSE(file.malformed);
  // Guards `front()`, which needs a non-empty list; `ADD_FAILURE` marks the test as failed but
  // does not leave the function.
  if (file.scenarios.size() != 1) {
    ADD_FAILURE() << "not one scenario";
    return {};
  }
  ScenarioPlayer player(driver);
  return player.play(file.scenarios.front());
}

// A scenario and the outcome it must have. `message` is compared whole, and only when `line` is
// not 0.
struct Case {
  const char* name;
  const char* lines;                         // after the `scenario` line
  std::function<void(FakeDriver&)> setUp{};  // the face's state, if not the usual
  int line = 0;                              // 0: the scenario passes
  const char* message = "";
};

class PlaysOnAFace : public testing::TestWithParam<Case> {};

// Each case gets a fresh driver. The dialog is added before `setUp` runs because some cases change
// it there: `DialogNoButton` takes its button away.
TEST_P(PlaysOnAFace, PassingOrFailingWithItsText) {
  FakeDriver driver;
  driver.dialogOf["Acerca_de"] = about();
  if (GetParam().setUp) GetParam().setUp(driver);
  const Outcome outcome = playOn(driver, GetParam().lines);
  if (GetParam().line == 0) {
    EXPECT_TRUE(outcome.passed) << outcome.line << ": " << outcome.message;
    return;
  }
  EXPECT_FALSE(outcome.passed);
  EXPECT_EQ(outcome.line, GetParam().line);
  EXPECT_EQ(outcome.message, GetParam().message);
}

// Puts the focus on a control that is no field. `focused` and `field` are independent members, so
// both must change for the face to be consistent.
const auto kNoField = [](FakeDriver& driver) {
  driver.field.reset();
  driver.focused = "SSTab1";
};

// clang-format off
const Case kCases[] = {
  {"EverythingAsExpected",
   "expect Peseta 831.93\nexpect focus Euro\nexpect marked Euro Peseta\nexpect selection 1 0\n"
   "expect base basePeseta 831.93\nexpect base baseEuro unset\nexpect page Peseta/Euro\n"
   "expect beeps 1\nexpect numlock 2\nexpect enabled Archivo yes\n"
   "expect enabled Calculadora de Windows no\nexpect enabled Salir yes\n"
   "expect started C:\\calc.exe\nexpect dialogs\nmenu Acerca_de\nexpect dialogs frmAbout\n"
   "expect dialog-text Aceptar\nexpect dialogs"},
  {"BaseWithinFifteenDigits", "expect base basePeseta 831.930000000000001"},
  {"ClosedWindow", "expect closed", [](FakeDriver& d) { d.open = false; }},
  {"TextDiffers",       "tab\nexpect Peseta 831.9", {}, 3, "expected Peseta \"831.9\", got \"831.93\""},
  {"TextUnknown",       "expect Nada x",            {}, 2, "unknown control Nada"},
  {"TextNone",          "expect Line1 x",           {}, 2, "Line1 shows no text"},
  {"FocusDiffers",      "expect focus Peseta",      {}, 2, "expected focus Peseta, got Euro"},
  {"FocusUnknown",      "expect focus Nada",        {}, 2, "unknown control Nada"},
  {"MarkedDiffers",     "expect marked Euro",       {}, 2, "expected marked Euro, got Euro Peseta"},
  {"MarkedNone",        "expect marked",            {}, 2, "expected marked none, got Euro Peseta"},
  {"MarkedUnknown",     "expect marked Euro Nada",  {}, 2, "unknown field Nada"},
  {"SelectionDiffers",  "expect selection 0 1",     {}, 2, "expected selection 0 1, got 1 0 in Euro"},
  {"SelectionNoField",  "expect selection 0 0",     kNoField, 2, "expected selection 0 0, got the focus on SSTab1"},
  {"BaseDiffers",       "expect base basePeseta 831.9", {}, 2, "expected base basePeseta 831.9, got 831.93"},
  {"BaseSmall",         "expect base basePeseta 1e-5", [](FakeDriver& d) { d.bases["basePeseta"] = 2e-5; }, 2, "expected base basePeseta 1e-05, got 2e-05"},
  {"BaseUnset",         "expect base baseEuro 1",   {}, 2, "expected base baseEuro 1, got unset"},
  {"BaseSetNotUnset",   "expect base basePeseta unset", {}, 2, "expected base basePeseta unset, got 831.93"},
  {"BaseUnknown",       "expect base baseNada 1",   {}, 2, "unknown base value baseNada"},
  {"PageDiffers",       "expect page Presión",      {}, 2, "expected page Presión, got Peseta/Euro"},
  {"PageUnknown",       "expect page Nada",         {}, 2, "unknown page Nada"},
  {"BeepsDiffer",       "expect beeps 0",           {}, 2, "expected beeps 0, got 1"},
  {"NumLockDiffers",    "expect numlock 3",         {}, 2, "expected numlock 3, got 2"},
  {"EnabledDiffers",    "expect enabled Calculadora de Windows yes", {}, 2, "expected enabled Calculadora de Windows yes, got no"},
  {"EnabledUnknown",    "expect enabled Nada no",   {}, 2, "unknown menu command Nada"},
  {"StartedDiffers",    "expect started",           {}, 2, "expected started \"\", got \"C:\\calc.exe\""},
  {"NotClosed",         "expect closed",            {}, 2, "expected closed, got the window open"},
  {"DialogsNoneOpened", "expect dialogs frmAbout",  {}, 2, "expected dialogs frmAbout, got none"},
  {"DialogsUnexpected", "menu Acerca_de\nexpect dialogs", {}, 3, "expected dialogs none, got frmAbout"},
  {"DialogsTakenOnce",  "menu Acerca_de\nexpect dialogs frmAbout\nexpect dialogs frmAbout", {}, 4, "expected dialogs frmAbout, got none"},
  {"DialogStaysOpen",   "answer space\nmenu Acerca_de\nexpect dialogs frmAbout", {}, 4, "expected dialogs frmAbout, got frmAbout!"},
  {"DialogTextNone",    "expect dialog-text Aceptar", {}, 2, "expected dialog-text \"Aceptar\", got no dialog"},
  {"DialogTextDiffers", "menu Acerca_de\nexpect dialog-text Cancelar", {}, 3, "expected dialog-text \"Cancelar\", got \"Acerca de\" | \"Aceptar\""},
  {"DialogNeverCloses", "tab\nmenu Acerca_de",      [](FakeDriver& d) { d.dialogOf["Acerca_de"].closesOn.clear(); }, 3, "the dialog frmAbout does not close with its button"},
  {"DialogNoButton",    "menu Acerca_de",           [](FakeDriver& d) { d.dialogOf["Acerca_de"].hasButton = false; }, 2, "the dialog frmAbout has no button"},
  {"MenuDisabled",      "menu Calculadora de Windows", {}, 2, "the menu command Calculadora de Windows is disabled"},
  {"MenuUnknown",       "menu Nada",                {}, 2, "unknown menu command Nada"},
  {"FocusUnknownControl", "focus Nada",             {}, 2, "unknown control Nada"},
  {"ClickHidden",       "click Oculto",             {}, 2, "Oculto is not shown on the page in front"},
  {"SelectBeyond",      "select 1 1",               {}, 2, "select 1 1: Euro holds 1 characters"},
  {"SelectStartBeyond", "select 2 0",               {}, 2, "select 2 0: Euro holds 1 characters"},
  {"SelectNoField",     "select 0 0",               kNoField, 2, "select: the focus is on SSTab1, not on a field"},
  {"PageUnknownAction", "page Nada",                {}, 2, "unknown page Nada"},
  {"KeyAfterClose",     "expect closed\nkey Left",  [](FakeDriver& d) { d.open = false; }, 3, "the main window is closed"},
  {"TypeAfterClose",    "type 1",                   [](FakeDriver& d) { d.open = false; }, 2, "the main window is closed"},
  {"TroubleInTheFace",  "tab\ntab",                 [](FakeDriver& d) { d.troubleOnce = "the modal window x opened without being answered"; }, 2, "the modal window x opened without being answered"},
};
// clang-format on

INSTANTIATE_TEST_SUITE_P(ScenarioPlayer, PlaysOnAFace, testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

// `newAction` comes once before an action line, not once per key: `tab 2` gives one "new" and two
// presses. The `shot`, `answer` and `expect` lines give no "new", and the last two leave nothing
// in the log.
TEST(ScenarioPlayer, HandsEachActionToTheFace) {
  FakeDriver driver;
  const Outcome outcome = playOn(driver,
                                 "window instrumentos\n"
                                 "tab 2\nbacktab\nkey Ctrl+V\ntype añ€😀\nselect 0 1\npaste 1,5\n"
                                 "page Presión\nclick Peseta\nfocus Euro\nshot uno\n"
                                 "answer enter\nmenu Salir\nexpect beeps 1");
  ASSERT_TRUE(outcome.passed) << outcome.message;
  // The log writes a key as the number of its enumerator, so these lines depend on the order in
  // `Key`: 11 is Tab, 14 is V, and `backtab` is Tab with shift. The typed text arrives as one call
  // per code point, the emoji as 128512 and not as two UTF-16 halves.
  const std::vector<std::string> expected{
      "start instrumentos",
      "new",
      "press 11",
      "press 11",
      "new",
      "press 11 shift",
      "new",
      "press 14 ctrl",
      "new",
      "type 97",
      "type 241",
      "type 8364",
      "type 128512",
      "new",
      "select 0 1",
      "new",
      "paste 1,5",
      "new",
      "page Presión",
      "new",
      "click Peseta",
      "new",
      "focus Euro",
      "shot uno",
      "new",
      "menu Salir",
  };
  EXPECT_EQ(driver.log, expected);
}

// An `answer` line holds for the next dialog. The first opening has none and gets `kButton`, the
// second gets `kEscape`, and the third gets `kSpace`, stays open and is then closed with
// `kButton`. That makes four answers for three dialogs; the `!` marks the one that its told answer
// left open.
TEST(ScenarioPlayer, AnswersEachDialogAsToldThenWithItsButton) {
  FakeDriver driver;
  driver.dialogOf["Acerca_de"] = about();
  const Outcome outcome = playOn(driver,
                                 "menu Acerca_de\nanswer escape\nmenu Acerca_de\n"
                                 "answer space\nmenu Acerca_de\n"
                                 "expect dialogs frmAbout frmAbout frmAbout!");
  ASSERT_TRUE(outcome.passed) << outcome.message;
  EXPECT_EQ(driver.answers, (std::vector<Answer>{Answer::kButton, Answer::kEscape, Answer::kSpace,
                                                 Answer::kButton}));
}

TEST(ScenarioPlayer, AMalformedScenarioFailsAtItsLineWithoutStarting) {
  const ScenarioFile file = parseScenarios("scenario one\ntab\nkey F13\n");
  FakeDriver driver;
  ScenarioPlayer player(driver);
  const Outcome outcome = player.play(file.scenarios.front());
  EXPECT_FALSE(outcome.passed);
  EXPECT_EQ(outcome.line, 3);
  EXPECT_EQ(outcome.message, "unknown key \"F13\"");
  EXPECT_TRUE(driver.log.empty());
}

TEST(ScenarioPlayer, AnErrorOfTheFaceFailsItsCommand) {
  struct Throwing final : FakeDriver {
    int beeps() override { throw std::runtime_error("the window does not answer beeps"); }
  } driver;
  const Outcome outcome = playOn(driver, "tab\nexpect beeps 0");
  EXPECT_FALSE(outcome.passed);
  EXPECT_EQ(outcome.line, 3);
  EXPECT_EQ(outcome.message, "error: the window does not answer beeps");
}

// Values are rounded to 15 significant digits and written in the shorter of plain and exponent
// form, plain on a tie: 100000 loses to 1e+05 by one character, while 0.001 and 1e-03 both have
// five. 1234567890123456 has 16 digits, so it ends in 460 after rounding.
TEST(ScenarioPlayer, WritesBaseValuesAsTheShortestTextOfFifteenDigits) {
  const std::pair<std::optional<double>, const char*> cases[] = {
      {831.93, "831.93"},
      {0.1 + 0.2, "0.3"},
      {-2.5, "-2.5"},
      {0.0, "0"},
      {1e-5, "1e-05"},
      {1e-7, "1e-07"},
      {0.001, "0.001"},
      {100.0, "100"},
      {1e5, "1e+05"},
      {1e15, "1e+15"},
      {1e20, "1e+20"},
      {1.5e300, "1.5e+300"},
      {123456.0, "123456"},
      {123456789012345.0, "123456789012345"},
      {1234567890123456.0, "1234567890123460"},
      {std::nullopt, "unset"},
  };
  for (const auto& [value, text] : cases) EXPECT_EQ(baseText(value), text) << text;
  // As a double the sum is 0.30000000000000004. `EXPECT_EQ` allows no tolerance, so `round15` has
  // to give the very double that the literal 0.3 stands for.
  EXPECT_EQ(round15(0.1 + 0.2), 0.3);
  EXPECT_EQ(round15(-831.9300000000001), -831.93);
}

// Bytes that form no valid UTF-8 become U+FFFD one by one; they are not dropped and do not end the
// text.
TEST(ScenarioPlayer, ReadsTheCodePointsOfUtf8) {
  EXPECT_EQ(codePoints("añ€😀"), U"añ€😀");
  // The literal is split because a hex escape runs on over hex digits: in one piece, the `b` would
  // belong to the escape.
  EXPECT_EQ(codePoints("a\xff"
                       "b"),
            U"a\uFFFDb");
  EXPECT_EQ(codePoints("\xc0\x80"), U"\uFFFD\uFFFD");            // an overlong zero
  EXPECT_EQ(codePoints("\xed\xa0\x80"), U"\uFFFD\uFFFD\uFFFD");  // a surrogate
  // The first two of the three bytes of €, which is E2 82 AC.
  EXPECT_EQ(codePoints("\xe2\x82"), U"\uFFFD\uFFFD");            // cut short
}

}  // namespace
}  // namespace mudatron::scenario
