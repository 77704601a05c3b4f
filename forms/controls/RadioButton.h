#pragma once
// A radio button: a round check mark and a caption. The radio buttons of one parent form a
// group: checking one unchecks the others. A click checks it, then runs the click handler.
// The caption is word-wrapped when it does not fit on one line and centred vertically.

#include <memory>

#include "forms/Control.h"

namespace forms {

class RadioButton : public Control {
 public:
  explicit RadioButton(std::string_view name);
  ~RadioButton() override;

  bool Checked() const override { return checked_; }
  void SetChecked(bool checked);

  void Click() override;

  // Where the caption is laid out, right of the check mark (local coordinates).
  Rect CaptionBox() const;

  // A layout node's radio-button fields (Layout.h).
  template <class N>
  void ApplyLayout(const N& node) {
    SetChecked(node.checked);
  }
  void Paint(Canvas& canvas) const override;
  bool Opaque() const override { return true; }

 protected:
  void DropOwnPaintCache() override;

 private:
  struct Caption;
  bool checked_ = false;
  // Its caption laid out on one line and wrapped, made at the first paint and kept while the
  // form shows.
  mutable std::unique_ptr<Caption> caption_;
};

}  // namespace forms
