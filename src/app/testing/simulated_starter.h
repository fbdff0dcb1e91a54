#pragma once

#include <QStringList>

#include "app/program_starter.h"

// A starter of programs in which nothing really starts, for the scenario runner and the tests.
// It is no part of the program.

namespace mudatron::app {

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
// program as its path followed by its arguments, a document as "open" and its path. Every
// answer is given at once, the desktop's answer about PDF documents included.
class SimulatedProgramStarter final : public ProgramStarter {
 public:
  // Windows, with these program files and folders.
  explicit SimulatedProgramStarter(QStringList existing);
  explicit SimulatedProgramStarter(SimulatedSystem simulated, QString calculatorCommand = {});

  std::uint64_t start(std::u16string_view commandLine) override;
  std::uint64_t startProgram(const QString& path, const QStringList& arguments) override;
  QString findProgram(const QString& name) override;
  bool isFile(const QString& path) override;
  void openDocument(const QString& path, const QString& type, QObject* context,
                    Opened opened) override;
  const QString& lastStarted() const { return lastStarted_; }

 private:
  std::uint64_t started(const QString& what);

  SimulatedSystem simulated_;
  QString lastStarted_;
  std::uint64_t nextTask_ = 1;
};

}  // namespace mudatron::app
