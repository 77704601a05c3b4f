/*
 * Caches one server pixmap per cairo image. PixmapOf looks for an Entry attached to the image as
 * user data under key_; without one, Send uploads the pixels and the new entry is attached with
 * ImageGone as its destroy callback, which frees the pixmap and drops the entry. The pixels are
 * sent once, so painting on an image afterwards does not reach its pixmap.
 */
#include "forms/x11/X11KeptImages.h"

#include <algorithm>
#include <cstddef>
#include <cstring>

#include "forms/x11/X11Connection.h"
#include "forms/x11/X11Image.h"

namespace forms {

X11KeptImages::~X11KeptImages() {
  closing_ = true;  // what the images are told below frees nothing twice
  ::Display* display = connection_.Handle();
  for (const auto& entry : entries_) {
    // Clearing the user data makes cairo call ImageGone at once, which returns early because of
    // closing_ and so leaves entries_ alone during this loop. An image that outlives the cache
    // then has no callback into a destroyed object.
    cairo_surface_set_user_data(entry->image, &key_, nullptr, nullptr);
    XFreePixmap(display, entry->pixmap);
  }
  if (gc_.gc != nullptr) {
    XFreeGC(display, gc_.gc);
  }
}

Pixmap X11KeptImages::PixmapOf(cairo_surface_t* image) {
  if (auto* entry = static_cast<Entry*>(cairo_surface_get_user_data(image, &key_))) {
    return entry->pixmap;
  }
  // X refuses a pixmap with a zero side.
  if (cairo_image_surface_get_width(image) <= 0 || cairo_image_surface_get_height(image) <= 0) {
    return None;
  }
  // On the heap, because cairo keeps the entry's address while the vector may move its elements.
  auto entry = std::make_unique<Entry>(Entry{this, image, Send(image)});
  if (cairo_surface_set_user_data(image, &key_, entry.get(), &X11KeptImages::ImageGone) !=
      CAIRO_STATUS_SUCCESS) {
    XFreePixmap(connection_.Handle(), entry->pixmap);
    return None;
  }
  return entries_.emplace_back(std::move(entry))->pixmap;
}

void X11KeptImages::ImageGone(void* data) {
  auto* gone = static_cast<Entry*>(data);
  X11KeptImages& owner = *gone->owner;
  if (owner.closing_) {
    return;
  }
  XFreePixmap(owner.connection_.Handle(), gone->pixmap);
  // Destroys the entry, so `gone` must not be used after this.
  std::erase_if(owner.entries_, [&](const auto& entry) { return entry.get() == gone; });
}

// Through an image of the windows' format, as a window's own pixels are sent.
Pixmap X11KeptImages::Send(cairo_surface_t* image) {
  ::Display* display = connection_.Handle();
  const Size size{cairo_image_surface_get_width(image), cairo_image_surface_get_height(image)};
  const Pixmap pixmap =
      XCreatePixmap(display, connection_.Root(), static_cast<unsigned>(size.width),
                    static_cast<unsigned>(size.height), static_cast<unsigned>(connection_.Depth()));
  if (gc_.gc == nullptr) {
    gc_.gc = XCreateGC(display, pixmap, 0, nullptr);
    // Otherwise copies made with this GC could bring NoExpose events back.
    XSetGraphicsExposures(display, gc_.gc, False);
  }
  const X11Image upload(connection_, size, X11Image::Sharing::Never);
  cairo_surface_flush(image);
  cairo_surface_t* target = upload.Surface();
  cairo_surface_flush(target);
  // The strides may differ, so rows are copied one at a time, at four bytes a pixel: `image` must
  // have a 32-bit format.
  const int from_stride = cairo_image_surface_get_stride(image);
  const int to_stride = cairo_image_surface_get_stride(target);
  const auto row_bytes = static_cast<std::size_t>(size.width) * 4;
  for (int y = 0; y < size.height; ++y) {
    std::memcpy(cairo_image_surface_get_data(target) + static_cast<std::ptrdiff_t>(y) * to_stride,
                cairo_image_surface_get_data(image) + static_cast<std::ptrdiff_t>(y) * from_stride,
                row_bytes);
  }
  cairo_surface_mark_dirty(target);
  SendCells(display, pixmap, gc_, upload, {0, 0, size.width, size.height});
  return pixmap;
}

}  // namespace forms
