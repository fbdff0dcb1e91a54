#include "scenario.h"

#include <QRegularExpression>
#include <array>
#include <charconv>
#include <string>

namespace mudatron::scenario {

namespace {

bool isBlank(QChar c) { return c == u' ' || c == u'\t'; }

// A line cut into its first word and the rest after one blank; `rest` is unset when the line
// holds the word alone.
struct Split {
  QString word;
  std::optional<QString> rest;
};

Split splitFirst(const QString& line) {
  qsizetype end = 0;
  while (end < line.size() && !isBlank(line[end])) ++end;
  Split split{line.left(end), std::nullopt};
  if (end < line.size()) split.rest = line.mid(end + 1);
  return split;
}

QStringList words(const std::optional<QString>& rest) {
  if (!rest) return {};
  static const QRegularExpression blanks(QStringLiteral("[ \\t]+"));
  return rest->split(blanks, Qt::SkipEmptyParts);
}

QString unquote(const QString& text) {
  if (text.size() >= 2 && text.startsWith(u'"') && text.endsWith(u'"')) {
    return text.mid(1, text.size() - 2);
  }
  return text;
}

// Thrown while reading one line; becomes the line's Problem.
struct BadLine {
  QString message;
};

QString text(const std::optional<QString>& rest, const QString& what) {
  if (!rest) throw BadLine{QStringLiteral("missing %1").arg(what)};
  return unquote(*rest);
}

int integer(const QString& word, int minimum) {
  static const QRegularExpression digits(QStringLiteral("^-?[0-9]{1,9}$"));
  if (!digits.match(word).hasMatch() || word.toInt() < minimum) {
    throw BadLine{QStringLiteral("bad number \"%1\"").arg(word)};
  }
  return word.toInt();
}

std::optional<double> baseValue(const QString& word) {
  if (word == u"unset") return std::nullopt;
  static const QRegularExpression number(
      QStringLiteral("^[+-]?([0-9]+\\.?[0-9]*|\\.[0-9]+)([eE][+-]?[0-9]+)?$"));
  if (!number.match(word).hasMatch()) {
    throw BadLine{QStringLiteral("bad number \"%1\" (a number or unset)").arg(word)};
  }
  const std::string digits = word.mid(word.startsWith(u'+') ? 1 : 0).toStdString();
  double value = 0;
  const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
  if (error != std::errc{} || end != digits.data() + digits.size()) {
    throw BadLine{QStringLiteral("bad number \"%1\"").arg(word)};
  }
  return value;
}

// The words of a command that takes exactly `minimum` to `maximum` of them.
QStringList wordCount(const std::optional<QString>& rest, qsizetype minimum, qsizetype maximum,
                      const QString& usage) {
  QStringList list = words(rest);
  if (list.size() < minimum || list.size() > maximum) {
    throw BadLine{QStringLiteral("expected %1").arg(usage)};
  }
  return list;
}

Answer answerOf(const QString& word) {
  static const std::array<std::pair<const char16_t*, Answer>, 5> kAnswers{{
      {u"button", Answer::kButton},
      {u"enter", Answer::kEnter},
      {u"space", Answer::kSpace},
      {u"escape", Answer::kEscape},
      {u"closebox", Answer::kCloseBox},
  }};
  for (const auto& [name, answer] : kAnswers) {
    if (word == QStringView(name)) return answer;
  }
  throw BadLine{
      QStringLiteral("unknown answer \"%1\" (button, enter, space, escape or closebox)").arg(word)};
}

Command parseExpect(const std::optional<QString>& rest) {
  if (!rest) throw BadLine{QStringLiteral("expect what?")};
  const Split what = splitFirst(*rest);
  const QString& kind = what.word;
  Command command;
  if (kind == u"focus") {
    command.op = Op::kExpectFocus;
    command.name = wordCount(what.rest, 1, 1, QStringLiteral("expect focus NAME"))[0];
  } else if (kind == u"marked") {
    command.op = Op::kExpectMarked;
    command.names = words(what.rest);
  } else if (kind == u"selection") {
    command.op = Op::kExpectSelection;
    const QStringList list =
        wordCount(what.rest, 2, 2, QStringLiteral("expect selection START LENGTH"));
    command.count = integer(list[0], 0);
    command.length = integer(list[1], 0);
  } else if (kind == u"base") {
    command.op = Op::kExpectBase;
    const QStringList list = wordCount(what.rest, 2, 2, QStringLiteral("expect base NAME VALUE"));
    command.name = list[0];
    command.value = baseValue(list[1]);
  } else if (kind == u"page") {
    command.op = Op::kExpectPage;
    command.text = text(what.rest, QStringLiteral("page caption"));
  } else if (kind == u"dialogs") {
    command.op = Op::kExpectDialogs;
    command.names = words(what.rest);
  } else if (kind == u"dialog-text") {
    command.op = Op::kExpectDialogText;
    command.text = text(what.rest, QStringLiteral("dialog text"));
  } else if (kind == u"beeps" || kind == u"numlock") {
    command.op = kind == u"beeps" ? Op::kExpectBeeps : Op::kExpectNumLock;
    command.count =
        integer(wordCount(what.rest, 1, 1, QStringLiteral("expect %1 N").arg(kind))[0], 0);
  } else if (kind == u"enabled") {
    // The name may be a caption with blanks ("Calculadora de Windows"): the last word answers.
    command.op = Op::kExpectEnabled;
    QStringList list = words(what.rest);
    if (list.size() < 2 || (list.back() != u"yes" && list.back() != u"no")) {
      throw BadLine{QStringLiteral("expected expect enabled NAME yes|no")};
    }
    command.yes = list.back() == u"yes";
    list.pop_back();
    command.name = list.join(u' ');
  } else if (kind == u"started") {
    command.op = Op::kExpectStarted;
    command.text = what.rest ? unquote(*what.rest) : QString();
  } else if (kind == u"closed") {
    command.op = Op::kExpectClosed;
    wordCount(what.rest, 0, 0, QStringLiteral("expect closed"));
  } else {
    command.op = Op::kExpectText;
    command.name = kind;
    if (command.name.isEmpty()) throw BadLine{QStringLiteral("expect what?")};
    command.text = text(what.rest, QStringLiteral("text (write \"\" for the empty text)"));
  }
  return command;
}

bool isSetup(const QString& word) {
  static const std::array<const char16_t*, 7> kSetup{
      u"window", u"regional", u"exists", u"platform", u"found", u"document", u"no-pdf-application"};
  for (const char16_t* setup : kSetup) {
    if (word == QStringView(setup)) return true;
  }
  return false;
}

// Reads a setup line into the scenario's starting state.
void setUp(const QString& word, const std::optional<QString>& rest, Scenario& scenario) {
  const bool onLinux = scenario.platform == u"linux";
  if (word == u"window") {
    const QString name = wordCount(rest, 1, 1, QStringLiteral("window conversor|instrumentos"))[0];
    if (name != u"conversor" && name != u"instrumentos") {
      throw BadLine{QStringLiteral("unknown window \"%1\" (conversor or instrumentos)").arg(name)};
    }
    scenario.window = name;
  } else if (word == u"regional") {
    const QStringList list =
        wordCount(rest, 3, 3, QStringLiteral("regional DECIMAL GROUPING CURRENCY"));
    scenario.decimal = list[0];
    scenario.grouping = list[1];
    scenario.currency = list[2];
  } else if (word == u"exists") {
    if (onLinux) throw BadLine{QStringLiteral("exists simulates Windows, not platform linux")};
    scenario.exists << text(rest, QStringLiteral("path"));
  } else if (word == u"platform") {
    const QString name = wordCount(rest, 1, 1, QStringLiteral("platform windows|linux"))[0];
    if (name != u"windows" && name != u"linux") {
      throw BadLine{QStringLiteral("unknown platform \"%1\" (windows or linux)").arg(name)};
    }
    if (!scenario.platform.isEmpty() || (name == u"linux" && !scenario.exists.isEmpty())) {
      throw BadLine{QStringLiteral("one platform a scenario, named before its `exists` lines")};
    }
    scenario.platform = name;
  } else {
    if (!onLinux) throw BadLine{QStringLiteral("%1 needs `platform linux` before it").arg(word)};
    if (word == u"found") {
      const QStringList list = wordCount(rest, 1, 2, QStringLiteral("found NAME [fails]"));
      if (list.size() == 2 && list[1] != u"fails") {
        throw BadLine{QStringLiteral("expected found NAME [fails]")};
      }
      scenario.found << list[0];
      if (list.size() == 2) scenario.failing << list[0];
    } else if (word == u"document") {
      scenario.documents << text(rest, QStringLiteral("file name"));
    } else {
      wordCount(rest, 0, 0, word);
      scenario.pdfApplication = false;
    }
  }
}

// Reads one command line (not `scenario`) into `scenario`.
void parseCommand(const Split& split, int line, Scenario& scenario, bool& acted) {
  const QString& word = split.word;
  const std::optional<QString>& rest = split.rest;
  Command command;
  if (isSetup(word)) {
    if (acted) throw BadLine{QStringLiteral("%1 must come before the first action").arg(word)};
    setUp(word, rest, scenario);
    return;
  }
  if (word == u"tab" || word == u"backtab") {
    command.op = word == u"tab" ? Op::kTab : Op::kBacktab;
    const QStringList list = wordCount(rest, 0, 1, word + QStringLiteral(" [N]"));
    command.count = list.isEmpty() ? 1 : integer(list[0], 1);
  } else if (word == u"focus" || word == u"click") {
    command.op = word == u"focus" ? Op::kFocus : Op::kClick;
    command.name = wordCount(rest, 1, 1, word + QStringLiteral(" NAME"))[0];
  } else if (word == u"type") {
    command.op = Op::kType;
    command.text = text(rest, QStringLiteral("text"));
  } else if (word == u"key") {
    command.op = Op::kKey;
    const QStringList list = wordCount(rest, 1, 2, QStringLiteral("key NAME [N]"));
    command.name = list[0];
    if (!namedKey(command.name)) throw BadLine{QStringLiteral("unknown key \"%1\"").arg(list[0])};
    command.count = list.size() == 2 ? integer(list[1], 1) : 1;
  } else if (word == u"select") {
    command.op = Op::kSelect;
    const QStringList list = wordCount(rest, 2, 2, QStringLiteral("select START LENGTH"));
    command.count = integer(list[0], 0);
    command.length = integer(list[1], 0);
  } else if (word == u"paste") {
    command.op = Op::kPaste;
    command.text = text(rest, QStringLiteral("text"));
  } else if (word == u"page" || word == u"menu") {
    command.op = word == u"page" ? Op::kPage : Op::kMenu;
    command.text = text(rest, QStringLiteral("caption"));
  } else if (word == u"answer") {
    command.op = Op::kAnswer;
    command.answer = answerOf(wordCount(rest, 1, 1, QStringLiteral("answer HOW"))[0]);
  } else if (word == u"shot") {
    command.op = Op::kShot;
    command.name = wordCount(rest, 1, 1, QStringLiteral("shot NAME"))[0];
  } else if (word == u"expect") {
    command = parseExpect(rest);
  } else {
    throw BadLine{QStringLiteral("unknown command \"%1\"").arg(word)};
  }
  command.line = line;
  if (command.op < Op::kExpectText) acted = true;
  scenario.commands.push_back(std::move(command));
}

}  // namespace

std::optional<NamedKey> namedKey(const QString& name) {
  struct Entry {
    const char16_t* name;
    NamedKey key;
  };
  static const std::array<Entry, 17> kKeys{{
      {u"Backspace", {Qt::Key_Backspace, Qt::NoModifier}},
      {u"Delete", {Qt::Key_Delete, Qt::NoModifier}},
      {u"Left", {Qt::Key_Left, Qt::NoModifier}},
      {u"Right", {Qt::Key_Right, Qt::NoModifier}},
      {u"Up", {Qt::Key_Up, Qt::NoModifier}},
      {u"Down", {Qt::Key_Down, Qt::NoModifier}},
      {u"Home", {Qt::Key_Home, Qt::NoModifier}},
      {u"End", {Qt::Key_End, Qt::NoModifier}},
      {u"Enter", {Qt::Key_Return, Qt::NoModifier}},  // the main keyboard's Enter
      {u"Escape", {Qt::Key_Escape, Qt::NoModifier}},
      {u"Space", {Qt::Key_Space, Qt::NoModifier}},
      {u"Tab", {Qt::Key_Tab, Qt::NoModifier}},
      {u"Ctrl+A", {Qt::Key_A, Qt::ControlModifier}},
      {u"Ctrl+X", {Qt::Key_X, Qt::ControlModifier}},
      {u"Ctrl+V", {Qt::Key_V, Qt::ControlModifier}},
      {u"Ctrl+Z", {Qt::Key_Z, Qt::ControlModifier}},
      {u"Ctrl+Tab", {Qt::Key_Tab, Qt::ControlModifier}},
  }};
  for (const Entry& entry : kKeys) {
    if (name == QStringView(entry.name)) return entry.key;
  }
  return std::nullopt;
}

ScenarioFile parseScenarios(const QString& content) {
  ScenarioFile file;
  Scenario* current = nullptr;
  bool acted = false;
  const QStringList lines = content.split(u'\n');
  for (qsizetype i = 0; i < lines.size(); ++i) {
    const int number = static_cast<int>(i + 1);
    QString line = lines[i];
    if (line.endsWith(u'\r')) line.chop(1);
    qsizetype start = 0;
    while (start < line.size() && isBlank(line[start])) ++start;
    line = line.mid(start);
    if (line.isEmpty() || line.startsWith(u'#')) continue;

    const Split split = splitFirst(line);
    if (split.word == u"scenario") {
      Scenario scenario;
      scenario.line = number;
      scenario.title = split.rest ? unquote(*split.rest) : QString();
      if (scenario.title.isEmpty()) {
        scenario.title = QStringLiteral("(line %1)").arg(number);
        scenario.malformed = Problem{number, QStringLiteral("a scenario needs a title")};
      }
      file.scenarios.push_back(std::move(scenario));
      current = &file.scenarios.back();
      acted = false;
      continue;
    }
    if (current == nullptr) {
      if (!file.malformed) {
        file.malformed = Problem{number, QStringLiteral("a command before the first scenario")};
      }
      continue;
    }
    if (current->malformed) continue;
    try {
      parseCommand(split, number, *current, acted);
    } catch (const BadLine& bad) {
      current->malformed = Problem{number, bad.message};
    }
  }
  return file;
}

}  // namespace mudatron::scenario
