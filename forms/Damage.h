#pragma once
// What a shown form must paint and present this turn, in surface coordinates: every damaged
// rectangle, and, for a window that takes moves (Presentation in Display.h), the pixels that
// moved unchanged and the fresh rest. A hidden form keeps none (every finished question screen
// is kept until exit).
//
// Rectangles that overlap merge, so the lists stay short. A move is taken only where the
// window still shows the moved pixels as last presented: nothing fresh of this turn under
// them and no other move of this turn reaching them. A control that keeps an image of what it
// shows (Control::KeptImage) is told as kept pixels instead, wherever it moves to, its image
// looked up when the turn is presented (after the paint that may have made it anew).

#include <span>
#include <vector>

#include "forms/Display.h"
#include "forms/gfx/Geometry.h"

namespace forms {

class Control;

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
  // Whether opaque `control`, whose visible part went from `from` to `to`, may be presented
  // from its kept image: the window takes moves, and no move of this turn, nor another
  // control's kept image, reaches there.
  bool CanKeep(const Rect& from, const Rect& to, const Control& control) const;
  // Whether `to` is told already as `control`'s kept image (which is looked up at the end).
  bool Keeps(const Control& control, const Rect& to) const;
  // Records that `to` shows `control`'s kept image, placed at `box` (its bounds, of which `to`
  // is the visible part): both rectangles are damage, what `from` leaves is fresh. Where the
  // control has no image of the box's size when presented, `to` is fresh too. A second move
  // of the control in the turn takes the place of the first.
  void AddKept(const Rect& from, const Rect& to, const Rect& box, const Control& control);

  bool Empty() const { return damage_.empty(); }
  std::span<const Rect> Rects() const { return damage_; }
  // What to present, at `scale` device pixels a surface pixel.
  void Present(NativeWindow& window, double scale) const;
  // The turn's damage becomes the last presented; the lists are empty again.
  void Presented();
  std::span<const Rect> LastPresented() const { return last_presented_; }

 private:
  std::vector<Rect> damage_;
  struct Kept {
    Rect to;
    Rect box;
    const Control* control = nullptr;
  };
  // Whether a move or kept pixels of this turn (other than `control`'s) reach `changed`.
  bool Reaches(const Rect& changed, const Control* control = nullptr) const;

  std::vector<MovedPixels> moved_;
  std::vector<Kept> kept_;
  std::vector<Rect> fresh_;
  std::vector<Rect> last_presented_;
  bool takes_moves_;
};

}  // namespace forms
