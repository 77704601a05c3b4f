#pragma once
// Sending pixels to the server where they travel over a link: in bands of rows, each cut into
// cells, where a cell of one colour is filled (a fill is a few bytes, a pixel four) and
// neighbouring cells of the same colour, or of several colours, go together into one request.
// A cell whose pixels equal those of a cell sent before in the same call is copied from there
// on the server, so a picture shown several times in a window travels once.

#include <X11/Xlib.h>

#include <cstdint>
#include <optional>

#include "forms/gfx/Geometry.h"

namespace forms {

class X11Image;

// The foreground a GC was last given here, so that a fill of the same colour sets none.
struct X11Foreground {
  GC gc = nullptr;
  std::optional<std::uint32_t> colour;  // 0xRRGGBB
};

// Sends `area` of `image` (clipped to it) to the same place of `drawable`, a pixmap (a copy
// within a window would read what covers it).
void SendCells(::Display* display, Drawable drawable, X11Foreground& gc, const X11Image& image,
               Rect area);

}  // namespace forms
