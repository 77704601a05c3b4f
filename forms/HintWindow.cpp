#include "forms/HintWindow.h"

#include "forms/Canvas.h"
#include "forms/Style.h"

namespace forms {

HintWindow::HintWindow(Display& display, NativeWindow& owner, Point position, std::string text)
    : text_(std::move(text)) {
  WindowSpec spec;
  spec.kind = WindowKind::Popup;
  spec.size = HintSize(text_);
  spec.transient_for = &owner;
  spec.position = position;
  window_ = display.CreateWindow(spec, *this);
  cairo_t* cairo = cairo_create(window_->Surface());
  {
    Canvas canvas(cairo);
    DrawHint(canvas, spec.size, text_);
  }
  cairo_destroy(cairo);
  cairo_surface_flush(window_->Surface());
  window_->Show();
}

HintWindow::~HintWindow() = default;

}  // namespace forms
