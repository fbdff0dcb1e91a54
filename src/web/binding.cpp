// The page's model bound to its JavaScript with embind: a PageModel of the window the page
// names ("conversor", "instrumentos") on the browser's platform, and the texts the page's own
// dialogs show (the window's furniture and layouts are written into the page at build time).
// The test site's module (MUDATRON_WEB_TEST_SURFACE) binds besides what its tests read of the
// model (the fields' marks, the pages' bases, the beeps and Num Lock presses counted) and the
// faults they inject; the site's own module has none of it.

#include <emscripten/bind.h>
#include <emscripten/console.h>
#include <emscripten/val.h>

#include <cstdlib>
#include <memory>
#include <optional>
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
  explicit FaultyPlatform(Regional regional) : inner_(std::move(regional)) {}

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

  int beeps() const { return inner_.beeps(); }
  int numLocks() const { return inner_.numLocks(); }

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

  WebPlatform inner_;
};

using BrowserPlatform = FaultyPlatform;
#else
using BrowserPlatform = WebPlatform;
#endif

// The window a page names; a word that names none is a fault of the page, which stops it.
const view::Window& windowNamed(const std::string& word) {
  const view::Window* window = view::windowNamed(word);
  if (window == nullptr) throw std::invalid_argument("no window is named " + word);
  return *window;
}

// The model of the window the page names, on the browser's platform with the page's regional
// format.
PageModel* makeModel(const std::u16string& decimal, const std::u16string& grouping,
                     const std::u16string& currency, const std::string& window) {
  return new PageModel(std::make_unique<BrowserPlatform>(Regional{decimal, grouping, currency}),
                       reportFault, windowNamed(window));
}

// Why the model cannot read and show numbers with these separators, for the console; empty
// when it can.
std::string regionalFault(const std::u16string& decimal, const std::u16string& grouping) {
  return describe(faultOf(Regional{decimal, grouping, u""}));
}

// Texts of the About box and of the menu commands' failure boxes.
std::u16string versionLine() { return pages::programVersionLine(); }
std::string makerDetails() { return MUDATRON_MAKER_DETAILS; }

// Ends the model's call in progress with a trap, which unwinds every frame of the module:
// what the page calls when the model aborts. (The error that the module's abort throws is an
// exception like any other to a handler that catches everything, which would take the model
// on from where it aborted.)
[[noreturn]] void halt() { __builtin_trap(); }

// A page starts no program: the calculator is a program file that is not found.
std::string fileNotFound() { return std::string(errorDescription(RunError::kFileNotFound)); }

#ifdef MUDATRON_WEB_TEST_SURFACE
bool marked(PageModel& model, int box) { return model.inspection().marked(box); }

// A page's base value by name: null while unset, undefined for a name no page has.
val base(PageModel& model, const std::u16string& name) {
  bool known = false;
  const std::optional<double> value = model.inspection().base(name, known);
  if (!known) return val::undefined();
  return value ? val(*value) : val::null();
}

// Every model that JavaScript has was made by makeModel, on a BrowserPlatform.
const BrowserPlatform& platformOf(const PageModel& model) {
  return static_cast<const BrowserPlatform&>(model.platform());
}
int beeps(const PageModel& model) { return platformOf(model).beeps(); }
int numLocks(const PageModel& model) { return platformOf(model).numLocks(); }

// Arms a fault for the model's next beep or dialog: false for a kind there is not.
bool injectFault(const std::string& kind) {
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

}  // namespace

}  // namespace mudatron::web

EMSCRIPTEN_BINDINGS(mudatron) {
  using namespace mudatron::web;
  // JavaScript knows the page's model as WebModel.
  emscripten::class_<PageModel>("WebModel")
      .constructor(&makeModel)
      .function("bind", &PageModel::bind)
      .function("start", &PageModel::start)
      .function("focusMove", &PageModel::focusMove)
      .function("changes", &PageModel::changes)
      .function("edit", &PageModel::edit)
      .function("select", &PageModel::select)
      .function("focus", &PageModel::focus)
      .function("focusTabControl", &PageModel::focusTabControl)
      .class_function("regionalFault", &regionalFault)
      .class_function("versionLine", &versionLine)
      .class_function("makerDetails", &makerDetails)
      .class_function("fileNotFound", &fileNotFound)
      .class_function("halt", &halt)
#ifdef MUDATRON_WEB_TEST_SURFACE
      .function("marked", &marked)
      .function("base", &base)
      .function("beeps", &beeps)
      .function("numLocks", &numLocks)
      .class_function("injectFault", &injectFault)
#endif
      ;
}
