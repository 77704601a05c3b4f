/*
 * Maps xRGB words to a visual's pixels through three lookup tables, one per colour channel. The
 * constructor fills them from the visual's masks; after that a pixel is the OR of three entries,
 * and Convert applies this across a rectangle. The tables are filled for direct formats too, so
 * Pixel works there as well.
 */
#include "forms/x11/X11PixelFormat.h"

#include <X11/Xutil.h>

#include <bit>
#include <cstring>

namespace forms {
namespace {

int NativeByteOrder() {
  return std::endian::native == std::endian::little ? LSBFirst : MSBFirst;
}

}  // namespace

X11PixelFormat::X11PixelFormat(const Visual& visual, int bits_per_pixel)
    : red_(ChannelTable(visual.red_mask)),
      green_(ChannelTable(visual.green_mask)),
      blue_(ChannelTable(visual.blue_mask)),
      direct_(bits_per_pixel == 32 && visual.red_mask == 0xFF0000 && visual.green_mask == 0xFF00 &&
              visual.blue_mask == 0xFF) {}

// The channel's 8-bit values placed in its mask: a narrower channel keeps the top bits, a
// wider one repeats them below (0xFF becomes all ones, 0x00 stays zero).
X11PixelFormat::Table X11PixelFormat::ChannelTable(unsigned long mask) {
  Table table{};
  // countr_zero(0) would give the full width of the type, and shifting by that is undefined.
  if (mask == 0) {
    return table;
  }
  const int shift = std::countr_zero(mask);
  const int bits = std::popcount(mask);
  for (std::uint32_t value = 0; value < table.size(); ++value) {
    std::uint32_t scaled = 0;
    if (bits <= 8) {
      // With the 6-bit green mask 0x07E0 the shift is 5: 0x80 becomes 0x20 here and 0x400 in the
      // table.
      scaled = value >> (8 - bits);
    } else {
      // For 10 bits, 0x80 gives 0x200 in the first round and 0x2 in the second, together 0x202;
      // 0xFF gives 0x3FF.
      for (int filled = 0; filled < bits; filled += 8) {
        const int room = bits - filled;
        scaled |= room >= 8 ? value << (room - 8) : value >> (8 - room);
      }
    }
    table[value] = static_cast<std::uint32_t>((static_cast<unsigned long>(scaled) << shift) & mask);
  }
  return table;
}

// `area` must lie within both buffers, since nothing is clipped here.
void X11PixelFormat::Convert(const unsigned char* pixels, int stride, XImage& image,
                             Rect area) const {
  const bool native = image.byte_order == NativeByteOrder();
  for (int y = area.y; y < area.Bottom(); ++y) {
    const auto* source =
        reinterpret_cast<const std::uint32_t*>(pixels + std::ptrdiff_t{y} * stride);
    char* row = image.data + std::ptrdiff_t{y} * image.bytes_per_line;
    // Whole words can be stored only when the image has this machine's byte order; XPutPixel
    // handles the swapped ones.
    if (native && image.bits_per_pixel == 32) {
      auto* target = reinterpret_cast<std::uint32_t*>(row);
      for (int x = area.x; x < area.Right(); ++x) {
        target[x] = Pixel(source[x]);
      }
    } else if (native && image.bits_per_pixel == 16) {
      auto* target = reinterpret_cast<std::uint16_t*>(row);
      for (int x = area.x; x < area.Right(); ++x) {
        target[x] = static_cast<std::uint16_t>(Pixel(source[x]));
      }
    } else {  // any other layout, pixel by pixel through Xlib
      for (int x = area.x; x < area.Right(); ++x) {
        XPutPixel(&image, x, y, Pixel(source[x]));
      }
    }
  }
}

}  // namespace forms
