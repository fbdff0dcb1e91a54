// scenario-json FILE...
//
// Prints what the scenario files say, as read by the scenario parser, as one JSON document:
// the form in which other runners (scripts/web-scenario, which plays them in a browser) take
// them, so that every runner reads the same language through the same parser.
//
//   {"files": [{"path": ..., "malformed": {"line": N, "message": ...} | null,
//               "scenarios": [{"title", "line", "decimal", "grouping", "currency",
//                              "desktopOnly", "malformed", "commands": [{"op", "line", ...}]}]}]}
//
// `desktopOnly` marks a scenario that starts programs (simulated by `exists`, `platform`,
// `found`, `document` or `no-pdf-application` lines, or checked by `expect started`).
// Exits with 2 when a file cannot be read.

#include <QCoreApplication>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <array>
#include <cstdio>

#include "scenario.h"

namespace {

using mudatron::scenario::Answer;
using mudatron::scenario::Command;
using mudatron::scenario::Op;
using mudatron::scenario::Problem;
using mudatron::scenario::Scenario;

QString q(const std::string& text) { return QString::fromStdString(text); }

// An empty list gives an empty array, never null, so a reader can loop over `names` without
// testing it first.
QJsonArray strings(const std::vector<std::string>& list) {
  QJsonArray array;
  for (const std::string& each : list) array.append(q(each));
  return array;
}

// These words are what the runners match on, so changing one breaks its readers. Checks carry the
// `expect-` prefix, which keeps the action `focus` apart from the check `expect-focus`. The switch
// has no default, so that a compiler with switch warnings on can point out an Op added without a
// word here.
QString opName(Op op) {
  switch (op) {
    case Op::kRegional:
      return QStringLiteral("regional");
    case Op::kExists:
      return QStringLiteral("exists");
    case Op::kTab:
      return QStringLiteral("tab");
    case Op::kBacktab:
      return QStringLiteral("backtab");
    case Op::kFocus:
      return QStringLiteral("focus");
    case Op::kClick:
      return QStringLiteral("click");
    case Op::kType:
      return QStringLiteral("type");
    case Op::kKey:
      return QStringLiteral("key");
    case Op::kSelect:
      return QStringLiteral("select");
    case Op::kPaste:
      return QStringLiteral("paste");
    case Op::kPage:
      return QStringLiteral("page");
    case Op::kMenu:
      return QStringLiteral("menu");
    case Op::kAnswer:
      return QStringLiteral("answer");
    case Op::kShot:
      return QStringLiteral("shot");
    case Op::kExpectText:
      return QStringLiteral("expect-text");
    case Op::kExpectFocus:
      return QStringLiteral("expect-focus");
    case Op::kExpectMarked:
      return QStringLiteral("expect-marked");
    case Op::kExpectSelection:
      return QStringLiteral("expect-selection");
    case Op::kExpectBase:
      return QStringLiteral("expect-base");
    case Op::kExpectPage:
      return QStringLiteral("expect-page");
    case Op::kExpectDialogs:
      return QStringLiteral("expect-dialogs");
    case Op::kExpectDialogText:
      return QStringLiteral("expect-dialog-text");
    case Op::kExpectBeeps:
      return QStringLiteral("expect-beeps");
    case Op::kExpectNumLock:
      return QStringLiteral("expect-numlock");
    case Op::kExpectEnabled:
      return QStringLiteral("expect-enabled");
    case Op::kExpectStarted:
      return QStringLiteral("expect-started");
    case Op::kExpectClosed:
      return QStringLiteral("expect-closed");
  }
  return QStringLiteral("unknown");
}

// kButton is also the default of Command::answer, so a command that sets no answer is written with
// `button` as well. The word means something only together with the command's op.
QString answerName(Answer answer) {
  switch (answer) {
    case Answer::kButton:
      return QStringLiteral("button");
    case Answer::kEnter:
      return QStringLiteral("enter");
    case Answer::kSpace:
      return QStringLiteral("space");
    case Answer::kEscape:
      return QStringLiteral("escape");
    case Answer::kCloseBox:
      return QStringLiteral("closebox");
  }
  return QStringLiteral("button");
}

// The key is written in both cases: null when everything could be read, otherwise an object with
// the line and the message. A reader tests the value, not the presence of the key.
QJsonValue problem(const std::optional<Problem>& problem) {
  if (!problem) return QJsonValue::Null;
  return QJsonObject{{QStringLiteral("line"), problem->line},
                     {QStringLiteral("message"), q(problem->message)}};
}

// Every member is written whatever the op is, so all commands have the same shape. Those the op
// does not use hold their defaults: a `tab` command also carries length 0, yes true and answer
// `button`. A reader has to pick by `op`.
QJsonObject command(const Command& command) {
  QJsonObject object{
      {QStringLiteral("op"), opName(command.op)},
      {QStringLiteral("line"), command.line},
      {QStringLiteral("name"), q(command.name)},
      {QStringLiteral("text"), q(command.text)},
      {QStringLiteral("names"), strings(command.names)},
      {QStringLiteral("count"), command.count},
      {QStringLiteral("length"), command.length},
      {QStringLiteral("yes"), command.yes},
      {QStringLiteral("answer"), answerName(command.answer)},
  };
  // Null stands both for `expect base ... unset` and for a command that has no value at all; the
  // op tells them apart. A base of 0 is written as 0, because the test is on the optional and not
  // on its number.
  object.insert(QStringLiteral("value"),
                command.value ? QJsonValue(*command.value) : QJsonValue(QJsonValue::Null));
  return object;
}

// The lists of the simulated system are not written out, and `desktopOnly` alone stands for them.
// `failing` needs no test here, as its programs are also in `found`.
QJsonObject scenario(const Scenario& scenario) {
  bool desktopOnly = !scenario.exists.empty() || !scenario.platform.empty() ||
                     !scenario.found.empty() || !scenario.documents.empty() ||
                     !scenario.pdfApplication;
  QJsonArray commands;
  for (const Command& each : scenario.commands) {
    // A check of what was started is enough to mark the scenario, even without setup lines. The
    // flag is therefore put in the object only after this loop has seen all the commands.
    if (each.op == Op::kExpectStarted) desktopOnly = true;
    commands.append(command(each));
  }
  return {
      {QStringLiteral("title"), q(scenario.title)},
      {QStringLiteral("line"), scenario.line},
      {QStringLiteral("window"), q(scenario.window)},
      {QStringLiteral("decimal"), q(scenario.decimal)},
      {QStringLiteral("grouping"), q(scenario.grouping)},
      {QStringLiteral("currency"), q(scenario.currency)},
      {QStringLiteral("desktopOnly"), desktopOnly},
      {QStringLiteral("malformed"), problem(scenario.malformed)},
      {QStringLiteral("commands"), commands},
  };
}

}  // namespace

// The document is built in memory and printed after the last file, so a run that stops with 2
// leaves standard output empty. Malformed scenarios do not change the exit code: they are reported
// inside the JSON, and the program still returns 0.
int main(int argc, char* argv[]) {
  QCoreApplication application(argc, argv);
  const QStringList arguments = QCoreApplication::arguments().mid(1);
  if (arguments.isEmpty() || arguments.front().startsWith(u"--")) {
    std::fprintf(stderr, "usage: scenario-json FILE...\n");
    return 2;
  }
  QJsonArray files;
  for (const QString& path : arguments) {
    QFile file(path);
    // Opened without text translation, so the parser gets the bytes of the file as they are, line
    // endings included.
    if (!file.open(QIODevice::ReadOnly)) {
      std::fprintf(stderr, "scenario-json: cannot read %s: %s\n", qPrintable(path),
                   qPrintable(file.errorString()));
      return 2;
    }
    const auto parsed = mudatron::scenario::parseScenarios(file.readAll().toStdString());
    QJsonArray scenarios;
    for (const Scenario& each : parsed.scenarios) scenarios.append(scenario(each));
    files.append(QJsonObject{{QStringLiteral("path"), path},
                             {QStringLiteral("malformed"), problem(parsed.malformed)},
                             {QStringLiteral("scenarios"), scenarios}});
  }
  // Compact form escapes line breaks inside texts, so the whole document is one line, ended by the
  // newline below.
  const QByteArray json =
      QJsonDocument(QJsonObject{{QStringLiteral("files"), files}}).toJson(QJsonDocument::Compact);
  std::fwrite(json.constData(), 1, static_cast<std::size_t>(json.size()), stdout);
  std::fputc('\n', stdout);
  return 0;
}
