/*
 * Draws a bevel over the control's whole area. Setting a different shape or cut records damage;
 * repeating the current one records none.
 */
#include "forms/Bevel.h"

#include "forms/Style.h"

namespace forms {

void Bevel::SetShape(BevelShape shape) {
  if (shape == shape_) {
    return;
  }
  shape_ = shape;
  Invalidate();
}

void Bevel::SetStyle(BevelCut style) {
  if (style == style_) {
    return;
  }
  style_ = style;
  Invalidate();
}

void Bevel::Paint(Canvas& canvas) const {
  DrawBevel(canvas, {0, 0, Width(), Height()}, shape_, style_);
}

}  // namespace forms
