#pragma once

// Scenario files: the end-to-end cases that drive the real main window. This header holds what
// a file says, read into commands; player.h plays them on a face through its driver. Standard
// C++ only (texts in UTF-8), so that every face's player and the fuzzer read files with it.
//
// A scenario starts with `scenario TITLE`; every other line is one command: a setup line
// (`window`, `regional`, `exists`, `platform`, `found`, `document`, `no-pdf-application`), an
// action (keys, clicks, pages, menus, dialog answers, shots) or a check (`expect ...`). Words are
// separated by blanks; an argument written TEXT is the rest of the line after one blank, with
// one pair of enclosing double quotes removed, so `""` is the empty text and `" 5"` keeps its
// blank.
//
// Starting other programs. Nothing ever starts for real: the calculator and catalogue commands
// run on a simulated system, which the setup lines below describe (without them: Windows with
// nothing listed, as `platform windows` alone), and `expect started [TEXT]` checks what the
// last start would have run (nothing: the empty text):
//   exists PATH           Windows, as the program runs there: a command line starts when its
//                         program file is listed; a program whose folder is listed (a PATH
//                         ending in \ or /) fails as file not found, any other as path not
//                         found. Started: the command line.
//   platform windows      Windows, with nothing listed unless `exists` lines follow.
//   platform linux        another desktop: the calculator is the first well-known one found on
//                         PATH, the catalogue is /usr/share/mudatron/catalogo/inicio.pdf opened
//                         with the desktop's application for PDF documents. Nothing is found,
//                         no document is present and the desktop opens PDF documents, unless
//                         these lines (after `platform linux`) say otherwise:
//   found NAME [fails]    the program NAME is on PATH, as /usr/bin/NAME; with `fails`, it is
//                         there but cannot be started. Started: its path (and arguments).
//   document NAME         the file NAME (in the catalogue folder, unless it is a full path) is
//                         present. Opened: `open` and its full path.
//   no-pdf-application    the desktop has no application for PDF documents.

#include <optional>
#include <string>
#include <string_view>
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
// Every text is UTF-8.
struct Command {
  Op op = Op::kTab;
  int line = 0;
  std::string name{};                // focus, click, key, shot, expect NAME/focus/base/enabled
  std::string text{};                // type, paste, page, menu, exists, expect TEXT/page/
                                     // dialog-text/started
  std::vector<std::string> names{};  // expect marked, expect dialogs
  int count = 1;                     // tab, backtab, key; select and expect selection: start;
                                     // expect beeps, expect numlock
  int length = 0;                    // select, expect selection
  std::optional<double> value{};     // expect base: nullopt for `unset`
  bool yes = true;                   // expect enabled
  Answer answer = Answer::kButton;
};

// A line that could not be read, by its line number.
struct Problem {
  int line = 0;
  std::string message;
};

struct Scenario {
  std::string title;
  int line = 0;  // of its `scenario` line
  // The window the scenario plays on, by the word that opens it (`window instrumentos`).
  std::string window = "conversor";
  // The regional number format the window is created with: decimal separator, digit-grouping
  // separator, currency symbol.
  std::string decimal = ".";
  std::string grouping = ",";
  std::string currency = "€";
  std::vector<std::string> exists;  // the program files and folders of `exists` lines
  // The system `platform` names (`windows` or `linux`); empty: none named.
  std::string platform;
  std::vector<std::string> found;      // programs of `found` lines
  std::vector<std::string> failing;    // those of them with `fails`
  std::vector<std::string> documents;  // files of `document` lines
  bool pdfApplication = true;
  std::vector<Command> commands;
  std::optional<Problem> malformed;  // the first line of the scenario that could not be read
};

struct ScenarioFile {
  std::vector<Scenario> scenarios;
  std::optional<Problem> malformed;  // a command before the first `scenario` line
};

// Reads a whole file's text (UTF-8). Never throws: a line that cannot be read becomes the
// `malformed` problem of its scenario (or of the file), and the scenario's remaining lines are
// skipped.
ScenarioFile parseScenarios(std::string_view text);

// The keys a scenario presses, named as the faces' keyboards know them; each face maps them to
// its own key codes.
enum class Key {
  kBackspace,
  kDelete,
  kLeft,
  kRight,
  kUp,
  kDown,
  kHome,
  kEnd,
  kEnter,  // the main keyboard's Enter
  kEscape,
  kSpace,
  kTab,
  kA,
  kX,
  kV,
  kZ,
};

struct NamedKey {
  Key key = Key::kTab;
  bool ctrl = false;
  bool shift = false;  // no name in a file says Shift; the player's backtab does
  friend bool operator==(const NamedKey&, const NamedKey&) = default;
};

// A key of `key NAME` (`Backspace`, `Ctrl+V`, ...): nullopt for a name that is not one.
std::optional<NamedKey> namedKey(std::string_view name);

}  // namespace mudatron::scenario
