#include "forms/x11/X11Cells.h"

#include <cairo.h>

#include <algorithm>
#include <cstddef>

#include "forms/x11/X11Image.h"

namespace forms {
namespace {

constexpr int kBandHeight = 8;
constexpr int kCellWidth = 32;

// The colour of every pixel of `cell`, when they have one.
std::optional<std::uint32_t> CellColour(cairo_surface_t* surface, Rect cell) {
  const unsigned char* data = cairo_image_surface_get_data(surface);
  const int stride = cairo_image_surface_get_stride(surface);
  const auto row = [&](int y) {
    return reinterpret_cast<const std::uint32_t*>(data + static_cast<std::ptrdiff_t>(y) * stride);
  };
  const std::uint32_t colour = row(cell.y)[cell.x] & 0xFFFFFFU;
  for (int y = cell.y; y < cell.Bottom(); ++y) {
    const std::uint32_t* pixels = row(y);
    for (int x = cell.x; x < cell.Right(); ++x) {
      if ((pixels[x] & 0xFFFFFFU) != colour) {
        return std::nullopt;
      }
    }
  }
  return colour;
}

}  // namespace

void SendCells(::Display* display, Drawable drawable, X11Foreground& gc, const X11Image& image,
               Rect area) {
  cairo_surface_t* surface = image.Surface();
  const Rect clipped = area.Intersect(
      {0, 0, cairo_image_surface_get_width(surface), cairo_image_surface_get_height(surface)});
  const auto send = [&](Rect span, std::optional<std::uint32_t> colour) {
    if (!colour) {
      image.Put(drawable, gc.gc, span);
      return;
    }
    if (colour != gc.colour) {
      gc.colour = colour;
      XSetForeground(display, gc.gc,
                     image.Pixel({static_cast<std::uint8_t>(*colour >> 16),
                                  static_cast<std::uint8_t>(*colour >> 8),
                                  static_cast<std::uint8_t>(*colour)}));
    }
    XFillRectangle(display, drawable, gc.gc, span.x, span.y, static_cast<unsigned>(span.width),
                   static_cast<unsigned>(span.height));
  };
  for (int y = clipped.y; y < clipped.Bottom(); y += kBandHeight) {
    const int height = std::min(kBandHeight, clipped.Bottom() - y);
    Rect span{clipped.x, y, 0, height};
    std::optional<std::uint32_t> span_colour;
    for (int x = clipped.x; x < clipped.Right(); x += kCellWidth) {
      const Rect cell{x, y, std::min(kCellWidth, clipped.Right() - x), height};
      const std::optional<std::uint32_t> colour = CellColour(surface, cell);
      if (span.width > 0 && colour != span_colour) {
        send(span, span_colour);
        span = {x, y, 0, height};
      }
      span_colour = colour;
      span.width += cell.width;
    }
    if (span.width > 0) {
      send(span, span_colour);
    }
  }
}

}  // namespace forms
