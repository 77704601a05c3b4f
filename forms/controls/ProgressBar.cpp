/*
 * Keeps the position inside the range through both setters, and paints it as the filled fraction
 * of that range.
 */
#include "forms/controls/ProgressBar.h"

#include <algorithm>

#include "forms/gfx/Style.h"

namespace forms {

void ProgressBar::SetRange(int min, int max) {
  max = std::max(min, max);
  if (min == min_ && max == max_) {
    return;
  }
  min_ = min;
  max_ = max;
  position_ = std::clamp(position_, min_, max_);
  Invalidate();
}

void ProgressBar::SetPosition(int position) {
  position = std::clamp(position, min_, max_);
  if (position == position_) {
    return;
  }
  position_ = position;
  Invalidate();
}

void ProgressBar::Paint(Canvas& canvas) const {
  const double span = max_ - min_;
  // An empty range, min equal to max, gives 0 instead of dividing by zero; 30 in 20 .. 60 gives
  // 0.25.
  const double fraction = span > 0 ? (position_ - min_) / span : 0.0;
  DrawVerticalProgress(canvas, {0, 0, Width(), Height()}, fraction);
}

}  // namespace forms
