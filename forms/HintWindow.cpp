#include "forms/HintWindow.h"

#include "forms/Canvas.h"
#include "forms/Style.h"

namespace forms {

HintWindow::HintWindow(Display& display, NativeWindow& owner, Point position, std::string text)
    : text_(std::move(text)) {
  WindowSpec params;
  params.kind = WindowKind::Popup;
  params.size = HintSize(text_);
  params.transient_for = &owner;
  params.position = position;
  window_ = display.CreateWindow(params, *this);
  cairo_t* cairo = cairo_create(window_->Surface());
  {
    Canvas canvas(cairo);
    DrawHint(canvas, params.size, text_);
  }
  cairo_destroy(cairo);
  cairo_surface_flush(window_->Surface());
  window_->Show();
}

HintWindow::~HintWindow() = default;

}  // namespace forms
