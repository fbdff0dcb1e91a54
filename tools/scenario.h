#pragma once

// Scenario files: the end-to-end cases that drive the real main window. This header holds what
// a file says, read into commands; scenario_runner.h plays them on a window.
//
// A scenario starts with `scenario TITLE`; every other line is one command: a setup line
// (`regional`, `exists`), an action (keys, clicks, pages, menus, dialog answers, shots) or a
// check (`expect ...`). Words are separated by blanks; an argument written TEXT is the rest of
// the line after one blank, with one pair of enclosing double quotes removed, so `""` is the
// empty text and `" 5"` keeps its blank.

#include <QString>
#include <QStringList>
#include <Qt>
#include <optional>
#include <vector>

namespace mudatron::scenario {

enum class Op {
  // setup
  kRegional,
  kExists,
  // actions
  kTab,
  kBacktab,
  kFocus,
  kClick,
  kType,
  kKey,
  kSelect,
  kPaste,
  kPage,
  kMenu,
  kAnswer,
  kShot,
  // checks
  kExpectText,
  kExpectFocus,
  kExpectMarked,
  kExpectSelection,
  kExpectBase,
  kExpectPage,
  kExpectDialogs,
  kExpectDialogText,
  kExpectBeeps,
  kExpectNumLock,
  kExpectEnabled,
  kExpectStarted,
  kExpectClosed,
};

// How a dialog that opens is answered.
enum class Answer { kButton, kEnter, kSpace, kEscape, kCloseBox };

// One command line. Which members are used depends on `op`; the comments name the commands.
struct Command {
  Op op = Op::kTab;
  int line = 0;
  QString name{};       // focus, click, key, shot, expect NAME/focus/base/enabled
  QString text{};       // type, paste, page, menu, exists, expect TEXT/page/dialog-text/started
  QStringList names{};  // expect marked, expect dialogs
  int count = 1;        // tab, backtab, key; select and expect selection: start;
                        // expect beeps, expect numlock
  int length = 0;       // select, expect selection
  std::optional<double> value{};  // expect base: nullopt for `unset`
  bool yes = true;                // expect enabled
  Answer answer = Answer::kButton;
};

// A line that could not be read, by its line number.
struct Problem {
  int line = 0;
  QString message;
};

struct Scenario {
  QString title;
  int line = 0;  // of its `scenario` line
  // The regional number format the window is created with: decimal separator, digit-grouping
  // separator, currency symbol.
  QString decimal = QStringLiteral(".");
  QString grouping = QStringLiteral(",");
  QString currency = QStringLiteral("€");
  QStringList exists;  // the program files and folders of `exists` lines
  std::vector<Command> commands;
  std::optional<Problem> malformed;  // the first line of the scenario that could not be read
};

struct ScenarioFile {
  std::vector<Scenario> scenarios;
  std::optional<Problem> malformed;  // a command before the first `scenario` line
};

// Reads a whole file's text. Never throws: a line that cannot be read becomes the `malformed`
// problem of its scenario (or of the file), and the scenario's remaining lines are skipped.
ScenarioFile parseScenarios(const QString& text);

// A key of `key NAME` (`Backspace`, `Ctrl+V`, ...): nullopt for a name that is not one.
struct NamedKey {
  Qt::Key key;
  Qt::KeyboardModifiers modifiers;
};
std::optional<NamedKey> namedKey(const QString& name);

}  // namespace mudatron::scenario
