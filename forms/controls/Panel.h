#pragma once
// A panel: a windowed container with a background colour and an optional outer and inner
// 3D bevel, each `bevel_width` pixels wide. It clips its children to its bounds.

#include "forms/Control.h"
#include "forms/gfx/Bevels.h"

namespace forms {

class Panel : public Control {
 public:
  explicit Panel(std::string_view name);

  BevelCut BevelOuter() const { return bevel_outer_; }
  BevelCut BevelInner() const { return bevel_inner_; }
  int BevelWidth() const { return bevel_width_; }
  void SetBevels(BevelCut outer, BevelCut inner, int width);

  void Paint(Canvas& canvas) const override;
  bool Opaque() const override { return true; }

  // A layout node's panel fields (Layout.h).
  template <class N>
  void ApplyLayout(const N& node) {
    SetBevels(node.bevel_outer, node.bevel_inner, node.bevel_width);
  }

 private:
  BevelCut bevel_outer_ = BevelCut::None;
  BevelCut bevel_inner_ = BevelCut::None;
  int bevel_width_ = 1;
};

}  // namespace forms
