#include "forms/controls/RadioButton.h"

#include "forms/FocusChain.h"
#include "forms/gfx/Canvas.h"
#include "forms/gfx/Style.h"

namespace forms {

namespace {
constexpr int kCaptionLeft = kRadioSize + 5;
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
  // One line when it fits; otherwise wrapped at spaces. Centred vertically.
  const Size line = MeasureText(Text(), GetFont());
  const bool wrap = line.width > caption.width;
  canvas.DrawText(caption, Text(), GetFont(), {.word_wrap = wrap, .center_vertically = true});
  if (ShowsFocusCue(*this)) {
    const Size text = wrap ? MeasureText(Text(), GetFont(), caption.width) : line;
    DrawFocusRect(canvas, FocusRectAround(caption, text, Alignment::Left, true));
  }
}

}  // namespace forms
