#include "forms/controls/Label.h"

#include "forms/FocusChain.h"
#include "forms/gfx/Canvas.h"
#include "forms/gfx/Style.h"

namespace forms {

// A scrolling caption repaints the same text every tick; laying it out and drawing its glyphs
// cost over twenty times as much as copying its pixels. So a label keeps its layout, and an
// opaque one (which covers its whole box) its rendered pixels, until what they show changes.
struct Label::PaintCache {
  TextLayout layout;
  SurfacePtr pixels;  // opaque labels: the box as painted
  Color background;   // what the pixels were painted with, besides the layout
  Color ink;
  Size size;  // device pixels
};

Label::Label(std::string_view name) : Control(Kind::Label, name) {}

Label::~Label() = default;

void Label::DropOwnPaintCache() {
  cache_.reset();
}

void Label::SetWordWrap(bool on) {
  ChangeFitted(word_wrap_, on);
}

void Label::SetTransparent(bool on) {
  Change(transparent_, on);
}

void Label::SetAlignment(Alignment alignment) {
  Change(alignment_, alignment);
}

Size Label::FittedSize(int width) const {
  if (word_wrap_) {
    return {width, MeasureText(Fonts(), TextView(), GetFont(), width).height};
  }
  return MeasureText(Fonts(), TextView(), GetFont());
}

void Label::Paint(Canvas& canvas) const {
  const Rect all{0, 0, Width(), Height()};
  const TextStyle style{.alignment = alignment_, .word_wrap = word_wrap_};
  if (!cache_) {
    cache_ = std::make_unique<PaintCache>();
  }
  PaintCache& cache = *cache_;
  const Font& font = GetFont();
  const bool new_layout = canvas.SetLayout(cache.layout, all, TextView(), font, style);
  if (transparent_) {
    cache.pixels.reset();
    canvas.DrawText(all, cache.layout, font.color, style);
    PaintFocusCue(canvas);
    return;
  }
  const Color background = GetColor();
  // At a fractional scale the box covers one device pixel more or less as it moves.
  const Rect device = canvas.DeviceRect(all);
  if (new_layout || !cache.pixels || background != cache.background || font.color != cache.ink ||
      device.width != cache.size.width || device.height != cache.size.height) {
    cache.background = background;
    cache.ink = font.color;
    cache.size = {device.width, device.height};
    cache.pixels = canvas.PaintOffscreen(all, [&](Canvas& offscreen) {
      offscreen.FillRect(all, background);
      offscreen.DrawText(all, cache.layout, font.color, style);
    });
  }
  canvas.DrawSurface(cache.pixels.get(), {0, 0});
  PaintFocusCue(canvas);
}

// The pixels kept at the last paint: a new text, font or colour makes new ones, never changes
// these, so a presenter may keep a copy of them for as long as they live.
cairo_surface_t* Label::KeptImage() const {
  if (transparent_ || !cache_ || ShowsFocusCue(*this)) {
    return nullptr;
  }
  return cache_->pixels.get();
}

// Over the kept pixels, never into them.
void Label::PaintFocusCue(Canvas& canvas) const {
  if (ShowsFocusCue(*this)) {
    const Rect all{0, 0, Width(), Height()};
    const Size text =
        MeasureText(canvas.Fonts(), TextView(), GetFont(), word_wrap_ ? all.width : 0);
    DrawFocusRect(canvas, FocusRectAround(all, text, alignment_, false));
  }
}

}  // namespace forms
