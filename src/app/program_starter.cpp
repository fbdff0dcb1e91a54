#include "program_starter.h"

#include <QCoreApplication>
#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QTimer>
#include <QUrl>
#include <array>
#include <memory>

#include "fields/run_error.h"
#include "qt_platform.h"
#include "starter_places.h"
#include "view/command_line.h"

namespace mudatron::app {

QStringList argumentsOf(const view::CommandLine& command) {
  QStringList arguments;
  for (const std::u16string& argument : command.argumentList()) arguments << toQString(argument);
  return arguments;
}

namespace {

// The calculator and the catalogue, system by system.
//
// Windows: these command lines, run as written.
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

// How long the desktop may take to say whether it opens PDF documents.
constexpr int kDesktopAnswerMs = 5000;

// A question put to another program for an object (the window) whose child it is. When that
// object goes, the question goes with it, quietly: QProcess would otherwise report the end it
// forces on the program while being destroyed, to an asker that is being destroyed too.
class Question final : public QProcess {
 public:
  using QProcess::QProcess;
  ~Question() override {
    blockSignals(true);
    if (state() != NotRunning) {
      kill();
      waitForFinished(1000);
    }
  }
};

// Hands a document to the desktop's opener (Qt's desktop services). The opener starts on its
// own and tells nothing more.
int handToDesktop(const QString& path) {
  return QDesktopServices::openUrl(QUrl::fromLocalFile(path)) ? 0 : RunError::kNoApplication;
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
  if (system_ == StartingSystem::kWindows) return start(view::kCalculatorCommand);
  if (!places_.calculatorCommand.isEmpty()) {
    const view::CommandLine command = view::splitCommandLine(toU16(places_.calculatorCommand));
    const QString path = findProgram(toQString(command.program));
    if (path.isEmpty()) throw RunError(RunError::kFileNotFound);
    return startProgram(path, argumentsOf(command));
  }
  for (const char16_t* name : kDesktopCalculators) {
    const QString path = findProgram(QString::fromUtf16(name));
    if (!path.isEmpty()) return startProgram(path, {});
  }
  throw RunError(RunError::kFileNotFound);
}

void ProgramStarter::openCatalogue(QObject* context, Opened opened) {
  if (system_ == StartingSystem::kWindows) {
    int error = 0;
    try {
      start(view::kCatalogueCommand);
    } catch (const RunError& failure) {
      error = failure.number();
    }
    opened(error);
    return;
  }
  const QString document = QDir(places_.catalogueFolder).filePath(toQString(kCatalogueDocument));
  if (!isFile(document)) {
    opened(RunError::kFileNotFound);
    return;
  }
  openDocument(document, toQString(kCatalogueType), context, std::move(opened));
}

std::uint64_t SystemProgramStarter::start(std::u16string_view commandLine) {
  const view::CommandLine command = view::splitCommandLine(commandLine);
  const QString program = toQString(command.program);
  if (!QFileInfo(program).isFile()) {
    const QString folder = toQString(view::folderOf(command.program));
    const bool folderExists = folder.isEmpty() || QFileInfo(folder).isDir();
    throw RunError(folderExists ? RunError::kFileNotFound : RunError::kPathNotFound);
  }
  return startProgram(program, argumentsOf(command));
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

void SystemProgramStarter::openDocument(const QString& path, const QString& type, QObject* context,
                                        Opened opened) {
  // Qt's desktop services hand the document to the desktop's opener and cannot tell when
  // nothing opens it, so the desktop is asked first. Unknown (no xdg-mime, no answer, a
  // failed question) counts as yes.
  const QString query = QStandardPaths::findExecutable(QStringLiteral("xdg-mime"));
  if (query.isEmpty()) {
    opened(handToDesktop(path));
    return;
  }
  auto* process = new Question(context);
  process->setStandardErrorFile(QProcess::nullDevice());
  auto answered = std::make_shared<bool>(false);
  // Called once, with the desktop's answer: whether it has an application for the type.
  auto answer = [process, answered, path, opened = std::move(opened)](bool hasApplication) {
    if (*answered) return;
    *answered = true;
    if (process->state() != QProcess::NotRunning) process->kill();  // no answer in time
    process->deleteLater();
    opened(hasApplication ? handToDesktop(path) : RunError::kNoApplication);
  };
  QObject::connect(process, &QProcess::finished, process,
                   [process, answer](int code, QProcess::ExitStatus status) {
                     if (status != QProcess::NormalExit || code != 0) return answer(true);
                     answer(!process->readAllStandardOutput().trimmed().isEmpty());
                   });
  QObject::connect(process, &QProcess::errorOccurred, process,
                   [answer](QProcess::ProcessError error) {
                     if (error == QProcess::FailedToStart || error == QProcess::Crashed) {
                       answer(true);
                     }
                   });
  QTimer::singleShot(kDesktopAnswerMs, process, [answer] { answer(true); });
  process->start(query, {QStringLiteral("query"), QStringLiteral("default"), type});
}

QString errorDescription(int number) {
  const std::string_view text = mudatron::errorDescription(number);
  if (text.empty()) return QStringLiteral("Error %1").arg(number);
  return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

}  // namespace mudatron::app
