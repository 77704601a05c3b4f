#pragma once
// Pixel geometry shared by the library and its backends. Coordinates are whole pixels;
// a rectangle is half-open: it covers x .. x + width - 1 and y .. y + height - 1.

#include <algorithm>
#include <array>
#include <cstdint>

namespace forms {

struct Point {
  int x = 0;
  int y = 0;
  friend bool operator==(const Point&, const Point&) = default;
};

struct Size {
  int width = 0;
  int height = 0;
  friend bool operator==(const Size&, const Size&) = default;
};

struct Rect {
  int x = 0;
  int y = 0;
  int width = 0;
  int height = 0;

  int Right() const { return x + width; }
  int Bottom() const { return y + height; }
  bool Empty() const { return width <= 0 || height <= 0; }
  bool Contains(Point p) const { return p.x >= x && p.y >= y && p.x < Right() && p.y < Bottom(); }
  Rect Translated(int dx, int dy) const { return {x + dx, y + dy, width, height}; }

  Rect Intersect(const Rect& o) const {
    const int left = std::max(x, o.x);
    const int top = std::max(y, o.y);
    const int right = std::min(Right(), o.Right());
    const int bottom = std::min(Bottom(), o.Bottom());
    if (right <= left || bottom <= top) {
      return {};
    }
    return {left, top, right - left, bottom - top};
  }

  // The smallest rectangle holding both; an empty side is ignored.
  Rect Union(const Rect& o) const {
    if (Empty()) {
      return o;
    }
    if (o.Empty()) {
      return *this;
    }
    const int left = std::min(x, o.x);
    const int top = std::min(y, o.y);
    return {left, top, std::max(Right(), o.Right()) - left, std::max(Bottom(), o.Bottom()) - top};
  }

  friend bool operator==(const Rect&, const Rect&) = default;
};

// The parts of `a` outside `b`: the rows above and below `b`, then the parts left and right of
// it; the unused ones empty.
inline std::array<Rect, 4> Subtract(const Rect& a, const Rect& b) {
  const Rect in = a.Intersect(b);
  if (in.Empty()) {
    return {a, Rect{}, Rect{}, Rect{}};
  }
  return {Rect{a.x, a.y, a.width, in.y - a.y},
          Rect{a.x, in.Bottom(), a.width, a.Bottom() - in.Bottom()},
          Rect{a.x, in.y, in.x - a.x, in.height},
          Rect{in.Right(), in.y, a.Right() - in.Right(), in.height}};
}

// 0xRRGGBB, opaque.
struct Color {
  std::uint8_t r = 0;
  std::uint8_t g = 0;
  std::uint8_t b = 0;
  friend bool operator==(const Color&, const Color&) = default;
};

}  // namespace forms
