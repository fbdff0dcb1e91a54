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

// A window's view model as the page sees it: the same boxes by number, edits and focus moves
// (view/view_model.h), with what crosses into JavaScript written as JSON. Standard C++,
// so that it is tested and fuzzed without a browser; binding.cpp binds it to JavaScript as it
// stands, on the browser's platform, which it then owns.
//
// No exception leaves it: anything the rules do not catch themselves (memory exhausted, a fault
// of ours) ends the event where it happened and is reported as the fault it is (the page writes
// it to the browser's console as an error, as the window writes it to its log).
class PageModel {
 public:
  using FaultReport = view::ViewModel::FaultReport;

  // On a platform that outlives the model (a test's).
  explicit PageModel(Platform& platform, FaultReport reportFault = {},
                     const view::Window& window = view::converterWindow());
  // On a platform of its own (the browser's).
  PageModel(std::unique_ptr<Platform> platform, FaultReport reportFault,
            const view::Window& window);

  // The window's pages, their controls and limit dialogs, as JSON: what the page builds its
  // view from, the boxes named by the numbers a model of that window gives them.
  static std::string layouts(const view::Window& window = view::converterWindow());
  // The window's furniture as JSON: caption, tab control, hint strip, menus, About box, the
  // failure boxes' titles, the message box's button.
  static std::string furniture(const view::Window& window = view::converterWindow());
  // Both, as the site's build writes them into the window's page, which reads them from
  // there: the furniture with the layouts as its "pages".
  static std::string windowData(const view::Window& window = view::converterWindow());

  // The boxes whose text, caret or selection changed since the page last showed them, as a
  // JSON array of [box, text, selStart, selLength]; they count as shown from now on.
  std::string changes();

  // The page shows the box's field from now on (view::ViewModel::bind).
  void bind(int box) { view_.bind(box); }
  // The page has built its window: where the focus is and the page in front, as a focus move
  // (below).
  std::string start();
  // Where the model has moved the focus since the page last asked, as JSON: null, or
  // {"box":N,"page":P} for a field (its page to the front), {"box":null,"page":null} for the
  // tab control.
  std::string focusMove();

  void edit(int box, const std::u16string& text, int caret, int selLength) {
    view_.edit(box, text, {caret, selLength});
  }
  void select(int box, int start, int length) { view_.select(box, {start, length}); }
  // The user moved the focus to a field, or (a number that is no box's) to the tab control.
  void focus(int box) {
    view_.focus(box >= 0 && box < view_.boxCount() ? view::Control::field(box)
                                                   : view::Control::tabControl());
  }
  void focusTabControl() { view_.focus(view::Control::tabControl()); }
  int boxCount() const { return view_.boxCount(); }

  // For the test site and the tests.
  view::Inspection inspection() { return view::Inspection(view_); }
  const Platform& platform() const { return platform_; }

 private:
  std::unique_ptr<Platform> owned_;
  Platform& platform_;
  view::ViewModel view_;
};

}  // namespace mudatron::web
