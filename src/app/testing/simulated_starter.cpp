#include "simulated_starter.h"

#include <QFileInfo>

#include "app/qt_platform.h"
#include "fields/run_error.h"
#include "view/command_line.h"

namespace mudatron::app {

SimulatedProgramStarter::SimulatedProgramStarter(QStringList existing)
    : SimulatedProgramStarter([&existing] {
        SimulatedSystem windows;
        windows.existing = std::move(existing);
        return windows;
      }()) {}

SimulatedProgramStarter::SimulatedProgramStarter(SimulatedSystem simulated,
                                                 QString calculatorCommand)
    : ProgramStarter(simulated.system, {std::move(calculatorCommand), simulated.catalogueFolder}),
      simulated_(std::move(simulated)) {}

std::uint64_t SimulatedProgramStarter::started(const QString& what) {
  lastStarted_ = what;
  return nextTask_++;
}

std::uint64_t SimulatedProgramStarter::start(std::u16string_view commandLine) {
  const view::CommandLine command = view::splitCommandLine(commandLine);
  const QStringList& existing = simulated_.existing;
  if (existing.contains(toQString(command.program), Qt::CaseInsensitive)) {
    return started(toQString(commandLine));
  }
  const QString folder = toQString(view::folderOf(command.program));
  const bool folderListed =
      !folder.isEmpty() && (existing.contains(folder, Qt::CaseInsensitive) ||
                            existing.contains(folder.chopped(1), Qt::CaseInsensitive));
  throw RunError(folderListed ? RunError::kFileNotFound : RunError::kPathNotFound);
}

std::uint64_t SimulatedProgramStarter::startProgram(const QString& path,
                                                    const QStringList& arguments) {
  if (simulated_.failing.contains(QFileInfo(path).fileName()))
    throw RunError(RunError::kInvalidCall);
  return started((QStringList(path) + arguments).join(u' '));
}

QString SimulatedProgramStarter::findProgram(const QString& name) {
  if (name.contains(u'/')) return simulated_.files.contains(name) ? name : QString();
  return simulated_.found.contains(name) ? QStringLiteral("/usr/bin/") + name : QString();
}

bool SimulatedProgramStarter::isFile(const QString& path) {
  return simulated_.files.contains(path);
}

void SimulatedProgramStarter::openDocument(const QString& path, const QString& type, QObject*,
                                           Opened opened) {
  if (type == u"application/pdf" && !simulated_.pdfApplication) {
    opened(RunError::kNoApplication);
    return;
  }
  started(QStringLiteral("open ") + path);
  opened(0);
}

}  // namespace mudatron::app
