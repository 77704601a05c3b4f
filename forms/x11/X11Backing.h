#pragma once
// A window's pixels kept on the server, for windows whose pixels travel over a link (no shared
// memory: a remote display). Pixels that moved unchanged are copied within the pixmap, parts of
// one colour are filled, only the rest is sent; the window is then copied from the pixmap, and
// an Expose is answered from it without sending anything.

#include <X11/Xlib.h>

#include "forms/Display.h"
#include "forms/gfx/Geometry.h"

namespace forms {

class X11Image;

class X11Backing {
 public:
  X11Backing(::Display* display, ::Window window, int depth, const X11Image& image, Size size);
  ~X11Backing();
  X11Backing(const X11Backing&) = delete;
  X11Backing& operator=(const X11Backing&) = delete;

  // Brings the pixmap up to the image's surface (flushed by the caller) as `changes` say, once
  // it was first sent; shown or not, so that it never falls behind.
  void Update(const Presentation& changes);
  // Copies `area` of the pixmap to the window, sending the whole surface first if it never was.
  void CopyToWindow(Rect area);

 private:
  void Send(Rect area) const;

  ::Display* display_;
  ::Window window_;
  const X11Image& image_;
  Size size_;
  Pixmap pixmap_;
  GC gc_;
  bool filled_ = false;
};

}  // namespace forms
