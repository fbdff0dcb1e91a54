#include <gtest/gtest.h>

#include <ostream>

#include "scenario.h"

void PrintTo(const QString& text, std::ostream* out) { *out << '"' << text.toStdString() << '"'; }

namespace mudatron::scenario {
namespace {

QString operator""_q(const char16_t* text, std::size_t size) {
  return QString::fromUtf16(text, static_cast<qsizetype>(size));
}

// A file of one scenario holding `line` as its second line.
Scenario parseOne(const QString& line) {
  const ScenarioFile file = parseScenarios(QStringLiteral("scenario title\n") + line + u'\n');
  EXPECT_FALSE(file.malformed);
  EXPECT_EQ(file.scenarios.size(), 1u);
  return file.scenarios.empty() ? Scenario{} : file.scenarios.front();
}

struct CommandCase {
  const char* name;
  const char16_t* line;
  Command expected;
};

class ReadsCommand : public testing::TestWithParam<CommandCase> {};

TEST_P(ReadsCommand, IntoItsParts) {
  const Scenario scenario = parseOne(QString::fromUtf16(GetParam().line));
  ASSERT_FALSE(scenario.malformed) << scenario.malformed->message.toStdString();
  ASSERT_EQ(scenario.commands.size(), 1u);
  const Command& got = scenario.commands.front();
  const Command& expected = GetParam().expected;
  EXPECT_EQ(got.op, expected.op);
  EXPECT_EQ(got.line, 2);
  EXPECT_EQ(got.name, expected.name);
  EXPECT_EQ(got.text, expected.text);
  EXPECT_EQ(got.names, expected.names);
  EXPECT_EQ(got.count, expected.count);
  EXPECT_EQ(got.length, expected.length);
  EXPECT_EQ(got.value, expected.value);
  EXPECT_EQ(got.yes, expected.yes);
  EXPECT_EQ(got.answer, expected.answer);
}

// clang-format off
const CommandCase kCommands[] = {
  {"TypeText",              u"type 5",                        {.op = Op::kType, .text = u"5"_q}},
  {"TypeKeepsSecondBlank",  u"type  5",                       {.op = Op::kType, .text = u" 5"_q}},
  {"TypeQuotedBlank",       u"type \" 5\"",                   {.op = Op::kType, .text = u" 5"_q}},
  {"TypeEmptyQuotes",       u"type \"\"",                     {.op = Op::kType, .text = u""_q}},
  {"TypeInnerQuoteKept",    u"type 5\"",                      {.op = Op::kType, .text = u"5\""_q}},
  {"TypeNonAscii",          u"type 20ºC €",                   {.op = Op::kType, .text = u"20ºC €"_q}},
  {"TabDefault",            u"tab",                           {.op = Op::kTab, .count = 1}},
  {"BacktabCount",          u"backtab 3",                     {.op = Op::kBacktab, .count = 3}},
  {"FocusName",             u"focus TºC",                     {.op = Op::kFocus, .name = u"TºC"_q}},
  {"ClickIndexedName",      u"click Label27(4)",              {.op = Op::kClick, .name = u"Label27(4)"_q}},
  {"KeyCount",              u"key Ctrl+V 2",                  {.op = Op::kKey, .name = u"Ctrl+V"_q, .count = 2}},
  {"SelectStartLength",     u"select 2 3",                    {.op = Op::kSelect, .count = 2, .length = 3}},
  {"PasteText",             u"paste 12abc",                   {.op = Op::kPaste, .text = u"12abc"_q}},
  {"PageCaptionWithBlanks", u"page Caudal y Volumen",         {.op = Op::kPage, .text = u"Caudal y Volumen"_q}},
  {"MenuCaption",           u"menu Catálogo de Productos",    {.op = Op::kMenu, .text = u"Catálogo de Productos"_q}},
  {"AnswerCloseBox",        u"answer closebox",               {.op = Op::kAnswer, .answer = Answer::kCloseBox}},
  {"Shot",                  u"shot 07-peseta-euro",           {.op = Op::kShot, .name = u"07-peseta-euro"_q}},
  {"ExpectText",            u"expect Label40 ESCRIBA  PUNTO", {.op = Op::kExpectText, .name = u"Label40"_q, .text = u"ESCRIBA  PUNTO"_q}},
  {"ExpectEmptyText",       u"expect mBar \"\"",              {.op = Op::kExpectText, .name = u"mBar"_q, .text = u""_q}},
  {"ExpectFocus",           u"expect focus SSTab1",           {.op = Op::kExpectFocus, .name = u"SSTab1"_q}},
  {"ExpectMarkedNone",      u"expect marked",                 {.op = Op::kExpectMarked}},
  {"ExpectMarkedTwo",       u"expect marked Peseta  Euro",    {.op = Op::kExpectMarked, .names = {u"Peseta"_q, u"Euro"_q}}},
  {"ExpectSelection",       u"expect selection 0 21",         {.op = Op::kExpectSelection, .count = 0, .length = 21}},
  {"ExpectBaseUnset",       u"expect base basePeseta unset",  {.op = Op::kExpectBase, .name = u"basePeseta"_q, .value = std::nullopt}},
  {"ExpectBaseNumber",      u"expect base basePeseta -831.93",{.op = Op::kExpectBase, .name = u"basePeseta"_q, .value = -831.93}},
  {"ExpectBaseExponent",    u"expect base basePressure 1e-5", {.op = Op::kExpectBase, .name = u"basePressure"_q, .value = 1e-5}},
  {"ExpectPage",            u"expect page Peseta/Euro",       {.op = Op::kExpectPage, .text = u"Peseta/Euro"_q}},
  {"ExpectDialogsNone",     u"expect dialogs",                {.op = Op::kExpectDialogs}},
  {"ExpectDialogsMarked",   u"expect dialogs formpremax frmAbout!", {.op = Op::kExpectDialogs, .names = {u"formpremax"_q, u"frmAbout!"_q}}},
  {"ExpectDialogText",      u"expect dialog-text Error",      {.op = Op::kExpectDialogText, .text = u"Error"_q}},
  {"ExpectBeeps",           u"expect beeps 2",                {.op = Op::kExpectBeeps, .count = 2}},
  {"ExpectNumLock",         u"expect numlock 0",              {.op = Op::kExpectNumLock, .count = 0}},
  {"ExpectEnabledCaption",  u"expect enabled Calculadora de Windows no", {.op = Op::kExpectEnabled, .name = u"Calculadora de Windows"_q, .yes = false}},
  {"ExpectStartedNothing",  u"expect started",                {.op = Op::kExpectStarted, .text = u""_q}},
  {"ExpectStartedLine",     u"expect started C:\\windows\\calc.exe", {.op = Op::kExpectStarted, .text = u"C:\\windows\\calc.exe"_q}},
  {"ExpectClosed",          u"expect closed",                 {.op = Op::kExpectClosed}},
};
// clang-format on

INSTANTIATE_TEST_SUITE_P(ScenarioFile, ReadsCommand, testing::ValuesIn(kCommands),
                         [](const auto& info) { return std::string(info.param.name); });

struct MalformedCase {
  const char* name;
  const char16_t* lines;  // after the `scenario` line
  int line;
  const char* message;
};

class RejectsLine : public testing::TestWithParam<MalformedCase> {};

TEST_P(RejectsLine, NamingItsLine) {
  const ScenarioFile file =
      parseScenarios(QStringLiteral("scenario title\n") + QString::fromUtf16(GetParam().lines) +
                     QStringLiteral("\nscenario next\ntab\n"));
  ASSERT_EQ(file.scenarios.size(), 2u);
  const std::optional<Problem>& problem = file.scenarios[0].malformed;
  ASSERT_TRUE(problem);
  EXPECT_EQ(problem->line, GetParam().line);
  EXPECT_EQ(problem->message, QString::fromUtf8(GetParam().message));
  // The next scenario is read as usual.
  EXPECT_FALSE(file.scenarios[1].malformed);
  EXPECT_EQ(file.scenarios[1].commands.size(), 1u);
}

// clang-format off
const MalformedCase kMalformed[] = {
  {"UnknownCommand",      u"bogus 1",                          2, "unknown command \"bogus\""},
  {"CommandCaseMatters",  u"Tab",                              2, "unknown command \"Tab\""},
  {"TabNotANumber",       u"tab x",                            2, "bad number \"x\""},
  {"TabZero",             u"tab 0",                            2, "bad number \"0\""},
  {"TabTwoNumbers",       u"tab 1 2",                          2, "expected tab [N]"},
  {"UnknownKey",          u"key F13",                          2, "unknown key \"F13\""},
  {"KeyNegativeCount",    u"key Left -1",                      2, "bad number \"-1\""},
  {"SelectOneNumber",     u"select 1",                         2, "expected select START LENGTH"},
  {"SelectNegative",      u"select -1 2",                      2, "bad number \"-1\""},
  {"FocusTwoNames",       u"focus Peseta Euro",                2, "expected focus NAME"},
  {"TypeNothing",         u"type",                             2, "missing text"},
  {"ExpectTextMissing",   u"expect Peseta",                    2, "missing text (write \"\" for the empty text)"},
  {"ExpectNothing",       u"expect",                           2, "expect what?"},
  {"BaseWithComma",       u"expect base basePeseta 8,3",       2, "bad number \"8,3\" (a number or unset)"},
  {"BaseMissingValue",    u"expect base basePeseta",           2, "expected expect base NAME VALUE"},
  {"EnabledNoAnswer",     u"expect enabled Salir perhaps",     2, "expected expect enabled NAME yes|no"},
  {"ClosedWithWords",     u"expect closed now",                2, "expected expect closed"},
  {"UnknownAnswer",       u"answer maybe",                     2, "unknown answer \"maybe\" (button, enter, space, escape or closebox)"},
  {"RegionalTwoWords",    u"regional , .",                     2, "expected regional DECIMAL GROUPING CURRENCY"},
  {"RegionalAfterAction", u"expect focus SSTab1\ntab\n\nregional , . €", 5, "regional must come before the first action"},
  {"UnknownWindow",       u"window instrumento",               2, "unknown window \"instrumento\" (conversor or instrumentos)"},
  {"WindowAfterAction",   u"tab\nwindow instrumentos",          3, "window must come before the first action"},
  {"ExistsAfterAction",   u"page Peso\nexists C:\\windows\\",  3, "exists must come before the first action"},
  {"FirstOfTwoProblems",  u"tab\nbogus\nkey F13",              3, "unknown command \"bogus\""},
  {"UnknownPlatform",     u"platform macos",                   2, "unknown platform \"macos\" (windows or linux)"},
  {"TwoPlatforms",        u"platform linux\nplatform windows", 3, "one platform a scenario, named before its `exists` lines"},
  {"LinuxAfterExists",    u"exists C:\\windows\\\nplatform linux", 3, "one platform a scenario, named before its `exists` lines"},
  {"ExistsOnLinux",       u"platform linux\nexists /usr/bin/", 3, "exists simulates Windows, not platform linux"},
  {"FoundWithoutLinux",   u"found galculator",                 2, "found needs `platform linux` before it"},
  {"DocumentOnWindows",   u"platform windows\ndocument a.pdf", 3, "document needs `platform linux` before it"},
  {"FoundBadWord",        u"platform linux\nfound kcalc works", 3, "expected found NAME [fails]"},
  {"NoPdfWithWords",      u"platform linux\nno-pdf-application x", 3, "expected no-pdf-application"},
  {"FoundAfterAction",    u"platform linux\ntab\nfound kcalc",  4, "found must come before the first action"},
};
// clang-format on

INSTANTIATE_TEST_SUITE_P(ScenarioFile, RejectsLine, testing::ValuesIn(kMalformed),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(ScenarioFile, ReadsScenariosWithTheirSetup) {
  const ScenarioFile file =
      parseScenarios(QStringLiteral("# comment\r\n"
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
  EXPECT_EQ(first.title, QStringLiteral("first one"));
  EXPECT_EQ(first.line, 3);
  EXPECT_EQ(first.decimal, QStringLiteral(","));
  EXPECT_EQ(first.grouping, QStringLiteral("."));
  EXPECT_EQ(first.currency, QStringLiteral("€"));
  EXPECT_EQ(first.exists, QStringList({QStringLiteral("C:\\ZELMORA\\"),
                                       QStringLiteral("C:\\ZELMORA\\AcroRd32.exe")}));
  ASSERT_EQ(first.commands.size(), 2u);
  EXPECT_EQ(first.commands[0].op, Op::kExpectFocus);
  EXPECT_EQ(first.commands[0].line, 8);
  EXPECT_EQ(first.commands[1].op, Op::kPage);
  EXPECT_EQ(first.commands[1].text, QStringLiteral("Peso"));  // no carriage return left

  const Scenario& second = file.scenarios[1];
  EXPECT_EQ(second.title, QStringLiteral("second"));
  EXPECT_EQ(second.decimal, QStringLiteral("."));
  EXPECT_EQ(second.grouping, QStringLiteral(","));
  EXPECT_TRUE(second.exists.isEmpty());
  ASSERT_EQ(second.commands.size(), 1u);
  EXPECT_EQ(second.commands[0].line, 11);
}

TEST(ScenarioFile, PlaysOnTheConverterUnlessItNamesItsWindow) {
  EXPECT_EQ(parseOne(u"tab"_q).window, u"conversor"_q);
  const Scenario instruments = parseOne(u"window instrumentos"_q);
  EXPECT_EQ(instruments.window, u"instrumentos"_q);
  EXPECT_TRUE(instruments.commands.empty());
}

TEST(ScenarioFile, ReadsTheDesktopThatProgramsStartOn) {
  const ScenarioFile file =
      parseScenarios(QStringLiteral("scenario desktop\n"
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
  EXPECT_EQ(desktop.platform, QStringLiteral("linux"));
  EXPECT_EQ(desktop.found, QStringList({QStringLiteral("galculator"), QStringLiteral("kcalc")}));
  EXPECT_EQ(desktop.failing, QStringList{QStringLiteral("kcalc")});
  EXPECT_EQ(desktop.documents,
            QStringList({QStringLiteral("inicio.pdf"), QStringLiteral("/srv/otro catalogo.pdf")}));
  EXPECT_FALSE(desktop.pdfApplication);
  EXPECT_EQ(desktop.commands.size(), 1u);

  const Scenario& plain = file.scenarios[1];
  EXPECT_TRUE(plain.platform.isEmpty());
  EXPECT_TRUE(plain.found.isEmpty());
  EXPECT_TRUE(plain.documents.isEmpty());
  EXPECT_TRUE(plain.pdfApplication);
}

TEST(ScenarioFile, RejectsACommandBeforeTheFirstScenario) {
  const ScenarioFile file =
      parseScenarios(QStringLiteral("# header\ntab\nscenario one\nexpect closed\n"));
  ASSERT_TRUE(file.malformed);
  EXPECT_EQ(file.malformed->line, 2);
  ASSERT_EQ(file.scenarios.size(), 1u);
  EXPECT_FALSE(file.scenarios[0].malformed);
}

TEST(ScenarioFile, RejectsAScenarioWithoutTitle) {
  const ScenarioFile file = parseScenarios(QStringLiteral("scenario\ntab\n"));
  ASSERT_EQ(file.scenarios.size(), 1u);
  ASSERT_TRUE(file.scenarios[0].malformed);
  EXPECT_EQ(file.scenarios[0].malformed->line, 1);
}

TEST(ScenarioFile, KnowsEveryNamedKey) {
  struct Key {
    const char16_t* name;
    Qt::Key key;
    Qt::KeyboardModifiers modifiers;
  };
  const Key keys[] = {
      {u"Backspace", Qt::Key_Backspace, Qt::NoModifier},
      {u"Enter", Qt::Key_Return, Qt::NoModifier},
      {u"Ctrl+Z", Qt::Key_Z, Qt::ControlModifier},
      {u"Ctrl+Tab", Qt::Key_Tab, Qt::ControlModifier},
      {u"Tab", Qt::Key_Tab, Qt::NoModifier},
      {u"Space", Qt::Key_Space, Qt::NoModifier},
  };
  for (const Key& key : keys) {
    const std::optional<NamedKey> named = namedKey(QString::fromUtf16(key.name));
    ASSERT_TRUE(named) << QString::fromUtf16(key.name).toStdString();
    EXPECT_EQ(named->key, key.key);
    EXPECT_EQ(named->modifiers, key.modifiers);
  }
  EXPECT_FALSE(namedKey(QStringLiteral("ctrl+z")));
  EXPECT_FALSE(namedKey(QStringLiteral("Ctrl+B")));
}

}  // namespace
}  // namespace mudatron::scenario
