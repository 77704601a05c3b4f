/*
 * Turns an icon's pictures into property data at construction and into server pixmaps later. The
 * constructor flattens the valid sizes into one list and copies the one nearest kLegacySide; the
 * first AddPixmaps makes a picture and a mask from that copy and drops it. Apply sends the list
 * and adds whatever pixmaps exist by then. Neither sends the hints: that is left to the caller.
 * The destructor frees the pixmaps through the connection, which must therefore outlive the icon.
 */
#include "forms/x11/X11Icon.h"

#include <X11/Xatom.h>
#include <X11/Xutil.h>

#include <bit>
#include <cstdint>
#include <cstdlib>

#include "forms/x11/X11Connection.h"

namespace forms {
namespace {

// The size window managers that read only WM_HINTS usually show.
constexpr int kLegacySide = 32;

// The pixel count is checked because later loops index argb by width and height alone. Widening to
// size_t before multiplying keeps large sides from overflowing int.
bool Valid(const IconPicture& icon) {
  return icon.width > 0 && icon.height > 0 &&
         icon.argb.size() == static_cast<std::size_t>(icon.width) * icon.height;
}

// The icon's colours on a pixmap of the root window's depth; none if the root is not the
// 24-bit kind whose pixels are the RGB bits themselves.
Pixmap MakePicture(const X11Connection& connection, const IconPicture& icon) {
  ::Display* display = connection.Handle();
  const int screen = connection.ScreenNumber();
  if (DefaultDepth(display, screen) != 24 ||
      DefaultVisual(display, screen) != connection.TrueColorVisual()) {
    return 0;
  }
  std::vector<std::uint32_t> pixels(icon.argb.begin(), icon.argb.end());
  for (std::uint32_t& pixel : pixels) {
    // Clears alpha: 0x80FF0000 becomes 0x00FF0000. These pixels are a copy, so the icon's own
    // alpha is still there for MakeMask.
    pixel &= 0xFFFFFF;
  }
  const auto width = static_cast<unsigned>(icon.width);
  const auto height = static_cast<unsigned>(icon.height);
  XImage* image =
      XCreateImage(display, connection.TrueColorVisual(), 24, ZPixmap, 0,
                   reinterpret_cast<char*>(pixels.data()), width, height, 32, icon.width * 4);
  if (image == nullptr) {
    return 0;
  }
  image->byte_order = std::endian::native == std::endian::little ? LSBFirst : MSBFirst;
  const Pixmap picture = XCreatePixmap(display, connection.Root(), width, height, 24);
  GC gc = XCreateGC(display, picture, 0, nullptr);
  XPutImage(display, picture, gc, image, 0, 0, 0, 0, width, height);
  XFreeGC(display, gc);
  // XDestroyImage would free the data too, and these pixels belong to the vector.
  image->data = nullptr;
  XDestroyImage(image);
  return picture;
}

// Opaque where alpha is at least one half.
Pixmap MakeMask(const X11Connection& connection, const IconPicture& icon) {
  // Rows are padded to whole bytes, as XCreateBitmapFromData expects: 33 pixels take 5 bytes.
  const int row_bytes = (icon.width + 7) / 8;
  std::vector<char> bits(static_cast<std::size_t>(row_bytes) * icon.height, 0);
  for (int y = 0; y < icon.height; ++y) {
    for (int x = 0; x < icon.width; ++x) {
      if ((icon.argb[static_cast<std::size_t>(y) * icon.width + x] >> 24) >= 0x80) {
        auto& byte = bits[static_cast<std::size_t>(y) * row_bytes + x / 8];
        // The leftmost pixel is the lowest bit: x = 10 sets bit 2 of the row's byte 1, which is
        // 0x04.
        byte = static_cast<char>(static_cast<unsigned char>(byte) | (1U << (x % 8)));
      }
    }
  }
  return XCreateBitmapFromData(connection.Handle(), connection.Root(), bits.data(),
                               static_cast<unsigned>(icon.width),
                               static_cast<unsigned>(icon.height));
}

}  // namespace

X11Icon::X11Icon(const X11Connection& connection, const IconImage& icon) : connection_(connection) {
  const IconPicture* legacy = nullptr;
  for (const IconPicture& size : icon.sizes) {
    if (!Valid(size)) {
      continue;
    }
    cardinals_.push_back(size.width);
    cardinals_.push_back(size.height);
    for (const std::uint32_t pixel : size.argb) {
      // Xlib takes format-32 property data as an array of long, even where long has 64 bits.
      cardinals_.push_back(static_cast<long>(pixel));
    }
    // Only a strictly nearer width replaces the choice, so the first of two equals wins: 24 and
    // then 40 are both 8 away from 32, and 24 stays.
    if (legacy == nullptr ||
        std::abs(size.width - kLegacySide) < std::abs(legacy->width - kLegacySide)) {
      legacy = &size;
    }
  }
  if (legacy != nullptr) {
    legacy_argb_.assign(legacy->argb.begin(), legacy->argb.end());
    legacy_width_ = legacy->width;
    legacy_height_ = legacy->height;
  }
}

X11Icon::~X11Icon() {
  if (picture_ != 0) {
    XFreePixmap(connection_.Handle(), picture_);
  }
  if (mask_ != 0) {
    XFreePixmap(connection_.Handle(), mask_);
  }
}

void X11Icon::Apply(::Window window, XWMHints& hints) const {
  if (cardinals_.empty()) {
    return;
  }
  XChangeProperty(connection_.Handle(), window, connection_.Atoms().net_wm_icon, XA_CARDINAL, 32,
                  PropModeReplace, reinterpret_cast<const unsigned char*>(cardinals_.data()),
                  static_cast<int>(cardinals_.size()));
  if (picture_ != 0) {
    hints.flags |= IconPixmapHint | IconMaskHint;
    hints.icon_pixmap = picture_;
    hints.icon_mask = mask_;
  }
}

bool X11Icon::AddPixmaps(XWMHints& hints) {
  if (!made_) {
    // Set before trying, so that a failed attempt is not repeated: the pixels are gone after it.
    made_ = true;
    const IconPicture legacy{legacy_width_, legacy_height_, legacy_argb_};
    if (Valid(legacy)) {
      picture_ = MakePicture(connection_, legacy);
    }
    if (picture_ != 0) {
      mask_ = MakeMask(connection_, legacy);
    }
    legacy_argb_ = std::vector<std::uint32_t>();  // its room goes too, as {} would keep it
  }
  if (picture_ == 0) {
    return false;
  }
  hints.flags |= IconPixmapHint | IconMaskHint;
  hints.icon_pixmap = picture_;
  hints.icon_mask = mask_;
  return true;
}

}  // namespace forms
