/*
 * Each recorded change goes into the merged damage list and, in parallel, is split into moves,
 * kept images and a fresh rest. CanMove and CanKeep are asked before AddMove and AddKept, which
 * record without checking again. Everything is held in layout pixels until Present converts it to
 * device pixels and looks up the kept images. Presented must follow, as it is what empties the
 * lists for the next turn.
 */
#include "forms/Damage.h"

#include <algorithm>

#include "forms/Control.h"
#include "forms/gfx/DeviceScale.h"

namespace forms {
namespace {

// Overlapping rectangles merge into one, so the list stays short.
void Merge(std::vector<Rect>& list, Rect rect) {
  if (rect.Empty()) {
    return;
  }
  // The union can reach rectangles already passed, so the scan starts over after each merge. With
  // {0,0,10,10} and {5,20,20,10} listed, adding {20,5,10,20} misses the first and joins the second
  // as {5,5,25,25}, which now overlaps the first: one {0,0,30,30} remains.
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

// Presented in their own order (moves, then kept pixels), they must not meet.
bool Damage::Reaches(const Rect& changed, const Control* control) const {
  // A move occupies its target and the source it is copied from, found by shifting the target
  // back; a change in either would spoil the copy.
  const bool moves = std::any_of(moved_.begin(), moved_.end(), [&](const MovedPixels& move) {
    return !move.to.Union(move.to.Translated(-move.by.x, -move.by.y)).Intersect(changed).Empty();
  });
  return moves || std::any_of(kept_.begin(), kept_.end(), [&](const Kept& kept) {
           return kept.control != control && !kept.to.Intersect(changed).Empty();
         });
}

bool Damage::CanMove(const Rect& from, const Rect& to, Point by) const {
  // A copy reads the pixels as last presented, so a source holding fresh pixels would bring along
  // outdated ones.
  if (!takes_moves_ || from.Translated(by.x, by.y).Intersect(to).Empty() || Touches(fresh_, from)) {
    return false;
  }
  return !Reaches(from.Union(to));
}

bool Damage::CanKeep(const Rect& from, const Rect& to, const Control& control) const {
  return takes_moves_ && !to.Empty() && !Reaches(from.Union(to), &control);
}

bool Damage::Keeps(const Control& control, const Rect& to) const {
  return std::any_of(kept_.begin(), kept_.end(),
                     [&](const Kept& kept) { return kept.control == &control && kept.to == to; });
}

void Damage::AddKept(const Rect& from, const Rect& to, const Rect& box, const Control& control) {
  Merge(damage_, from);
  Merge(damage_, to);
  const auto same = std::find_if(kept_.begin(), kept_.end(),
                                 [&](const Kept& kept) { return kept.control == &control; });
  // One entry per control: CanKeep ignores the control's own earlier entry because it is replaced
  // here.
  if (same != kept_.end()) {
    *same = {to, box, &control};
  } else {
    kept_.push_back({to, box, &control});
  }
  for (const Rect& part : Subtract(from, to)) {
    Merge(fresh_, part);
  }
}

void Damage::AddMove(const Rect& from, const Rect& to, Point by) {
  // Moving {0,0,100,20} down by 10 to {0,10,100,20} copies the whole target, leaving only the
  // strip {0,0,100,10} fresh.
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
  // Kept images take the long way even at scale 1, since their sizes must still be checked.
  if (scale == 1 && kept_.empty()) {  // layout pixels are device pixels
    window.Present({damage_, moved_, {}, fresh});
    return;
  }
  std::vector<MovedPixels> moved;
  moved.reserve(moved_.size());
  for (const MovedPixels& move : moved_) {
    moved.push_back({ToDevice(move.to, scale), ToDevice(move.by, scale)});
  }
  std::vector<Rect> device_fresh = DeviceRects(fresh, scale);
  std::vector<KeptPixels> kept;
  kept.reserve(kept_.size());
  for (const Kept& entry : kept_) {
    // Fresh pixels come last: an image they cover wholly need not even be sent.
    if (std::any_of(fresh_.begin(), fresh_.end(),
                    [&](const Rect& area) { return area.Intersect(entry.to) == entry.to; })) {
      continue;
    }
    const Rect box = ToDevice(entry.box, scale);
    const Rect to = ToDevice(entry.to, scale);
    cairo_surface_t* image = entry.control->KeptImage();
    // An image made for another box size would show wrong pixels, so the area is sent as fresh
    // instead.
    if (image != nullptr && cairo_image_surface_get_width(image) == box.width &&
        cairo_image_surface_get_height(image) == box.height) {
      kept.push_back({to, image, {box.x, box.y}});
    } else {
      device_fresh.push_back(to);
    }
  }
  window.Present({DeviceRects(damage_, scale), moved, kept, device_fresh});
}

void Damage::Presented() {
  // Swapped, not moved: each list keeps its room for the next turn.
  last_presented_.swap(damage_);
  // After the swap this holds the rectangles of the turn before.
  damage_.clear();
  moved_.clear();
  kept_.clear();
  fresh_.clear();
}

}  // namespace forms
