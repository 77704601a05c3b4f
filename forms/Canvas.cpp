#include "forms/Canvas.h"

#include <pango/pangocairo.h>

#include <algorithm>
#include <cassert>

namespace forms {
namespace {

void SetSource(cairo_t* cairo, Color color) {
  cairo_set_source_rgb(cairo, color.r / 255.0, color.g / 255.0, color.b / 255.0);
}

}  // namespace

bool SetLayout(TextLayout& layout, const Rect& box, std::string_view text, const Font& font,
               const TextStyle& style) {
  return layout.Set(text, font, style.word_wrap ? std::max(box.width, 1) : 0, style.alignment);
}

SurfacePtr PaintOffscreen(Size size, const std::function<void(Canvas&)>& paint) {
  SurfacePtr surface(cairo_image_surface_create(CAIRO_FORMAT_RGB24, size.width, size.height));
  cairo_t* cairo = cairo_create(surface.get());
  {
    Canvas canvas(cairo);
    paint(canvas);
  }
  cairo_destroy(cairo);
  cairo_surface_flush(surface.get());
  return surface;
}

Canvas::Canvas(cairo_t* cairo) : cairo_(cairo) {
  cairo_surface_t* target = cairo_get_target(cairo);
  const int width = cairo_image_surface_get_width(target);
  const int height = cairo_image_surface_get_height(target);
  clips_.push_back({{0, 0, width, height}, {0, 0}});
  cairo_set_antialias(cairo_, CAIRO_ANTIALIAS_NONE);
}

// Every Push has its Pop: a paint walk that leaves the stack unbalanced would paint the rest
// of the surface under a wrong clip. Checked where assertions are on (the sanitizer tree).
Canvas::~Canvas() {
  assert(clips_.size() == 1 && "a Canvas::Push without its Pop");
}

// A clip reaches cairo only where it narrows the one in force: a paint walk pushes every
// control, most lie outside the damage (nothing can show there), and the containers around a
// small damaged area do not narrow it. Elsewhere only the origin moves.
void Canvas::Push(const Rect& clip, Point origin) {
  const Level& top = clips_.back();
  const Rect device = clip.Translated(top.origin.x, top.origin.y).Intersect(top.clip);
  const Point moved{top.origin.x + origin.x, top.origin.y + origin.y};
  const bool saved = !device.Empty() && device != top.clip;
  clips_.push_back({device, moved, saved});
  if (device.Empty()) {
    return;
  }
  if (saved) {
    cairo_save(cairo_);
    cairo_identity_matrix(cairo_);
    cairo_rectangle(cairo_, device.x, device.y, device.width, device.height);
    cairo_clip(cairo_);
  }
  MoveOrigin(moved);
}

void Canvas::Pop() {
  assert(clips_.size() > 1 && "a Canvas::Pop without its Push");
  if (clips_.size() <= 1) {
    return;
  }
  const Level popped = clips_.back();
  clips_.pop_back();
  if (popped.saved) {
    cairo_restore(cairo_);  // the clip and the origin of the level below
  } else if (!popped.clip.Empty()) {
    MoveOrigin(clips_.back().origin);
  }
}

void Canvas::MoveOrigin(Point device) {
  cairo_matrix_t matrix;
  cairo_matrix_init_translate(&matrix, device.x, device.y);
  cairo_set_matrix(cairo_, &matrix);
}

Rect Canvas::ClipBox() const {
  const Level& top = clips_.back();
  return top.clip.Translated(-top.origin.x, -top.origin.y);
}

void Canvas::FillRect(const Rect& rect, Color color) {
  if (rect.Intersect(ClipBox()).Empty()) {  // most edges and lines lie outside the damage
    return;
  }
  SetSource(cairo_, color);
  cairo_rectangle(cairo_, rect.x, rect.y, rect.width, rect.height);
  cairo_fill(cairo_);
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
  cairo_save(cairo_);
  cairo_rectangle(cairo_, box.x, box.y, box.width, box.height);
  cairo_clip(cairo_);
  SetSource(cairo_, color);
  cairo_move_to(cairo_, x, y);
  pango_cairo_show_layout(cairo_, layout.Handle());
  cairo_restore(cairo_);
}

void Canvas::DrawSurface(cairo_surface_t* surface, Point at) {
  if (!surface || ClipEmpty()) {
    return;
  }
  cairo_set_source_surface(cairo_, surface, at.x, at.y);
  cairo_rectangle(cairo_, at.x, at.y, cairo_image_surface_get_width(surface),
                  cairo_image_surface_get_height(surface));
  cairo_fill(cairo_);
}

}  // namespace forms
