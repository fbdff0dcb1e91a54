#pragma once

// Playing a scenario (scenario.h) on a face. What a scenario means is written once, here: the
// order of its actions, what each check compares and every failure text. A face takes part
// through a Driver: its window started for the scenario, the actions done with its own input,
// and its state read back. The Qt window's driver is tools/scenario_runner.cpp, the Windows
// window's tests/windows/runner.cpp; tests/tools/player_test.cpp drives a fake.
//
// A driver reports a failure of its own (a control that cannot take the focus, a window that
// does not answer) by throwing Failure; everything else it answers as state, and the player
// compares. Texts are UTF-8.

#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "scenario.h"

namespace mudatron::scenario {

// Ends the scenario with its message; the player adds the line.
struct Failure : std::runtime_error {
  explicit Failure(const std::string& message) : std::runtime_error(message) {}
};

// The failure texts a driver may need for what it finds itself.
std::string unknownControl(const std::string& name);
std::string notShown(const std::string& name);
std::string windowClosed();

// How a scenario ended: passed, or the line of the command that failed and why.
struct Outcome {
  bool passed = true;
  int line = 0;
  std::string message;
};

// A dialog that a face has found open, answered by the player (DialogWatch::opened).
class OpenDialog {
 public:
  virtual ~OpenDialog() = default;
  virtual std::string name() const = 0;  // its object name; a message box is `msgbox`
  // What it shows: its caption, its labels' and buttons' captions, a message box's prompt.
  virtual std::vector<std::string> texts() const = 0;
  // Answers it as told (a button: its first push button); false when it has no button.
  virtual bool answer(Answer how) = 0;
  virtual bool isOpen() const = 0;  // once the face has handled the answer
};

// What a driver tells the player of the dialogs that open.
class DialogWatch {
 public:
  virtual ~DialogWatch() = default;
  // Called by the driver for each dialog that opens, while it is open; throws Failure.
  virtual void opened(OpenDialog& dialog) = 0;
};

// A field with the keyboard focus: its name, the length of its text (in UTF-16 code units, as
// carets count) and its selection (length 0: the caret at `start`).
struct FocusedField {
  std::string name;
  int size = 0;
  int start = 0;
  int length = 0;
};

// A control's text as `expect NAME TEXT` reads it.
struct ControlText {
  enum class Kind { kText, kUnknown, kNoText } kind = Kind::kText;
  std::string text;
};

// A page's base value: unknown name, unset, or a number.
struct BaseValue {
  bool known = true;
  std::optional<double> value;
};

class Driver {
 public:
  virtual ~Driver() = default;

  // Creates and shows the window the scenario describes (window, regional format, the
  // simulated system that programs start on), telling `dialogs` of every dialog that opens.
  virtual void start(const Scenario& scenario, DialogWatch& dialogs) = 0;

  // Actions. The player has checked what its texts can check: the window is open, a named
  // control, page or menu command is known and shown, a selection fits its field.
  virtual void press(const NamedKey& key) = 0;
  virtual void typeCharacter(char32_t character) = 0;
  virtual void focus(const std::string& name) = 0;  // as Tab would give it
  virtual void click(const std::string& name) = 0;  // right of its text
  virtual void select(int start, int length) = 0;   // in the focused field
  virtual void paste(const std::string& text) = 0;  // on the clipboard, then Ctrl+V
  virtual void choosePage(const std::string& caption) = 0;
  virtual void chooseMenu(const std::string& caption) = 0;
  // Before every action but `answer` and `shot`: the dialog of the previous action is past.
  virtual void newAction() {}
  virtual void shot(const std::string& name) = 0;  // nothing when pictures are not kept

  // State.
  virtual bool windowOpen() const = 0;
  virtual bool knowsControl(const std::string& name) = 0;
  virtual bool shown(const std::string& name) = 0;  // visible and enabled on the page in front
  virtual ControlText text(const std::string& name) = 0;
  virtual std::string focusName() = 0;  // "nothing" when no control has it
  virtual std::optional<FocusedField> focusedField() = 0;
  virtual bool knowsField(const std::string& name) = 0;
  virtual std::vector<std::string> markedFields() = 0;
  virtual BaseValue base(const std::string& name) = 0;
  virtual bool knowsPage(const std::string& caption) = 0;
  virtual std::string pageInFront() = 0;
  virtual int beeps() = 0;
  virtual int numLocks() = 0;
  // A menu command's state for `menu` (the command and its menu enabled), and a menu's or a
  // menu command's own for `expect enabled`; nullopt: no such menu or command.
  virtual std::optional<bool> commandEnabled(const std::string& caption) = 0;
  virtual std::optional<bool> enabled(const std::string& name) = 0;
  virtual std::string lastStarted() = 0;  // the empty text: nothing started
  // Something that went wrong where no failure could be thrown (inside an event handler),
  // checked after every command; empty: nothing.
  virtual std::string trouble() { return {}; }
};

// Plays one scenario on a driver until its first failure.
class ScenarioPlayer : public DialogWatch {
 public:
  explicit ScenarioPlayer(Driver& driver) : driver_(driver) {}

  Outcome play(const Scenario& scenario);
  void opened(OpenDialog& dialog) override;

 private:
  void perform(const Command& command);
  void check(const Command& command);
  void requireOpen() const;

  Driver& driver_;
  Answer answer_ = Answer::kButton;
  std::vector<std::string> dialogs_;                   // opened since the last `expect dialogs`
  std::optional<std::vector<std::string>> lastTexts_;  // what the last dialog showed
};

// Base values are compared at 15 significant digits, as the program shows them; the shortest
// text of such a value.
double round15(double value);
std::string baseText(std::optional<double> value);

// The code points of a UTF-8 text (a byte that starts no valid sequence counts as U+FFFD).
std::u32string codePoints(const std::string& text);

}  // namespace mudatron::scenario
