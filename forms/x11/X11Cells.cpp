#include "forms/x11/X11Cells.h"

#include <cairo.h>

#include <algorithm>
#include <cstddef>
#include <unordered_map>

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

const std::uint32_t* Row(cairo_surface_t* surface, int y) {
  return reinterpret_cast<const std::uint32_t*>(cairo_image_surface_get_data(surface) +
                                                static_cast<std::ptrdiff_t>(y) *
                                                    cairo_image_surface_get_stride(surface));
}

// The cells put on the drawable so far in one call, by their pixels: a cell whose pixels equal
// an earlier one's is copied from it on the server instead of sent again (a picture shown
// several times, as the question screen's tiles are). Only put cells are sources, so a copy
// never reads what a copy of the same request writes.
class SentCells {
 public:
  explicit SentCells(cairo_surface_t* surface) : surface_(surface) {}

  // Where the same pixels as `cell`'s were put, if anywhere yet.
  std::optional<Point> Find(Rect cell) const {
    const auto [first, last] = by_hash_.equal_range(Hash(cell));
    for (auto it = first; it != last; ++it) {
      if (it->second.width == cell.width && it->second.height == cell.height &&
          Same(it->second, cell)) {
        return Point{it->second.x, it->second.y};
      }
    }
    return std::nullopt;
  }
  void Add(Rect cell) { by_hash_.emplace(Hash(cell), cell); }

 private:
  std::uint64_t Hash(Rect cell) const {
    std::uint64_t hash = 1469598103934665603ULL ^ static_cast<std::uint64_t>(cell.width);
    for (int y = cell.y; y < cell.Bottom(); ++y) {
      const std::uint32_t* pixels = Row(surface_, y);
      for (int x = cell.x; x < cell.Right(); ++x) {
        hash = (hash ^ (pixels[x] & 0xFFFFFFU)) * 1099511628211ULL;
      }
    }
    return hash;
  }
  bool Same(Rect a, Rect b) const {
    for (int dy = 0; dy < a.height; ++dy) {
      const std::uint32_t* one = Row(surface_, a.y + dy) + a.x;
      const std::uint32_t* other = Row(surface_, b.y + dy) + b.x;
      for (int dx = 0; dx < a.width; ++dx) {
        if ((one[dx] & 0xFFFFFFU) != (other[dx] & 0xFFFFFFU)) {
          return false;
        }
      }
    }
    return true;
  }

  cairo_surface_t* surface_;
  std::unordered_multimap<std::uint64_t, Rect> by_hash_;
};

// How a run of neighbouring cells reaches the drawable: filled with one colour, copied from
// the same pixels `by` above and to the left of it, or put.
struct CellSource {
  std::optional<std::uint32_t> colour;
  std::optional<Point> by;
  friend bool operator==(const CellSource&, const CellSource&) = default;
};

}  // namespace

void SendCells(::Display* display, Drawable drawable, X11Foreground& gc, const X11Image& image,
               Rect area) {
  cairo_surface_t* surface = image.Surface();
  const Rect clipped = area.Intersect(
      {0, 0, cairo_image_surface_get_width(surface), cairo_image_surface_get_height(surface)});
  const auto send = [&](Rect span, const CellSource& source) {
    if (source.by) {
      XCopyArea(display, drawable, drawable, gc.gc, span.x - source.by->x, span.y - source.by->y,
                static_cast<unsigned>(span.width), static_cast<unsigned>(span.height), span.x,
                span.y);
      return;
    }
    if (!source.colour) {
      image.Put(drawable, gc.gc, span);
      return;
    }
    if (source.colour != gc.colour) {
      gc.colour = source.colour;
      const std::uint32_t colour = *source.colour;
      XSetForeground(
          display, gc.gc,
          image.Pixel({static_cast<std::uint8_t>(colour >> 16),
                       static_cast<std::uint8_t>(colour >> 8), static_cast<std::uint8_t>(colour)}));
    }
    XFillRectangle(display, drawable, gc.gc, span.x, span.y, static_cast<unsigned>(span.width),
                   static_cast<unsigned>(span.height));
  };
  SentCells sent(surface);
  const auto source_of = [&](Rect cell) {
    CellSource source{CellColour(surface, cell), std::nullopt};
    if (source.colour) {
      return source;
    }
    if (const std::optional<Point> from = sent.Find(cell)) {
      source.by = Point{cell.x - from->x, cell.y - from->y};
    } else {
      sent.Add(cell);
    }
    return source;
  };
  for (int y = clipped.y; y < clipped.Bottom(); y += kBandHeight) {
    const int height = std::min(kBandHeight, clipped.Bottom() - y);
    Rect span{clipped.x, y, 0, height};
    CellSource span_source;
    for (int x = clipped.x; x < clipped.Right(); x += kCellWidth) {
      const Rect cell{x, y, std::min(kCellWidth, clipped.Right() - x), height};
      const CellSource source = source_of(cell);
      if (span.width > 0 && source != span_source) {
        send(span, span_source);
        span = {x, y, 0, height};
      }
      span_source = source;
      span.width += cell.width;
    }
    if (span.width > 0) {
      send(span, span_source);
    }
  }
}

}  // namespace forms
