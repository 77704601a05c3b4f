/*
 * Shows a hint as a popup that is sized from its text, painted once in the constructor and gone
 * with the object. Layout pixels become device pixels here, by the owner's scale.
 */
#include "forms/HintWindow.h"

#include "forms/gfx/Canvas.h"
#include "forms/gfx/DeviceScale.h"
#include "forms/gfx/Style.h"

namespace forms {

HintWindow::HintWindow(Display& display, FontSetUp& fonts, NativeWindow& owner, double scale,
                       Point position, std::string text)
    : text_(std::move(text)) {
  WindowSpec params;
  params.kind = WindowKind::Popup;
  const Size size = HintSize(fonts, text_);
  params.size = ToDevice(size, scale);
  params.transient_for = &owner;
  params.position = ToDevice(position, scale);
  window_ = display.CreateWindow(params, *this);
  cairo_t* cairo = cairo_create(window_->Surface());
  {
    // The block ends the canvas before the cairo context it draws on is destroyed.
    Canvas canvas(cairo, fonts, scale);
    DrawHint(canvas, size, text_);
  }
  cairo_destroy(cairo);
  cairo_surface_flush(window_->Surface());
  window_->Show();
}

HintWindow::~HintWindow() = default;

}  // namespace forms
