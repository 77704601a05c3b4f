#pragma once
// A captioned frame: a windowed container with an etched frame whose top edge is interrupted
// by the caption (its text, in its font). It clips its children.

#include "forms/Control.h"

namespace forms {

class GroupBox : public Control {
 public:
  explicit GroupBox(std::string_view name) : Control(Kind::GroupBox, name) {}

  void Paint(Canvas& canvas) const override;
  bool Opaque() const override { return true; }

  // A group box takes no fields of its own.
  template <class N>
  void ApplyLayout(const N& /*node*/) {}
};

}  // namespace forms
