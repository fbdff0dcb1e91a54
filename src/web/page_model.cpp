#include "page_model.h"

#include <exception>
#include <span>
#include <string_view>
#include <utility>

#include "fields/utf8.h"

namespace mudatron::web {

namespace {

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

PageModel::PageModel(Platform& platform, FaultReport reportFault)
    : reportFault_(std::move(reportFault)), model_(std::make_unique<pages::MainModel>(platform)) {
  for (const TextBox& box : model_->form().boxes())
    boxes_.push_back(model_->form().find(box.name()));
  shown_.assign(boxes_.size(), kNeverShown);
}

std::string PageModel::layouts() const {
  Json json;
  json.open('[');
  for (const PageLayout* page : pages::MainModel::layouts()) {
    json.open('{');
    json.key("caption");
    json.text(page->caption);
    json.key("fields");
    json.open('[');
    for (const FieldLayout& field : page->fields) {
      const int box = indexOf(field.name);
      json.open('{');
      json.key("name");
      json.text(field.name);
      writeRect(json, field.place);
      json.key("label");
      json.text(field.accessibleName);
      json.key("box");
      json.number(box);
      json.key("maxLength");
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

std::string PageModel::changes() {
  Json json;
  json.open('[');
  for (std::size_t i = 0; i < boxes_.size(); ++i) {
    const TextBox& box = *boxes_[i];
    if (shown_[i] == box.revision()) continue;
    shown_[i] = box.revision();
    json.open('[');
    json.number(static_cast<long long>(i));
    json.text(box.text());
    json.number(box.selStart());
    json.number(box.selLength());
    json.close(']');
  }
  json.close(']');
  return json.take();
}

void PageModel::edit(int box, std::u16string_view text, int caret, int selLength) {
  guarded("typing in a field", [&] {
    TextBox* target = at(box);
    if (target == nullptr) return;
    // A text box holds no more than its MaxLength, whatever the page sends.
    if (target->maxLength() > 0 && text.size() > static_cast<std::size_t>(target->maxLength()))
      text = text.substr(0, static_cast<std::size_t>(target->maxLength()));
    target->edit(text, caret, selLength);
  });
}

void PageModel::select(int box, int start, int length) {
  guarded("moving the caret", [&] {
    TextBox* target = at(box);
    if (target == nullptr) return;
    const auto i = static_cast<std::size_t>(box);
    if (shown_[i] != target->revision()) return;
    target->setSelection(start, length);
    shown_[i] = target->revision();
  });
}

void PageModel::focus(int box) {
  guarded("moving the focus", [&] { model_->form().setFocus(at(box)); });
}

int PageModel::focused() const {
  const TextBox* focus = model_->form().focus();
  for (std::size_t i = 0; i < boxes_.size(); ++i) {
    if (boxes_[i] == focus) return static_cast<int>(i);
  }
  return -1;
}

bool PageModel::marked(int box) const {
  const TextBox* target = at(box);
  return target != nullptr && target->marked();
}

std::optional<double> PageModel::base(std::u16string_view name, bool& known) const {
  known = true;
  try {
    return model_->base(name);
  } catch (...) {
    known = false;
    return std::nullopt;
  }
}

void PageModel::report(const char* where, const char* what) const noexcept {
  if (!reportFault_) return;
  try {
    std::string message = where;
    message += ": the handling ended on an exception";
    if (what != nullptr) {
      message += ": ";
      message += what;
    }
    reportFault_(message);
  } catch (...) {
    // No memory left even for the message: the event has ended all the same.
  }
}

TextBox* PageModel::at(int box) const {
  if (box < 0 || static_cast<std::size_t>(box) >= boxes_.size()) return nullptr;
  return boxes_[static_cast<std::size_t>(box)];
}

int PageModel::indexOf(std::u16string_view name) const {
  for (std::size_t i = 0; i < boxes_.size(); ++i) {
    if (boxes_[i]->name() == name) return static_cast<int>(i);
  }
  return -1;
}

}  // namespace mudatron::web
