#pragma once

// The form model: the text boxes of the main window and the focus, with the event semantics
// the converter is defined by.
//
// Events are nested and synchronous. Writing a box's text raises its Change before the write
// returns, and that handler may write the next box, whose handler runs inside it, and so on:
// a keystroke on a 21-field page is a nest twenty handlers deep. A limit dialog runs modally
// inside the handler that raised it, and the emulated Backspace of the input repair runs the
// box's Change inside the repair. No handler may trust a text it read before such a call.
// The widgets are only views of this model: they report the user's edits and focus moves and
// receive the model's state after each event.

#include <cstdint>
#include <deque>
#include <string>
#include <string_view>

#include "platform.h"

namespace mudatron {

class TextBox;

// What a box does on its events. A page implements it for its boxes.
class FieldHandler {
 public:
  virtual void change(TextBox& box) = 0;
  virtual void gotFocus(TextBox& box) = 0;
  virtual void lostFocus(TextBox& box) = 0;

 protected:
  ~FieldHandler() = default;
};

class TextBox {
 public:
  TextBox(std::u16string_view name, int maxLength, std::u16string_view initialText);
  TextBox(const TextBox&) = delete;
  TextBox& operator=(const TextBox&) = delete;

  std::u16string_view name() const { return name_; }
  const std::u16string& text() const { return text_; }
  int maxLength() const { return maxLength_; }
  int selStart() const { return selStart_; }
  int selLength() const { return selLength_; }

  // The focus marker ("1" while the box is being edited, "0" otherwise) as a flag.
  bool marked() const { return marked_; }
  void setMarked(bool marked) { marked_ = marked; }

  // Caret and selection; clamped to the text as a text box does.
  void setSelection(int start, int length);

  // A write by the program: keeps the first MaxLength characters, replaces the whole text,
  // puts the caret at the start with nothing selected, and raises Change. When the cut text
  // equals the text already held, nothing at all changes (caret and selection included) and
  // no Change is raised. Returns whether Change was raised.
  bool write(std::u16string_view text);

  // A write that a conversion pass or a reset procedure makes: like write(), but Change is
  // raised even when the cut text equals the text already held, so that the pass reaches every
  // field after this one. That is all it adds: an unchanged text keeps its caret and selection
  // (a "0" that the focus selected stays selected); a changed text is an ordinary write.
  void writeAlways(std::u16string_view text);

  // The user's own edit as the widget reports it: the new text, caret and selection. Raises
  // Change when the text differs.
  void edit(std::u16string_view text, int caret, int selLength);

  // Backspace as a text box handles it: deletes the selection, else the character before the
  // caret, else nothing; raises Change when the text changed.
  void pressBackspace();

  void setHandler(FieldHandler* handler) { handler_ = handler; }
  FieldHandler* handler() const { return handler_; }

  // Counts every change of text, caret or selection; views compare it with the state they
  // last showed.
  std::uint64_t revision() const { return revision_; }

  void raiseChange();
  void raiseGotFocus();
  void raiseLostFocus();

 private:
  void replace(std::u16string_view cut);
  std::u16string_view cut(std::u16string_view text) const;

  std::u16string name_;
  std::u16string text_;
  int maxLength_;
  int selStart_ = 0;
  int selLength_ = 0;
  bool marked_ = false;
  FieldHandler* handler_ = nullptr;
  std::uint64_t revision_ = 0;
};

// Owns every box of the window and knows which one has the focus. Focus on no box means the
// tab control (or another control that is not a field) has it.
class Form {
 public:
  explicit Form(Platform& platform) : platform_(platform) {}
  Form(const Form&) = delete;
  Form& operator=(const Form&) = delete;

  TextBox& add(std::u16string_view name, int maxLength, std::u16string_view initialText);
  TextBox* find(std::u16string_view name);
  const std::deque<TextBox>& boxes() const { return boxes_; }

  TextBox* focus() const { return focus_; }
  // Moves the focus: the losing box's LostFocus, then the gaining box's GotFocus, before it
  // returns. Nothing happens when `box` already has the focus. nullptr: the tab control.
  void setFocus(TextBox* box);
  // Counts the model's own focus moves, so views know when to follow.
  std::uint64_t focusRevision() const { return focusRevision_; }

  // A Backspace key press delivered to the focused box (nothing when no box has the focus).
  void pressBackspace();

  Platform& platform() { return platform_; }
  const Regional& regional() const { return platform_.regional(); }

 private:
  Platform& platform_;
  std::deque<TextBox> boxes_;  // a deque keeps every box at its address
  TextBox* focus_ = nullptr;
  std::uint64_t focusRevision_ = 0;
};

}  // namespace mudatron
