#pragma once
// The pixels of one window: a cairo RGB24 image surface the library paints into, and the
// XImage that sends rectangles of it to the window. Where the server can attach our memory
// (MIT-SHM, same machine) the XImage lives in a shared segment and a copy costs no transfer;
// otherwise XPutImage sends the pixels. On a 24-bit visual the two are one buffer; on any
// other depth the XImage holds the window's format and each presented rectangle is
// converted into it first.

#include <X11/Xlib.h>
#include <X11/extensions/XShm.h>
#include <cairo.h>

#include <cstdint>
#include <vector>

#include "forms/gfx/Geometry.h"
#include "forms/x11/X11PixelFormat.h"

namespace forms {

class X11Connection;

class X11Image {
 public:
  // Whether the pixels may live in memory shared with the server: never for an image that is
  // sent once (the attach would cost a round trip).
  enum class Sharing { WhereOffered, Never };
  X11Image(const X11Connection& connection, Size size, Sharing sharing = Sharing::WhereOffered);
  ~X11Image();
  X11Image(const X11Image&) = delete;
  X11Image& operator=(const X11Image&) = delete;

  cairo_surface_t* Surface() const { return surface_; }
  bool Shared() const { return shared_; }
  unsigned long Pixel(Color color) const {  // `color` as the window's visual has it
    return format_.Pixel((std::uint32_t{color.r} << 16) | (std::uint32_t{color.g} << 8) | color.b);
  }

  // Queues a copy of `area` (clipped to the image) to the same place in `drawable`.
  void Put(Drawable drawable, GC gc, Rect area) const;

 private:
  bool AttachShared(Size size);
  void CreateUnshared(Size size);

  ::Display* display_;
  Visual* visual_;
  int depth_;
  X11PixelFormat format_;
  XImage* image_ = nullptr;
  XShmSegmentInfo segment_{};
  bool shared_ = false;
  std::vector<char> converted_;  // the unshared XImage's pixels when they are not the surface's
  cairo_surface_t* surface_ = nullptr;
};

}  // namespace forms
