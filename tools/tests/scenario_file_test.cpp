/*
 * Checks how `parseScenarios` turns text into scenarios, commands and problems, and how `namedKey`
 * reads the names of keys. Two tables drive most of it: one pairs a line with the command it must
 * give, the other pairs faulty lines with the line number and message of the problem. The
 * remaining tests read whole files, where setup lines fill members of the scenario instead of
 * adding commands. A faulty line spoils its own scenario, whereas a command ahead of the first
 * scenario is a problem of the file.
 */
#include <gtest/gtest.h>

#include <string>

#include "scenario.h"

namespace mudatron::scenario {
namespace {

using Strings = std::vector<std::string>;

// A file of one scenario holding `line` as its second line.
Scenario parseOne(const std::string& line) {
  const ScenarioFile file = parseScenarios("scenario title\n" + line + '\n');
  EXPECT_FALSE(file.malformed);
  EXPECT_EQ(file.scenarios.size(), 1u);
  // The checks above do not leave the function, and the `ASSERT_` macros cannot be used in one
  // that returns a value. The empty case therefore needs its own result, or `front()` would be
  // undefined.
  return file.scenarios.empty() ? Scenario{} : file.scenarios.front();
}

// A line and the command it must become. `line` of `expected` is not compared, since the position
// is 2 throughout the table.
struct CommandCase {
  const char* name;
  const char* line;
  // Members that a case does not name keep the defaults of `Command`, and they are compared too.
  // So a case also fails if the parser fills a member that has no meaning for its command.
  Command expected;
};

class ReadsCommand : public testing::TestWithParam<CommandCase> {};

// The two `ASSERT_` checks come first because the rest reads `commands.front()`, which needs a
// command to be there.
TEST_P(ReadsCommand, IntoItsParts) {
  const Scenario scenario = parseOne(GetParam().line);
  ASSERT_FALSE(scenario.malformed) << scenario.malformed->message;
  ASSERT_EQ(scenario.commands.size(), 1u);
  const Command& got = scenario.commands.front();
  const Command& expected = GetParam().expected;
  EXPECT_EQ(got.op, expected.op);
  // Lines are counted from 1 over the whole file, not from the start of the scenario's commands.
  EXPECT_EQ(got.line, 2);
  // Holds the word as written: `key Ctrl+V 2` keeps "Ctrl+V" here, and `Label27(4)` stays one name
  // with its index.
  EXPECT_EQ(got.name, expected.name);
  // One blank ends the command word and the rest is text, so `type  5` with two blanks gives " 5".
  // Quotes around the whole text are taken off, which is how an empty text is written; the single
  // quote in `type 5"` stays.
  EXPECT_EQ(got.text, expected.text);
  // Runs of blanks separate names here, so `Peseta  Euro` gives two names. In a text they are
  // kept: "ESCRIBA  PUNTO" still has both blanks.
  EXPECT_EQ(got.names, expected.names);
  // Its meaning depends on the command: repetitions for `tab` and `key`, the start for `select`,
  // the expected number for `expect beeps`. A `tab` without a number gives 1.
  EXPECT_EQ(got.count, expected.count);
  EXPECT_EQ(got.length, expected.length);
  // Compared without tolerance, so the nearest double must be found: the case with 34 decimals has
  // to give exactly 0.1, and 4.9e-324 must not become zero. `unset` is the empty optional, which
  // differs from 0.
  EXPECT_EQ(got.value, expected.value);
  // Taken from the last word, because the caption before it may contain blanks: `Calculadora de
  // Windows no` splits into the caption and "no".
  EXPECT_EQ(got.yes, expected.yes);
  EXPECT_EQ(got.answer, expected.answer);
}

// clang-format off
const CommandCase kCommands[] = {
  {"TypeText",              "type 5",                        {.op = Op::kType, .text = "5"}},
  {"TypeKeepsSecondBlank",  "type  5",                       {.op = Op::kType, .text = " 5"}},
  {"TypeQuotedBlank",       "type \" 5\"",                   {.op = Op::kType, .text = " 5"}},
  {"TypeEmptyQuotes",       "type \"\"",                     {.op = Op::kType, .text = ""}},
  {"TypeInnerQuoteKept",    "type 5\"",                      {.op = Op::kType, .text = "5\""}},
  {"TypeNonAscii",          "type 20ºC €",                   {.op = Op::kType, .text = "20ºC €"}},
  {"TabDefault",            "tab",                           {.op = Op::kTab, .count = 1}},
  {"BacktabCount",          "backtab 3",                     {.op = Op::kBacktab, .count = 3}},
  {"FocusName",             "focus TºC",                     {.op = Op::kFocus, .name = "TºC"}},
  {"ClickIndexedName",      "click Label27(4)",              {.op = Op::kClick, .name = "Label27(4)"}},
  {"KeyCount",              "key Ctrl+V 2",                  {.op = Op::kKey, .name = "Ctrl+V", .count = 2}},
  {"SelectStartLength",     "select 2 3",                    {.op = Op::kSelect, .count = 2, .length = 3}},
  {"PasteText",             "paste 12abc",                   {.op = Op::kPaste, .text = "12abc"}},
  {"PageCaptionWithBlanks", "page Caudal y Volumen",         {.op = Op::kPage, .text = "Caudal y Volumen"}},
  {"MenuCaption",           "menu Catálogo de Productos",    {.op = Op::kMenu, .text = "Catálogo de Productos"}},
  {"AnswerCloseBox",        "answer closebox",               {.op = Op::kAnswer, .answer = Answer::kCloseBox}},
  {"Shot",                  "shot 07-peseta-euro",           {.op = Op::kShot, .name = "07-peseta-euro"}},
  {"ExpectText",            "expect Label40 ESCRIBA  PUNTO", {.op = Op::kExpectText, .name = "Label40", .text = "ESCRIBA  PUNTO"}},
  {"ExpectEmptyText",       "expect mBar \"\"",              {.op = Op::kExpectText, .name = "mBar", .text = ""}},
  {"ExpectFocus",           "expect focus SSTab1",           {.op = Op::kExpectFocus, .name = "SSTab1"}},
  {"ExpectMarkedNone",      "expect marked",                 {.op = Op::kExpectMarked}},
  {"ExpectMarkedTwo",       "expect marked Peseta  Euro",    {.op = Op::kExpectMarked, .names = {"Peseta", "Euro"}}},
  {"ExpectSelection",       "expect selection 0 21",         {.op = Op::kExpectSelection, .count = 0, .length = 21}},
  {"ExpectBaseUnset",       "expect base basePeseta unset",  {.op = Op::kExpectBase, .name = "basePeseta", .value = std::nullopt}},
  {"ExpectBaseNumber",      "expect base basePeseta -831.93",{.op = Op::kExpectBase, .name = "basePeseta", .value = -831.93}},
  {"ExpectBaseExponent",    "expect base basePressure 1e-5", {.op = Op::kExpectBase, .name = "basePressure", .value = 1e-5}},
  {"ExpectBaseSignPoint",   "expect base b +.5",              {.op = Op::kExpectBase, .name = "b", .value = 0.5}},
  {"ExpectBaseEndingPoint", "expect base b 5.",               {.op = Op::kExpectBase, .name = "b", .value = 5.0}},
  {"ExpectBaseCapitalE",    "expect base b -2.5E+3",          {.op = Op::kExpectBase, .name = "b", .value = -2500.0}},
  {"ExpectBaseSubnormal",   "expect base b 4.9e-324",         {.op = Op::kExpectBase, .name = "b", .value = 4.9e-324}},
  {"ExpectBaseManyDigits",  "expect base b 0.1000000000000000055511151231257827", {.op = Op::kExpectBase, .name = "b", .value = 0.1}},
  {"ExpectPage",            "expect page Peseta/Euro",       {.op = Op::kExpectPage, .text = "Peseta/Euro"}},
  {"ExpectDialogsNone",     "expect dialogs",                {.op = Op::kExpectDialogs}},
  {"ExpectDialogsMarked",   "expect dialogs formpremax frmAbout!", {.op = Op::kExpectDialogs, .names = {"formpremax", "frmAbout!"}}},
  {"ExpectDialogText",      "expect dialog-text Error",      {.op = Op::kExpectDialogText, .text = "Error"}},
  {"ExpectBeeps",           "expect beeps 2",                {.op = Op::kExpectBeeps, .count = 2}},
  {"ExpectNumLock",         "expect numlock 0",              {.op = Op::kExpectNumLock, .count = 0}},
  {"ExpectEnabledCaption",  "expect enabled Calculadora de Windows no", {.op = Op::kExpectEnabled, .name = "Calculadora de Windows", .yes = false}},
  {"ExpectStartedNothing",  "expect started",                {.op = Op::kExpectStarted, .text = ""}},
  {"ExpectStartedLine",     "expect started C:\\windows\\calc.exe", {.op = Op::kExpectStarted, .text = "C:\\windows\\calc.exe"}},
  {"ExpectClosed",          "expect closed",                 {.op = Op::kExpectClosed}},
};
// clang-format on

INSTANTIATE_TEST_SUITE_P(ScenarioFile, ReadsCommand, testing::ValuesIn(kCommands),
                         [](const auto& info) { return std::string(info.param.name); });

struct MalformedCase {
  const char* name;
  const char* lines;  // after the `scenario` line
  int line;
  const char* message;
};

class RejectsLine : public testing::TestWithParam<MalformedCase> {};

// Puts a sound scenario behind the faulty one, to see that reading picks up again at the next
// `scenario` line.
TEST_P(RejectsLine, NamingItsLine) {
  const ScenarioFile file =
      parseScenarios("scenario title\n" + std::string(GetParam().lines) + "\nscenario next\ntab\n");
  // A faulty scenario still takes its place in the list, so the sound one is at index 1.
  ASSERT_EQ(file.scenarios.size(), 2u);
  const std::optional<Problem>& problem = file.scenarios[0].malformed;
  // Stops here if no problem was found, as the next lines dereference the optional.
  ASSERT_TRUE(problem);
  EXPECT_EQ(problem->line, GetParam().line);
  // Two faults of a base value differ in wording: `1e` is not written as a number and gets the
  // hint "(a number or unset)", while `1e400` is well written but outside the range of a double
  // and gets none.
  EXPECT_EQ(problem->message, GetParam().message);
  // The next scenario is read as usual.
  EXPECT_FALSE(file.scenarios[1].malformed);
  // One command, the `tab` below the second title; nothing from the faulty scenario has spilled
  // over.
  EXPECT_EQ(file.scenarios[1].commands.size(), 1u);
}

// clang-format off
const MalformedCase kMalformed[] = {
  {"UnknownCommand",      "bogus 1",                          2, "unknown command \"bogus\""},
  {"CommandCaseMatters",  "Tab",                              2, "unknown command \"Tab\""},
  {"TabNotANumber",       "tab x",                            2, "bad number \"x\""},
  {"TabZero",             "tab 0",                            2, "bad number \"0\""},
  {"TabTwoNumbers",       "tab 1 2",                          2, "expected tab [N]"},
  {"UnknownKey",          "key F13",                          2, "unknown key \"F13\""},
  {"KeyNegativeCount",    "key Left -1",                      2, "bad number \"-1\""},
  {"SelectOneNumber",     "select 1",                         2, "expected select START LENGTH"},
  {"SelectNegative",      "select -1 2",                      2, "bad number \"-1\""},
  {"FocusTwoNames",       "focus Peseta Euro",                2, "expected focus NAME"},
  {"TypeNothing",         "type",                             2, "missing text"},
  {"ExpectTextMissing",   "expect Peseta",                    2, "missing text (write \"\" for the empty text)"},
  {"ExpectNothing",       "expect",                           2, "expect what?"},
  {"BaseWithComma",       "expect base basePeseta 8,3",       2, "bad number \"8,3\" (a number or unset)"},
  {"BaseBeyondDoubles",   "expect base b 1e400",              2, "bad number \"1e400\""},
  {"BaseBelowDoubles",    "expect base b 1e-400",             2, "bad number \"1e-400\""},
  {"BaseTwoPoints",       "expect base b 1.2.3",              2, "bad number \"1.2.3\" (a number or unset)"},
  {"BaseBareExponent",    "expect base b 1e",                 2, "bad number \"1e\" (a number or unset)"},
  {"BaseOnlyPoint",       "expect base b .",                  2, "bad number \".\" (a number or unset)"},
  {"BaseHexadecimal",     "expect base b 0x10",               2, "bad number \"0x10\" (a number or unset)"},
  {"TabTenDigits",        "tab 1234567890",                   2, "bad number \"1234567890\""},
  {"BaseMissingValue",    "expect base basePeseta",           2, "expected expect base NAME VALUE"},
  {"EnabledNoAnswer",     "expect enabled Salir perhaps",     2, "expected expect enabled NAME yes|no"},
  {"ClosedWithWords",     "expect closed now",                2, "expected expect closed"},
  {"UnknownAnswer",       "answer maybe",                     2, "unknown answer \"maybe\" (button, enter, space, escape or closebox)"},
  {"RegionalTwoWords",    "regional , .",                     2, "expected regional DECIMAL GROUPING CURRENCY"},
  {"RegionalAfterAction", "expect focus SSTab1\ntab\n\nregional , . €", 5, "regional must come before the first action"},
  {"UnknownWindow",       "window instrumento",               2, "unknown window \"instrumento\" (conversor or instrumentos)"},
  {"WindowAfterAction",   "tab\nwindow instrumentos",          3, "window must come before the first action"},
  {"ExistsAfterAction",   "page Peso\nexists C:\\windows\\",  3, "exists must come before the first action"},
  {"FirstOfTwoProblems",  "tab\nbogus\nkey F13",              3, "unknown command \"bogus\""},
  {"UnknownPlatform",     "platform macos",                   2, "unknown platform \"macos\" (windows or linux)"},
  {"TwoPlatforms",        "platform linux\nplatform windows", 3, "one platform a scenario, named before its `exists` lines"},
  {"LinuxAfterExists",    "exists C:\\windows\\\nplatform linux", 3, "one platform a scenario, named before its `exists` lines"},
  {"ExistsOnLinux",       "platform linux\nexists /usr/bin/", 3, "exists simulates Windows, not platform linux"},
  {"FoundWithoutLinux",   "found galculator",                 2, "found needs `platform linux` before it"},
  {"DocumentOnWindows",   "platform windows\ndocument a.pdf", 3, "document needs `platform linux` before it"},
  {"FoundBadWord",        "platform linux\nfound kcalc works", 3, "expected found NAME [fails]"},
  {"NoPdfWithWords",      "platform linux\nno-pdf-application x", 3, "expected no-pdf-application"},
  {"FoundAfterAction",    "platform linux\ntab\nfound kcalc",  4, "found must come before the first action"},
};
// clang-format on

INSTANTIATE_TEST_SUITE_P(ScenarioFile, RejectsLine, testing::ValuesIn(kMalformed),
                         [](const auto& info) { return std::string(info.param.name); });

// Mixes both line endings: the first scenario ends its lines with a carriage return and a line
// feed, the second with a line feed alone. Comments and blank lines give no command, and
// indentation before a comment or a command is ignored.
TEST(ScenarioFile, ReadsScenariosWithTheirSetup) {
  const ScenarioFile file =
      parseScenarios(("# comment\r\n"
                      "\r\n"
                      "scenario first one\r\n"
                      "regional , . €\r\n"
                      "exists C:\\ZELMORA\\\r\n"
                      "exists C:\\ZELMORA\\AcroRd32.exe\r\n"
                      "  # indented comment\r\n"
                      "  expect focus SSTab1\r\n"
                      "page Peso\r\n"
                      "scenario \"second\"\n"
                      "tab\n"));
  ASSERT_FALSE(file.malformed);
  ASSERT_EQ(file.scenarios.size(), 2u);
  const Scenario& first = file.scenarios[0];
  EXPECT_EQ(first.title, "first one");
  EXPECT_EQ(first.line, 3);
  EXPECT_EQ(first.decimal, ",");
  EXPECT_EQ(first.grouping, ".");
  EXPECT_EQ(first.currency, "€");
  // The paths keep their order in the file and the backslash at the end of a directory.
  EXPECT_EQ(first.exists, Strings({"C:\\ZELMORA\\", "C:\\ZELMORA\\AcroRd32.exe"}));
  // Just `expect` and `page`: the `regional` and `exists` lines went into the members checked
  // above.
  ASSERT_EQ(first.commands.size(), 2u);
  EXPECT_EQ(first.commands[0].op, Op::kExpectFocus);
  EXPECT_EQ(first.commands[0].line, 8);
  EXPECT_EQ(first.commands[1].op, Op::kPage);
  EXPECT_EQ(first.commands[1].text, "Peso");  // no carriage return left

  const Scenario& second = file.scenarios[1];
  // Quotes around a title are removed, as they are around a text.
  EXPECT_EQ(second.title, "second");
  // The defaults again: what `regional` set in the first scenario does not carry over to the next.
  EXPECT_EQ(second.decimal, ".");
  EXPECT_EQ(second.grouping, ",");
  EXPECT_TRUE(second.exists.empty());
  ASSERT_EQ(second.commands.size(), 1u);
  EXPECT_EQ(second.commands[0].line, 11);
}

// Without a `window` line the window is "conversor". The line itself is setup, so a scenario that
// has nothing else ends up without commands and is still well formed.
TEST(ScenarioFile, PlaysOnTheConverterUnlessItNamesItsWindow) {
  EXPECT_EQ(parseOne("tab").window, "conversor");
  const Scenario instruments = parseOne("window instrumentos");
  EXPECT_EQ(instruments.window, "instrumentos");
  EXPECT_TRUE(instruments.commands.empty());
}

// Reads the setup lines that need `platform linux` before them, then a second scenario that must
// start from the defaults again.
TEST(ScenarioFile, ReadsTheDesktopThatProgramsStartOn) {
  const ScenarioFile file =
      parseScenarios(("scenario desktop\n"
                      "platform linux\n"
                      "found galculator\n"
                      "found kcalc fails\n"
                      "document inicio.pdf\n"
                      "document \"/srv/otro catalogo.pdf\"\n"
                      "no-pdf-application\n"
                      "menu Calculadora de Windows\n"
                      "scenario plain\n"
                      "tab\n"));
  ASSERT_FALSE(file.malformed);
  ASSERT_EQ(file.scenarios.size(), 2u);
  const Scenario& desktop = file.scenarios[0];
  ASSERT_FALSE(desktop.malformed);
  EXPECT_EQ(desktop.platform, "linux");
  // A program marked `fails` is listed here as well as in `failing`: it is found, and then does
  // not start.
  EXPECT_EQ(desktop.found, Strings({"galculator", "kcalc"}));
  EXPECT_EQ(desktop.failing, Strings{"kcalc"});
  // The quotes are taken off and the blank inside the path is kept.
  EXPECT_EQ(desktop.documents, Strings({"inicio.pdf", "/srv/otro catalogo.pdf"}));
  // True unless the scenario has a `no-pdf-application` line, as `plain` shows below.
  EXPECT_FALSE(desktop.pdfApplication);
  EXPECT_EQ(desktop.commands.size(), 1u);

  const Scenario& plain = file.scenarios[1];
  EXPECT_TRUE(plain.platform.empty());
  EXPECT_TRUE(plain.found.empty());
  EXPECT_TRUE(plain.documents.empty());
  EXPECT_TRUE(plain.pdfApplication);
}

TEST(ScenarioFile, RejectsACommandBeforeTheFirstScenario) {
  const ScenarioFile file = parseScenarios(("# header\ntab\nscenario one\nexpect closed\n"));
  ASSERT_TRUE(file.malformed);
  EXPECT_EQ(file.malformed->line, 2);
  ASSERT_EQ(file.scenarios.size(), 1u);
  EXPECT_FALSE(file.scenarios[0].malformed);
}

TEST(ScenarioFile, RejectsAScenarioWithoutTitle) {
  const ScenarioFile file = parseScenarios(("scenario\ntab\n"));
  ASSERT_EQ(file.scenarios.size(), 1u);
  ASSERT_TRUE(file.scenarios[0].malformed);
  EXPECT_EQ(file.scenarios[0].malformed->line, 1);
}

TEST(ScenarioFile, KnowsEveryNamedKey) {
  struct Case {
    const char* name;
    NamedKey key;
  };
  // The second value of `NamedKey` is ctrl. It is the sole difference between `Tab` and
  // `Ctrl+Tab`, so the comparison below must take it into account.
  const Case keys[] = {
      {"Backspace", {Key::kBackspace}},
      {"Delete", {Key::kDelete}},
      {"Left", {Key::kLeft}},
      {"Right", {Key::kRight}},
      {"Up", {Key::kUp}},
      {"Down", {Key::kDown}},
      {"Home", {Key::kHome}},
      {"End", {Key::kEnd}},
      {"Enter", {Key::kEnter}},
      {"Escape", {Key::kEscape}},
      {"Space", {Key::kSpace}},
      {"Tab", {Key::kTab}},
      {"Ctrl+A", {Key::kA, true}},
      {"Ctrl+X", {Key::kX, true}},
      {"Ctrl+V", {Key::kV, true}},
      {"Ctrl+Z", {Key::kZ, true}},
      {"Ctrl+Tab", {Key::kTab, true}},
  };
  for (const Case& key : keys) {
    const std::optional<NamedKey> named = namedKey(key.name);
    // Leaves the test at the first name that is not known, because the next line dereferences the
    // result.
    ASSERT_TRUE(named) << key.name;
    EXPECT_EQ(*named, key.key) << key.name;
  }
  // Names match exactly: lower case, a trailing blank and the empty name are refused. So are
  // combinations outside the list, such as `Shift+Tab`, for which scenarios have `backtab`.
  for (const char* name : {"ctrl+z", "Ctrl+B", "Shift+Tab", "Tab ", "", "F10"}) {
    EXPECT_FALSE(namedKey(name)) << name;
  }
}

}  // namespace
}  // namespace mudatron::scenario
