// Which window mudatron.exe opens for its command line: the instrument window's switch in the
// forms a Windows user types it, and nothing else.

#include <gtest/gtest.h>

#include <iterator>

#include "view/window.h"
#include "windows/command_line.h"

namespace mudatron::windows {
namespace {

// The expected and returned windows are compared by address, so a copy with the same contents
// would not pass: the function has to hand back the very object that view::instrumentWindow() or
// view::converterWindow() gives.
TEST(CommandLine, TheSwitchOpensTheInstrumentWindowAndNothingElseDoes) {
  struct Case {
    const wchar_t* line;
    bool instruments;
  };
  // The accepted rows vary the prefix, the letter case, the blanks, the quotes and the arguments
  // before the switch. The refused ones miss by little: one dash or three, a letter short or over,
  // or a blank inside the quotes, which makes "/instrumentos x" a single longer argument.
  const Case cases[] = {
      {L"mudatron.exe", false},
      {L"mudatron.exe /instrumentos", true},
      {L"mudatron.exe --instrumentos", true},
      {L"mudatron.exe /Instrumentos", true},
      {L"\"C:\\Program Files\\Mudatron\\mudatron.exe\" /INSTRUMENTOS", true},
      {L"mudatron.exe   /instrumentos  ", true},
      {L"mudatron-test.exe --regional \",\" \".\" \"€\" /instrumentos", true},
      {L"mudatron.exe \"/instrumentos\"", true},
      {L"mudatron.exe instrumentos", false},
      {L"mudatron.exe -instrumentos", false},
      {L"mudatron.exe /instrumento", false},
      {L"mudatron.exe /instrumentosx", false},
      {L"mudatron.exe ---instrumentos", false},
      {L"mudatron.exe /conversor", false},
      {L"mudatron.exe \"/instrumentos x\"", false},
      {L"C:\\instrumentos\\mudatron.exe", false},
      {L"/instrumentos", false},  // the program's own name, not a switch
  };
  for (std::size_t i = 0; i < std::size(cases); ++i) {
    const view::Window& expected =
        cases[i].instruments ? view::instrumentWindow() : view::converterWindow();
    // EXPECT rather than ASSERT, so one wrong row does not hide the rows after it; the index in
    // the message tells which one failed.
    EXPECT_EQ(&windowOfCommandLine(cases[i].line), &expected)
        << "case " << i << " should open "
        << (cases[i].instruments ? "the instruments" : "the converter");
  }
}

TEST(CommandLine, TheInstrumentWindowIsTheOneWithThreeTabsInARow) {
  const view::Window& window = windowOfCommandLine(L"mudatron.exe /instrumentos");
  EXPECT_EQ(window.layout.caption, u"Mudatron Instrumentos");
  EXPECT_EQ(window.tabControl.tabsPerRow, 3);
  EXPECT_EQ(window.pages.size(), 3u);
}

}  // namespace
}  // namespace mudatron::windows
