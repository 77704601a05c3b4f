#pragma once
// An icon decoded from embedded PNG bytes, one PNG a size, into the non-premultiplied ARGB
// pixels the form library hands to window managers. A size whose bytes are broken or missing
// is left out; with none left the icon is empty, which the library treats as no icon.

#include <cstdint>
#include <initializer_list>
#include <span>
#include <vector>

#include "forms/gfx/IconImage.h"

namespace forms {

class PngIcon {
 public:
  // The PNGs of the sizes, smallest first.
  explicit PngIcon(std::initializer_list<std::span<const unsigned char>> pngs);
  PngIcon(const PngIcon&) = delete;
  PngIcon& operator=(const PngIcon&) = delete;

  // The icon, or none when no bytes were a readable PNG.
  const IconImage* Image() const { return sizes_.empty() ? nullptr : &image_; }

 private:
  std::vector<std::vector<std::uint32_t>> pixels_;  // one buffer a size
  std::vector<IconPicture> sizes_;
  IconImage image_;
};

}  // namespace forms
