// How a menu command's command line is taken apart, the same for every face that starts it.

#include "view/command_line.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "fields/utf8.h"

namespace mudatron::view {
namespace {

TEST(CommandLine, SplitsTheProgramFromItsArguments) {
  struct Case {
    std::u16string_view line;
    std::u16string_view program;
    std::u16string_view arguments;
    std::vector<std::u16string> argumentList;
  };
  const Case cases[] = {
      {u"C:\\windows\\calc.exe", u"C:\\windows\\calc.exe", u"", {}},
      {u"C:\\ZELMORA\\AcroRd32.exe C:\\ZELMORA\\inicio.pdf",
       u"C:\\ZELMORA\\AcroRd32.exe",
       u"C:\\ZELMORA\\inicio.pdf",
       {u"C:\\ZELMORA\\inicio.pdf"}},
      {u"  \"C:\\Program Files\\a b.exe\"  x y ",
       u"C:\\Program Files\\a b.exe",
       u"x y",
       {u"x", u"y"}},
      {u"\"/opt/my tools/run\" a  b", u"/opt/my tools/run", u"a  b", {u"a", u"b"}},
      {u"\"C:\\unclosed quote.exe", u"C:\\unclosed quote.exe", u"", {}},
      {u"speedcrunch", u"speedcrunch", u"", {}},
      {u"", u"", u"", {}},
  };
  for (const Case& c : cases) {
    const CommandLine split = splitCommandLine(c.line);
    EXPECT_EQ(split.program, c.program) << toUtf8(c.line);
    EXPECT_EQ(split.arguments, c.arguments) << toUtf8(c.line);
    EXPECT_EQ(split.argumentList(), c.argumentList) << toUtf8(c.line);
  }
}

TEST(CommandLine, TheFolderOfAProgramKeepsItsSeparator) {
  EXPECT_EQ(folderOf(u"C:\\windows\\calc.exe"), u"C:\\windows\\");
  EXPECT_EQ(folderOf(u"D:/otros/x.exe"), u"D:/otros/");
  EXPECT_EQ(folderOf(u"calc.exe"), u"");
}

}  // namespace
}  // namespace mudatron::view
