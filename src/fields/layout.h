#pragma once

#include <cstdint>
#include <span>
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

struct FieldLayout {
  std::u16string_view name{};
  Rect place{};
  std::u16string_view accessibleName{};  // what a screen reader says: "Presión en bares"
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
  std::span<const FieldLayout> fields{};
  std::span<const LabelLayout> labels{};
  std::span<const ShapeLayout> shapes{};
  std::span<const LineLayout> lines{};
  PictureLayout logo{};
  std::span<const DialogLayout* const> dialogs{};  // the page's limit dialogs
};

}  // namespace mudatron
