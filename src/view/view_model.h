#pragma once

// What keeps a face in step with a window's model, for every face and any window of pages
// (window.h): the user's edits, caret moves and focus moves in; out, the boxes whose state the
// face has not shown yet and where the model has put the focus. A face maps its widgets to box
// numbers and draws; it decides nothing.
//
// Every face runs one sequence:
// - it builds its controls from the window, binds each field's widget to its box with bind()
//   (a face that builds a page late binds its fields then), and calls start();
// - on each event of the user's it calls edit(), select() or focus(), then brings itself up to
//   date: takeChanges() hands out every bound box whose text, caret or selection it has not
//   shown, and takeFocusMove() where the model has moved the focus since it last asked, with
//   the page to bring to the front.

#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "fields/platform.h"
#include "pages/window_model.h"
#include "view/window.h"

namespace mudatron::view {

// A caret (length 0) or a selection of a text box: its start and its length, in UTF-16 units.
struct Selection {
  int start = 0;
  int length = 0;
  bool operator==(const Selection&) const = default;
};

// A control that can hold the focus: one of the boxes, by its number in the form's order, or
// the tab control.
struct Control {
  std::optional<int> box;  // empty: the tab control

  static Control tabControl() { return {}; }
  static Control field(int number) { return {number}; }
  bool isTabControl() const { return !box.has_value(); }
  bool operator==(const Control&) const = default;
};

// A box's state as a face shows it.
struct BoxState {
  int box = 0;
  std::u16string_view text{};
  Selection selection{};
};

// Where the model has moved the focus, and the page that holds it (none for the tab control):
// a face brings that page to the front before it moves its own focus.
struct FocusMove {
  Control to{};
  std::optional<int> page;
};

class ViewModel {
 public:
  // Told of a fault that ended an event: "where: the handling ended on an exception: what".
  using FaultReport = std::function<void(std::string_view message)>;

  ViewModel(const Window& window, Platform& platform, FaultReport reportFault = {});
  ~ViewModel();
  ViewModel(const ViewModel&) = delete;
  ViewModel& operator=(const ViewModel&) = delete;

  const Window& window() const { return window_; }

  // The boxes in the form's order; a box's number by its name, none for a name no box has.
  int boxCount() const { return static_cast<int>(boxes_.size()); }
  std::optional<int> boxOf(std::u16string_view name) const;
  std::u16string_view nameOf(int box) const;
  // The most characters a face lets the user type into the box; 0 for no limit (a MaxLength
  // of 0 or less is none).
  int maxLength(int box) const;
  // Whether the box is a result the user reads but never edits; an edit of it is refused and
  // the box handed out again by takeChanges().
  bool readOnly(int box) const;
  // The page whose fields hold the box.
  int pageOf(int box) const { return pageOf_.at(static_cast<std::size_t>(box)); }

  // --- the face's widgets ------------------------------------------------------------------

  // The face shows the box from now on (its widget exists): the next takeChanges() hands it
  // out, whatever it was before.
  void bind(int box);
  // The face no longer shows the box: takeChanges() leaves it out until it is bound again.
  void unbind(int box);
  // The face has built its window: the focus is where the model has it (the tab control at
  // first, with the first page in front), and that counts as shown.
  FocusMove start();

  // --- the user's actions, each one event of the window's -----------------------------------

  // The user's edit of a box: its new text (cut to the box's MaxLength, as a text box keeps
  // it) and caret or selection. Runs the box's Change.
  void edit(int box, std::u16string_view text, Selection selection);
  // The user moved the caret or the selection of a box. Ignored while the model holds news for
  // the box that the face has not shown yet: the face is about to show the model's.
  void select(int box, Selection selection);
  // The user moved the focus to a box or to the tab control.
  void focus(Control control);

  // --- bringing a face up to date ------------------------------------------------------------

  // Calls `show` for every bound box whose text, caret or selection changed since it was last
  // shown; they count as shown from now on.
  void takeChanges(const std::function<void(const BoxState&)>& show);
  // Where the model has put the focus, if it moved it since this was last asked.
  std::optional<FocusMove> takeFocusMove();
  // Where the model has the focus now.
  Control focused() const;

  // Runs `action` as an event's handling: nothing escapes it; what was done stays done, as
  // after an error tail, and a fault is reported. The one guard of every face.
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
  friend class Inspection;
  static constexpr std::uint64_t kNeverShown = ~std::uint64_t{0};

  void report(const char* where, const char* what) const noexcept;
  TextBox* at(int box) const;
  FocusMove moveTo(Control control) const;

  const Window& window_;
  FaultReport reportFault_;
  std::unique_ptr<pages::WindowModel> model_;
  std::vector<TextBox*> boxes_;
  std::vector<int> pageOf_;
  std::vector<bool> readOnly_;
  std::vector<bool> bound_;
  std::vector<std::uint64_t> shown_;
  std::uint64_t shownFocus_ = 0;
};

// What tests, fuzz targets and the test builds' channels read of a view model beyond what a
// face needs: the model itself, its boxes, base values, focus markers and revisions.
class Inspection {
 public:
  explicit Inspection(ViewModel& view) : view_(view) {}

  pages::WindowModel& model() { return *view_.model_; }
  Form& form() { return view_.model_->form(); }
  const TextBox& box(int box) const { return *view_.boxes_.at(static_cast<std::size_t>(box)); }
  bool marked(int box) const;
  std::uint64_t focusRevision() const { return view_.model_->form().focusRevision(); }
  // A page's base value by name; nullopt while unset. `known` is false for a name no page has.
  std::optional<double> base(std::u16string_view name, bool& known) const;

 private:
  ViewModel& view_;
};

}  // namespace mudatron::view
