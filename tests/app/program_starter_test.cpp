#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QThread>
#include <QTimer>
#include <functional>
#include <optional>
#include <utility>
#include <vector>

#include "app/program_starter.h"
#include "app/qt_platform.h"
#include "app/testing/simulated_starter.h"
#include "fields/run_error.h"

namespace mudatron::app {
namespace {

// The error number a start raises; 0 when it starts.
int errorOf(const std::function<std::uint64_t()>& start) {
  try {
    EXPECT_NE(start(), 0u);
  } catch (const RunError& error) {
    return error.number();
  }
  return 0;
}

int errorOf(ProgramStarter& starter, std::u16string_view commandLine) {
  return errorOf([&] { return starter.start(commandLine); });
}

// The outcome of opening the catalogue once it has come (ten seconds at the most): 0 when it
// opened, else the error number; nullopt when none came.
std::optional<int> openCatalogue(ProgramStarter& starter) {
  QObject context;
  std::optional<int> outcome;
  starter.openCatalogue(&context, [&outcome](int error) { outcome = error; });
  QDeadlineTimer deadline(10000);
  while (!outcome && !deadline.hasExpired()) {
    QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    if (!outcome) QThread::msleep(10);
  }
  return outcome;
}

const QString kNoApplication = QStringLiteral(
    "No hay ninguna aplicación asociada con el archivo especificado para esta operación.");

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

TEST(StartingTableTest, WindowsRunsTheCommandLinesAsWritten) {
  SimulatedProgramStarter starter(
      {QStringLiteral("C:\\windows\\calc.exe"), QStringLiteral("C:\\ZELMORA\\AcroRd32.exe")});
  EXPECT_EQ(starter.system(), StartingSystem::kWindows);
  EXPECT_NE(starter.startCalculator(), 0u);
  EXPECT_EQ(starter.lastStarted(), QStringLiteral("C:\\windows\\calc.exe"));
  EXPECT_EQ(openCatalogue(starter), 0);
  EXPECT_EQ(starter.lastStarted(),
            QStringLiteral("C:\\ZELMORA\\AcroRd32.exe C:\\ZELMORA\\inicio.pdf"));
}

// A desktop with galculator on PATH and a calculator of its own named by the build.
SimulatedSystem desktopWithCalculators() {
  SimulatedSystem desktop;
  desktop.system = StartingSystem::kDesktop;
  desktop.found = QStringList{QStringLiteral("galculator")};
  desktop.files = QStringList{QStringLiteral("/opt/mis calculadoras/calc")};
  return desktop;
}

TEST(StartingTableTest, TheBuildsCalculatorCommandReplacesTheList) {
  SimulatedProgramStarter named(desktopWithCalculators(),
                                QStringLiteral("\"/opt/mis calculadoras/calc\" --modo  rpn"));
  EXPECT_NE(named.startCalculator(), 0u);
  EXPECT_EQ(named.lastStarted(), QStringLiteral("/opt/mis calculadoras/calc --modo rpn"));

  SimulatedProgramStarter onPath(desktopWithCalculators(), QStringLiteral("galculator -s"));
  EXPECT_NE(onPath.startCalculator(), 0u);
  EXPECT_EQ(onPath.lastStarted(), QStringLiteral("/usr/bin/galculator -s"));

  // A named calculator that is not there is not replaced by one of the list.
  SimulatedProgramStarter missing(desktopWithCalculators(), QStringLiteral("kcalc"));
  EXPECT_EQ(errorOf([&] { return missing.startCalculator(); }), RunError::kFileNotFound);
  EXPECT_EQ(missing.lastStarted(), QString());
}

// Sets environment variables for one test and puts the old values back afterwards.
class ScopedEnvironment {
 public:
  ScopedEnvironment() = default;
  ScopedEnvironment(const ScopedEnvironment&) = delete;
  ScopedEnvironment& operator=(const ScopedEnvironment&) = delete;
  ~ScopedEnvironment() {
    for (auto it = saved_.rbegin(); it != saved_.rend(); ++it) {
      if (it->second) {
        qputenv(it->first.constData(), *it->second);
      } else {
        qunsetenv(it->first.constData());
      }
    }
  }

  void set(const char* name, const QString& value) {
    save(name);
    qputenv(name, value.toLocal8Bit());
  }
  void unset(const char* name) {
    save(name);
    qunsetenv(name);
  }

 private:
  void save(const char* name) {
    saved_.emplace_back(name, qEnvironmentVariableIsSet(name)
                                  ? std::optional<QByteArray>(qgetenv(name))
                                  : std::nullopt);
  }

  std::vector<std::pair<QByteArray, std::optional<QByteArray>>> saved_;
};

// A private desktop for real processes: a folder of programs that is the whole PATH, XDG
// folders of its own and a catalogue folder. The folder of programs holds the fixtures each
// test writes, and links to xdg-utils and to the shell tools that it and the fixtures use: no
// program of the machine (a calculator, a browser that xdg-open falls back on) can start. The
// variables that name a desktop environment are cleared, so that xdg-open works in its generic
// mode and reads this desktop's mimeapps.list.
class RealDesktopTest : public testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(root_.isValid());
    for (const char* folder : {"bin", "data/applications", "config", "system", "catalogo"}) {
      ASSERT_TRUE(QDir(root_.path()).mkpath(QString::fromLatin1(folder)));
    }
    for (const char* tool :
         {"xdg-open", "xdg-mime", "sh",    "awk",      "basename", "cat",   "cut",   "dirname",
          "env",      "file",     "grep",  "egrep",    "head",     "id",    "ls",    "mkdir",
          "mv",       "printf",   "pwd",   "readlink", "realpath", "rm",    "sed",   "sleep",
          "sort",     "tail",     "touch", "tr",       "uname",    "which", "whoami"}) {
      const QString name = QString::fromLatin1(tool);
      const QString found = QStandardPaths::findExecutable(name);
      if (!found.isEmpty()) {
        ASSERT_TRUE(QFile::link(found, path("bin/" + name)));
      }
    }
    environment_.set("PATH", path("bin"));
    environment_.set("XDG_DATA_HOME", path("data"));
    environment_.set("XDG_CONFIG_HOME", path("config"));
    environment_.set("XDG_DATA_DIRS", path("system"));
    environment_.set("XDG_CONFIG_DIRS", path("system"));
    for (const char* name : {"XDG_CURRENT_DESKTOP", "DESKTOP_SESSION", "KDE_FULL_SESSION",
                             "GNOME_DESKTOP_SESSION_ID", "MATE_DESKTOP_SESSION_ID",
                             "LXQT_SESSION_CONFIG", "DBUS_SESSION_BUS_ADDRESS", "BROWSER"}) {
      environment_.unset(name);
    }
    // xdg-open asks for the desktop's application only when there is a display to show it on.
    if (qEnvironmentVariableIsEmpty("DISPLAY") && qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY")) {
      environment_.set("DISPLAY", QStringLiteral(":0"));
    }
  }

  QString path(const QString& relative) const { return root_.filePath(relative); }
  QString path(const char* relative) const { return path(QString::fromUtf8(relative)); }

  // Writes an executable fixture program that writes its arguments, one a line, into `marker`.
  void writeProgram(const QString& program, const QString& marker) {
    QFile file(program);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(QStringLiteral("#!/bin/sh\n"
                              "printf '%s\\n' \"$@\" > '%1.part'\n"
                              "mv '%1.part' '%1'\n")
                   .arg(marker)
                   .toUtf8());
    file.close();
    ASSERT_TRUE(file.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
  }

  // The lines a fixture program wrote into `marker`, once it has written them (ten seconds at
  // the most); nullopt when it never did.
  static std::optional<QStringList> waitForMarker(const QString& marker) {
    QDeadlineTimer deadline(10000);
    while (!QFile::exists(marker)) {
      if (deadline.hasExpired()) return std::nullopt;
      QCoreApplication::processEvents();
      QThread::msleep(20);
    }
    QFile file(marker);
    if (!file.open(QIODevice::ReadOnly)) return std::nullopt;
    return QString::fromUtf8(file.readAll()).split(u'\n', Qt::SkipEmptyParts);
  }

  SystemProgramStarter starter(const QString& calculatorCommand = {}) {
    return SystemProgramStarter(StartingSystem::kDesktop, {calculatorCommand, path("catalogo")});
  }

  // Registers a fixture program as the desktop's application for PDF documents.
  void registerPdfApplication(const QString& marker) {
    writeProgram(path("bin/visor-pdf"), marker);
    QFile entry(path("data/applications/mudatron-prueba-visor.desktop"));
    ASSERT_TRUE(entry.open(QIODevice::WriteOnly));
    entry.write(QStringLiteral("[Desktop Entry]\n"
                               "Type=Application\n"
                               "Name=Visor de prueba\n"
                               "Exec=%1 %f\n"
                               "MimeType=application/pdf;\n")
                    .arg(path("bin/visor-pdf"))
                    .toUtf8());
    entry.close();
    QFile defaults(path("config/mimeapps.list"));
    ASSERT_TRUE(defaults.open(QIODevice::WriteOnly));
    defaults.write("[Default Applications]\napplication/pdf=mudatron-prueba-visor.desktop\n");
  }

  void writeCatalogue() {
    QFile document(path("catalogo/inicio.pdf"));
    ASSERT_TRUE(document.open(QIODevice::WriteOnly));
    document.write("%PDF-1.4\n%\xe2\xe3\xcf\xd3\n1 0 obj << /Type /Catalog >> endobj\n%%EOF\n");
  }

  // Qt's offscreen and minimal platforms leave documents unopened; a real one hands them to
  // the desktop.
  static bool hasDesktopServices() {
    const QString platform = QGuiApplication::platformName();
    return platform != u"offscreen" && platform != u"minimal";
  }

  QTemporaryDir root_;
  ScopedEnvironment environment_;
};

TEST_F(RealDesktopTest, TheCalculatorCommandStartsTheFirstCalculatorOnPath) {
  // xcalc stands later in the list than galculator, whatever the order of PATH.
  writeProgram(path("bin/xcalc"), path("xcalc-started"));
  writeProgram(path("bin/galculator"), path("galculator-started"));
  SystemProgramStarter system = starter();
  EXPECT_NE(system.startCalculator(), 0u);
  const std::optional<QStringList> arguments = waitForMarker(path("galculator-started"));
  ASSERT_TRUE(arguments) << "galculator was not started";
  EXPECT_TRUE(arguments->isEmpty());
  EXPECT_FALSE(QFile::exists(path("xcalc-started")));
  // Chosen again, it starts another calculator.
  ASSERT_TRUE(QFile::remove(path("galculator-started")));
  EXPECT_NE(system.startCalculator(), 0u);
  EXPECT_TRUE(waitForMarker(path("galculator-started")));
}

TEST_F(RealDesktopTest, TheBuildsCalculatorCommandGetsItsArgumentsWithoutAShell) {
  writeProgram(path("bin/mi-calculadora"), path("started"));
  SystemProgramStarter system = starter(QStringLiteral("mi-calculadora --modo $HOME;ls *"));
  EXPECT_NE(system.startCalculator(), 0u);
  const std::optional<QStringList> arguments = waitForMarker(path("started"));
  ASSERT_TRUE(arguments) << "the named calculator was not started";
  EXPECT_EQ(*arguments, (QStringList{QStringLiteral("--modo"), QStringLiteral("$HOME;ls"),
                                     QStringLiteral("*")}));
}

TEST_F(RealDesktopTest, NoCalculatorOnPathIsAMissingFile) {
  environment_.set("PATH", path("bin"));
  writeProgram(path("bin/calculadora-desconocida"), path("started"));
  SystemProgramStarter system = starter();
  EXPECT_EQ(errorOf([&] { return system.startCalculator(); }), RunError::kFileNotFound);
  SystemProgramStarter named = starter(path("bin/calc-ausente"));
  EXPECT_EQ(errorOf([&] { return named.startCalculator(); }), RunError::kFileNotFound);
}

TEST_F(RealDesktopTest, ACalculatorThatCannotRunIsAFailedStart) {
  writeProgram(path("bin/calculadora"), path("started"));
  ASSERT_TRUE(QFile::setPermissions(path("bin/calculadora"), QFile::ReadOwner));
  SystemProgramStarter named = starter(path("bin/calculadora"));
  const int error = errorOf([&] { return named.startCalculator(); });
  EXPECT_EQ(errorDescription(error),
            QStringLiteral("Llamada a procedimiento o argumento no válidos"));
}

TEST_F(RealDesktopTest, TheCatalogueOpensInTheDesktopsPdfApplication) {
  if (!hasDesktopServices()) {
    GTEST_SKIP() << "the platform " << qPrintable(QGuiApplication::platformName())
                 << " opens no documents; this test runs under Xvfb (app.desktop_services)";
  }
  ASSERT_FALSE(QStandardPaths::findExecutable(QStringLiteral("xdg-open")).isEmpty())
      << "xdg-open (package xdg-utils) opens documents on this desktop";
  registerPdfApplication(path("opened"));
  writeCatalogue();
  SystemProgramStarter system = starter();
  EXPECT_EQ(openCatalogue(system), 0);
  const std::optional<QStringList> arguments = waitForMarker(path("opened"));
  ASSERT_TRUE(arguments) << "the PDF application was not started";
  EXPECT_EQ(*arguments, QStringList{path("catalogo/inicio.pdf")});
}

TEST_F(RealDesktopTest, AMissingCatalogueIsAMissingFile) {
  registerPdfApplication(path("opened"));
  SystemProgramStarter system = starter();
  EXPECT_EQ(openCatalogue(system), RunError::kFileNotFound);
  QThread::msleep(200);
  EXPECT_FALSE(QFile::exists(path("opened")));
}

TEST_F(RealDesktopTest, ADesktopWithoutPdfApplicationIsReported) {
  writeCatalogue();
  SystemProgramStarter system = starter();
  const std::optional<int> error = openCatalogue(system);
  ASSERT_TRUE(error);
  EXPECT_EQ(errorDescription(*error), kNoApplication);
}

// The desktop is asked whether it opens PDF documents without waiting for its answer: the
// event loop goes on meanwhile, and the answer, when it comes, decides. Here the question
// (a stand-in for xdg-mime) answers only once the test lets it.
TEST_F(RealDesktopTest, TheDesktopsAnswerIsAwaitedWithoutBlocking) {
  QFile query(path("bin/xdg-mime"));
  ASSERT_TRUE(query.remove());
  ASSERT_TRUE(query.open(QIODevice::WriteOnly));
  query.write(QStringLiteral("#!/bin/sh\n"
                             "touch '%1'\n"
                             "while [ ! -e '%2' ]; do sleep 0.05; done\n"
                             "echo\n")
                  .arg(path("asked"), path("answer"))
                  .toUtf8());
  query.close();
  ASSERT_TRUE(query.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
  writeCatalogue();
  SystemProgramStarter system = starter();
  QObject context;
  std::optional<int> outcome;
  system.openCatalogue(&context, [&outcome](int error) { outcome = error; });
  EXPECT_FALSE(outcome) << "the outcome came before the desktop answered";
  // The question runs while the event loop goes on.
  ASSERT_TRUE(waitForMarker(path("asked"))) << "the desktop was not asked";
  int turns = 0;
  QTimer::singleShot(0, &context, [&turns] { ++turns; });
  QCoreApplication::processEvents();
  EXPECT_EQ(turns, 1);
  EXPECT_FALSE(outcome);
  QFile answer(path("answer"));
  ASSERT_TRUE(answer.open(QIODevice::WriteOnly));
  answer.close();
  QDeadlineTimer deadline(10000);
  while (!outcome && !deadline.hasExpired())
    QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
  ASSERT_TRUE(outcome) << "no outcome once the desktop answered";
  EXPECT_EQ(errorDescription(*outcome), kNoApplication);  // it answered: no application
}

// The question goes with the window that asked: closed before the answer, nothing is called.
TEST_F(RealDesktopTest, NoOutcomeComesOnceTheAskerIsGone) {
  QFile query(path("bin/xdg-mime"));
  ASSERT_TRUE(query.remove());
  ASSERT_TRUE(query.open(QIODevice::WriteOnly));
  query.write("#!/bin/sh\nexec sleep 30\n");
  query.close();
  ASSERT_TRUE(query.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
  writeCatalogue();
  SystemProgramStarter system = starter();
  bool called = false;
  {
    QObject context;
    system.openCatalogue(&context, [&called](int) { called = true; });
    QCoreApplication::processEvents();
  }
  QCoreApplication::processEvents(QEventLoop::AllEvents, 100);
  EXPECT_FALSE(called);
}

}  // namespace
}  // namespace mudatron::app
