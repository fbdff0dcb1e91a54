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
#include "view/view_model.h"

namespace mudatron::web {

// The main window's view model as the page sees it: the same boxes by number, edits and focus
// moves (view/view_model.h), with what crosses into JavaScript written as JSON. Standard C++,
// so that it is tested and fuzzed without a browser; binding.cpp hands it to JavaScript.
//
// No exception leaves it: anything the rules do not catch themselves (memory exhausted, a fault
// of ours) ends the event where it happened and is reported as the fault it is (the page writes
// it to the browser's console as an error, as the window writes it to its log).
class PageModel {
 public:
  using FaultReport = view::ViewModel::FaultReport;

  explicit PageModel(Platform& platform, FaultReport reportFault = {});

  // The pages, their controls and limit dialogs, as JSON: what the page builds its view from.
  std::string layouts() const;
  // The window's furniture as JSON: caption, tab control, hint strip, menus, About box, the
  // failure boxes' titles, the message box's button.
  static std::string furniture();

  // The boxes whose text, caret or selection changed since the page last showed them, as a
  // JSON array of [box, text, selStart, selLength]; they count as shown from now on.
  std::string changes();

  void edit(int box, std::u16string_view text, int caret, int selLength) {
    view_.edit(box, text, caret, selLength);
  }
  void select(int box, int start, int length) { view_.select(box, start, length); }
  void focus(int box) { view_.focus(box); }

  int focused() const { return view_.focused(); }
  std::uint64_t focusRevision() const { return view_.focusRevision(); }
  bool marked(int box) const { return view_.marked(box); }
  int boxCount() const { return view_.boxCount(); }

  std::optional<double> base(std::u16string_view name, bool& known) const {
    return view_.base(name, known);
  }

 private:
  view::ViewModel view_;
};

}  // namespace mudatron::web
