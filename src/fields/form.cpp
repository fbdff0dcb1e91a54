/*
 * Keeps the text, selection and focus of a set of boxes and calls their handlers synchronously on
 * text and focus changes. Program writes pass through cut() and replace(), while user edits and
 * Backspace meet in edit(). In each path the state and revision counters are updated before the
 * handler runs, so a handler that writes again starts from the new state.
 */
#include "form.h"

#include <algorithm>

namespace mudatron {

TextBox::TextBox(std::u16string_view name, int maxLength, std::u16string_view initialText)
    : name_(name), maxLength_(maxLength) {
  text_ = cut(initialText);
}

std::u16string_view TextBox::cut(std::u16string_view text) const {
  // A limit of 0 or less means no limit; a limit of 3 keeps "123" of "12345".
  if (maxLength_ > 0 && text.size() > static_cast<std::size_t>(maxLength_)) {
    return text.substr(0, static_cast<std::size_t>(maxLength_));
  }
  return text;
}

void TextBox::setSelection(int start, int length) {
  const int size = static_cast<int>(text_.size());
  start = std::clamp(start, 0, size);
  // Start is clamped first, so size - start cannot go negative: in five characters, start 3 and
  // length 9 select 2.
  length = std::clamp(length, 0, size - start);
  if (start != selStart_ || length != selLength_) {
    selStart_ = start;
    selLength_ = length;
    ++revision_;
  }
}

void TextBox::replace(std::u16string_view cut) {
  text_.assign(cut);
  selStart_ = 0;
  selLength_ = 0;
  ++revision_;
}

bool TextBox::write(std::u16string_view text) {
  const std::u16string_view kept = cut(text);
  if (kept == text_) return false;
  replace(kept);
  raiseChange();
  return true;
}

void TextBox::writeAlways(std::u16string_view text) {
  const std::u16string_view kept = cut(text);
  if (kept != text_) replace(kept);
  raiseChange();
}

void TextBox::edit(std::u16string_view text, int caret, int selLength) {
  const bool changed = text != text_;
  if (changed) {
    text_.assign(text);
    ++revision_;
  }
  // The selection is clamped against the new text, so it must follow the assignment.
  setSelection(caret, selLength);
  if (changed) raiseChange();
}

void TextBox::pressBackspace() {
  // Works on a copy, because edit() detects the change by comparing with text_.
  std::u16string text = text_;
  int caret = selStart_;
  if (selLength_ > 0) {
    text.erase(static_cast<std::size_t>(selStart_), static_cast<std::size_t>(selLength_));
  } else if (selStart_ > 0) {
    text.erase(static_cast<std::size_t>(selStart_ - 1), 1);
    caret = selStart_ - 1;
  } else {
    return;
  }
  edit(text, caret, 0);
}

void TextBox::raiseChange() {
  if (handler_ != nullptr) handler_->change(*this);
}

void TextBox::raiseGotFocus() {
  if (handler_ != nullptr) handler_->gotFocus(*this);
}

void TextBox::raiseLostFocus() {
  if (handler_ != nullptr) handler_->lostFocus(*this);
}

TextBox& Form::add(std::u16string_view name, int maxLength, std::u16string_view initialText) {
  return boxes_.emplace_back(name, maxLength, initialText);
}

TextBox* Form::find(std::u16string_view name) {
  for (TextBox& box : boxes_) {
    if (box.name() == name) return &box;
  }
  return nullptr;
}

void Form::setFocus(TextBox* box) {
  if (box == focus_) return;
  TextBox* losing = focus_;
  // Set before the events, so focus() already names the gaining box during LostFocus.
  focus_ = box;
  ++focusRevision_;
  if (losing != nullptr) losing->raiseLostFocus();
  if (box != nullptr) box->raiseGotFocus();
}

void Form::pressBackspace() {
  if (focus_ != nullptr) focus_->pressBackspace();
}

}  // namespace mudatron
