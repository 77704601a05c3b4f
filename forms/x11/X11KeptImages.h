#pragma once
// Kept images (KeptPixels in Display.h) on the server, for windows whose pixels travel over a
// link: each image is sent once into a pixmap of its own and copied from there, so a caption
// that scrolls through its box costs a copy per step, not its rows again. A pixmap lives as
// long as its image: the image's destruction frees it.

#include <X11/Xlib.h>
#include <cairo.h>

#include <memory>
#include <vector>

#include "forms/x11/X11Cells.h"

namespace forms {

class X11Connection;

class X11KeptImages {
 public:
  explicit X11KeptImages(const X11Connection& connection) : connection_(connection) {}
  ~X11KeptImages();
  X11KeptImages(const X11KeptImages&) = delete;
  X11KeptImages& operator=(const X11KeptImages&) = delete;

  // The pixmap that holds `image`, sent now if it was not yet; none for an empty image.
  Pixmap PixmapOf(cairo_surface_t* image);

 private:
  struct Entry {
    X11KeptImages* owner;
    cairo_surface_t* image;
    Pixmap pixmap;
  };
  static void ImageGone(void* entry);
  Pixmap Send(cairo_surface_t* image);

  const X11Connection& connection_;
  cairo_user_data_key_t key_{};  // its address tells this cache's entries on an image
  std::vector<std::unique_ptr<Entry>> entries_;
  X11Foreground gc_{nullptr, {}};  // made with the first pixmap, which has the windows' depth
  bool closing_ = false;
};

}  // namespace forms
