// mudatron-scenario [--shots DIR] [--only TITLE] FILE...
//
// Runs every scenario of every file on a freshly created window and prints one line per
// scenario (`ok TITLE`, or `FAIL TITLE` and the place and reason of the failure), then
// `N passed, N failed`. Exits with 0 only when none failed. With `--only TITLE`, only the
// scenarios of that title run; none of that title in the files is a failure.

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QTextStream>
#include <cstdio>

#include "app/form1.h"
#include "scenario.h"
#include "scenario_runner.h"

namespace {

using mudatron::scenario::Outcome;

QtMessageHandler defaultHandler = nullptr;

// The offscreen platform says this for every window it shows; it tells nothing about the
// program and would bury the messages that do.
void messageHandler(QtMsgType type, const QMessageLogContext& context, const QString& message) {
  if (message == u"This plugin does not support propagateSizeHints()") return;
  if (defaultHandler != nullptr) defaultHandler(type, context, message);
}

struct Tally {
  int passed = 0;
  int failed = 0;
};

void report(QTextStream& out, Tally& tally, const QString& title, const QString& file,
            const Outcome& outcome) {
  if (outcome.passed) {
    out << "ok " << title << Qt::endl;
    ++tally.passed;
    return;
  }
  out << "FAIL " << title << '\n' << "  " << file;
  if (outcome.line > 0) out << ':' << outcome.line;
  out << ": " << QString::fromStdString(outcome.message) << Qt::endl;
  ++tally.failed;
}

void runFile(QTextStream& out, Tally& tally, const QString& path, const QString& shots,
             const QString& only) {
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) {
    report(out, tally, path, path, {false, 0, "cannot read: " + file.errorString().toStdString()});
    return;
  }
  const auto parsed = mudatron::scenario::parseScenarios(file.readAll().toStdString());
  if (parsed.malformed) {
    report(out, tally, path, path, {false, parsed.malformed->line, parsed.malformed->message});
  } else if (parsed.scenarios.empty()) {
    report(out, tally, path, path, {false, 1, "no scenario in the file"});
  }
  for (const mudatron::scenario::Scenario& scenario : parsed.scenarios) {
    const QString title = QString::fromStdString(scenario.title);
    if (!only.isNull() && title != only) continue;
    report(out, tally, title, path, mudatron::scenario::runScenario(scenario, shots));
  }
}

}  // namespace

int main(int argc, char* argv[]) {
  // Scenarios run unseen unless a platform is asked for.
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  defaultHandler = qInstallMessageHandler(messageHandler);
  QApplication application(argc, argv);
  QApplication::setQuitOnLastWindowClosed(false);  // `menu Salir` must not end the run
  mudatron::app::Form1::setUpApplication();

  QStringList arguments = QApplication::arguments().mid(1);
  QString shots;
  QString only;
  while (arguments.size() >= 2 &&
         (arguments.front() == u"--shots" || arguments.front() == u"--only")) {
    (arguments.front() == u"--shots" ? shots : only) = arguments.at(1);
    arguments.remove(0, 2);
  }
  if (!shots.isEmpty() && !QDir().mkpath(shots)) {
    std::fprintf(stderr, "mudatron-scenario: cannot create %s\n", qPrintable(shots));
    return 2;
  }
  if (arguments.isEmpty() || arguments.front().startsWith(u"--")) {
    std::fprintf(stderr, "usage: mudatron-scenario [--shots DIR] [--only TITLE] FILE...\n");
    return 2;
  }

  QTextStream out(stdout);
  Tally tally;
  for (const QString& path : arguments) runFile(out, tally, path, shots, only);
  if (!only.isNull() && tally.passed + tally.failed == 0) {
    out << "FAIL " << only << Qt::endl << "  no scenario of that title in the files" << Qt::endl;
    ++tally.failed;
  }
  out << tally.passed << " passed, " << tally.failed << " failed" << Qt::endl;
  return tally.failed == 0 ? 0 : 1;
}
