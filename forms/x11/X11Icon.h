#pragma once
// An icon in the two forms window managers read: the _NET_WM_ICON cardinals, every size one
// after the other, and a pixmap with a one-bit mask for the icon fields of WM_HINTS, which
// older ones still use, of the size nearest to their usual 32 pixels.
//
// The pixmaps are made only when asked for (AddPixmaps), once the program's first frame is on
// screen: Xlib shows every new one-bit pixmap to Xcursor, which first asks the server about
// its RENDER extension (three round trips before the first frame otherwise).

#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <cstdint>
#include <vector>

#include "forms/Display.h"

namespace forms {

class X11Connection;

class X11Icon {
 public:
  X11Icon(const X11Connection& connection, const IconImage& icon);
  ~X11Icon();
  X11Icon(const X11Icon&) = delete;
  X11Icon& operator=(const X11Icon&) = delete;

  // For each size: width, height, then the pixels as non-premultiplied ARGB, rows top to
  // bottom.
  const std::vector<long>& Cardinals() const { return cardinals_; }

  // Puts the icon's _NET_WM_ICON on `window`, and the pixmap and mask into `hints` if they
  // were made.
  void Apply(::Window window, XWMHints& hints) const;
  // Makes the pixmap and mask (the first time) and puts them into `hints`; false when the
  // icon has none (no picture, or a root window of another kind than 24-bit true colour).
  bool AddPixmaps(XWMHints& hints);

 private:
  const X11Connection& connection_;
  std::vector<long> cardinals_;
  // The size for WM_HINTS, kept until its pixmaps are made.
  std::vector<std::uint32_t> legacy_argb_;
  int legacy_width_ = 0;
  int legacy_height_ = 0;
  bool made_ = false;
  Pixmap picture_ = 0;
  Pixmap mask_ = 0;
};

}  // namespace forms
