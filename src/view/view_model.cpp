#include "view_model.h"

#include <utility>

namespace mudatron::view {

ViewModel::ViewModel(const Window& window, Platform& platform, FaultReport reportFault)
    : window_(window), reportFault_(std::move(reportFault)), model_(window.makeModel(platform)) {
  Form& form = model_->form();
  for (const TextBox& box : form.boxes()) boxes_.push_back(form.find(box.name()));
  pageOf_.assign(boxes_.size(), window_.firstPage);
  for (std::size_t page = 0; page < window_.pages.size(); ++page) {
    for (const FieldLayout& field : window_.pages[page]->fields) {
      if (const std::optional<int> box = boxOf(field.name))
        pageOf_[static_cast<std::size_t>(*box)] = static_cast<int>(page);
    }
  }
  readOnly_.assign(boxes_.size(), false);
  for (const PageLayout* page : window_.pages) {
    for (const FieldLayout& field : page->fields) {
      if (const std::optional<int> box = boxOf(field.name); box && field.readOnly)
        readOnly_[static_cast<std::size_t>(*box)] = true;
    }
  }
  bound_.assign(boxes_.size(), false);
  shown_.assign(boxes_.size(), kNeverShown);
  shownFocus_ = form.focusRevision();
}

ViewModel::~ViewModel() = default;

std::optional<int> ViewModel::boxOf(std::u16string_view name) const {
  for (std::size_t i = 0; i < boxes_.size(); ++i) {
    if (boxes_[i]->name() == name) return static_cast<int>(i);
  }
  return std::nullopt;
}

std::u16string_view ViewModel::nameOf(int box) const {
  const TextBox* target = at(box);
  return target != nullptr ? target->name() : std::u16string_view();
}

int ViewModel::maxLength(int box) const {
  const TextBox* target = at(box);
  return target != nullptr && target->maxLength() > 0 ? target->maxLength() : 0;
}

bool ViewModel::readOnly(int box) const {
  return at(box) != nullptr && readOnly_[static_cast<std::size_t>(box)];
}

void ViewModel::bind(int box) {
  if (at(box) == nullptr) return;
  bound_[static_cast<std::size_t>(box)] = true;
  shown_[static_cast<std::size_t>(box)] = kNeverShown;
}

void ViewModel::unbind(int box) {
  if (at(box) == nullptr) return;
  bound_[static_cast<std::size_t>(box)] = false;
  shown_[static_cast<std::size_t>(box)] = kNeverShown;
}

FocusMove ViewModel::start() {
  shownFocus_ = model_->form().focusRevision();
  FocusMove move = moveTo(focused());
  if (!move.page) move.page = window_.firstPage;
  return move;
}

void ViewModel::edit(int box, std::u16string_view text, Selection selection) {
  guarded("typing in a field", [&] {
    TextBox* target = at(box);
    if (target == nullptr) return;
    if (readOnly(box)) {
      // A result is never edited: the face shows the model's text again.
      shown_[static_cast<std::size_t>(box)] = kNeverShown;
      return;
    }
    // A text box holds no more than its MaxLength, whatever the face sends.
    if (const int limit = maxLength(box);
        limit > 0 && text.size() > static_cast<std::size_t>(limit))
      text = text.substr(0, static_cast<std::size_t>(limit));
    target->edit(text, selection.start, selection.length);
  });
}

void ViewModel::select(int box, Selection selection) {
  guarded("moving the caret", [&] {
    TextBox* target = at(box);
    if (target == nullptr) return;
    const auto i = static_cast<std::size_t>(box);
    if (shown_[i] != target->revision()) return;
    target->setSelection(selection.start, selection.length);
    shown_[i] = target->revision();
  });
}

void ViewModel::focus(Control control) {
  guarded("moving the focus",
          [&] { model_->form().setFocus(control.box ? at(*control.box) : nullptr); });
}

void ViewModel::takeChanges(const std::function<void(const BoxState&)>& show) {
  for (std::size_t i = 0; i < boxes_.size(); ++i) {
    const TextBox& box = *boxes_[i];
    if (!bound_[i] || shown_[i] == box.revision()) continue;
    shown_[i] = box.revision();
    show({.box = static_cast<int>(i),
          .text = box.text(),
          .selection = {.start = box.selStart(), .length = box.selLength()}});
  }
}

std::optional<FocusMove> ViewModel::takeFocusMove() {
  const std::uint64_t revision = model_->form().focusRevision();
  if (revision == shownFocus_) return std::nullopt;
  shownFocus_ = revision;
  return moveTo(focused());
}

Control ViewModel::focused() const {
  const TextBox* focus = model_->form().focus();
  for (std::size_t i = 0; i < boxes_.size(); ++i) {
    if (boxes_[i] == focus) return Control::field(static_cast<int>(i));
  }
  return Control::tabControl();
}

FocusMove ViewModel::moveTo(Control control) const {
  if (control.isTabControl()) return {.to = control, .page = std::nullopt};
  return {.to = control, .page = pageOf(*control.box)};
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

bool Inspection::marked(int box) const {
  const TextBox* target = view_.at(box);
  return target != nullptr && target->marked();
}

std::optional<double> Inspection::base(std::u16string_view name, bool& known) const {
  known = true;
  try {
    return view_.model_->base(name);
  } catch (...) {
    known = false;
    return std::nullopt;
  }
}

}  // namespace mudatron::view
