#include "program_starter.h"

#include <QDir>
#include <QFileInfo>
#include <QProcess>

#include "fields/run_error.h"
#include "qt_platform.h"

namespace mudatron::app {

CommandLine splitCommandLine(std::u16string_view commandLine) {
  const QString line = toQString(commandLine).trimmed();
  CommandLine result;
  qsizetype rest = 0;
  if (line.startsWith(u'"')) {
    const qsizetype close = line.indexOf(u'"', 1);
    result.program = line.mid(1, close < 0 ? -1 : close - 1);
    rest = close < 0 ? line.size() : close + 1;
  } else {
    const qsizetype blank = line.indexOf(u' ');
    result.program = line.left(blank < 0 ? line.size() : blank);
    rest = blank < 0 ? line.size() : blank;
  }
  result.arguments = line.mid(rest).split(u' ', Qt::SkipEmptyParts);
  return result;
}

QString folderOf(const QString& program) {
  const qsizetype separator = std::max(program.lastIndexOf(u'\\'), program.lastIndexOf(u'/'));
  return separator < 0 ? QString() : program.left(separator + 1);
}

std::uint64_t SystemProgramStarter::start(std::u16string_view commandLine) {
  const CommandLine command = splitCommandLine(commandLine);
  if (!QFileInfo(command.program).isFile()) {
    const QString folder = folderOf(command.program);
    const bool folderExists = folder.isEmpty() || QFileInfo(folder).isDir();
    throw RunError(folderExists ? RunError::kFileNotFound : RunError::kPathNotFound);
  }
  qint64 pid = 0;
  if (!QProcess::startDetached(command.program, command.arguments, QString(), &pid) || pid <= 0) {
    throw RunError(RunError::kInvalidCall);  // there, but not a program this system can run
  }
  return static_cast<std::uint64_t>(pid);
}

std::uint64_t SimulatedProgramStarter::start(std::u16string_view commandLine) {
  const CommandLine command = splitCommandLine(commandLine);
  if (existing_.contains(command.program, Qt::CaseInsensitive)) {
    lastStarted_ = toQString(commandLine);
    return nextTask_++;
  }
  const QString folder = folderOf(command.program);
  const bool folderListed =
      !folder.isEmpty() && (existing_.contains(folder, Qt::CaseInsensitive) ||
                            existing_.contains(folder.chopped(1), Qt::CaseInsensitive));
  throw RunError(folderListed ? RunError::kFileNotFound : RunError::kPathNotFound);
}

QString errorDescription(int number) {
  const std::string_view text = mudatron::errorDescription(number);
  if (text.empty()) return QStringLiteral("Error %1").arg(number);
  return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

}  // namespace mudatron::app
