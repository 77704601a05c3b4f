/*
 * Draws text over an optional background and, when auto-sizing, fits the control's bounds to that
 * text. Setters ignore an unchanged value; those that affect the size end in Refit.
 */
#include "forms/Label.h"

#include "forms/Canvas.h"

namespace forms {

void Label::SetAutoSize(bool on) {
  if (on == auto_size_) {
    return;
  }
  auto_size_ = on;
  Refit();
}

void Label::SetWordWrap(bool on) {
  if (on == word_wrap_) {
    return;
  }
  word_wrap_ = on;
  // Refit does nothing without auto-size, yet the lines now break differently.
  Invalidate();
  Refit();
}

void Label::SetTransparent(bool on) {
  if (on == transparent_) {
    return;
  }
  transparent_ = on;
  Invalidate();
}

void Label::SetAlignment(Alignment alignment) {
  if (alignment == alignment_) {
    return;
  }
  alignment_ = alignment;
  Invalidate();
}

void Label::Refit() {
  if (!auto_size_ || Loading()) {
    return;
  }
  // Wrapped text keeps its width and only the height follows; a label 100 wide stays 100 wide.
  // Unwrapped text sets both.
  if (word_wrap_) {
    const Size size = MeasureText(Text(), GetFont(), Width());
    SetBounds({Left(), Top(), Width(), size.height});
  } else {
    const Size size = MeasureText(Text(), GetFont());
    SetBounds({Left(), Top(), size.width, size.height});
  }
}

void Label::Paint(Canvas& canvas) const {
  const Rect all{0, 0, Width(), Height()};
  if (!transparent_) {
    canvas.FillRect(all, GetColor());
  }
  canvas.DrawText(all, Text(), GetFont(), {.alignment = alignment_, .word_wrap = word_wrap_});
}

}  // namespace forms
