#pragma once

// What the instrument pages share: their window's banner and their limit dialogs.

#include <array>

#include "furniture.h"

namespace mudatron::pages {

// The instrument window is taller than the converter's: its banner stands lower.
constexpr LabelLayout instrumentBanner(std::u16string_view name) {
  LabelLayout label = banner(name);
  label.place.y = 5760;
  return label;
}

inline constexpr std::array kTemperatureLimitLabels{
    LabelLayout{.name = u"Label1",
                .caption = u"La temperatura debe estar entre el cero absoluto, -273,15 ºC, y "
                           u"99.999.999 ºC",
                .place = {240, 240, 4200, 855},
                .align = Align::kCenter,
                .wrap = true},
};

inline constexpr DialogLayout kTemperatureLimitDialog{
    .name = u"formlimtemperatura",
    .caption = u"Error",
    .clientWidth = 4680,
    .clientHeight = 2160,
    .ownedByMainWindow = false,
    .labels = kTemperatureLimitLabels,
    .button = acceptButton({1260, 1260, 2175, 615}),
};

inline constexpr std::array kLoopLimitLabels{
    LabelLayout{.name = u"Label1",
                .caption = u"Los valores del lazo deben estar entre -99.999.999 y 99.999.999",
                .place = {240, 240, 4200, 855},
                .align = Align::kCenter,
                .wrap = true},
};

inline constexpr DialogLayout kLoopLimitDialog{
    .name = u"formlimlazo",
    .caption = u"Error",
    .clientWidth = 4680,
    .clientHeight = 2160,
    .ownedByMainWindow = false,
    .labels = kLoopLimitLabels,
    .button = acceptButton({1260, 1260, 2175, 615}),
};

}  // namespace mudatron::pages
