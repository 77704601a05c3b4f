#pragma once
// What the X11 probe paints and announces, shared with the tests that check it.

#include <cstdint>
#include <vector>

#include "forms/gfx/Geometry.h"

namespace probe {

inline constexpr char kApplicationTitle[] = "Тест по глаголам русского языка";
inline constexpr forms::Size kWindowSize{545, 378};
inline constexpr forms::Size kModalSize{300, 200};
inline constexpr forms::Size kPopupSize{120, 24};
inline constexpr forms::Point kPopupOffset{40, 50};  // from the main window's painted area
inline constexpr int kTickMs = 120;

// A bar that moves on every tick; everything outside this strip stays as first painted.
inline constexpr forms::Rect kMovingStrip{0, 330, 545, 24};

// A row of coloured squares with colours that tell red from blue and each byte from the next.
inline constexpr forms::Rect kBlocks{16, 16, 256, 16};
inline constexpr int kBlockSide = 16;
inline constexpr std::uint32_t BlockColor(int index) {
  return (static_cast<std::uint32_t>(index * 16) << 16) | (0x80u << 8) |
         static_cast<std::uint32_t>(255 - index * 16);
}

// The two 32 × 32 icons, non-premultiplied ARGB: a disc (the window icon) and a square
// (the application icon), transparent around, with a gradient so rows and columns differ.
enum class IconShape { Disc, Square };
inline constexpr int kIconSide = 32;
inline constexpr std::uint32_t IconPixel(IconShape shape, int x, int y) {
  const int dx = 2 * x + 1 - kIconSide;
  const int dy = 2 * y + 1 - kIconSide;
  const bool inside = shape == IconShape::Disc ? dx * dx + dy * dy <= 28 * 28
                                               : x >= 3 && x < 29 && y >= 5 && y < 27;
  if (!inside) {
    return 0;
  }
  return 0xFF000000u | (static_cast<std::uint32_t>(x * 8) << 16) |
         (static_cast<std::uint32_t>(y * 8) << 8) | (shape == IconShape::Disc ? 0xC0u : 0x40u);
}
inline std::vector<std::uint32_t> IconPixels(IconShape shape) {
  std::vector<std::uint32_t> pixels;
  for (int y = 0; y < kIconSide; ++y) {
    for (int x = 0; x < kIconSide; ++x) {
      pixels.push_back(IconPixel(shape, x, y));
    }
  }
  return pixels;
}

}  // namespace probe
