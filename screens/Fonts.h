#pragma once
// The two font families the screens are drawn with, and a shorthand for the bold fonts that
// make up nearly all their text. The library falls back to metric-close fonts where a family
// is missing.

#include <string_view>

#include "forms/gfx/Font.h"

namespace fonts {

inline constexpr std::string_view kSans = "MS Sans Serif";
inline constexpr std::string_view kSerif = "Times New Roman";

constexpr forms::Font Bold(std::string_view family, int height, forms::Color color,
                           bool underline = false) {
  return {.family = family, .height = height, .bold = true, .underline = underline, .color = color};
}

}  // namespace fonts
