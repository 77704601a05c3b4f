#pragma once
// An icon as pixels: what a program hands the library for its windows, and the library a
// backend.

#include <cstdint>
#include <span>

namespace forms {

// One size of an icon: rows top to bottom, each pixel 0xAARRGGBB, not premultiplied.
struct IconPicture {
  int width = 0;
  int height = 0;
  std::span<const std::uint32_t> argb;
};

// The icon of a window or of the application: one picture in one or more sizes, smallest
// first, so that a task bar or a switcher takes the size it shows instead of scaling one.
struct IconImage {
  std::span<const IconPicture> sizes;
};

}  // namespace forms
