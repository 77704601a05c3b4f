#pragma once
// An icon in the two forms window managers read: the _NET_WM_ICON cardinals, every size one
// after the other, and a pixmap with a one-bit mask for the icon fields of WM_HINTS, which
// older ones still use, of the size nearest to their usual 32 pixels.

#include <X11/Xlib.h>
#include <X11/Xutil.h>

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
  Pixmap Picture() const { return picture_; }
  Pixmap Mask() const { return mask_; }

  // Puts the icon on `window`: _NET_WM_ICON, and the pixmap and mask into `hints`.
  void Apply(::Window window, XWMHints& hints) const;

 private:
  ::Display* display_;
  Atom net_wm_icon_;
  std::vector<long> cardinals_;
  Pixmap picture_ = 0;
  Pixmap mask_ = 0;
};

}  // namespace forms
