#include <gtest/gtest.h>

#include <QDir>
#include <QTemporaryDir>

#include "app/program_starter.h"
#include "app/qt_platform.h"
#include "fields/run_error.h"

namespace mudatron::app {
namespace {

int errorOf(ProgramStarter& starter, std::u16string_view commandLine) {
  try {
    starter.start(commandLine);
  } catch (const RunError& error) {
    return error.number();
  }
  return 0;
}

TEST(CommandLineTest, SplitsTheProgramFromItsArguments) {
  const CommandLine catalogue =
      splitCommandLine(u"C:\\ZELMORA\\AcroRd32.exe C:\\ZELMORA\\inicio.pdf");
  EXPECT_EQ(catalogue.program, QStringLiteral("C:\\ZELMORA\\AcroRd32.exe"));
  EXPECT_EQ(catalogue.arguments, QStringList{QStringLiteral("C:\\ZELMORA\\inicio.pdf")});
  const CommandLine quoted = splitCommandLine(u"\"/opt/my tools/run\" a  b");
  EXPECT_EQ(quoted.program, QStringLiteral("/opt/my tools/run"));
  EXPECT_EQ(quoted.arguments, (QStringList{QStringLiteral("a"), QStringLiteral("b")}));
  EXPECT_EQ(folderOf(QStringLiteral("C:\\windows\\calc.exe")), QStringLiteral("C:\\windows\\"));
  EXPECT_EQ(folderOf(QStringLiteral("calc.exe")), QString());
}

TEST(SimulatedStarterTest, StartsListedFilesAndTellsMissingFilesFromMissingFolders) {
  SimulatedProgramStarter starter(
      {QStringLiteral("C:\\windows\\calc.exe"), QStringLiteral("C:\\ZELMORA\\")});
  const std::uint64_t first = starter.start(u"C:\\windows\\calc.exe");
  EXPECT_NE(first, 0u);
  EXPECT_NE(starter.start(u"C:\\windows\\calc.exe"), first);  // a second calculator
  EXPECT_EQ(starter.lastStarted(), QStringLiteral("C:\\windows\\calc.exe"));
  EXPECT_EQ(errorOf(starter, u"C:\\ZELMORA\\AcroRd32.exe C:\\ZELMORA\\inicio.pdf"),
            RunError::kFileNotFound);
  EXPECT_EQ(errorOf(starter, u"D:\\nowhere\\x.exe"), RunError::kPathNotFound);
}

TEST(SystemStarterTest, StartsARealProgramAndReportsWhatIsMissing) {
  SystemProgramStarter starter;
  EXPECT_NE(starter.start(u"/bin/true"), 0u);
  QTemporaryDir folder;
  ASSERT_TRUE(folder.isValid());
  const std::u16string missingFile = (folder.path() + QStringLiteral("/absent")).toStdU16String();
  EXPECT_EQ(errorOf(starter, missingFile), RunError::kFileNotFound);
  const std::u16string missingFolder =
      (folder.path() + QStringLiteral("/absent/prog")).toStdU16String();
  EXPECT_EQ(errorOf(starter, missingFolder), RunError::kPathNotFound);
  // The program's own command lines name Windows paths, which cannot exist here.
  EXPECT_EQ(errorOf(starter, u"C:\\windows\\calc.exe"), RunError::kPathNotFound);
}

TEST(ErrorDescriptionTest, DescribesStartFailuresInSpanish) {
  EXPECT_EQ(errorDescription(RunError::kFileNotFound),
            QStringLiteral("No se ha encontrado el archivo"));
  EXPECT_EQ(errorDescription(RunError::kPathNotFound),
            QStringLiteral("No se ha encontrado la ruta de acceso"));
  EXPECT_FALSE(errorDescription(999).isEmpty());
}

}  // namespace
}  // namespace mudatron::app
