/*
 * Paints a filled, framed box with its text in what the frame leaves, and fits its size to that
 * text and frame. The text is never word-wrapped.
 */
#include "forms/controls/StaticText.h"

#include "forms/FocusChain.h"
#include "forms/gfx/Canvas.h"
#include "forms/gfx/Style.h"

namespace forms {

void StaticText::SetFrame(BevelCut outer, BevelCut inner, bool border) {
  // The frame counts in FittedSize, so these go through ChangeFitted; alignment does not.
  ChangeFitted(bevel_outer_, outer);
  ChangeFitted(bevel_inner_, inner);
  ChangeFitted(border_, border);
}

void StaticText::SetAlignment(Alignment alignment) {
  Change(alignment_, alignment);
}

Size StaticText::FittedSize(int /*width*/) const {
  // Both sides count: a frame 3 wide adds 6 to the text's width and height.
  const int frame = 2 * StaticTextFrameWidth(bevel_outer_, bevel_inner_, border_);
  const Size text = MeasureText(Fonts(), TextView(), GetFont());
  return {text.width + frame, text.height + frame};
}

void StaticText::Paint(Canvas& canvas) const {
  const Rect all{0, 0, Width(), Height()};
  canvas.FillRect(all, GetColor());
  const Rect inside = DrawStaticTextFrame(canvas, all, bevel_outer_, bevel_inner_, border_);
  const TextStyle style{.alignment = alignment_, .center_vertically = true};
  if (!layout_) {
    layout_ = std::make_unique<TextLayout>();
  }
  // DrawText takes the layout as it is, so it must be brought up to date first.
  canvas.SetLayout(*layout_, inside, TextView(), GetFont(), style);
  canvas.DrawText(inside, *layout_, GetFont().color, style);
  if (ShowsFocusCue(*this)) {
    DrawFocusRect(canvas, StaticTextFocusRect(all, inside, layout_->PixelSize(), alignment_,
                                              bevel_outer_ != BevelCut::None));
  }
}

}  // namespace forms
