#pragma once

// What the instrument pages share: their window's banner and their limit dialogs.

#include <array>
#include <span>
#include <string_view>

#include "furniture.h"

namespace mudatron::pages {

// The instrument window is taller than the converter's: its banner stands lower.
constexpr LabelLayout instrumentBanner(std::u16string_view name) {
  LabelLayout label = banner(name);
  label.place.y = 5760;
  return label;
}

// Room in a field for the words of an answer that is no number ("fuera de rango", "rango sin
// amplitud").
inline constexpr int kInstrumentFieldLength = 20;

// A limit box of the instrument window: "Error" over one centred, wrapped line and Aceptar.
constexpr std::array<LabelLayout, 1> limitLine(std::u16string_view caption) {
  return {LabelLayout{.name = u"Label1",
                      .caption = caption,
                      .place = {240, 240, 4200, 855},
                      .align = Align::kCenter,
                      .wrap = true}};
}

constexpr DialogLayout limitDialog(std::u16string_view name, std::span<const LabelLayout> line) {
  return DialogLayout{
      .name = name,
      .caption = u"Error",
      .clientWidth = 4680,
      .clientHeight = 2160,
      .ownedByMainWindow = false,
      .labels = line,
      .button = acceptButton({1260, 1260, 2175, 615}),
  };
}

inline constexpr auto kTemperatureLimitLine =
    limitLine(u"La temperatura debe estar entre el cero absoluto, -273,15 ºC, y 99.999.999 ºC");
inline constexpr DialogLayout kTemperatureLimitDialog =
    limitDialog(u"formlimtemperatura", kTemperatureLimitLine);

inline constexpr auto kLoopLimitLine =
    limitLine(u"Los valores del lazo deben estar entre -99.999.999 y 99.999.999");
inline constexpr DialogLayout kLoopLimitDialog = limitDialog(u"formlimlazo", kLoopLimitLine);

}  // namespace mudatron::pages
