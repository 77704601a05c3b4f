/*
 * Paints a group box: its colour over the whole area, then the captioned frame.
 */
#include "forms/GroupBox.h"

#include "forms/Style.h"

namespace forms {

void GroupBox::Paint(Canvas& canvas) const {
  const Rect all{0, 0, Width(), Height()};
  canvas.FillRect(all, GetColor());
  DrawGroupFrame(canvas, all, TextView(), GetFont(), GetColor());
}

}  // namespace forms
