/*
 * Fills the whole box, as Opaque promises, then draws the captioned frame over it.
 */
#include "forms/controls/GroupBox.h"

#include "forms/gfx/Style.h"

namespace forms {

void GroupBox::Paint(Canvas& canvas) const {
  const Rect all{0, 0, Width(), Height()};
  canvas.FillRect(all, GetColor());
  DrawGroupFrame(canvas, all, TextView(), GetFont(), GetColor());
}

}  // namespace forms
