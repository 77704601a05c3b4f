#include "forms/gfx/Canvas.h"

#include <pango/pangocairo.h>

#include <algorithm>
#include <cassert>
#include <cmath>

#include "forms/gfx/DeviceScale.h"

namespace forms {
namespace {

void SetSource(cairo_t* cairo, Color color) {
  cairo_set_source_rgb(cairo, color.r / 255.0, color.g / 255.0, color.b / 255.0);
}

}  // namespace

Canvas::Canvas(cairo_t* cairo, FontSetUp& fonts, double scale)
    : Canvas(cairo, fonts, scale, {0, 0}, {0, 0}) {}

Canvas::Canvas(cairo_t* cairo, FontSetUp& fonts, double scale, Point origin, Point device_shift)
    : cairo_(cairo), fonts_(fonts), scale_(scale), shift_(device_shift) {
  cairo_surface_t* target = cairo_get_target(cairo);
  const int width = cairo_image_surface_get_width(target);
  const int height = cairo_image_surface_get_height(target);
  clips_.reserve(16);  // deeper than any screen's tree: a paint walk does not grow the stack
  clips_.push_back({{0, 0, width, height}, origin});
  cairo_set_antialias(cairo_, CAIRO_ANTIALIAS_NONE);
  cairo_identity_matrix(cairo_);  // paths are given in device pixels
}

// Every Push has its Pop: a paint walk that leaves the stack unbalanced would paint the rest
// of the surface under a wrong clip. Checked where assertions are on (the sanitizer tree).
Canvas::~Canvas() {
  assert(clips_.size() == 1 && "a Canvas::Push without its Pop");
}

int Canvas::DeviceX(int x) const {
  return ToDevice(clips_.back().origin.x + x, scale_) - shift_.x;
}

int Canvas::DeviceY(int y) const {
  return ToDevice(clips_.back().origin.y + y, scale_) - shift_.y;
}

Rect Canvas::DeviceRect(const Rect& rect) const {
  const int x = DeviceX(rect.x);
  const int y = DeviceY(rect.y);
  return {x, y, DeviceX(rect.Right()) - x, DeviceY(rect.Bottom()) - y};
}

// A clip reaches cairo only where it narrows the one in force: a paint walk pushes every
// control, most lie outside the damage (nothing can show there), and the containers around a
// small damaged area do not narrow it. Elsewhere only the origin moves.
void Canvas::Push(const Rect& clip, Point origin) {
  const Level& top = clips_.back();
  const Rect device = DeviceRect(clip).Intersect(top.clip);
  const Point moved{top.origin.x + origin.x, top.origin.y + origin.y};
  const bool saved = !device.Empty() && device != top.clip;
  clips_.push_back({device, moved, saved});
  if (saved) {
    cairo_save(cairo_);
    cairo_rectangle(cairo_, device.x, device.y, device.width, device.height);
    cairo_clip(cairo_);
  }
}

void Canvas::Pop() {
  assert(clips_.size() > 1 && "a Canvas::Pop without its Push");
  if (clips_.size() <= 1) {
    return;
  }
  if (clips_.back().saved) {
    cairo_restore(cairo_);  // the clip of the level below
  }
  clips_.pop_back();
}

Rect Canvas::ClipBox() const {
  const Level& top = clips_.back();
  return ToLayout(top.clip.Translated(shift_.x, shift_.y), scale_)
      .Translated(-top.origin.x, -top.origin.y);
}

void Canvas::FillRect(const Rect& rect, Color color) {
  const Rect device = DeviceRect(rect);
  if (device.Intersect(clips_.back().clip).Empty()) {  // most edges lie outside the damage
    return;
  }
  SetSource(cairo_, color);
  cairo_rectangle(cairo_, device.x, device.y, device.width, device.height);
  cairo_fill(cairo_);
}

void Canvas::ShadeDevicePixels(
    const Rect& rect, const std::function<std::optional<Color>(double x, double y)>& shade) {
  const Rect device = DeviceRect(rect).Intersect(clips_.back().clip);
  const Point origin = clips_.back().origin;
  for (int y = device.y; y < device.Bottom(); ++y) {
    const double layout_y = (y + shift_.y + 0.5) / scale_ - origin.y - rect.y;
    for (int x = device.x; x < device.Right(); ++x) {
      const double layout_x = (x + shift_.x + 0.5) / scale_ - origin.x - rect.x;
      if (const std::optional<Color> color = shade(layout_x, layout_y)) {
        SetSource(cairo_, *color);
        cairo_rectangle(cairo_, x, y, 1, 1);
        cairo_fill(cairo_);
      }
    }
  }
}

void Canvas::HLine(int x0, int x1, int y, Color color) {
  FillRect({x0, y, x1 - x0, 1}, color);
}

void Canvas::VLine(int x, int y0, int y1, Color color) {
  FillRect({x, y0, 1, y1 - y0}, color);
}

void Canvas::FrameRect(const Rect& rect, Color color) {
  if (rect.Empty()) {
    return;
  }
  HLine(rect.x, rect.Right(), rect.y, color);
  HLine(rect.x, rect.Right(), rect.Bottom() - 1, color);
  VLine(rect.x, rect.y, rect.Bottom(), color);
  VLine(rect.Right() - 1, rect.y, rect.Bottom(), color);
}

void Canvas::DrawText(const Rect& box, std::string_view text, const Font& font,
                      const TextStyle& style) {
  if (text.empty() || box.Intersect(ClipBox()).Empty()) {
    return;
  }
  TextLayout layout;
  SetLayout(layout, box, text, font, style);
  DrawText(box, layout, font.color, style);
}

bool Canvas::SetLayout(TextLayout& layout, const Rect& box, std::string_view text, const Font& font,
                       const TextStyle& style) const {
  return layout.Set(fonts_, text, font, style.word_wrap ? std::max(box.width, 1) : 0,
                    style.alignment);
}

void Canvas::DrawText(const Rect& box, const TextLayout& layout, Color color,
                      const TextStyle& style) {
  if (layout.Empty() || box.Intersect(ClipBox()).Empty()) {
    return;
  }
  const Size size = layout.PixelSize();
  int x = box.x;
  if (!style.word_wrap && style.alignment == Alignment::Center) {
    x += (box.width - size.width) / 2;
  }
  int y = box.y;
  if (style.center_vertically) {
    y += (box.height - size.height) / 2;
  }
  // The text's place within the box is kept at every scale, from the box's first device
  // pixel, so a box drawn at another place shows the same pixels.
  const Rect device = DeviceRect(box);
  const int text_x = device.x + static_cast<int>(std::lround((x - box.x) * scale_));
  const int text_y = device.y + static_cast<int>(std::lround((y - box.y) * scale_));
  cairo_save(cairo_);
  cairo_rectangle(cairo_, device.x, device.y, device.width, device.height);
  cairo_clip(cairo_);
  SetSource(cairo_, color);
  cairo_translate(cairo_, text_x, text_y);
  if (scale_ != 1.0) {
    cairo_scale(cairo_, scale_, scale_);
  }
  cairo_move_to(cairo_, 0, 0);
  pango_cairo_show_layout(cairo_, layout.Handle());
  cairo_restore(cairo_);
}

void Canvas::DrawSurface(cairo_surface_t* surface, Point at) {
  if (!surface || ClipEmpty()) {
    return;
  }
  const int x = DeviceX(at.x);
  const int y = DeviceY(at.y);
  cairo_set_source_surface(cairo_, surface, x, y);
  cairo_rectangle(cairo_, x, y, cairo_image_surface_get_width(surface),
                  cairo_image_surface_get_height(surface));
  cairo_fill(cairo_);
}

SurfacePtr Canvas::PaintOffscreen(const Rect& box,
                                  const std::function<void(Canvas&)>& paint) const {
  const Rect device = DeviceRect(box);
  SurfacePtr surface(cairo_image_surface_create(CAIRO_FORMAT_RGB24, std::max(device.width, 0),
                                                std::max(device.height, 0)));
  cairo_t* cairo = cairo_create(surface.get());
  {
    Canvas offscreen(cairo, fonts_, scale_, clips_.back().origin,
                     {shift_.x + device.x, shift_.y + device.y});
    paint(offscreen);
  }
  cairo_destroy(cairo);
  cairo_surface_flush(surface.get());
  return surface;
}

}  // namespace forms
