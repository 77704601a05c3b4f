#include "forms/x11/X11Backing.h"

#include <cairo.h>

#include <algorithm>
#include <cstdint>
#include <optional>

#include "forms/x11/X11Image.h"

namespace forms {
namespace {

// Pixels are sent in bands of rows, each cut into cells: a cell of one colour is filled (a
// fill is a few bytes, a pixel four), neighbouring cells of the same colour or of several
// colours going together into one request.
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

X11Backing::X11Backing(::Display* display, ::Window window, int depth, const X11Image& image,
                       Size size)
    : display_(display),
      window_(window),
      image_(image),
      size_(size),
      pixmap_(XCreatePixmap(display, window, static_cast<unsigned>(size.width),
                            static_cast<unsigned>(size.height), static_cast<unsigned>(depth))),
      gc_(XCreateGC(display, pixmap_, 0, nullptr)) {
  XSetGraphicsExposures(display_, gc_, False);
}

X11Backing::~X11Backing() {
  XFreeGC(display_, gc_);
  XFreePixmap(display_, pixmap_);
}

void X11Backing::Update(const Presentation& changes) {
  if (!filled_) {
    return;  // the first copy to the window sends it all
  }
  for (const MovedPixels& move : changes.moved) {
    XCopyArea(display_, pixmap_, pixmap_, gc_, move.to.x - move.by.x, move.to.y - move.by.y,
              static_cast<unsigned>(move.to.width), static_cast<unsigned>(move.to.height),
              move.to.x, move.to.y);
  }
  for (const Rect& area : changes.fresh) {
    Send(area);
  }
}

void X11Backing::CopyToWindow(Rect area) {
  if (!filled_) {
    Send({0, 0, size_.width, size_.height});
    filled_ = true;
  }
  const Rect clipped = area.Intersect({0, 0, size_.width, size_.height});
  if (!clipped.Empty()) {
    XCopyArea(display_, pixmap_, window_, gc_, clipped.x, clipped.y,
              static_cast<unsigned>(clipped.width), static_cast<unsigned>(clipped.height),
              clipped.x, clipped.y);
  }
}

void X11Backing::Send(Rect area) const {
  const Rect clipped = area.Intersect({0, 0, size_.width, size_.height});
  cairo_surface_t* surface = image_.Surface();
  std::optional<std::uint32_t> foreground;
  const auto send = [&](Rect span, std::optional<std::uint32_t> colour) {
    if (!colour) {
      image_.Put(pixmap_, gc_, span);
      return;
    }
    if (colour != foreground) {
      foreground = colour;
      XSetForeground(display_, gc_,
                     image_.Pixel({static_cast<std::uint8_t>(*colour >> 16),
                                   static_cast<std::uint8_t>(*colour >> 8),
                                   static_cast<std::uint8_t>(*colour)}));
    }
    XFillRectangle(display_, pixmap_, gc_, span.x, span.y, static_cast<unsigned>(span.width),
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
