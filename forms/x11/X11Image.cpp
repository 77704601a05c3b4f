#include "forms/x11/X11Image.h"

#include <X11/Xutil.h>
#include <sys/ipc.h>
#include <sys/shm.h>

#include <bit>
#include <cstdint>

#include "forms/x11/X11Connection.h"

namespace forms {
namespace {

int NativeByteOrder() {
  return std::endian::native == std::endian::little ? LSBFirst : MSBFirst;
}

// True when someone besides this process has the segment attached: the server, after
// XShmAttach. A remote server, or one in another IPC namespace, answers BadAccess instead,
// which the error handler swallows; the count tells the two cases apart without a trap.
bool ServerAttached(int segment_id) {
  shmid_ds status{};
  return shmctl(segment_id, IPC_STAT, &status) == 0 && status.shm_nattch >= 2;
}

}  // namespace

X11Image::X11Image(const X11Connection& connection, Size size, Sharing sharing)
    : display_(connection.Handle()),
      visual_(connection.TrueColorVisual()),
      depth_(connection.Depth()),
      format_(*visual_, connection.BitsPerPixel()) {
  if (sharing == Sharing::Never || !connection.ShmOffered() || !AttachShared(size)) {
    CreateUnshared(size);
  }
}

X11Image::~X11Image() {
  cairo_surface_destroy(surface_);
  if (image_ == nullptr) {
    return;
  }
  if (shared_) {
    XShmDetach(display_, &segment_);
    XSync(display_, False);  // the server lets go of the segment before it disappears
    shmdt(segment_.shmaddr);
  }
  image_->data = nullptr;  // the pixels belong to cairo, the segment or converted_, not to Xlib
  XDestroyImage(image_);
}

bool X11Image::AttachShared(Size size) {
  image_ =
      XShmCreateImage(display_, visual_, static_cast<unsigned>(depth_), ZPixmap, nullptr, &segment_,
                      static_cast<unsigned>(size.width), static_cast<unsigned>(size.height));
  if (image_ == nullptr) {
    return false;
  }
  // Painted in place when the format is the surface's, converted into otherwise.
  const bool usable =
      image_->byte_order == NativeByteOrder() &&
      (!format_.Direct() ||
       (image_->bits_per_pixel == 32 &&
        image_->bytes_per_line == cairo_format_stride_for_width(CAIRO_FORMAT_RGB24, size.width)));
  const std::size_t bytes = static_cast<std::size_t>(image_->bytes_per_line) * size.height;
  segment_.shmid = usable ? shmget(IPC_PRIVATE, bytes, IPC_CREAT | 0600) : -1;
  if (segment_.shmid < 0) {
    XDestroyImage(image_);
    image_ = nullptr;
    return false;
  }
  segment_.shmaddr = static_cast<char*>(shmat(segment_.shmid, nullptr, 0));
  // Marked for removal at once: the segment goes away with its last user, even on a crash.
  shmctl(segment_.shmid, IPC_RMID, nullptr);
  if (reinterpret_cast<std::intptr_t>(segment_.shmaddr) == -1) {  // shmat failed
    XDestroyImage(image_);
    image_ = nullptr;
    return false;
  }
  segment_.readOnly = True;
  XShmAttach(display_, &segment_);
  XSync(display_, False);
  if (!ServerAttached(segment_.shmid)) {
    shmdt(segment_.shmaddr);
    XDestroyImage(image_);
    image_ = nullptr;
    return false;
  }
  image_->data = segment_.shmaddr;
  shared_ = true;
  surface_ = format_.Direct()
                 ? cairo_image_surface_create_for_data(
                       reinterpret_cast<unsigned char*>(image_->data), CAIRO_FORMAT_RGB24,
                       size.width, size.height, image_->bytes_per_line)
                 : cairo_image_surface_create(CAIRO_FORMAT_RGB24, size.width, size.height);
  return true;
}

void X11Image::CreateUnshared(Size size) {
  surface_ = cairo_image_surface_create(CAIRO_FORMAT_RGB24, size.width, size.height);
  const auto width = static_cast<unsigned>(size.width);
  const auto height = static_cast<unsigned>(size.height);
  if (format_.Direct()) {
    image_ = XCreateImage(display_, visual_, static_cast<unsigned>(depth_), ZPixmap, 0,
                          reinterpret_cast<char*>(cairo_image_surface_get_data(surface_)), width,
                          height, 32, cairo_image_surface_get_stride(surface_));
  } else {
    image_ = XCreateImage(display_, visual_, static_cast<unsigned>(depth_), ZPixmap, 0, nullptr,
                          width, height, 32, 0);
    if (image_ != nullptr) {
      converted_.resize(static_cast<std::size_t>(image_->bytes_per_line) * height);
      image_->data = converted_.data();
    }
  }
  // The pixels are in this machine's order; Xlib swaps them for a server of the other kind.
  if (image_ != nullptr) {
    image_->byte_order = NativeByteOrder();
  }
}

void X11Image::Put(Drawable drawable, GC gc, Rect area) const {
  if (image_ == nullptr) {
    return;
  }
  const Rect clipped = area.Intersect({0, 0, image_->width, image_->height});
  if (clipped.Empty()) {
    return;
  }
  if (!format_.Direct()) {
    format_.Convert(cairo_image_surface_get_data(surface_),
                    cairo_image_surface_get_stride(surface_), *image_, clipped);
  }
  const auto width = static_cast<unsigned>(clipped.width);
  const auto height = static_cast<unsigned>(clipped.height);
  if (shared_) {
    XShmPutImage(display_, drawable, gc, image_, clipped.x, clipped.y, clipped.x, clipped.y, width,
                 height, False);
  } else {
    XPutImage(display_, drawable, gc, image_, clipped.x, clipped.y, clipped.x, clipped.y, width,
              height);
  }
}

}  // namespace forms
