/*
 * Holds one cairo image surface and gives access to its pixels as 0xRRGGBB values, for loading,
 * changing, saving and comparing pictures. A null surface stands for the empty image: its size is
 * zero, so the bounds checks in Pixel and SetPixel turn such calls away before touching memory.
 * Code that reads pixel memory directly flushes the surface first, and SetPixel marks it dirty
 * afterwards, so that cairo and the direct access agree on the contents.
 */
#include "tests/e2e/support/Image.h"

#include <cstddef>
#include <utility>

namespace e2e {

Image::Image(forms::Size size)
    : surface_(cairo_image_surface_create(CAIRO_FORMAT_RGB24, size.width, size.height)) {}

Image Image::Adopt(cairo_surface_t* surface) {
  // No reference is added here, so the caller's own one is released by the destructor. Pixel and
  // SetPixel address 32-bit pixels in memory, so the surface must be an image surface of such a
  // format.
  Image image;
  image.surface_ = surface;
  return image;
}

Image Image::ReadPng(const std::string& path) {
  cairo_surface_t* png = cairo_image_surface_create_from_png(path.c_str());
  if (cairo_surface_status(png) != CAIRO_STATUS_SUCCESS) {
    // On failure cairo still returns a surface object that carries the error, and it has to be
    // released too.
    cairo_surface_destroy(png);
    return {};
  }
  // As RGB24, whatever format the file held.
  Image image({cairo_image_surface_get_width(png), cairo_image_surface_get_height(png)});
  cairo_t* cr = cairo_create(image.surface_);
  cairo_set_source_surface(cr, png, 0, 0);
  cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
  cairo_paint(cr);
  cairo_destroy(cr);
  cairo_surface_destroy(png);
  return image;
}

Image::~Image() {
  if (surface_ != nullptr) {
    cairo_surface_destroy(surface_);
  }
}

Image::Image(Image&& other) noexcept : surface_(std::exchange(other.surface_, nullptr)) {}

Image& Image::operator=(Image&& other) noexcept {
  // The former surface moves into `other` and is released when that object is destroyed.
  std::swap(surface_, other.surface_);
  return *this;
}

forms::Size Image::Size() const {
  if (surface_ == nullptr) {
    return {};
  }
  return {cairo_image_surface_get_width(surface_), cairo_image_surface_get_height(surface_)};
}

std::uint32_t Image::Pixel(int x, int y) const {
  const forms::Size size = Size();
  if (x < 0 || y < 0 || x >= size.width || y >= size.height) {
    return 0;
  }
  cairo_surface_flush(surface_);
  // The stride counts bytes and may exceed four times the width, so the row is found in bytes
  // before x indexes 32-bit pixels. The mask drops the top byte, which RGB24 leaves unused.
  const unsigned char* row =
      cairo_image_surface_get_data(surface_) +
      static_cast<std::ptrdiff_t>(y) * cairo_image_surface_get_stride(surface_);
  return reinterpret_cast<const std::uint32_t*>(row)[x] & 0xFFFFFF;
}

void Image::SetPixel(int x, int y, std::uint32_t rgb) {
  const forms::Size size = Size();
  if (x < 0 || y < 0 || x >= size.width || y >= size.height) {
    return;
  }
  cairo_surface_flush(surface_);
  unsigned char* row = cairo_image_surface_get_data(surface_) +
                       static_cast<std::ptrdiff_t>(y) * cairo_image_surface_get_stride(surface_);
  reinterpret_cast<std::uint32_t*>(row)[x] = rgb & 0xFFFFFF;
  cairo_surface_mark_dirty(surface_);
}

void Image::KeepTopBits(std::array<int, 3> bits) {
  if (surface_ == nullptr || (bits[0] >= 8 && bits[1] >= 8 && bits[2] >= 8)) {
    return;
  }
  // Repeats the kept top bits downwards until all eight are filled. With 5 kept, 0x87 has the top
  // bits 10000: shifted left by 3 they give 0x80, shifted right by 2 they add 0x04, so the result
  // is 0x84; 0xFF stays 0xFF. `kept` must be at least 1, since it is also the loop's step.
  const auto keep = [](std::uint32_t value, int kept) {
    if (kept >= 8) {
      return value;
    }
    const std::uint32_t top = value >> (8 - kept);
    std::uint32_t wide = 0;
    for (int shift = 8 - kept; shift > -kept; shift -= kept) {
      wide |= shift >= 0 ? top << shift : top >> -shift;
    }
    return wide & 0xFF;
  };
  const forms::Size size = Size();
  for (int y = 0; y < size.height; ++y) {
    for (int x = 0; x < size.width; ++x) {
      const std::uint32_t rgb = Pixel(x, y);
      SetPixel(x, y,
               (keep(rgb >> 16 & 0xFF, bits[0]) << 16) | (keep(rgb >> 8 & 0xFF, bits[1]) << 8) |
                   keep(rgb & 0xFF, bits[2]));
    }
  }
}

bool Image::WritePng(const std::string& path) const {
  return surface_ != nullptr &&
         cairo_surface_write_to_png(surface_, path.c_str()) == CAIRO_STATUS_SUCCESS;
}

long Image::CountDifferences(const Image& a, const Image& b, forms::Rect ignore) {
  const forms::Size size = a.Size();
  if (size != b.Size()) {
    // One more than the pixels of `a`, so the result is nonzero even when `a` is empty.
    return static_cast<long>(size.width) * size.height + 1;
  }
  if (size.width == 0 || size.height == 0) {
    return 0;
  }
  cairo_surface_flush(a.surface_);
  cairo_surface_flush(b.surface_);
  const auto row = [](const Image& image, int y) {
    return reinterpret_cast<const std::uint32_t*>(
        cairo_image_surface_get_data(image.surface_) +
        static_cast<std::ptrdiff_t>(y) * cairo_image_surface_get_stride(image.surface_));
  };
  long differences = 0;
  for (int y = 0; y < size.height; ++y) {
    const std::uint32_t* row_a = row(a, y);
    const std::uint32_t* row_b = row(b, y);
    for (int x = 0; x < size.width; ++x) {
      if (((row_a[x] ^ row_b[x]) & 0xFFFFFF) != 0 && !ignore.Contains({x, y})) {
        ++differences;
      }
    }
  }
  return differences;
}

}  // namespace e2e
