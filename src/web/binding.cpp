// A window's model, bound to the page's JavaScript with embind: a PageModel of the window the
// page names ("conversor", "instrumentos") on the browser's platform, and the texts the page's
// own dialogs show. The test site's module (MUDATRON_WEB_TEST_SURFACE) binds besides what its
// tests read of the model (the fields' marks, the pages' bases, the beeps and Num Lock presses
// counted) and the faults they inject; the site's own module has none of it.

#include <emscripten/bind.h>
#include <emscripten/console.h>
#include <emscripten/val.h>

#include <cstdlib>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>

#include "about_info.h"
#include "fields/run_error.h"
#include "page_model.h"
#include "pages/version.h"
#include "view/window.h"
#include "web_platform.h"

namespace mudatron::web {

namespace {

using emscripten::val;

// A fault that ended an event, on the browser's console as an error.
void reportFault(std::string_view message) {
  std::string line = "Mudatron: ";
  line += message;
  emscripten_console_error(line.c_str());
}

#ifdef MUDATRON_WEB_TEST_SURFACE
// Test builds only (the test site, never the site): the model fails on demand at its next
// beep or dialog, deep inside a field's handling, as a fault of the program would. 'abort'
// calls std::abort, 'trap' executes WebAssembly's unreachable, 'throw' throws an exception that
// no handler of the model catches.
enum class Fault { kNone, kAbort, kTrap, kThrow };
Fault armedFault = Fault::kNone;

class FaultyPlatform final : public Platform {
 public:
  explicit FaultyPlatform(WebPlatform& inner) : inner_(inner) {}

  void beep() override {
    fail();
    inner_.beep();
  }
  void showDialog(const DialogLayout& dialog) override {
    fail();
    inner_.showDialog(dialog);
  }
  void pressNumLock() override { inner_.pressNumLock(); }
  const Regional& regional() const override { return inner_.regional(); }

 private:
  static void fail() {
    switch (std::exchange(armedFault, Fault::kNone)) {
      case Fault::kNone:
        return;
      case Fault::kAbort:
        std::abort();
      case Fault::kTrap:
        __builtin_trap();
      case Fault::kThrow:
        throw std::runtime_error("a fault injected by the test");
    }
  }

  WebPlatform& inner_;
};
#endif

// The window a page names; a word that names none is a fault of the page, which stops it.
const view::Window& windowNamed(const std::string& word) {
  const view::Window* window = view::windowNamed(word);
  if (window == nullptr) throw std::invalid_argument("no window is named " + word);
  return *window;
}

class WebModel {
 public:
  WebModel(const std::u16string& decimal, const std::u16string& grouping,
           const std::u16string& currency, const std::string& window)
      : platform_(Regional{decimal, grouping, currency}), window_(windowNamed(window)) {}

  std::string layouts() const { return model_.layouts(); }
  static std::string furniture(const std::string& window) {
    return PageModel::furniture(windowNamed(window));
  }
  // Why the model cannot read and show numbers with these separators, for the console; empty
  // when it can.
  static std::string regionalFault(const std::u16string& decimal, const std::u16string& grouping) {
    return describe(faultOf(Regional{decimal, grouping, u""}));
  }
  void bind(int box) { model_.bind(box); }
  std::string start() { return model_.start(); }
  std::string focusMove() { return model_.focusMove(); }
  std::string changes() { return model_.changes(); }
  void edit(int box, const std::u16string& text, int caret, int selLength) {
    model_.edit(box, text, caret, selLength);
  }
  void select(int box, int start, int length) { model_.select(box, start, length); }
  void focus(int box) { model_.focus(box); }
  void focusTabControl() { model_.focusTabControl(); }

  // Texts of the About box and of the menu commands' failure boxes.
  static std::u16string versionLine() { return pages::programVersionLine(); }
  static std::string makerDetails() { return MUDATRON_MAKER_DETAILS; }
  // Ends the model's call in progress with a trap, which unwinds every frame of the module:
  // what the page calls when the model aborts. (The error that the module's abort throws
  // is an exception like any other to a handler that catches everything, which would take
  // the model on from where it aborted.)
  [[noreturn]] static void halt() { __builtin_trap(); }
  // A page starts no program: the calculator is a program file that is not found.
  static std::string fileNotFound() {
    return std::string(errorDescription(RunError::kFileNotFound));
  }

#ifdef MUDATRON_WEB_TEST_SURFACE
  bool marked(int box) { return model_.inspection().marked(box); }

  // A page's base value by name: null while unset, undefined for a name no page has.
  val base(const std::u16string& name) {
    bool known = false;
    const std::optional<double> value = model_.inspection().base(name, known);
    if (!known) return val::undefined();
    return value ? val(*value) : val::null();
  }

  int beeps() const { return platform_.beeps(); }
  int numLocks() const { return platform_.numLocks(); }

  // Arms a fault for the model's next beep or dialog: false for a kind there is not.
  static bool injectFault(const std::string& kind) {
    if (kind == "abort")
      armedFault = Fault::kAbort;
    else if (kind == "trap")
      armedFault = Fault::kTrap;
    else if (kind == "throw")
      armedFault = Fault::kThrow;
    else
      return false;
    return true;
  }
#endif

 private:
  WebPlatform platform_;
  const view::Window& window_;
#ifdef MUDATRON_WEB_TEST_SURFACE
  FaultyPlatform faulty_{platform_};
  PageModel model_{faulty_, reportFault, window_};
#else
  PageModel model_{platform_, reportFault, window_};
#endif
};

}  // namespace

}  // namespace mudatron::web

EMSCRIPTEN_BINDINGS(mudatron) {
  using mudatron::web::WebModel;
  emscripten::class_<WebModel>("WebModel")
      .constructor<const std::u16string&, const std::u16string&, const std::u16string&,
                   const std::string&>()
      .function("layouts", &WebModel::layouts)
      .function("bind", &WebModel::bind)
      .function("start", &WebModel::start)
      .function("focusMove", &WebModel::focusMove)
      .function("changes", &WebModel::changes)
      .function("edit", &WebModel::edit)
      .function("select", &WebModel::select)
      .function("focus", &WebModel::focus)
      .function("focusTabControl", &WebModel::focusTabControl)
      .class_function("furniture", &WebModel::furniture)
      .class_function("regionalFault", &WebModel::regionalFault)
      .class_function("versionLine", &WebModel::versionLine)
      .class_function("makerDetails", &WebModel::makerDetails)
      .class_function("fileNotFound", &WebModel::fileNotFound)
      .class_function("halt", &WebModel::halt)
#ifdef MUDATRON_WEB_TEST_SURFACE
      .function("marked", &WebModel::marked)
      .function("base", &WebModel::base)
      .function("beeps", &WebModel::beeps)
      .function("numLocks", &WebModel::numLocks)
      .class_function("injectFault", &WebModel::injectFault)
#endif
      ;
}
