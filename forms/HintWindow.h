#pragma once
// The hint popup: a small frameless window near the pointer, in the tooltip look.

#include <memory>
#include <string>

#include "forms/Display.h"
#include "forms/gfx/FontSetUp.h"

namespace forms {

class HintWindow final : private WindowClient {
 public:
  // `position` is relative to the painted area of `owner`, in layout pixels; `scale` is the
  // owner's.
  HintWindow(Display& display, FontSetUp& fonts, NativeWindow& owner, double scale, Point position,
             std::string text);
  ~HintWindow();
  HintWindow(const HintWindow&) = delete;
  HintWindow& operator=(const HintWindow&) = delete;

  const std::string& Text() const { return text_; }

 private:
  // A hint takes no input.
  void OnPointerMove(Point) override {}
  void OnPointerLeave() override {}
  void OnButton(Point, bool) override {}
  void OnCloseRequest() override {}
  void OnFocusIn() override {}
  void OnKey(const KeyEvent&) override {}

  std::string text_;
  std::unique_ptr<NativeWindow> window_;
};

}  // namespace forms
