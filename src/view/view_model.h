#pragma once

// What keeps a view in step with the main window's model, for every face: the boxes by
// number, the user's edits, caret moves and focus moves in, and out the boxes whose state a
// view has not shown yet and where the model has put the focus. A face maps its widgets to box
// numbers (-1 for the tab control) and draws; it decides nothing.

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

namespace mudatron::view {

// A box's state as a view shows it: its text, and the caret or the selection.
struct BoxState {
  int box = 0;
  std::u16string_view text{};
  int selStart = 0;
  int selLength = 0;
};

// The tab control, where a box number is asked for.
inline constexpr int kTabControl = -1;

class ViewModel {
 public:
  // Told of a fault that ended an event: "where: the handling ended on an exception: what".
  using FaultReport = std::function<void(std::string_view message)>;

  explicit ViewModel(Platform& platform, FaultReport reportFault = {});

  pages::MainModel& model() { return *model_; }
  const pages::MainModel& model() const { return *model_; }

  // The boxes in the form's order; a box's number, -1 for a name no box has.
  int boxCount() const { return static_cast<int>(boxes_.size()); }
  int boxOf(std::u16string_view name) const;
  const TextBox& box(int box) const { return *boxes_.at(static_cast<std::size_t>(box)); }
  // The most characters a view lets the user type into the box; 0 for no limit (a MaxLength
  // of 0 or less is none).
  int maxLength(int box) const;
  bool marked(int box) const;

  // --- the user's actions, each one event of the window's -------------------------------

  // The user's edit of a box: its new text (cut to the box's MaxLength, as a text box keeps
  // it), caret and selection. Runs the box's Change.
  void edit(int box, std::u16string_view text, int caret, int selLength);
  // The user moved the caret or the selection of a box. Ignored while the model holds news for
  // the box that the view has not shown yet: the view is about to show the model's.
  void select(int box, int start, int length);
  // The user moved the focus to a box, or to the tab control (kTabControl).
  void focus(int box);

  // --- bringing a view up to date --------------------------------------------------------

  // Calls `show` for every box whose text, caret or selection changed since it was last shown
  // (a box never shown counts as changed); they count as shown from now on.
  void takeChanges(const std::function<void(const BoxState&)>& show);
  // The view no longer shows the box (or never did): the next takeChanges() hands it out.
  void unshown(int box);
  // Where the model has put the focus, if it moved it since this was last asked (or ever, for
  // `always`): a box, or kTabControl.
  std::optional<int> takeFocusMove(bool always = false);
  // Where the model has the focus now.
  int focused() const;
  std::uint64_t focusRevision() const { return model_->form().focusRevision(); }

  // A page's base value by name; nullopt while unset. `known` is false for a name no page has.
  std::optional<double> base(std::u16string_view name, bool& known) const;

  // Runs `action` as an event's handling: nothing escapes it; what was done stays done, as
  // after an error tail, and a fault is reported.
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

 private:
  static constexpr std::uint64_t kNeverShown = ~std::uint64_t{0};

  void report(const char* where, const char* what) const noexcept;
  TextBox* at(int box) const;

  FaultReport reportFault_;
  std::unique_ptr<pages::MainModel> model_;
  std::vector<TextBox*> boxes_;
  std::vector<std::uint64_t> shown_;
  std::uint64_t shownFocus_ = 0;
};

}  // namespace mudatron::view
