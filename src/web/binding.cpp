// The model of the main window, bound to the page's JavaScript with embind.
//
// The page is a view, as the Qt window is: it forwards the user's edits, caret moves and focus
// moves to the model and shows back every box whose state changed. Every reading, conversion,
// limit and repair happens here, in the same `fields` and `pages` code as the window's.
//
// Entry points that run handlers (edit, select, focus) may reach a limit dialog, which suspends
// them (Asyncify): embind then returns a promise to the page, settled when the handler has
// finished. No C++ exception leaves an entry point: the model's own handlers catch the errors of
// the rules, and anything else (memory exhausted, a fault of ours) ends the event there, as an
// error tail would, rather than crossing into the page.

#include <emscripten/bind.h>
#include <emscripten/val.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "about_info.h"
#include "fields/run_error.h"
#include "fields/utf8.h"
#include "pages/main_model.h"
#include "pages/version.h"
#include "web_platform.h"

namespace mudatron::web {

namespace {

using emscripten::val;

// A JSON writer just large enough for the layouts.
class Json {
 public:
  void text(std::u16string_view value) { text(toUtf8(value)); }
  void text(std::string_view value) {
    separate();
    out_ += '"';
    for (const char c : value) {
      switch (c) {
        case '"':
          out_ += "\\\"";
          break;
        case '\\':
          out_ += "\\\\";
          break;
        case '\n':
          out_ += "\\n";
          break;
        default:
          if (static_cast<unsigned char>(c) < 0x20) {
            static constexpr char kHex[] = "0123456789abcdef";
            out_ += "\\u00";
            out_ += kHex[(c >> 4) & 0xF];
            out_ += kHex[c & 0xF];
          } else {
            out_ += c;
          }
      }
    }
    out_ += '"';
  }
  void number(long long value) {
    separate();
    out_ += std::to_string(value);
  }
  void boolean(bool value) {
    separate();
    out_ += value ? "true" : "false";
  }
  void key(std::string_view name) {
    text(name);
    out_ += ':';
    afterKey_ = true;
  }
  void open(char bracket) {
    separate();
    out_ += bracket;
    first_ = true;
  }
  void close(char bracket) {
    out_ += bracket;
    first_ = false;
  }
  std::string take() { return std::move(out_); }

 private:
  void separate() {
    if (afterKey_) {
      afterKey_ = false;
      return;
    }
    if (!first_) out_ += ',';
    first_ = false;
  }

  std::string out_;
  bool first_ = true;
  bool afterKey_ = false;
};

void writeRect(Json& json, const Rect& place) {
  json.key("place");
  json.open('[');
  json.number(place.x);
  json.number(place.y);
  json.number(place.width);
  json.number(place.height);
  json.close(']');
}

const char* alignName(Align align) {
  switch (align) {
    case Align::kLeft:
      return "left";
    case Align::kCenter:
      return "center";
    case Align::kRight:
      return "right";
  }
  return "left";
}

const char* styleName(LabelStyle style) {
  switch (style) {
    case LabelStyle::kOpaque:
      return "opaque";
    case LabelStyle::kTransparent:
      return "transparent";
    case LabelStyle::kBanner:
      return "banner";
  }
  return "opaque";
}

void writeLabels(Json& json, std::span<const LabelLayout> labels) {
  json.key("labels");
  json.open('[');
  for (const LabelLayout& label : labels) {
    json.open('{');
    json.key("name");
    json.text(label.name);
    json.key("caption");
    json.text(label.caption);
    writeRect(json, label.place);
    json.key("align");
    json.text(alignName(label.align));
    json.key("style");
    json.text(styleName(label.style));
    json.key("wrap");
    json.boolean(label.wrap);
    json.close('}');
  }
  json.close(']');
}

void writeColour(Json& json, std::string_view key, Colour colour) {
  json.key(key);
  json.open('[');
  json.number(colour.red);
  json.number(colour.green);
  json.number(colour.blue);
  json.close(']');
}

void writeDialog(Json& json, const DialogLayout& dialog) {
  json.open('{');
  json.key("name");
  json.text(dialog.name);
  json.key("caption");
  json.text(dialog.caption);
  json.key("width");
  json.number(dialog.clientWidth);
  json.key("height");
  json.number(dialog.clientHeight);
  writeLabels(json, dialog.labels);
  json.key("button");
  json.open('{');
  json.key("name");
  json.text(dialog.button.name);
  json.key("caption");
  json.text(dialog.button.caption);
  writeRect(json, dialog.button.place);
  json.close('}');
  json.close('}');
}

}  // namespace

// The main window's model with its platform, as the page sees it. Boxes are numbered in the
// form's order; -1 stands for the tab control.
class WebModel {
 public:
  WebModel(const std::u16string& decimal, const std::u16string& grouping,
           const std::u16string& currency)
      : platform_(Regional{decimal, grouping, currency}),
        model_(std::make_unique<pages::MainModel>(platform_)) {
    for (const TextBox& box : model_->form().boxes())
      boxes_.push_back(model_->form().find(box.name()));
    shown_.assign(boxes_.size(), kNeverShown);
  }

  // The pages, their controls and dialogs, as JSON: what the page builds its view from.
  std::string layouts() const {
    Json json;
    json.open('[');
    for (const PageLayout* page : pages::MainModel::layouts()) {
      json.open('{');
      json.key("caption");
      json.text(page->caption);
      json.key("fields");
      json.open('[');
      for (const FieldLayout& field : page->fields) {
        json.open('{');
        json.key("name");
        json.text(field.name);
        writeRect(json, field.place);
        json.key("label");
        json.text(field.accessibleName);
        json.key("box");
        json.number(indexOf(field.name));
        json.key("maxLength");
        const int box = indexOf(field.name);
        json.number(box >= 0 ? boxes_[static_cast<std::size_t>(box)]->maxLength() : 0);
        json.close('}');
      }
      json.close(']');
      writeLabels(json, page->labels);
      json.key("shapes");
      json.open('[');
      for (const ShapeLayout& shape : page->shapes) {
        json.open('{');
        json.key("name");
        json.text(shape.name);
        writeRect(json, shape.place);
        writeColour(json, "fill", shape.fill);
        json.close('}');
      }
      json.close(']');
      json.key("lines");
      json.open('[');
      for (const LineLayout& line : page->lines) {
        json.open('{');
        json.key("name");
        json.text(line.name);
        json.key("points");
        json.open('[');
        json.number(line.x1);
        json.number(line.y1);
        json.number(line.x2);
        json.number(line.y2);
        json.close(']');
        writeColour(json, "colour", line.colour);
        json.key("width");
        json.number(line.width);
        json.close('}');
      }
      json.close(']');
      json.key("logo");
      json.open('{');
      json.key("name");
      json.text(page->logo.name);
      writeRect(json, page->logo.place);
      json.close('}');
      json.key("dialogs");
      json.open('[');
      for (const DialogLayout* dialog : page->dialogs) writeDialog(json, *dialog);
      json.close(']');
      json.close('}');
    }
    json.close(']');
    return json.take();
  }

  int firstPage() const { return pages::MainModel::kFirstPage; }

  // The boxes whose text, caret or selection changed since the page last showed them, as
  // [box, text, selStart, selLength] rows; the page shows them and they count as shown.
  val changes() {
    val rows = val::array();
    int count = 0;
    for (std::size_t i = 0; i < boxes_.size(); ++i) {
      const TextBox& box = *boxes_[i];
      if (shown_[i] == box.revision()) continue;
      shown_[i] = box.revision();
      val row = val::array();
      row.set(0, static_cast<int>(i));
      row.set(1, box.text());
      row.set(2, box.selStart());
      row.set(3, box.selLength());
      rows.set(count++, row);
    }
    return rows;
  }

  // The user's edit of a box: its new text, caret and selection. Runs the box's Change.
  void edit(int box, const std::u16string& text, int caret, int selLength) {
    guarded([&] {
      if (TextBox* target = at(box)) target->edit(text, caret, selLength);
    });
  }

  // The user moved the caret or the selection of a box (no text change). Ignored while the
  // model holds news for that box that the page has not shown yet.
  void select(int box, int start, int length) {
    guarded([&] {
      TextBox* target = at(box);
      if (target == nullptr) return;
      const auto i = static_cast<std::size_t>(box);
      if (shown_[i] != target->revision()) return;
      target->setSelection(start, length);
      shown_[i] = target->revision();
    });
  }

  // The user moved the focus to a box, or to the tab control (-1).
  void focus(int box) {
    guarded([&] { model_->form().setFocus(at(box)); });
  }

  // Where the model has put the focus: a box, or -1 for the tab control.
  int focused() const {
    const TextBox* focus = model_->form().focus();
    for (std::size_t i = 0; i < boxes_.size(); ++i) {
      if (boxes_[i] == focus) return static_cast<int>(i);
    }
    return -1;
  }
  double focusRevision() const { return static_cast<double>(model_->form().focusRevision()); }

  bool marked(int box) const {
    const TextBox* target = at(box);
    return target != nullptr && target->marked();
  }

  // A page's base value by name: null while unset, undefined for a name no page has.
  val base(const std::u16string& name) const {
    try {
      const std::optional<double> value = model_->base(name);
      return value ? val(*value) : val::null();
    } catch (...) {
      return val::undefined();
    }
  }

  int beeps() const { return platform_.beeps(); }
  int numLocks() const { return platform_.numLocks(); }

  // Texts of the About box and of the menu commands' failure boxes.
  static std::u16string versionLine() { return pages::programVersionLine(); }
  static std::string makerDetails() { return MUDATRON_MAKER_DETAILS; }
  // A browser starts no program: the calculator is a program file that is not found.
  static std::string fileNotFound() {
    return std::string(errorDescription(RunError::kFileNotFound));
  }

 private:
  static constexpr std::uint64_t kNeverShown = ~std::uint64_t{0};

  template <typename Action>
  void guarded(const Action& action) {
    try {
      action();
    } catch (...) {
      // Nothing crosses into the page; what was done stays done, as after an error tail.
    }
  }

  TextBox* at(int box) const {
    if (box < 0 || static_cast<std::size_t>(box) >= boxes_.size()) return nullptr;
    return boxes_[static_cast<std::size_t>(box)];
  }

  int indexOf(std::u16string_view name) const {
    for (std::size_t i = 0; i < boxes_.size(); ++i) {
      if (boxes_[i]->name() == name) return static_cast<int>(i);
    }
    return -1;
  }

  WebPlatform platform_;
  std::unique_ptr<pages::MainModel> model_;
  std::vector<TextBox*> boxes_;
  std::vector<std::uint64_t> shown_;
};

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
