#pragma once
// The paint walk: how a control tree is painted into a damaged rectangle.
//
// A control paints itself, then its graphic children in layout order, then its windowed
// children in layout order, each clipped to its own bounds within its parent's clip. An
// opaque child (Control::Opaque) hides everything painted before it, its parent included, so
// where the top-most such child leaves at most one rectangle of the clip to what lies below
// it, the parent and the children below that child are painted in that rectangle only. A
// scrolling caption's repaint is then the fill of the strip it uncovered and a copy of its
// pixels, not a repaint of its whole box.

#include <optional>

#include "forms/Control.h"
#include "forms/gfx/Canvas.h"
#include "forms/gfx/Geometry.h"

namespace forms {

// Paints `control` and its descendants within the canvas's clip; the canvas's origin is the
// top-left of `control`'s parent.
void PaintTree(Canvas& canvas, const Control& control);

namespace paint_walk {

// What is left of `clip` beside `cover` when that is one rectangle (empty when `cover` hides
// all of it); none when `cover` misses the clip or would leave it in pieces.
std::optional<Rect> Beside(const Rect& clip, const Rect& cover);

// The top-most showing opaque child of a control that leaves at most one rectangle of a clip
// (in the control's coordinates) to what lies below it, and that rectangle.
struct Cover {
  const Control* child = nullptr;  // none: every child and the control paint in the clip
  Rect beside;
};
Cover FindCover(const Control& control, const Rect& clip);

// Whether a showing control painted after `control`, other than its descendants, reaches into
// `client` (client coordinates): then the pixels there are not `control`'s alone.
bool PaintedOver(const Control& control, const Rect& client);

}  // namespace paint_walk
}  // namespace forms
