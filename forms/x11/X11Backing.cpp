#include "forms/x11/X11Backing.h"

#include <cairo.h>

#include <algorithm>
#include <cstdint>

#include "forms/x11/X11Image.h"

namespace forms {
namespace {

const std::uint32_t* Row(cairo_surface_t* surface, int y) {
  return reinterpret_cast<const std::uint32_t*>(cairo_image_surface_get_data(surface) +
                                                static_cast<std::ptrdiff_t>(y) *
                                                    cairo_image_surface_get_stride(surface));
}

// One row of an area: the colour of its first pixel, and the columns from the first to the
// last pixel of another colour (none when the whole row has the one colour).
struct RowSpan {
  std::uint32_t colour = 0;
  int left = 0;
  int right = 0;  // past the last
};

RowSpan Scan(cairo_surface_t* surface, Rect area, int y) {
  const std::uint32_t* row = Row(surface, y);
  RowSpan span{row[area.x] & 0xFFFFFFU, area.Right(), area.x};
  for (int x = area.x; x < area.Right(); ++x) {
    if ((row[x] & 0xFFFFFFU) != span.colour) {
      span.left = std::min(span.left, x);
      span.right = x + 1;
    }
  }
  return span;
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

// Rows whose first pixels have one colour go together: the run is filled with that colour
// (a fill is a few bytes, a pixel four) and only the columns where some row of it has another
// colour are sent as an image. Text on a plain background thus sends the text's extent.
void X11Backing::Send(Rect area) const {
  const Rect clipped = area.Intersect({0, 0, size_.width, size_.height});
  cairo_surface_t* surface = image_.Surface();
  Rect run{clipped.x, clipped.y, clipped.width, 0};
  RowSpan extent;
  const auto finish_run = [&] {
    if (run.height == 0) {
      return;
    }
    const std::uint32_t rgb = extent.colour;
    XSetForeground(
        display_, gc_,
        image_.Pixel({static_cast<std::uint8_t>(rgb >> 16), static_cast<std::uint8_t>(rgb >> 8),
                      static_cast<std::uint8_t>(rgb)}));
    XFillRectangle(display_, pixmap_, gc_, run.x, run.y, static_cast<unsigned>(run.width),
                   static_cast<unsigned>(run.height));
    if (extent.right > extent.left) {
      image_.Put(pixmap_, gc_, {extent.left, run.y, extent.right - extent.left, run.height});
    }
  };
  for (int y = clipped.y; y < clipped.Bottom(); ++y) {
    const RowSpan span = Scan(surface, clipped, y);
    if (run.height > 0 && span.colour == extent.colour) {
      extent.left = std::min(extent.left, span.left);
      extent.right = std::max(extent.right, span.right);
      ++run.height;
      continue;
    }
    finish_run();
    run = {clipped.x, y, clipped.width, 1};
    extent = span;
  }
  finish_run();
}

}  // namespace forms
