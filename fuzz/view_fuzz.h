// The view model as a face drives it, on any window of pages (src/view/view_model.h): a simulated
// view of every box that edits, moves carets, moves the focus, unbinds and binds boxes again (a
// page built late or rebuilt) and brings itself up to date, in any order, with box numbers, carets
// and lengths out of range and texts of any characters.
//
// Each step is one byte choosing the call and the bytes after it its arguments; the view brings
// itself up to date only at some steps, so that it acts on stale widgets in between, as a face
// does while the model's news wait. After every update of the view (takeChanges,
// takeFocusMove):
//   - nothing escapes the calls, and no fault ends an event inside them;
//   - each box is handed out at most once, with its selection inside its text, and only while
//     it is bound;
//   - the view shows exactly the bound boxes' texts and selections, and the model's focus;
//   - a second update hands out nothing.

#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "fuzz_support.h"
#include "support/recording_platform.h"
#include "view/view_model.h"
#include "view/window.h"

namespace {

using mudatron::fuzz::Bytes;
using mudatron::fuzz::require;
using mudatron::view::BoxState;
using mudatron::view::Control;
using mudatron::view::Inspection;
using mudatron::view::Selection;
using mudatron::view::ViewModel;

struct Widget {
  std::u16string text;
  int start = 0;
  int length = 0;
};

class View {
 public:
  explicit View(ViewModel& model)
      : model_(model),
        inspection_(model),
        widgets_(static_cast<std::size_t>(model.boxCount())),
        bound_(widgets_.size(), true) {
    for (int box = 0; box < model_.boxCount(); ++box) model_.bind(box);
    focus_ = model_.start().to;
  }

  void update() {
    std::set<int> seen;
    model_.takeChanges([&](const BoxState& state) {
      require(state.box >= 0 && state.box < model_.boxCount(),
              "takeChanges() hands out box " + std::to_string(state.box));
      require(seen.insert(state.box).second, "takeChanges() hands out a box twice");
      require(bound_[static_cast<std::size_t>(state.box)],
              "takeChanges() hands out an unbound box");
      const Selection selection = state.selection;
      require(selection.start >= 0 && selection.length >= 0 &&
                  static_cast<std::size_t>(selection.start + selection.length) <= state.text.size(),
              "a selection outside its text in box " + std::to_string(state.box));
      widgets_[static_cast<std::size_t>(state.box)] = {std::u16string(state.text), selection.start,
                                                       selection.length};
    });
    if (const std::optional<mudatron::view::FocusMove> move = model_.takeFocusMove()) {
      require(move->to.isTabControl() != move->page.has_value(),
              "a focus move to a field without its page, or to the tab control with one");
      if (move->page)
        require(*move->page == model_.pageOf(*move->to.box), "a move to another page");
      focus_ = move->to;
    }
    for (int box = 0; box < model_.boxCount(); ++box) {
      if (!bound_[static_cast<std::size_t>(box)]) continue;
      const Widget& widget = widgets_[static_cast<std::size_t>(box)];
      const mudatron::TextBox& shown = inspection_.box(box);
      require(widget.text == shown.text() && widget.start == shown.selStart() &&
                  widget.length == shown.selLength(),
              "box " + std::to_string(box) + " is not shown as it stands");
    }
    require(focus_ == model_.focused(), "the view's focus is not the model's");
    bool again = false;
    model_.takeChanges([&](const BoxState&) { again = true; });
    require(!again && !model_.takeFocusMove().has_value(), "an update hands out news twice");
  }

  // A bound box's widget.
  Widget* at(int box) {
    if (box < 0 || box >= model_.boxCount() || !bound_[static_cast<std::size_t>(box)])
      return nullptr;
    return &widgets_[static_cast<std::size_t>(box)];
  }
  // The face drops a box's widget, or builds it again.
  void rebind(int box) {
    if (box < 0 || box >= model_.boxCount()) {
      model_.bind(box);
      model_.unbind(box);
      return;
    }
    const auto i = static_cast<std::size_t>(box);
    if (bound_[i]) {
      model_.unbind(box);
    } else {
      widgets_[i] = {u"(not built)", 0, 0};
      model_.bind(box);
    }
    bound_[i] = !bound_[i];
  }
  Control control(int box) {
    return box >= 0 && box < model_.boxCount() ? Control::field(box) : Control::tabControl();
  }
  void focus(Control control) { focus_ = control; }

 private:
  ViewModel& model_;
  Inspection inspection_;
  std::vector<Widget> widgets_;
  std::vector<bool> bound_;
  Control focus_{};
};

}  // namespace

namespace mudatron::fuzz {

// One input of a view-model fuzz target, played on `window`.
inline int playOnView(const mudatron::view::Window& window, const std::uint8_t* data,
                      std::size_t size) {
  mudatron::testing::RecordingPlatform platform;
  ViewModel model(window, platform, [](std::string_view message) {
    mudatron::fuzz::fail("a fault ended an event: " + std::string(message));
  });
  View view(model);
  view.update();
  const int boxes = model.boxCount();
  Bytes bytes({data, size});
  while (!bytes.empty()) {
    const int box = bytes.next() % (boxes + 4) - 2;
    switch (bytes.next() % 6) {
      case 0:
      case 1: {
        // The user types into the widget: it holds the new text, the caret where the key left it.
        const std::u16string text = bytes.text();
        const int caret = bytes.small(-2);
        model.edit(box, text, {caret, bytes.small(-2)});
        break;
      }
      case 2: {
        // The user moves the caret in a widget, inside the text the widget holds; the model
        // takes the move only from a widget that shows its box as it stands.
        const int start = bytes.small(0);
        const int length = bytes.small(0);
        if (Widget* widget = view.at(box)) {
          const int size = static_cast<int>(widget->text.size());
          widget->start = std::clamp(start, 0, size);
          widget->length = std::clamp(length, 0, size - widget->start);
          model.select(box, {widget->start, widget->length});
        } else {
          model.select(box, {start, length});
        }
        break;
      }
      case 3:
        view.focus(view.control(box));
        model.focus(view.control(box));
        break;
      case 4:
        view.rebind(box);
        break;
      default:
        view.update();
        break;
    }
    require(platform.beeps == static_cast<int>(platform.dialogs.size()),
            "a limit dialog without its beep, or a beep without its dialog");
  }
  view.update();
  return 0;
}

}  // namespace mudatron::fuzz
