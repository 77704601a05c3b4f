#pragma once
// An icon decoded from embedded PNG bytes into the non-premultiplied ARGB pixels the form
// library hands to window managers. Broken or missing bytes give an empty icon, which the
// library treats as no icon.

#include <cstdint>
#include <span>
#include <vector>

#include "forms/Display.h"

namespace forms {

class PngIcon {
 public:
  explicit PngIcon(std::span<const unsigned char> png);
  PngIcon(const PngIcon&) = delete;
  PngIcon& operator=(const PngIcon&) = delete;

  // The icon, or none when the bytes were no readable PNG.
  const IconImage* Image() const { return pixels_.empty() ? nullptr : &image_; }

 private:
  std::vector<std::uint32_t> pixels_;
  IconImage image_;
};

}  // namespace forms
