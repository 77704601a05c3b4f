#pragma once
// JPEG decoding with libjpeg (decompression only). A corrupt or truncated stream is a failure
// the caller sees; libjpeg never exits the program and prints no warning.

#include <optional>
#include <span>
#include <string>

#include "forms/gfx/Canvas.h"
#include "forms/gfx/Geometry.h"

namespace forms {

struct JpegResult {
  SurfacePtr surface;  // RGB24; none on failure
  std::string error;   // why it failed
};

// The picture's size from its header, or none if the header is unreadable.
std::optional<Size> ReadJpegSize(std::span<const unsigned char> bytes);

// Decodes at `eighths` / 8 of the full size (1 to 8: libjpeg scales in its inverse DCT, which
// costs less than decoding in full), rounding up as libjpeg does.
JpegResult DecodeJpeg(std::span<const unsigned char> bytes, int eighths = 8);

}  // namespace forms
