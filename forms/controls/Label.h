#pragma once
// A line or block of text: a graphic control.
//
// Text is drawn from the top, left-aligned or centred; "\r", "\n" and "\r\n" each start a new
// line; with word wrap on, lines wrap at spaces within the width. Lines past the
// height are cut. An opaque label fills its bounds with its colour first; a transparent one
// leaves what lies below.
//
// Auto-size: a layout gives sizes as they were measured where the screens were designed, so
// a label keeps the bounds of its layout at creation (its hit area and what it covers depend
// on them), grown only where its text needs more room with this system's fonts (left and top
// kept; measured when its bounds are first looked at, Control::GrowLater). An auto-size label is
// re-fitted to its text when its text or the shape of its font (family, height, weight, underline;
// not the colour) changes after creation: its width and height with word wrap off, its height alone
// with word wrap on.

#include <memory>

#include "forms/Control.h"
#include "forms/gfx/TextLayout.h"

namespace forms {

class Label : public Control {
 public:
  explicit Label(std::string_view name);
  ~Label() override;

  bool AutoSize() const { return auto_size_; }
  void SetAutoSize(bool on);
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
    SetAutoSize(node.auto_size);
    SetWordWrap(node.word_wrap);
    SetTransparent(node.transparent);
    SetAlignment(node.alignment);
    if (auto_size_) {
      GrowLater();
    }
  }

 protected:
  void TextChanged() override { Refit(); }
  void FontShapeChanged() override { Refit(); }
  void DropOwnPaintCache() override;
  Rect GrownBounds(const Rect& bounds) const override;

 private:
  struct PaintCache;
  void PaintFocusCue(Canvas& canvas) const;
  void Refit();

  bool auto_size_ = false;
  bool word_wrap_ = false;
  bool transparent_ = false;
  Alignment alignment_ = Alignment::Left;
  // Made at the first paint, kept while the form shows. Paint checks it against what it
  // depends on (text, font, colours, size, wrap, alignment), so no change can leave it stale.
  mutable std::unique_ptr<PaintCache> cache_;
};

}  // namespace forms
