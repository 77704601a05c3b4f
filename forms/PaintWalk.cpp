/*
 * PaintTree and PaintInside recurse into each other: the first pushes a control's bounds as clip
 * and origin, the second paints the control and its children in that space. FindCover, through
 * Beside, picks the child at which PaintInside splits its walk into a clipped lower pass and a
 * full upper pass. Each Push has its Pop, so siblings start from the same canvas state.
 */
#include "forms/PaintWalk.h"

namespace forms {
namespace paint_walk {
namespace {

// Calls `paint` for each child of `control` in paint order: graphic ones, then windowed
// ones, each family in layout order.
template <class F>
void InPaintOrder(const Control& control, F paint) {
  for (const bool windowed : {false, true}) {
    for (const auto& child : control.Children()) {
      if (child->IsWindowed() == windowed) {
        paint(*child);
      }
    }
  }
}

}  // namespace

std::optional<Rect> Beside(const Rect& clip, const Rect& cover) {
  const Rect in = cover.Intersect(clip);
  if (in.Empty()) {
    return std::nullopt;
  }
  if (in.x == clip.x && in.width == clip.width) {
    // A cover over the whole clip also lands here and gives a rectangle of height 0, which is
    // empty but not none, so PaintInside skips the lower pass.
    if (in.y == clip.y) {
      return Rect{clip.x, in.Bottom(), clip.width, clip.Bottom() - in.Bottom()};
    }
    if (in.Bottom() == clip.Bottom()) {
      return Rect{clip.x, clip.y, clip.width, in.y - clip.y};
    }
  }
  // Clip {0,0,100,20} with cover {0,0,80,20} leaves {80,0,20,20}.
  if (in.y == clip.y && in.height == clip.height) {
    if (in.x == clip.x) {
      return Rect{in.Right(), clip.y, clip.Right() - in.Right(), clip.height};
    }
    if (in.Right() == clip.Right()) {
      return Rect{clip.x, clip.y, in.x - clip.x, clip.height};
    }
  }
  return std::nullopt;
}

Cover FindCover(const Control& control, const Rect& clip) {
  const auto children = control.Children();
  // The exact reverse of InPaintOrder, so the first match is the top-most.
  for (const bool windowed : {true, false}) {
    for (auto it = children.rbegin(); it != children.rend(); ++it) {
      const Control& child = **it;
      if (child.IsWindowed() != windowed || !child.Visible() || !child.Opaque()) {
        continue;
      }
      if (const auto beside = Beside(clip, child.Bounds())) {
        return {&child, *beside};
      }
    }
  }
  return {};
}

bool PaintedOver(const Control& control, const Rect& client) {
  // Climbs to the root, since a later sibling of any ancestor also paints over the control.
  for (const Control* below = &control; below->Parent(); below = below->Parent()) {
    bool after = false;
    bool over = false;
    InPaintOrder(*below->Parent(), [&](const Control& sibling) {
      // Tested before `after` is updated, so `below` itself never counts.
      over = over || (after && !sibling.VisibleInClient().Intersect(client).Empty());
      after = after || &sibling == below;
    });
    if (over) {
      return true;
    }
  }
  return false;
}

// The control and the children below the cover, in the part of the clip beside it; then the
// cover and the children above it, in the whole clip.
void PaintInside(Canvas& canvas, const Control& control) {
  const Cover cover = FindCover(control, canvas.ClipBox());
  if (!cover.child || !cover.beside.Empty()) {
    canvas.Push(cover.child ? cover.beside : canvas.ClipBox(), {0, 0});
    control.Paint(canvas);
    bool below = true;
    InPaintOrder(control, [&](const Control& child) {
      // Turns false at the cover and stays false; with no cover it never does, and all children
      // paint here.
      below = below && &child != cover.child;
      if (below) {
        PaintTree(canvas, child);
      }
    });
    canvas.Pop();
  }
  if (!cover.child) {
    return;
  }
  bool above = false;
  InPaintOrder(control, [&](const Control& child) {
    above = above || &child == cover.child;
    if (above) {
      PaintTree(canvas, child);
    }
  });
}

}  // namespace paint_walk

void PaintTree(Canvas& canvas, const Control& control) {
  if (!control.Visible()) {
    return;
  }
  canvas.Push(control.Bounds(), {control.Left(), control.Top()});
  if (!canvas.ClipEmpty()) {
    paint_walk::PaintInside(canvas, control);
  }
  canvas.Pop();
}

}  // namespace forms
