/*
 * Fills its whole box in its own colour, then draws the bevels over that fill; the colour starts
 * as the button face grey until it is set otherwise.
 */
#include "forms/controls/Panel.h"

#include "forms/gfx/Colors.h"
#include "forms/gfx/Style.h"

namespace forms {

Panel::Panel(std::string_view name) : Control(Kind::Panel, name) {
  SetColor(kButtonFace);
}

void Panel::SetBevels(BevelCut outer, BevelCut inner, int width) {
  Change(bevel_outer_, outer);
  Change(bevel_inner_, inner);
  Change(bevel_width_, width);
}

void Panel::Paint(Canvas& canvas) const {
  const Rect all{0, 0, Width(), Height()};
  canvas.FillRect(all, GetColor());
  DrawPanelBevels(canvas, all, bevel_outer_, bevel_inner_, bevel_width_);
}

}  // namespace forms
