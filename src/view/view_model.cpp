#include "view_model.h"

#include <utility>

namespace mudatron::view {

ViewModel::ViewModel(Platform& platform, FaultReport reportFault)
    : reportFault_(std::move(reportFault)), model_(std::make_unique<pages::MainModel>(platform)) {
  for (const TextBox& box : model_->form().boxes())
    boxes_.push_back(model_->form().find(box.name()));
  shown_.assign(boxes_.size(), kNeverShown);
  shownFocus_ = model_->form().focusRevision();
}

int ViewModel::boxOf(std::u16string_view name) const {
  for (std::size_t i = 0; i < boxes_.size(); ++i) {
    if (boxes_[i]->name() == name) return static_cast<int>(i);
  }
  return -1;
}

int ViewModel::maxLength(int box) const {
  const TextBox* target = at(box);
  return target != nullptr && target->maxLength() > 0 ? target->maxLength() : 0;
}

bool ViewModel::marked(int box) const {
  const TextBox* target = at(box);
  return target != nullptr && target->marked();
}

void ViewModel::edit(int box, std::u16string_view text, int caret, int selLength) {
  guarded("typing in a field", [&] {
    TextBox* target = at(box);
    if (target == nullptr) return;
    // A text box holds no more than its MaxLength, whatever the view sends.
    if (const int limit = maxLength(box);
        limit > 0 && text.size() > static_cast<std::size_t>(limit))
      text = text.substr(0, static_cast<std::size_t>(limit));
    target->edit(text, caret, selLength);
  });
}

void ViewModel::select(int box, int start, int length) {
  guarded("moving the caret", [&] {
    TextBox* target = at(box);
    if (target == nullptr) return;
    const auto i = static_cast<std::size_t>(box);
    if (shown_[i] != target->revision()) return;
    target->setSelection(start, length);
    shown_[i] = target->revision();
  });
}

void ViewModel::focus(int box) {
  guarded("moving the focus", [&] { model_->form().setFocus(at(box)); });
}

void ViewModel::takeChanges(const std::function<void(const BoxState&)>& show) {
  for (std::size_t i = 0; i < boxes_.size(); ++i) {
    const TextBox& box = *boxes_[i];
    if (shown_[i] == box.revision()) continue;
    shown_[i] = box.revision();
    show({.box = static_cast<int>(i),
          .text = box.text(),
          .selStart = box.selStart(),
          .selLength = box.selLength()});
  }
}

void ViewModel::unshown(int box) {
  if (at(box) != nullptr) shown_[static_cast<std::size_t>(box)] = kNeverShown;
}

std::optional<int> ViewModel::takeFocusMove(bool always) {
  const std::uint64_t revision = model_->form().focusRevision();
  if (!always && revision == shownFocus_) return std::nullopt;
  shownFocus_ = revision;
  return focused();
}

int ViewModel::focused() const {
  const TextBox* focus = model_->form().focus();
  for (std::size_t i = 0; i < boxes_.size(); ++i) {
    if (boxes_[i] == focus) return static_cast<int>(i);
  }
  return kTabControl;
}

std::optional<double> ViewModel::base(std::u16string_view name, bool& known) const {
  known = true;
  try {
    return model_->base(name);
  } catch (...) {
    known = false;
    return std::nullopt;
  }
}

void ViewModel::report(const char* where, const char* what) const noexcept {
  if (!reportFault_) return;
  try {
    std::string message = where;
    message += ": the handling ended on an exception";
    if (what != nullptr) {
      message += ": ";
      message += what;
    }
    reportFault_(message);
  } catch (...) {
    // No memory left even for the message: the event has ended all the same.
  }
}

TextBox* ViewModel::at(int box) const {
  if (box < 0 || static_cast<std::size_t>(box) >= boxes_.size()) return nullptr;
  return boxes_[static_cast<std::size_t>(box)];
}

}  // namespace mudatron::view
