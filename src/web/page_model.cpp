#include "page_model.h"

#include <exception>
#include <optional>
#include <span>
#include <string_view>
#include <utility>

#include "fields/utf8.h"
#include "pages/furniture.h"
#include "view/window.h"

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
  void null() {
    separate();
    out_ += "null";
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

// A menu command's kind, which the page carries out with its own means.
std::string_view commandKind(view::Command command) {
  switch (command) {
    case view::Command::kQuit:
      return "quit";
    case view::Command::kCalculator:
      return "calculator";
    case view::Command::kCatalogue:
      return "catalogue";
    case view::Command::kAbout:
      return "about";
  }
  return "";
}

void writeColour(Json& json, std::string_view key, Colour colour);
void writeButton(Json& json, const ButtonLayout& button);

void writeLabel(Json& json, const LabelLayout& label, std::optional<Colour> text = std::nullopt) {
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
  if (text) writeColour(json, "text", *text);
  json.close('}');
}

void writeLabels(Json& json, std::span<const LabelLayout> labels) {
  json.key("labels");
  json.open('[');
  for (const LabelLayout& label : labels) writeLabel(json, label);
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
  writeButton(json, dialog.button);
  json.close('}');
}

void writePicture(Json& json, const PictureLayout& picture) {
  json.open('{');
  json.key("name");
  json.text(picture.name);
  writeRect(json, picture.place);
  json.close('}');
}

void writeLine(Json& json, const LineLayout& line) {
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

void writeButton(Json& json, const ButtonLayout& button) {
  json.open('{');
  json.key("name");
  json.text(button.name);
  json.key("caption");
  json.text(button.caption);
  writeRect(json, button.place);
  json.close('}');
}

}  // namespace

PageModel::PageModel(Platform& platform, FaultReport reportFault, const view::Window& window)
    : platform_(platform), view_(window, platform, std::move(reportFault)) {}

PageModel::PageModel(std::unique_ptr<Platform> platform, FaultReport reportFault,
                     const view::Window& window)
    : owned_(std::move(platform)),
      platform_(*owned_),
      view_(window, *owned_, std::move(reportFault)) {}

namespace {

std::string moveJson(const view::FocusMove& move) {
  Json json;
  json.open('{');
  json.key("box");
  if (move.to.box) {
    json.number(*move.to.box);
  } else {
    json.null();
  }
  json.key("page");
  if (move.page) {
    json.number(*move.page);
  } else {
    json.null();
  }
  json.close('}');
  return json.take();
}

}  // namespace

std::string PageModel::start() { return moveJson(view_.start()); }

std::string PageModel::focusMove() {
  const std::optional<view::FocusMove> move = view_.takeFocusMove();
  return move ? moveJson(*move) : "null";
}

std::string PageModel::layouts(const view::Window& window) {
  // A model of the window, which numbers its boxes; it is never edited.
  QuietPlatform platform;
  const view::ViewModel view(window, platform);
  Json json;
  json.open('[');
  for (const PageLayout* page : window.pages) {
    json.open('{');
    json.key("caption");
    json.text(page->caption);
    json.key("fields");
    json.open('[');
    const std::u16string description = view::fieldDescription(*page);
    for (const FieldLayout& field : page->fields) {
      // Every field of a page is a box of its window's model.
      const int box = view.boxOf(field.name).value_or(-1);
      json.open('{');
      json.key("name");
      json.text(field.name);
      writeRect(json, field.place);
      json.key("label");
      json.text(field.accessibleName);
      json.key("description");
      json.text(description);
      json.key("box");
      json.number(box);
      // 0: no limit.
      json.key("maxLength");
      json.number(view.maxLength(box));
      // A result: shown, never typed into.
      json.key("readOnly");
      json.boolean(view.readOnly(box));
      json.close('}');
    }
    json.close(']');
    json.key("labels");
    json.open('[');
    for (const LabelLayout& label : page->labels)
      writeLabel(json, label, view::labelTextColour(*page, label));
    json.close(']');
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
    for (const LineLayout& line : page->lines) writeLine(json, line);
    json.close(']');
    json.key("logo");
    writePicture(json, page->logo);
    json.key("dialogs");
    json.open('[');
    for (const DialogLayout* dialog : page->dialogs) writeDialog(json, *dialog);
    json.close(']');
    json.close('}');
  }
  json.close(']');
  return json.take();
}

std::string PageModel::furniture(const view::Window& window) {
  Json json;
  json.open('{');
  json.key("window");
  json.open('{');
  json.key("name");
  json.text(window.layout.name);
  json.key("caption");
  json.text(window.layout.caption);
  writeRect(json, window.layout.clientArea);
  json.close('}');

  const view::TabControlLayout& tabs = window.tabControl;
  json.key("tabControl");
  json.open('{');
  json.key("name");
  json.text(tabs.name);
  writeRect(json, tabs.place);
  json.key("tabsPerRow");
  json.number(tabs.tabsPerRow);
  json.key("accessibleName");
  json.text(tabs.accessibleName);
  json.key("descriptions");
  json.open('[');
  const auto pages = window.pages;
  for (std::size_t i = 0; i < pages.size(); ++i) {
    json.text(view::tabDescription(pages[i]->caption, static_cast<int>(i),
                                   static_cast<int>(pages.size())));
  }
  json.close(']');
  json.close('}');

  const view::StripLayout& hint = window.hintStrip;
  json.key("hint");
  writeLabel(json, hint.label, view::textOn(hint.fill));
  writeColour(json, "hintFill", hint.fill);

  json.key("menus");
  json.open('[');
  for (const view::MenuLayout& menu : window.menus) {
    json.open('{');
    json.key("menu");
    json.text(menu.name);
    json.key("caption");
    json.text(menu.caption);
    json.key("command");
    json.text(menu.commandName);
    json.key("commandCaption");
    json.text(menu.commandCaption);
    json.key("kind");
    json.text(commandKind(menu.command));
    const std::u16string_view failure = view::failureTitle(menu.command);
    if (!failure.empty()) {
      json.key("failureTitle");
      json.text(failure);
    }
    json.close('}');
  }
  json.close(']');

  const view::AboutLayout& about = view::aboutBox();
  json.key("about");
  json.open('{');
  json.key("name");
  json.text(about.name);
  json.key("caption");
  json.text(view::aboutCaption());
  json.key("product");
  json.text(about.product);
  writeRect(json, about.place);
  json.key("logo");
  writePicture(json, about.logo);
  json.key("labels");
  json.open('[');
  for (const LabelLayout* label : {&about.title, &about.version, &about.details, &about.disclaimer})
    writeLabel(json, *label, about.text);
  json.close(']');
  json.key("lines");
  json.open('[');
  for (const LineLayout& line : about.separator) writeLine(json, line);
  json.close(']');
  json.key("button");
  writeButton(json, about.button);
  writeColour(json, "face", about.face);
  json.close('}');

  json.key("accept");
  json.text(view::kAcceptCaption);
  json.key("logoName");
  json.text(view::kLogoAccessibleName);
  writeColour(json, "bannerFill", pages::kBannerFill);
  json.close('}');
  return json.take();
}

std::string PageModel::windowData(const view::Window& window) {
  std::string json = furniture(window);
  json.pop_back();  // the furniture's closing brace
  json += ",\"pages\":";
  json += layouts(window);
  json += '}';
  return json;
}

std::string PageModel::changes() {
  Json json;
  json.open('[');
  view_.takeChanges([&json](const view::BoxState& box) {
    json.open('[');
    json.number(box.box);
    json.text(box.text);
    json.number(box.selection.start);
    json.number(box.selection.length);
    json.close(']');
  });
  json.close(']');
  return json.take();
}

}  // namespace mudatron::web
