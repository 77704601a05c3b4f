#pragma once
// A bevel line: a graphic control that draws an etched rule along one edge of its box.
//
// A lowered rule is a shadow line followed by a highlight line, the highlight on the box's
// edge: a bottom line in the box 8, 8, 393 x 193 lies at y 199 (shadow) and y 200 (highlight),
// a right line in 0, 0, 121 x 449 at x 119 and x 120. A raised rule swaps the two colours.

#include "forms/Control.h"
#include "forms/gfx/Bevels.h"

namespace forms {

class Bevel : public Control {
 public:
  explicit Bevel(std::string_view name) : Control(Kind::Bevel, name) {}

  BevelShape Shape() const { return shape_; }
  void SetShape(BevelShape shape);
  BevelCut Style() const { return style_; }  // Raised or Lowered
  void SetStyle(BevelCut style);

  void Paint(Canvas& canvas) const override;

  // A layout node's bevel fields (Layout.h).
  template <class N>
  void ApplyLayout(const N& node) {
    SetShape(node.shape);
    SetStyle(node.bevel);
  }

 private:
  BevelShape shape_ = BevelShape::Box;
  BevelCut style_ = BevelCut::Lowered;
};

}  // namespace forms
