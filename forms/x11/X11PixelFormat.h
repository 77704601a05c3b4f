#pragma once
// How a true-colour visual lays out a pixel, and the conversion of the library's xRGB words
// into it. The renderer always paints 32-bit xRGB; a window of another depth (15 and 16 bits
// on remote and virtual desktops, 30 bits on deep-colour ones) gets each presented rectangle
// converted first. Each channel keeps its top bits, as servers do when they reduce depth.

#include <X11/Xlib.h>

#include <array>
#include <cstdint>

#include "forms/gfx/Geometry.h"

namespace forms {

class X11PixelFormat {
 public:
  X11PixelFormat(const Visual& visual, int bits_per_pixel);

  // The pixels are the xRGB words themselves: no conversion needed.
  bool Direct() const { return direct_; }

  // Converts `area` of `pixels` (xRGB words, `stride` bytes a row) into the same place of
  // `image`, whose format this is.
  void Convert(const unsigned char* pixels, int stride, XImage& image, Rect area) const;

  // One xRGB word in this format.
  std::uint32_t Pixel(std::uint32_t xrgb) const {
    return red_[(xrgb >> 16) & 0xFF] | green_[(xrgb >> 8) & 0xFF] | blue_[xrgb & 0xFF];
  }

 private:
  using Table = std::array<std::uint32_t, 256>;
  static Table ChannelTable(unsigned long mask);

  Table red_;
  Table green_;
  Table blue_;
  bool direct_;
};

}  // namespace forms
