#pragma once
// A window's pixels kept on the server, for windows whose pixels travel over a link (no shared
// memory: a remote display). Pixels that moved unchanged are copied within the pixmap, those of
// kept images copied from the images' own pixmaps (X11KeptImages), parts of one colour are
// filled, only the rest is sent; the window is then copied from the pixmap, and an Expose is
// answered from it without sending anything.

#include <X11/Xlib.h>

#include "forms/Display.h"
#include "forms/gfx/Geometry.h"
#include "forms/x11/X11Cells.h"

namespace forms {

class X11Image;
class X11KeptImages;

class X11Backing {
 public:
  X11Backing(::Display* display, ::Window window, int depth, const X11Image& image, Size size,
             X11KeptImages& kept_images);
  ~X11Backing();
  X11Backing(const X11Backing&) = delete;
  X11Backing& operator=(const X11Backing&) = delete;

  // Brings the pixmap up to the image's surface (flushed by the caller) as `changes` say, once
  // it was first sent; shown or not, so that it never falls behind.
  void Update(const Presentation& changes);
  // Copies `area` of the pixmap to the window, sending the whole surface first if it never was.
  void CopyToWindow(Rect area);

 private:
  void Send(Rect area);
  void CopyKept(const KeptPixels& kept);

  ::Display* display_;
  ::Window window_;
  const X11Image& image_;
  Size size_;
  X11KeptImages& kept_images_;
  Pixmap pixmap_;
  X11Foreground gc_;
  bool filled_ = false;
};

}  // namespace forms
