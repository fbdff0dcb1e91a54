// The Windows face's own rules, run under Wine: the menu commands' command lines and the
// errors a failed start reports, the stand-in starter the scenario runner relies on, and the
// regional format read from the system.

#include <windows.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "fields/run_error.h"
#include "fields/utf8.h"
#include "windows/main_window.h"
#include "windows/starter.h"
#include "windows/text.h"

namespace mudatron::windows {
namespace {

int errorOf(ProgramStarter& starter, std::u16string_view line) {
  try {
    starter.start(line);
  } catch (const RunError& error) {
    return error.number();
  }
  return 0;
}

TEST(CommandLine, SplitsTheProgramFromItsArguments) {
  struct Case {
    std::u16string_view line;
    std::u16string_view program;
    std::u16string_view arguments;
  };
  const Case cases[] = {
      {u"C:\\windows\\calc.exe", u"C:\\windows\\calc.exe", u""},
      {u"C:\\ZELMORA\\AcroRd32.exe C:\\ZELMORA\\inicio.pdf", u"C:\\ZELMORA\\AcroRd32.exe", u"C:\\ZELMORA\\inicio.pdf"},
      {u"  \"C:\\Program Files\\a b.exe\"  x y ", u"C:\\Program Files\\a b.exe", u"x y"},
      {u"\"C:\\unclosed quote.exe", u"C:\\unclosed quote.exe", u""},
      {u"", u"", u""},
  };
  for (const Case& c : cases) {
    const CommandLine split = splitCommandLine(c.line);
    EXPECT_EQ(split.program, c.program) << toUtf8(c.line);
    EXPECT_EQ(split.arguments, c.arguments) << toUtf8(c.line);
  }
  EXPECT_EQ(folderOf(u"C:\\windows\\calc.exe"), u"C:\\windows\\");
  EXPECT_EQ(folderOf(u"D:/otros/x.exe"), u"D:/otros/");
  EXPECT_EQ(folderOf(u"calc.exe"), u"");
}

TEST(StandInStarter, StartsListedProgramsAndReportsTheRestAsTheSystemWould) {
  struct Case {
    std::vector<std::u16string> existing;
    std::u16string_view line;
    int error;  // 0: started
  };
  const Case cases[] = {
      {{u"C:\\windows\\calc.exe"}, kCalculatorCommand, 0},
      {{u"C:\\windows\\"}, kCalculatorCommand, RunError::kFileNotFound},
      {{u"D:\\otros\\"}, kCalculatorCommand, RunError::kPathNotFound},
      {{}, kCalculatorCommand, RunError::kPathNotFound},
      {{u"C:\\ZELMORA\\AcroRd32.exe"}, kCatalogueCommand, 0},
      {{u"C:\\ZELMORA\\"}, kCatalogueCommand, RunError::kFileNotFound},
      {{u"C:\\ZELMORA\\inicio.pdf"}, kCatalogueCommand, RunError::kPathNotFound},
  };
  for (const Case& c : cases) {
    StandInStarter starter(c.existing);
    EXPECT_EQ(errorOf(starter, c.line), c.error) << toUtf8(c.line);
    EXPECT_EQ(starter.lastStarted(), c.error == 0 ? std::u16string(c.line) : std::u16string());
  }
}

TEST(StandInStarter, AFailedStartLeavesTheLastStartedProgram) {
  StandInStarter starter({u"C:\\windows\\calc.exe"});
  ASSERT_EQ(errorOf(starter, kCalculatorCommand), 0);
  EXPECT_EQ(errorOf(starter, kCatalogueCommand), RunError::kPathNotFound);
  EXPECT_EQ(starter.lastStarted(), kCalculatorCommand);
}

class SystemStarterTest : public ::testing::Test {
 protected:
  void SetUp() override {
    folder_ = std::filesystem::temp_directory_path() /
              ("mudatron-starter-" + std::to_string(GetCurrentProcessId()));
    std::filesystem::create_directories(folder_);
  }
  void TearDown() override { std::filesystem::remove_all(folder_); }
  std::u16string path(const char* name) const { return (folder_ / name).u16string(); }

  std::filesystem::path folder_;
  SystemStarter starter_;
};

TEST_F(SystemStarterTest, AMissingFileAndAMissingFolderAreTheirOwnErrors) {
  EXPECT_EQ(errorOf(starter_, path("calc.exe")), RunError::kFileNotFound);
  EXPECT_EQ(errorOf(starter_, path("otros\\calc.exe")), RunError::kPathNotFound);
  EXPECT_EQ(errorOf(starter_, path("otros\\calc.exe") + u" C:\\x.pdf"), RunError::kPathNotFound);
}

TEST_F(SystemStarterTest, AFileThatIsNoProgramDoesNotStart) {
  std::ofstream(folder_ / "inicio.exe") << "not a program";
  EXPECT_EQ(errorOf(starter_, path("inicio.exe")), RunError::kInvalidCall);
}

TEST_F(SystemStarterTest, AFolderNamedAsTheProgramIsAMissingFile) {
  std::filesystem::create_directories(folder_ / "calc.exe");
  EXPECT_EQ(errorOf(starter_, path("calc.exe")), RunError::kFileNotFound);
}

TEST(Regional, SystemSeparatorsAreKeptUnlessTheyCannotBeTold) {
  struct Case {
    std::u16string decimal, grouping, currency;
    std::u16string wantDecimal, wantGrouping, wantCurrency;
  };
  const Case cases[] = {
      {u",", u".", u"€", u",", u".", u"€"},
      {u".", u",", u"$", u".", u",", u"$"},
      {u",", u"\u00a0", u"kr", u",", u"\u00a0", u"kr"},
      {u"", u".", u"€", u".", u",", u"€"},
      {u",", u"", u"€", u".", u",", u"€"},
      {u",", u",", u"€", u".", u",", u"€"},
      {u",", u".", u"", u",", u".", u"€"},
  };
  for (const Case& c : cases) {
    const Regional regional = regionalFrom(c.decimal, c.grouping, c.currency);
    EXPECT_EQ(regional.decimal, c.wantDecimal);
    EXPECT_EQ(regional.grouping, c.wantGrouping);
    EXPECT_EQ(regional.currency, c.wantCurrency);
  }
}

}  // namespace
}  // namespace mudatron::windows
