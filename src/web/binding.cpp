// The main window's model, bound to the page's JavaScript with embind: a PageModel on the
// browser's platform, and the texts the page's own dialogs show.

#include <emscripten/bind.h>
#include <emscripten/val.h>

#include <string>

#include "about_info.h"
#include "fields/run_error.h"
#include "page_model.h"
#include "pages/version.h"
#include "web_platform.h"

namespace mudatron::web {

namespace {

using emscripten::val;

class WebModel {
 public:
  WebModel(const std::u16string& decimal, const std::u16string& grouping,
           const std::u16string& currency)
      : platform_(Regional{decimal, grouping, currency}), model_(platform_) {}

  std::string layouts() const { return model_.layouts(); }
  int firstPage() const { return pages::MainModel::kFirstPage; }
  std::string changes() { return model_.changes(); }
  void edit(int box, const std::u16string& text, int caret, int selLength) {
    model_.edit(box, text, caret, selLength);
  }
  void select(int box, int start, int length) { model_.select(box, start, length); }
  void focus(int box) { model_.focus(box); }
  int focused() const { return model_.focused(); }
  double focusRevision() const { return static_cast<double>(model_.focusRevision()); }
  bool marked(int box) const { return model_.marked(box); }

  // A page's base value by name: null while unset, undefined for a name no page has.
  val base(const std::u16string& name) const {
    bool known = false;
    const std::optional<double> value = model_.base(name, known);
    if (!known) return val::undefined();
    return value ? val(*value) : val::null();
  }

  int beeps() const { return platform_.beeps(); }
  int numLocks() const { return platform_.numLocks(); }

  // Texts of the About box and of the menu commands' failure boxes.
  static std::u16string versionLine() { return pages::programVersionLine(); }
  static std::string makerDetails() { return MUDATRON_MAKER_DETAILS; }
  // A page starts no program: the calculator is a program file that is not found.
  static std::string fileNotFound() {
    return std::string(errorDescription(RunError::kFileNotFound));
  }

 private:
  WebPlatform platform_;
  PageModel model_;
};

}  // namespace

}  // namespace mudatron::web

EMSCRIPTEN_BINDINGS(mudatron) {
  using mudatron::web::WebModel;
  emscripten::class_<WebModel>("WebModel")
      .constructor<const std::u16string&, const std::u16string&, const std::u16string&>()
      .function("layouts", &WebModel::layouts)
      .function("firstPage", &WebModel::firstPage)
      .function("changes", &WebModel::changes)
      .function("edit", &WebModel::edit)
      .function("select", &WebModel::select)
      .function("focus", &WebModel::focus)
      .function("focused", &WebModel::focused)
      .function("focusRevision", &WebModel::focusRevision)
      .function("marked", &WebModel::marked)
      .function("base", &WebModel::base)
      .function("beeps", &WebModel::beeps)
      .function("numLocks", &WebModel::numLocks)
      .class_function("versionLine", &WebModel::versionLine)
      .class_function("makerDetails", &WebModel::makerDetails)
      .class_function("fileNotFound", &WebModel::fileNotFound);
}
