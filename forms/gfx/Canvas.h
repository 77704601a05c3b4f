#pragma once
// A thin wrapper over cairo and pango for painting controls: integer rectangles and lines,
// text in a Font (laid out by TextLayout), pictures, and a stack of clip rectangles with a
// moving origin.
//
// Callers paint in layout pixels; the canvas paints device pixels at its scale
// (DeviceScale.h). Rectangles and lines are filled as whole device pixels, so they stay sharp
// at any scale; text keeps the layout it has at scale 1 and is drawn at device resolution.

#include <cairo.h>

#include <functional>
#include <memory>
#include <optional>
#include <string_view>
#include <vector>

#include "forms/gfx/Font.h"
#include "forms/gfx/Geometry.h"
#include "forms/gfx/TextLayout.h"

namespace forms {

struct SurfaceDeleter {
  void operator()(cairo_surface_t* surface) const { cairo_surface_destroy(surface); }
};
using SurfacePtr = std::unique_ptr<cairo_surface_t, SurfaceDeleter>;

struct TextStyle {
  Alignment alignment = Alignment::Left;
  bool word_wrap = false;
  bool center_vertically = false;
};

class Canvas {
 public:
  // Paints through `cairo` (which it does not own) onto its target, whose pixels are device
  // pixels at `scale`; texts in the families `fonts` picks.
  Canvas(cairo_t* cairo, FontSetUp& fonts, double scale = 1.0);
  ~Canvas();
  Canvas(const Canvas&) = delete;
  Canvas& operator=(const Canvas&) = delete;

  // Clips to `clip` (current coordinates) and moves the origin to `origin` (current
  // coordinates). Every Push has its Pop. Under an empty clip nothing paints.
  void Push(const Rect& clip, Point origin);
  void Pop();
  bool ClipEmpty() const { return clips_.back().clip.Empty(); }
  Rect ClipBox() const;  // the clip in current coordinates
  double Scale() const { return scale_; }
  FontSetUp& Fonts() const { return fonts_; }
  Rect DeviceRect(const Rect& rect) const;  // the device pixels of `rect` (current coordinates)

  void FillRect(const Rect& rect, Color color);
  void HLine(int x0, int x1, int y, Color color);  // pixels x0 .. x1 - 1 of row y
  void VLine(int x, int y0, int y1, Color color);  // pixels y0 .. y1 - 1 of column x
  void FrameRect(const Rect& rect, Color color);   // a 1-pixel outline inside `rect`
  void Pixel(int x, int y, Color color) { FillRect({x, y, 1, 1}, color); }
  // Paints each device pixel of `rect` in the colour `shade` gives for the pixel's centre, in
  // layout pixels from the rect's top-left (none: the pixel is left as it is): a small mark
  // drawn by its shape at the device's resolution.
  void ShadeDevicePixels(const Rect& rect,
                         const std::function<std::optional<Color>(double x, double y)>& shade);

  // The layout DrawText makes of `text` for `box`: wrapped within the box's width when the
  // style wraps. True when it laid the text out anew.
  bool SetLayout(TextLayout& layout, const Rect& box, std::string_view text, const Font& font,
                 const TextStyle& style) const;
  // Text in `box`, from its top (or centred vertically), cut at the box.
  void DrawText(const Rect& box, std::string_view text, const Font& font, const TextStyle& style);
  // The same with a layout kept by the caller, which SetLayout made for this box and style.
  void DrawText(const Rect& box, const TextLayout& layout, Color color, const TextStyle& style);
  // A surface of device pixels, its top-left at the device pixel of `at`.
  void DrawSurface(cairo_surface_t* surface, Point at);

  // A new image surface holding the device pixels of `box` (current coordinates), in the
  // format of every form's surface, painted by `paint` through a canvas that maps current
  // coordinates as this one does, clipped to the box. DrawSurface(result, {box.x, box.y})
  // puts the same pixels as painting there directly.
  SurfacePtr PaintOffscreen(const Rect& box, const std::function<void(Canvas&)>& paint) const;

 private:
  struct Level {
    Rect clip;           // device pixels of the target
    Point origin;        // layout pixels from the target's layout origin
    bool saved = false;  // the clip narrowed the one below and went to cairo
  };
  Canvas(cairo_t* cairo, FontSetUp& fonts, double scale, Point origin, Point device_shift);
  int DeviceX(int x) const;  // current coordinates to the target's device pixels
  int DeviceY(int y) const;
  cairo_t* cairo_;
  FontSetUp& fonts_;
  double scale_;
  Point shift_;  // device pixels the target lies right and below the layout origin
  std::vector<Level> clips_;
};

}  // namespace forms
