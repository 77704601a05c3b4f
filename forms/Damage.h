#pragma once
// What a shown form must paint and present this turn, in surface coordinates: every damaged
// rectangle, and, for a window that takes moves (Presentation in Display.h), the pixels that
// moved unchanged and the fresh rest. A hidden form keeps none (every finished question screen
// is kept until exit).
//
// Rectangles that overlap merge, so the lists stay short. A move is taken only where the
// window still shows the moved pixels as last presented: nothing fresh of this turn under
// them and no other move of this turn reaching them.

#include <span>
#include <vector>

#include "forms/Display.h"
#include "forms/gfx/Geometry.h"

namespace forms {

class Damage {
 public:
  explicit Damage(bool takes_moves) : takes_moves_(takes_moves) {}

  void Add(const Rect& rect);
  // Whether the pixels at `from` may be presented as moved by `by` to `to`: the window takes
  // moves, some of them stay in view, and no earlier change of this turn is in the way.
  bool CanMove(const Rect& from, const Rect& to, Point by) const;
  // Records such a move (CanMove true): both rectangles are damage, the part of them the copy
  // leaves is fresh.
  void AddMove(const Rect& from, const Rect& to, Point by);

  bool Empty() const { return damage_.empty(); }
  std::span<const Rect> Rects() const { return damage_; }
  // What to present, at `scale` device pixels a surface pixel.
  void Present(NativeWindow& window, double scale) const;
  // The turn's damage becomes the last presented; the lists are empty again.
  void Presented();
  std::span<const Rect> LastPresented() const { return last_presented_; }

 private:
  std::vector<Rect> damage_;
  std::vector<MovedPixels> moved_;
  std::vector<Rect> fresh_;
  std::vector<Rect> last_presented_;
  bool takes_moves_;
};

}  // namespace forms
