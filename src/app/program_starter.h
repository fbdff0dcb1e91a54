#pragma once

#include <QStringList>
#include <cstdint>
#include <string_view>

namespace mudatron::app {

// How a system starts the calculator and opens the catalogue: on Windows by the program's own
// command lines, as written; on the other desktops by the desktop's own means (a calculator
// found on PATH, the desktop's application for PDF documents).
enum class StartingSystem { kWindows, kDesktop };

// The system this program was built for.
StartingSystem hostSystem();

// Where the two commands look off Windows.
struct DesktopPlaces {
  // A command line (program, then arguments separated by blanks) that replaces the list of
  // well-known calculators; empty: the first of that list found on PATH.
  QString calculatorCommand;
  // The folder holding the catalogue document inicio.pdf.
  QString catalogueFolder;
};

// The places this build was configured with: the calculator command line, and the catalogue
// folder, a relative one taken from the installation prefix the program runs from.
DesktopPlaces configuredPlaces();

// Starts the calculator and opens the catalogue, by the table of its system, from a few
// system operations that the subclasses provide (the real system, or a simulation of one).
// Every operation returns a non-zero task identifier or raises RunError: 53 when the program
// or document is not there, 76 when a Windows program's folder is not there either, another
// number for a start that failed.
class ProgramStarter {
 public:
  ProgramStarter(StartingSystem system, DesktopPlaces places)
      : system_(system), places_(std::move(places)) {}
  virtual ~ProgramStarter() = default;

  std::uint64_t startCalculator();
  std::uint64_t openCatalogue();
  StartingSystem system() const { return system_; }

  // Starts a command line: the program file (its first word, or a quoted first part) and the
  // arguments after it, in a normal window, without waiting for it.
  virtual std::uint64_t start(std::u16string_view commandLine) = 0;
  // Starts the program at `path` with these arguments, passed as they are (no shell).
  virtual std::uint64_t startProgram(const QString& path, const QStringList& arguments) = 0;
  // The path of the program `name` (looked up on PATH unless it holds a "/"); empty when it
  // is not there.
  virtual QString findProgram(const QString& name) = 0;
  virtual bool isFile(const QString& path) = 0;
  // Opens a document with the desktop's application for its type (a MIME type).
  virtual std::uint64_t openDocument(const QString& path, const QString& type) = 0;

 private:
  StartingSystem system_;
  DesktopPlaces places_;
};

// The program file of a command line (its first word, or a quoted first part) and the rest
// split at blanks.
struct CommandLine {
  QString program;
  QStringList arguments;
};
CommandLine splitCommandLine(std::u16string_view commandLine);

// The folder part of a program path, "\" and "/" both counting as separators; empty for a
// bare name.
QString folderOf(const QString& program);

// Starts real programs with QProcess and opens documents with Qt's desktop services.
class SystemProgramStarter final : public ProgramStarter {
 public:
  SystemProgramStarter() : ProgramStarter(hostSystem(), configuredPlaces()) {}
  SystemProgramStarter(StartingSystem system, DesktopPlaces places)
      : ProgramStarter(system, std::move(places)) {}

  std::uint64_t start(std::u16string_view commandLine) override;
  std::uint64_t startProgram(const QString& path, const QStringList& arguments) override;
  QString findProgram(const QString& name) override;
  bool isFile(const QString& path) override;
  std::uint64_t openDocument(const QString& path, const QString& type) override;
};

// A system in which nothing really starts.
struct SimulatedSystem {
  StartingSystem system = StartingSystem::kWindows;
  // Windows: a command line "starts" when its program file is listed; a program whose folder
  // is listed (a path ending in "\" or "/") fails as file not found, any other as path not
  // found.
  QStringList existing;
  // Other desktops: the programs on PATH, by name (each found as /usr/bin/NAME), those of
  // them that fail to start, the files present (full paths), and whether the desktop has an
  // application for PDF documents.
  QStringList found;
  QStringList failing;
  QStringList files;
  bool pdfApplication = true;
  QString catalogueFolder = QStringLiteral("/usr/share/mudatron/catalogo");
};

// Starts nothing, and remembers what it started last: a command line as it was given, a
// program as its path followed by its arguments, a document as "open" and its path.
class SimulatedProgramStarter final : public ProgramStarter {
 public:
  // Windows, with these program files and folders.
  explicit SimulatedProgramStarter(QStringList existing);
  explicit SimulatedProgramStarter(SimulatedSystem simulated, QString calculatorCommand = {});

  std::uint64_t start(std::u16string_view commandLine) override;
  std::uint64_t startProgram(const QString& path, const QStringList& arguments) override;
  QString findProgram(const QString& name) override;
  bool isFile(const QString& path) override;
  std::uint64_t openDocument(const QString& path, const QString& type) override;
  const QString& lastStarted() const { return lastStarted_; }

 private:
  std::uint64_t started(const QString& what);

  SimulatedSystem simulated_;
  QString lastStarted_;
  std::uint64_t nextTask_ = 1;
};

// The platform's description of an error number, in Spanish, as a message box shows it.
QString errorDescription(int number);

}  // namespace mudatron::app
