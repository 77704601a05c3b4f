#pragma once
// A vertical progress bar: a sunken 1-pixel border, filled from the bottom in blocks of the
// selection colour, in proportion to (position - min) / (max - min).
// The position always lies within min .. max: StepIt and SetPosition stop at the ends.

#include "forms/Control.h"

namespace forms {

class ProgressBar : public Control {
 public:
  explicit ProgressBar(std::string_view name) : Control(Kind::ProgressBar, name) {}

  int Min() const { return min_; }
  int Max() const { return max_; }
  int Step() const { return step_; }
  int Position() const { return position_; }
  void SetRange(int min, int max);  // max below min is taken as min
  void SetStep(int step) { step_ = step; }
  void SetPosition(int position);
  void StepIt() { SetPosition(position_ + step_); }

  // A layout node's progress-bar fields (Layout.h).
  template <class N>
  void ApplyLayout(const N& node) {
    SetRange(node.min, node.max);
    SetStep(node.step);
    SetPosition(node.position);
  }

  void Paint(Canvas& canvas) const override;
  bool Opaque() const override { return true; }

 private:
  int min_ = 0;
  int max_ = 100;
  int step_ = 10;
  int position_ = 0;
};

}  // namespace forms
