#pragma once
// Layout pixels and device pixels.
//
// Layouts, hit tests and every rule of the library are in layout pixels (96 dpi). A display
// whose desktop asks for a higher density has a scale above 1: one layout pixel is `scale`
// device pixels. A device pixel belongs to the layout pixel under its centre, so the device
// pixels of a layout rectangle are exactly those whose centres lie in it: neighbouring
// rectangles tile without gap or overlap, every edge falls on a whole device pixel, and at
// scale 1 both are the same.

#include <algorithm>
#include <cmath>

#include "forms/gfx/Geometry.h"

namespace forms {

// The scale a desktop density of `dpi` asks for: dpi / 96 to the nearest quarter, 1 for any
// density up to 96 (or none, or nonsense), at most kMaxScale.
inline constexpr double kMaxScale = 4.0;
inline double ScaleForDpi(double dpi) {
  if (!std::isfinite(dpi) || dpi <= 96.0) {
    return 1.0;
  }
  return std::clamp(std::round(dpi / 96.0 * 4.0) / 4.0, 1.0, kMaxScale);
}

// The first device pixel of layout coordinate `layout`.
inline int ToDevice(int layout, double scale) {
  return scale == 1.0 ? layout : static_cast<int>(std::ceil((layout * scale) - 0.5));
}

// The layout pixel under the centre of device pixel `device`.
inline int ToLayout(int device, double scale) {
  return scale == 1.0 ? device : static_cast<int>(std::floor((device + 0.5) / scale));
}

inline Rect ToDevice(const Rect& layout, double scale) {
  const int x = ToDevice(layout.x, scale);
  const int y = ToDevice(layout.y, scale);
  return {x, y, ToDevice(layout.Right(), scale) - x, ToDevice(layout.Bottom(), scale) - y};
}

inline Size ToDevice(Size layout, double scale) {
  return {ToDevice(layout.width, scale), ToDevice(layout.height, scale)};
}

inline Point ToDevice(Point layout, double scale) {
  return {ToDevice(layout.x, scale), ToDevice(layout.y, scale)};
}

inline Point ToLayout(Point device, double scale) {
  return {ToLayout(device.x, scale), ToLayout(device.y, scale)};
}

// The layout rectangle whose device pixels are the ones of `device` and those sharing a
// layout pixel with them: the least that must be painted to repaint `device`.
inline Rect ToLayout(const Rect& device, double scale) {
  if (device.Empty()) {
    return {};
  }
  const int x = ToLayout(device.x, scale);
  const int y = ToLayout(device.y, scale);
  return {x, y, ToLayout(device.Right() - 1, scale) + 1 - x,
          ToLayout(device.Bottom() - 1, scale) + 1 - y};
}

}  // namespace forms
