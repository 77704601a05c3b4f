#include "forms/Damage.h"

#include <algorithm>

#include "forms/gfx/DeviceScale.h"

namespace forms {
namespace {

// Overlapping rectangles merge into one, so the list stays short.
void Merge(std::vector<Rect>& list, Rect rect) {
  if (rect.Empty()) {
    return;
  }
  for (std::size_t i = 0; i < list.size();) {
    if (!list[i].Intersect(rect).Empty()) {
      rect = rect.Union(list[i]);
      list.erase(list.begin() + static_cast<std::ptrdiff_t>(i));
      i = 0;
    } else {
      ++i;
    }
  }
  list.push_back(rect);
}

bool Touches(std::span<const Rect> list, const Rect& rect) {
  return std::any_of(list.begin(), list.end(),
                     [&](const Rect& r) { return !r.Intersect(rect).Empty(); });
}

std::vector<Rect> DeviceRects(std::span<const Rect> rects, double scale) {
  std::vector<Rect> out;
  out.reserve(rects.size());
  for (const Rect& rect : rects) {
    out.push_back(ToDevice(rect, scale));
  }
  return out;
}

}  // namespace

void Damage::Add(const Rect& rect) {
  Merge(damage_, rect);
  if (takes_moves_) {
    Merge(fresh_, rect);
  }
}

bool Damage::CanMove(const Rect& from, const Rect& to, Point by) const {
  if (!takes_moves_ || from.Translated(by.x, by.y).Intersect(to).Empty() || Touches(fresh_, from)) {
    return false;
  }
  const Rect changed = from.Union(to);
  return std::none_of(moved_.begin(), moved_.end(), [&](const MovedPixels& move) {
    return !move.to.Union(move.to.Translated(-move.by.x, -move.by.y)).Intersect(changed).Empty();
  });
}

void Damage::AddMove(const Rect& from, const Rect& to, Point by) {
  const Rect copied = from.Translated(by.x, by.y).Intersect(to);
  Merge(damage_, from);
  Merge(damage_, to);
  moved_.push_back({copied, by});
  for (const Rect& side : {from, to}) {
    for (const Rect& part : Subtract(side, copied)) {
      Merge(fresh_, part);
    }
  }
}

void Damage::Present(NativeWindow& window, double scale) const {
  const std::span<const Rect> fresh = takes_moves_ ? fresh_ : damage_;
  if (scale == 1) {  // layout pixels are device pixels
    window.Present({damage_, moved_, fresh});
    return;
  }
  std::vector<MovedPixels> moved;
  moved.reserve(moved_.size());
  for (const MovedPixels& move : moved_) {
    moved.push_back({ToDevice(move.to, scale), ToDevice(move.by, scale)});
  }
  window.Present({DeviceRects(damage_, scale), moved, DeviceRects(fresh, scale)});
}

void Damage::Presented() {
  // Swapped, not moved: each list keeps its room for the next turn.
  last_presented_.swap(damage_);
  damage_.clear();
  moved_.clear();
  fresh_.clear();
}

}  // namespace forms
