/*
 * Draws a round mark with a caption beside it, and clears the rest of a group by walking the
 * parent's children. Paint measures the caption on one line first and lays it out wrapped only if
 * that is too wide; both layouts are kept between paints until DropOwnPaintCache.
 */
#include "forms/controls/RadioButton.h"

#include "forms/FocusChain.h"
#include "forms/gfx/Canvas.h"
#include "forms/gfx/Style.h"

namespace forms {

namespace {
constexpr int kCaptionLeft = kRadioSize + 5;
}

struct RadioButton::Caption {
  TextLayout line;     // on one line: its width says whether it wraps
  TextLayout wrapped;  // wrapped within the caption box, where it does not fit
};

RadioButton::RadioButton(std::string_view name) : Control(Kind::RadioButton, name) {}

RadioButton::~RadioButton() = default;

void RadioButton::DropOwnPaintCache() {
  caption_.reset();
}

void RadioButton::SetChecked(bool checked) {
  if (checked == checked_) {
    return;
  }
  checked_ = checked;
  Invalidate();
  if (!checked || !Parent()) {
    return;
  }
  // A sibling's SetChecked(false) returns before it reaches this loop, so the walk goes one level
  // deep. Without a parent there is no group to clear.
  for (const auto& sibling : Parent()->Children()) {
    if (auto* radio = dynamic_cast<RadioButton*>(sibling.get()); radio && radio != this) {
      radio->SetChecked(false);
    }
  }
}

void RadioButton::Click() {
  SetChecked(true);
  Control::Click();
}

Rect RadioButton::CaptionBox() const {
  return {kCaptionLeft, 0, Width() - kCaptionLeft, Height()};
}

void RadioButton::Paint(Canvas& canvas) const {
  canvas.FillRect({0, 0, Width(), Height()}, GetColor());
  DrawRadio(canvas, {0, (Height() - kRadioSize) / 2}, checked_);
  const Rect caption = CaptionBox();
  if (!caption_) {
    caption_ = std::make_unique<Caption>();
  }
  // One line when it fits; otherwise wrapped at spaces. Centred vertically.
  caption_->line.Set(canvas.Fonts(), TextView(), GetFont(), 0, Alignment::Left);
  // The 0 passed above means no wrapping, so this is the caption's full width: 120 in a box of 100
  // wraps, exactly 100 does not.
  const bool wrap = caption_->line.PixelSize().width > caption.width;
  const TextStyle style{.word_wrap = wrap, .center_vertically = true};
  TextLayout& shown = wrap ? caption_->wrapped : caption_->line;
  if (wrap) {
    canvas.SetLayout(shown, caption, TextView(), GetFont(), style);
  }
  canvas.DrawText(caption, shown, GetFont().color, style);
  if (ShowsFocusCue(*this)) {
    DrawFocusRect(canvas, FocusRectAround(caption, shown.PixelSize(), Alignment::Left, true));
  }
}

}  // namespace forms
