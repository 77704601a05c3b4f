/*
 * Paints the bevel over the control's whole box, from the shape and style that the setters pass
 * through Change.
 */
#include "forms/controls/Bevel.h"

#include "forms/gfx/Style.h"

namespace forms {

void Bevel::SetShape(BevelShape shape) {
  Change(shape_, shape);
}

void Bevel::SetStyle(BevelCut style) {
  Change(style_, style);
}

void Bevel::Paint(Canvas& canvas) const {
  DrawBevel(canvas, {0, 0, Width(), Height()}, shape_, style_);
}

}  // namespace forms
