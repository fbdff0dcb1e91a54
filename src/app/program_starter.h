#pragma once

#include <QStringList>
#include <cstdint>
#include <functional>
#include <string_view>

#include "view/command_line.h"

class QObject;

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
// Every start returns a non-zero task identifier or raises RunError: 53 when the program or
// document is not there, 76 when a Windows program's folder is not there either, another
// number for a start that failed. Opening a document may need the desktop's answer, which the
// program does not wait for: its outcome comes back through a callback.
class ProgramStarter {
 public:
  // The outcome of opening the catalogue: 0 when it opened, else a RunError number.
  using Opened = std::function<void(int error)>;

  ProgramStarter(StartingSystem system, DesktopPlaces places)
      : system_(system), places_(std::move(places)) {}
  virtual ~ProgramStarter() = default;

  std::uint64_t startCalculator();
  // Calls `opened` once it is known whether the catalogue opened: before returning when that
  // is known at once, else later from the event loop; never once `context` is destroyed.
  void openCatalogue(QObject* context, Opened opened);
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
  // Opens a document with the desktop's application for its type (a MIME type), then calls
  // `opened` as openCatalogue() does.
  virtual void openDocument(const QString& path, const QString& type, QObject* context,
                            Opened opened) = 0;

 private:
  StartingSystem system_;
  DesktopPlaces places_;
};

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
  // Asks the desktop (xdg-mime, where xdg-utils is installed) whether an application opens
  // documents of `type`, without waiting for the answer; a desktop that does not answer
  // within five seconds counts as one that does.
  void openDocument(const QString& path, const QString& type, QObject* context,
                    Opened opened) override;
};

// The arguments of a command line, one by one.
QStringList argumentsOf(const view::CommandLine& command);

// The platform's description of an error number, in Spanish, as a message box shows it.
QString errorDescription(int number);

}  // namespace mudatron::app
