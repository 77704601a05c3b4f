/*
 * Turns PNG bytes into non-premultiplied ARGB pixels by way of cairo. The constructor runs Decode
 * on each span in turn; Decode feeds cairo through ReadChunk, which eats into a shrinking view of
 * the bytes, and converts the finished surface pixel by pixel. An empty result is the one sign of
 * failure, and it drops that size.
 */
#include "forms/gfx/PngIcon.h"

#include <cairo.h>

#include <algorithm>
#include <cstring>
#include <utility>

namespace forms {
namespace {

struct Reader {
  std::span<const unsigned char> rest;
};

cairo_status_t ReadChunk(void* closure, unsigned char* data, unsigned int length) {
  auto& reader = *static_cast<Reader*>(closure);
  // Cairo expects the whole `length` from each call, so a truncated PNG is an error and not a
  // short copy.
  if (length > reader.rest.size()) {
    return CAIRO_STATUS_READ_ERROR;
  }
  std::memcpy(data, reader.rest.data(), length);
  reader.rest = reader.rest.subspan(length);
  return CAIRO_STATUS_SUCCESS;
}

// Cairo keeps premultiplied alpha; window managers expect it undone.
std::uint32_t Unpremultiply(std::uint32_t argb) {
  const std::uint32_t alpha = argb >> 24;
  // Alpha 0 would divide by zero below, and alpha 255 leaves the channels as they are.
  if (alpha == 0 || alpha == 255) {
    return alpha == 0 ? 0 : argb;
  }
  const auto channel = [&](int shift) {
    const std::uint32_t value = (argb >> shift) & 0xFF;
    // Half of alpha is added to round to nearest: alpha 128 and value 64 give (16320 + 64) / 128 =
    // 128. The cap keeps a channel larger than its alpha from spilling into its neighbour.
    return std::min<std::uint32_t>(255, (value * 255 + alpha / 2) / alpha) << shift;
  };
  return (alpha << 24) | channel(16) | channel(8) | channel(0);
}

// The pixels of one PNG, or none when the bytes are no readable PNG.
std::vector<std::uint32_t> Decode(std::span<const unsigned char> png, int& width, int& height) {
  std::vector<std::uint32_t> pixels;
  if (png.empty()) {
    return pixels;
  }
  Reader reader{png};
  cairo_surface_t* surface = cairo_image_surface_create_from_png_stream(&ReadChunk, &reader);
  if (cairo_surface_status(surface) == CAIRO_STATUS_SUCCESS) {
    // Every PNG arrives as ARGB32 or RGB24; both are 32-bit pixels, alpha in the top byte.
    const bool has_alpha = cairo_image_surface_get_format(surface) == CAIRO_FORMAT_ARGB32;
    width = cairo_image_surface_get_width(surface);
    height = cairo_image_surface_get_height(surface);
    const int stride = cairo_image_surface_get_stride(surface);
    const unsigned char* data = cairo_image_surface_get_data(surface);
    pixels.reserve(static_cast<std::size_t>(width) * static_cast<std::size_t>(height));
    for (int y = 0; y < height; ++y) {
      // The stride is in bytes and may exceed width * 4, so each row is found from it.
      const auto* row =
          reinterpret_cast<const std::uint32_t*>(data + static_cast<std::ptrdiff_t>(y) * stride);
      for (int x = 0; x < width; ++x) {
        // The top byte of an RGB24 pixel is undefined, so it is set to opaque.
        pixels.push_back(has_alpha ? Unpremultiply(row[x]) : (row[x] | 0xFF000000u));
      }
    }
  }
  // On failure cairo still returns a surface object, in an error state, so this runs on both
  // paths.
  cairo_surface_destroy(surface);
  return pixels;
}

}  // namespace

PngIcon::PngIcon(std::initializer_list<std::span<const unsigned char>> pngs) {
  // With room for all of them up front, push_back never relocates the buffers that entries of
  // sizes_ were built from.
  pixels_.reserve(pngs.size());
  for (const auto png : pngs) {
    int width = 0;
    int height = 0;
    auto pixels = Decode(png, width, height);
    if (!pixels.empty()) {
      pixels_.push_back(std::move(pixels));
      sizes_.push_back({.width = width, .height = height, .argb = pixels_.back()});
    }
  }
  image_.sizes = sizes_;
}

}  // namespace forms
