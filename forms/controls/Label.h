#pragma once
// A line or block of text: a graphic control.
//
// Text is drawn from the top, left-aligned or centred; "\r", "\n" and "\r\n" each start a new
// line; with word wrap on, lines wrap at spaces within the width. Lines past the
// height are cut. An opaque label fills its bounds with its colour first; a transparent one
// leaves what lies below.
//
// Auto-size (Control::SetAutoSize): a label fits its text, its width and height with word wrap
// off, its height alone with word wrap on.

#include <memory>

#include "forms/Control.h"
#include "forms/gfx/TextLayout.h"

namespace forms {

class Label : public Control {
 public:
  explicit Label(std::string_view name);
  ~Label() override;

  bool WordWrap() const { return word_wrap_; }
  void SetWordWrap(bool on);
  bool Transparent() const { return transparent_; }
  void SetTransparent(bool on);
  Alignment GetAlignment() const { return alignment_; }
  void SetAlignment(Alignment alignment);

  void Paint(Canvas& canvas) const override;
  bool Opaque() const override { return !transparent_; }
  cairo_surface_t* KeptImage() const override;

  // A layout node's label fields (Layout.h).
  template <class N>
  void ApplyLayout(const N& node) {
    SetWordWrap(node.word_wrap);
    SetTransparent(node.transparent);
    SetAlignment(node.alignment);
    SetAutoSize(node.auto_size);  // last: the grow it leaves to be measured sees the others
  }

 protected:
  void DropOwnPaintCache() override;
  Size FittedSize(int width) const override;

 private:
  struct PaintCache;
  void PaintFocusCue(Canvas& canvas) const;

  bool word_wrap_ = false;
  bool transparent_ = false;
  Alignment alignment_ = Alignment::Left;
  // Made at the first paint, kept while the form shows. Paint checks it against what it
  // depends on (text, font, colours, size, wrap, alignment), so no change can leave it stale.
  mutable std::unique_ptr<PaintCache> cache_;
};

}  // namespace forms
