#pragma once

#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "fields/platform.h"
#include "pages/main_model.h"

namespace mudatron::web {

// The main window's model as the page sees it: boxes by number (the form's order, -1 for the
// tab control), the user's edits, caret moves and focus moves in, and the boxes whose state the
// page has not shown yet out, as the window's binding of widgets to boxes does. Standard C++,
// so that it is tested and fuzzed without a browser; binding.cpp hands it to JavaScript.
//
// No exception leaves it: the model's handlers catch the errors of the rules themselves, and
// anything else (memory exhausted, a fault of ours) ends the event where it happened, as an
// error tail would, and is reported as the fault it is (the page writes it to the browser's
// console as an error, as the window writes it to its log).
class PageModel {
 public:
  // Told of a fault that ended an event: "where: the handling ended on an exception: what".
  using FaultReport = std::function<void(std::string_view message)>;

  explicit PageModel(Platform& platform, FaultReport reportFault = {});

  // The pages, their controls and limit dialogs, as JSON: what the page builds its view from.
  std::string layouts() const;

  // The boxes whose text, caret or selection changed since the page last showed them, as a
  // JSON array of [box, text, selStart, selLength]; they count as shown from now on.
  std::string changes();

  // The user's edit of a box: its new text (cut to the box's MaxLength, as a text box keeps
  // it), caret and selection. Runs the box's Change.
  void edit(int box, std::u16string_view text, int caret, int selLength);
  // The user moved the caret or the selection of a box. Ignored while the model holds news for
  // the box that the page has not shown yet: the page is about to show the model's.
  void select(int box, int start, int length);
  // The user moved the focus to a box, or to the tab control (-1).
  void focus(int box);

  // Where the model has put the focus: a box, or -1 for the tab control.
  int focused() const;
  std::uint64_t focusRevision() const { return model_->form().focusRevision(); }
  bool marked(int box) const;
  int boxCount() const { return static_cast<int>(boxes_.size()); }

  // A page's base value by name; nullopt while unset. `known` is false for a name no page has.
  std::optional<double> base(std::u16string_view name, bool& known) const;

 private:
  static constexpr std::uint64_t kNeverShown = ~std::uint64_t{0};

  // Nothing crosses into the page; what was done stays done, as after an error tail.
  template <typename Action>
  void guarded(const char* where, const Action& action) noexcept {
    try {
      action();
    } catch (const std::exception& error) {
      report(where, error.what());
    } catch (...) {
      report(where, nullptr);
    }
  }
  void report(const char* where, const char* what) const noexcept;
  TextBox* at(int box) const;
  int indexOf(std::u16string_view name) const;

  FaultReport reportFault_;
  std::unique_ptr<pages::MainModel> model_;
  std::vector<TextBox*> boxes_;
  std::vector<std::uint64_t> shown_;
};

}  // namespace mudatron::web
