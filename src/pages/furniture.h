#pragma once

// What every page carries besides its fields: the maker's banner and the logo picture.

#include "pages/layout.h"

namespace mudatron::pages {

inline constexpr std::u16string_view kBannerCaption = u"ZELMORA INSTRUMENTACION INDUSTRIAL";
inline constexpr Colour kBannerFill{0, 0, 128};  // navy, under white bold text

constexpr LabelLayout banner(std::u16string_view name) {
  return {.name = name,
          .caption = kBannerCaption,
          .place = {120, 4560, 1695, 660},
          .align = Align::kCenter,
          .style = LabelStyle::kBanner,
          .wrap = true};
}

constexpr PictureLayout logo(std::u16string_view name, int height) {
  return {.name = name, .place = {7320, 720, 540, height}};
}

// The caption of the one button of every dialog and message box of the window.
inline constexpr std::u16string_view kAcceptCaption = u"Aceptar";

// The button of every limit dialog.
constexpr ButtonLayout acceptButton(Rect place) {
  return {.name = u"Command1", .caption = kAcceptCaption, .place = place};
}

constexpr Colour kLightGreen{192, 255, 192};
constexpr Colour kMidGreen{128, 255, 128};
constexpr Colour kGreen{0, 255, 0};

}  // namespace mudatron::pages
