#pragma once
// A static text used as a button: a text in a box with an optional 3D edge pair (outer and
// inner bevel, 1 pixel each) and an optional single-line border inside them. It takes no
// keyboard focus; a click runs its click handler.
// The text is centred vertically in the frame, left-aligned or centred horizontally.
// Auto-size follows the rule of Label: the layout's bounds are kept at creation, grown where
// the text and the frame need more room.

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
  bool AutoSize() const { return auto_size_; }
  void SetAutoSize(bool on) {  // takes effect at the next change
    GrowNow();
    auto_size_ = on;
  }

  void Paint(Canvas& canvas) const override;
  bool Opaque() const override { return true; }

  // A layout node's static-text fields (Layout.h).
  template <class N>
  void ApplyLayout(const N& node) {
    SetFrame(node.bevel_outer, node.bevel_inner, node.border);
    SetAlignment(node.alignment);
    SetAutoSize(node.auto_size);
    if (auto_size_) {
      GrowLater();
    }
  }

 protected:
  void TextChanged() override { Refit(); }
  void FontShapeChanged() override { Refit(); }
  Rect GrownBounds(const Rect& bounds) const override;
  void DropOwnPaintCache() override { layout_.reset(); }

 private:
  void Refit();

  BevelCut bevel_outer_ = BevelCut::None;
  BevelCut bevel_inner_ = BevelCut::None;
  bool border_ = false;
  Alignment alignment_ = Alignment::Left;
  bool auto_size_ = false;
  // Its text laid out, made at the first paint and kept while the form shows.
  mutable std::unique_ptr<TextLayout> layout_;
};

}  // namespace forms
