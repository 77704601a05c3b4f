#pragma once
// A static text used as a button: a text in a box with an optional 3D edge pair (outer and
// inner bevel, 1 pixel each) and an optional single-line border inside them. It takes no
// keyboard focus; a click runs its click handler.
// The text is centred vertically in the frame, left-aligned or centred horizontally.
// Auto-size (Control::SetAutoSize): a static text fits its text and its frame.

#include <memory>

#include "forms/Control.h"
#include "forms/gfx/Bevels.h"
#include "forms/gfx/TextLayout.h"

namespace forms {

class StaticText : public Control {
 public:
  explicit StaticText(std::string_view name) : Control(Kind::StaticText, name) {}

  void SetFrame(BevelCut outer, BevelCut inner, bool border);
  Alignment GetAlignment() const { return alignment_; }
  void SetAlignment(Alignment alignment);

  void Paint(Canvas& canvas) const override;
  bool Opaque() const override { return true; }

  // A layout node's static-text fields (Layout.h).
  template <class N>
  void ApplyLayout(const N& node) {
    SetFrame(node.bevel_outer, node.bevel_inner, node.border);
    SetAlignment(node.alignment);
    SetAutoSize(node.auto_size);  // last: the grow it leaves to be measured sees the others
  }

 protected:
  Size FittedSize(int width) const override;
  void DropOwnPaintCache() override { layout_.reset(); }

 private:
  BevelCut bevel_outer_ = BevelCut::None;
  BevelCut bevel_inner_ = BevelCut::None;
  bool border_ = false;
  Alignment alignment_ = Alignment::Left;
  // Its text laid out, made at the first paint and kept while the form shows.
  mutable std::unique_ptr<TextLayout> layout_;
};

}  // namespace forms
