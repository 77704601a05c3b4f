/*
 * Paint draws from the stored frame, alignment and text, so the setters only store a changed value
 * and invalidate, and an equal value costs no repaint.
 */
#include "forms/StaticText.h"

#include "forms/Canvas.h"
#include "forms/Style.h"

namespace forms {

void StaticText::SetFrame(BevelCut outer, BevelCut inner, bool border) {
  if (outer == bevel_outer_ && inner == bevel_inner_ && border == border_) {
    return;
  }
  bevel_outer_ = outer;
  bevel_inner_ = inner;
  border_ = border;
  Invalidate();
}

void StaticText::SetAlignment(Alignment alignment) {
  if (alignment == alignment_) {
    return;
  }
  alignment_ = alignment;
  Invalidate();
}

void StaticText::Refit() {
  if (!auto_size_ || Loading()) {
    return;
  }
  // Doubled because the frame takes its width on both sides: a width of 2 around a 50 x 13 text
  // gives 54 x 17.
  const int frame = 2 * StaticTextFrameWidth(bevel_outer_, bevel_inner_, border_);
  const Size text = MeasureText(Text(), GetFont());
  SetBounds({Left(), Top(), text.width + frame, text.height + frame});
}

void StaticText::Paint(Canvas& canvas) const {
  const Rect all{0, 0, Width(), Height()};
  // The fill comes first, or it would cover the frame and text.
  canvas.FillRect(all, GetColor());
  const Rect inside = DrawStaticTextFrame(canvas, all, bevel_outer_, bevel_inner_, border_);
  canvas.DrawText(inside, Text(), GetFont(), {.alignment = alignment_, .center_vertically = true});
}

}  // namespace forms
