#include "program_starter.h"

#include <QCoreApplication>
#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QUrl>
#include <array>

#include "fields/run_error.h"
#include "qt_platform.h"
#include "starter_places.h"

namespace mudatron::app {

namespace {

// The calculator and the catalogue, system by system.
//
// Windows: these command lines, run as written.
constexpr std::u16string_view kWindowsCalculator = u"C:\\windows\\calc.exe";
constexpr std::u16string_view kWindowsCatalogue =
    u"C:\\ZELMORA\\AcroRd32.exe C:\\ZELMORA\\inicio.pdf";
//
// Other desktops: the first of these calculators found on PATH, those that belong to no
// desktop first, then those of GNOME, KDE and MATE, then the X calculator every X system can
// have (unless the build names a calculator command line of its own); and the catalogue
// document in the catalogue folder, opened with the desktop's application for PDF documents.
constexpr std::array<const char16_t*, 8> kDesktopCalculators{
    u"galculator",       u"qalculate-gtk", u"qalculate-qt", u"speedcrunch",
    u"gnome-calculator", u"kcalc",         u"mate-calc",    u"xcalc",
};
constexpr std::u16string_view kCatalogueDocument = u"inicio.pdf";
constexpr std::u16string_view kCatalogueType = u"application/pdf";

// Asks the desktop (through xdg-utils, where it is installed) whether an application opens
// documents of `mimeType`: Qt's desktop services hand the document to the desktop's opener
// and cannot tell when nothing opens it. Unknown (no xdg-mime, or no answer) counts as yes.
bool desktopOpens(const QString& mimeType) {
  const QString query = QStandardPaths::findExecutable(QStringLiteral("xdg-mime"));
  if (query.isEmpty()) return true;
  QProcess process;
  process.setStandardErrorFile(QProcess::nullDevice());
  process.start(query, {QStringLiteral("query"), QStringLiteral("default"), mimeType});
  if (!process.waitForFinished(5000)) {
    process.kill();
    process.waitForFinished(1000);
    return true;
  }
  if (process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0) return true;
  return !process.readAllStandardOutput().trimmed().isEmpty();
}

}  // namespace

StartingSystem hostSystem() {
#ifdef Q_OS_WIN
  return StartingSystem::kWindows;
#else
  return StartingSystem::kDesktop;
#endif
}

DesktopPlaces configuredPlaces() {
  // MUDATRON_CATALOGUE_DIR is either absolute or relative to the folder of the executable.
  const QString folder = QStringLiteral(MUDATRON_CATALOGUE_DIR);
  return {QStringLiteral(MUDATRON_CALCULATOR_COMMAND),
          QDir::isAbsolutePath(folder)
              ? QDir::cleanPath(folder)
              : QDir::cleanPath(QCoreApplication::applicationDirPath() + u'/' + folder)};
}

std::uint64_t ProgramStarter::startCalculator() {
  if (system_ == StartingSystem::kWindows) return start(kWindowsCalculator);
  if (!places_.calculatorCommand.isEmpty()) {
    const CommandLine command = splitCommandLine(toU16(places_.calculatorCommand));
    const QString path = findProgram(command.program);
    if (path.isEmpty()) throw RunError(RunError::kFileNotFound);
    return startProgram(path, command.arguments);
  }
  for (const char16_t* name : kDesktopCalculators) {
    const QString path = findProgram(QString::fromUtf16(name));
    if (!path.isEmpty()) return startProgram(path, {});
  }
  throw RunError(RunError::kFileNotFound);
}

std::uint64_t ProgramStarter::openCatalogue() {
  if (system_ == StartingSystem::kWindows) return start(kWindowsCatalogue);
  const QString document = QDir(places_.catalogueFolder).filePath(toQString(kCatalogueDocument));
  if (!isFile(document)) throw RunError(RunError::kFileNotFound);
  return openDocument(document, toQString(kCatalogueType));
}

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
  return startProgram(command.program, command.arguments);
}

std::uint64_t SystemProgramStarter::startProgram(const QString& path,
                                                 const QStringList& arguments) {
  qint64 pid = 0;
  if (!QProcess::startDetached(path, arguments, QString(), &pid) || pid <= 0) {
    throw RunError(RunError::kInvalidCall);  // there, but not a program this system can run
  }
  return static_cast<std::uint64_t>(pid);
}

QString SystemProgramStarter::findProgram(const QString& name) {
  if (name.isEmpty()) return {};
  if (name.contains(u'/')) {
    const QFileInfo file(name);
    return file.isFile() ? file.absoluteFilePath() : QString();
  }
  return QStandardPaths::findExecutable(name);
}

bool SystemProgramStarter::isFile(const QString& path) { return QFileInfo(path).isFile(); }

std::uint64_t SystemProgramStarter::openDocument(const QString& path, const QString& type) {
  if (!desktopOpens(type) || !QDesktopServices::openUrl(QUrl::fromLocalFile(path))) {
    throw RunError(RunError::kNoApplication);
  }
  static std::uint64_t opened = 0;
  return ++opened;  // the desktop's opener tells no process of its own
}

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
  const CommandLine command = splitCommandLine(commandLine);
  const QStringList& existing = simulated_.existing;
  if (existing.contains(command.program, Qt::CaseInsensitive)) {
    return started(toQString(commandLine));
  }
  const QString folder = folderOf(command.program);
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

std::uint64_t SimulatedProgramStarter::openDocument(const QString& path, const QString& type) {
  if (type == toQString(kCatalogueType) && !simulated_.pdfApplication) {
    throw RunError(RunError::kNoApplication);
  }
  return started(QStringLiteral("open ") + path);
}

QString errorDescription(int number) {
  const std::string_view text = mudatron::errorDescription(number);
  if (text.empty()) return QStringLiteral("Error %1").arg(number);
  return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

}  // namespace mudatron::app
