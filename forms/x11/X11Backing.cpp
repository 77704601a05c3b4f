/*
 * Mirrors an image's surface in a server pixmap, then serves the window from that copy. Update
 * does nothing until CopyToWindow has sent the whole surface once; after that it applies only the
 * changes. Both send through one GC, whose remembered foreground carries over between calls.
 */
#include "forms/x11/X11Backing.h"

#include "forms/x11/X11Image.h"
#include "forms/x11/X11KeptImages.h"

namespace forms {

X11Backing::X11Backing(::Display* display, ::Window window, int depth, const X11Image& image,
                       Size size, X11KeptImages& kept_images)
    : display_(display),
      window_(window),
      image_(image),
      size_(size),
      kept_images_(kept_images),
      pixmap_(XCreatePixmap(display, window, static_cast<unsigned>(size.width),
                            static_cast<unsigned>(size.height), static_cast<unsigned>(depth))),
      gc_{XCreateGC(display, pixmap_, 0, nullptr), {}} {
  // Otherwise each XCopyArea with this GC would bring back GraphicsExpose or NoExpose events.
  XSetGraphicsExposures(display_, gc_.gc, False);
}

X11Backing::~X11Backing() {
  XFreeGC(display_, gc_.gc);
  XFreePixmap(display_, pixmap_);
}

void X11Backing::Update(const Presentation& changes) {
  if (!filled_) {
    return;  // the first copy to the window sends it all
  }
  // Moves come first because they read the previous frame's pixels, which the later steps may
  // overwrite. With to.y 30 and by.y -20, rows are read from 50 and land at 30.
  for (const MovedPixels& move : changes.moved) {
    XCopyArea(display_, pixmap_, pixmap_, gc_.gc, move.to.x - move.by.x, move.to.y - move.by.y,
              static_cast<unsigned>(move.to.width), static_cast<unsigned>(move.to.height),
              move.to.x, move.to.y);
  }
  for (const KeptPixels& kept : changes.kept) {
    CopyKept(kept);
  }
  for (const Rect& area : changes.fresh) {
    Send(area);
  }
}

void X11Backing::CopyKept(const KeptPixels& kept) {
  // Clipping comes before the source offset, so a cut left or top edge shifts the source equally.
  // With origin.x -5 and to.x clipped to 0, reading starts at column 5 of the kept pixmap.
  const Rect to = kept.to.Intersect({0, 0, size_.width, size_.height});
  const Pixmap source = to.Empty() ? None : kept_images_.PixmapOf(kept.image);
  // Without a pixmap for the image, the same pixels are sent from the surface.
  if (source == None) {
    Send(to);
    return;
  }
  XCopyArea(display_, source, pixmap_, gc_.gc, to.x - kept.origin.x, to.y - kept.origin.y,
            static_cast<unsigned>(to.width), static_cast<unsigned>(to.height), to.x, to.y);
}

void X11Backing::CopyToWindow(Rect area) {
  if (!filled_) {
    Send({0, 0, size_.width, size_.height});
    filled_ = true;
  }
  const Rect clipped = area.Intersect({0, 0, size_.width, size_.height});
  if (!clipped.Empty()) {
    XCopyArea(display_, pixmap_, window_, gc_.gc, clipped.x, clipped.y,
              static_cast<unsigned>(clipped.width), static_cast<unsigned>(clipped.height),
              clipped.x, clipped.y);
  }
}

void X11Backing::Send(Rect area) {
  SendCells(display_, pixmap_, gc_, image_, area);
}

}  // namespace forms
