#pragma once

#include <QStringList>
#include <cstdint>
#include <string_view>

namespace mudatron::app {

// Starts another program from a command line, detached, in a normal window. Returns a
// non-zero task identifier, or raises RunError: 53 when the program's folder exists but the
// file does not, 76 when the folder does not exist, another number for other failures.
class ProgramStarter {
 public:
  virtual ~ProgramStarter() = default;
  virtual std::uint64_t start(std::u16string_view commandLine) = 0;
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

// Starts real programs with QProcess.
class SystemProgramStarter final : public ProgramStarter {
 public:
  std::uint64_t start(std::u16string_view commandLine) override;
};

// Starts nothing: a command line "starts" when its program file is listed; a program whose
// folder is listed (a path ending in "\" or "/") fails as file not found, any other as path
// not found. Remembers the last command line started.
class SimulatedProgramStarter final : public ProgramStarter {
 public:
  explicit SimulatedProgramStarter(QStringList existing) : existing_(std::move(existing)) {}
  std::uint64_t start(std::u16string_view commandLine) override;
  const QString& lastStarted() const { return lastStarted_; }

 private:
  QStringList existing_;
  QString lastStarted_;
  std::uint64_t nextTask_ = 1;
};

// The platform's description of an error number, in Spanish, as a message box shows it.
QString errorDescription(int number);

}  // namespace mudatron::app
