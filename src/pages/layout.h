#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace mudatron {

// Places and sizes in twips (1/1440 inch; 15 twips are one pixel at 96 dpi). On a page they
// are relative to the top-left corner of the tab control, tab strip included.
struct Rect {
  int x = 0;
  int y = 0;
  int width = 0;
  int height = 0;
};

struct Colour {
  std::uint8_t red = 0;
  std::uint8_t green = 0;
  std::uint8_t blue = 0;
};

enum class Align { kLeft, kCenter, kRight };

enum class LabelStyle {
  kOpaque,       // the page's face colour behind the text
  kTransparent,  // drawn over the panels
  kBanner,       // the maker's banner: white bold text on navy
};

struct LabelLayout {
  std::u16string_view name{};  // indexed groups as "Label27(0)"
  std::u16string_view caption{};
  Rect place{};
  Align align = Align::kLeft;
  LabelStyle style = LabelStyle::kOpaque;
  bool wrap = false;
};

// A rounded rectangle with a thin black outline and an opaque fill.
struct ShapeLayout {
  std::u16string_view name{};
  Rect place{};
  Colour fill{};
};

struct LineLayout {
  std::u16string_view name{};
  int x1 = 0;
  int y1 = 0;
  int x2 = 0;
  int y2 = 0;
  Colour colour{};
  int width = 1;
};

struct PictureLayout {
  std::u16string_view name{};
  Rect place{};
};

// The other words a field answers to besides its name and caption, as a technician writes the
// unit ("psi", "m3/h"); empty places are unused.
using Abbreviations = std::array<std::u16string_view, 3>;

struct FieldLayout {
  std::u16string_view name{};
  Rect place{};
  std::u16string_view accessibleName{};  // what a screen reader says: "Presión en bares"
  // The field's caption, named: the label on its row and, on a page laid out as a grid, the
  // label over its column. Every face shows and accepts the same caption, however the labels
  // are placed.
  std::u16string_view label{};
  std::u16string_view heading{};
  Abbreviations abbreviations{};
  // A result the page only writes: shown and selectable, never edited.
  bool readOnly = false;
};

struct ButtonLayout {
  std::u16string_view name{};
  std::u16string_view caption{};
  Rect place{};
};

// A limit dialog: caption "Error", one or two centred messages and one button that closes it.
struct DialogLayout {
  std::u16string_view name{};
  std::u16string_view caption{};
  int clientWidth = 0;
  int clientHeight = 0;
  bool ownedByMainWindow = false;
  std::span<const LabelLayout> labels{};
  ButtonLayout button{};
};

// Everything a page shows besides the behaviour of its fields. Fields are listed in the
// keyboard (Tab) order of the page.
struct PageLayout {
  std::u16string_view caption{};
  std::u16string_view word{};  // how a command names the page: "presion"
  std::span<const FieldLayout> fields{};
  std::span<const LabelLayout> labels{};
  std::span<const ShapeLayout> shapes{};
  std::span<const LineLayout> lines{};
  PictureLayout logo{};
  std::span<const DialogLayout* const> dialogs{};  // the page's limit dialogs
};

// The label of `layout` named `name`; nullptr for none.
constexpr const LabelLayout* labelNamed(const PageLayout& layout, std::u16string_view name) {
  for (const LabelLayout& label : layout.labels) {
    if (label.name == name) return &label;
  }
  return nullptr;
}

// Whether every label that a field names as its caption is a label of the page, so that a
// renamed or removed label fails the build rather than renaming a unit.
constexpr bool captionsResolve(std::span<const FieldLayout> fields,
                               std::span<const LabelLayout> labels) {
  const auto found = [labels](std::u16string_view name) {
    for (const LabelLayout& label : labels) {
      if (label.name == name) return true;
    }
    return false;
  };
  for (const FieldLayout& field : fields) {
    if (!found(field.label)) return false;
    if (!field.heading.empty() && !found(field.heading)) return false;
  }
  return true;
}

// Whether `fields` lays out exactly the fields named in `names`, each once, in any order.
constexpr bool laysOutExactly(std::span<const std::u16string_view> names,
                              std::span<const FieldLayout> fields) {
  if (names.size() != fields.size()) return false;
  for (std::u16string_view name : names) {
    int times = 0;
    for (const FieldLayout& field : fields) times += field.name == name ? 1 : 0;
    if (times != 1) return false;
  }
  return true;
}

// A field's caption: its row label's caption without the blanks around it, followed on a grid
// page by its column heading's ("dm3 = litros por minuto"); the field's name if it has none.
std::u16string caption(const PageLayout& layout, const FieldLayout& field);

}  // namespace mudatron
