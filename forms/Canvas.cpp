#include "forms/Canvas.h"

#include <pango/pangocairo.h>

#include <algorithm>

namespace forms {
namespace {

struct LayoutDeleter {
  void operator()(PangoLayout* layout) const { g_object_unref(layout); }
};
using LayoutPtr = std::unique_ptr<PangoLayout, LayoutDeleter>;

struct DescriptionDeleter {
  void operator()(PangoFontDescription* d) const { pango_font_description_free(d); }
};
using DescriptionPtr = std::unique_ptr<PangoFontDescription, DescriptionDeleter>;

// The family is set as a list, never parsed from a description string: a parser reads words
// such as "Roman" or "Bold" in a family name as styles.
DescriptionPtr Describe(const Font& font) {
  DescriptionPtr description(pango_font_description_new());
  pango_font_description_set_family(description.get(), FontFamilies(font.family).c_str());
  pango_font_description_set_absolute_size(description.get(), font.height * PANGO_SCALE);
  pango_font_description_set_weight(description.get(),
                                    font.bold ? PANGO_WEIGHT_BOLD : PANGO_WEIGHT_NORMAL);
  return description;
}

void FixFontOptions(PangoContext* context) {
  cairo_font_options_t* options = cairo_font_options_create();
  cairo_font_options_set_antialias(options, CAIRO_ANTIALIAS_GRAY);
  cairo_font_options_set_subpixel_order(options, CAIRO_SUBPIXEL_ORDER_DEFAULT);
  cairo_font_options_set_hint_style(options, CAIRO_HINT_STYLE_SLIGHT);
  cairo_font_options_set_hint_metrics(options, CAIRO_HINT_METRICS_ON);
  pango_cairo_context_set_font_options(context, options);
  pango_cairo_context_set_resolution(context, 96);
  cairo_font_options_destroy(options);
}

LayoutPtr MakeLayout(cairo_t* cairo, std::string_view text, const Font& font, int wrap_width) {
  LayoutPtr layout(pango_cairo_create_layout(cairo));
  FixFontOptions(pango_layout_get_context(layout.get()));
  pango_layout_context_changed(layout.get());
  const DescriptionPtr description = Describe(font);
  pango_layout_set_font_description(layout.get(), description.get());
  if (font.underline) {
    PangoAttrList* attributes = pango_attr_list_new();
    pango_attr_list_insert(attributes, pango_attr_underline_new(PANGO_UNDERLINE_SINGLE));
    pango_layout_set_attributes(layout.get(), attributes);
    pango_attr_list_unref(attributes);
  }
  pango_layout_set_text(layout.get(), text.data(), static_cast<int>(text.size()));
  if (wrap_width > 0) {
    pango_layout_set_width(layout.get(), wrap_width * PANGO_SCALE);
    pango_layout_set_wrap(layout.get(), PANGO_WRAP_WORD);
  }
  return layout;
}

Size PixelSize(PangoLayout* layout) {
  int width = 0;
  int height = 0;
  pango_layout_get_pixel_size(layout, &width, &height);
  return {width, height};
}

// A scratch cairo context for measuring outside painting.
struct Scratch {
  Scratch()
      : surface(cairo_image_surface_create(CAIRO_FORMAT_RGB24, 1, 1)),
        cairo(cairo_create(surface)) {}
  ~Scratch() {
    cairo_destroy(cairo);
    cairo_surface_destroy(surface);
  }
  Scratch(const Scratch&) = delete;
  Scratch& operator=(const Scratch&) = delete;
  cairo_surface_t* surface;
  cairo_t* cairo;
};

void SetSource(cairo_t* cairo, Color color) {
  cairo_set_source_rgb(cairo, color.r / 255.0, color.g / 255.0, color.b / 255.0);
}

}  // namespace

Size MeasureText(std::string_view text, const Font& font, int wrap_width) {
  Scratch scratch;
  return PixelSize(MakeLayout(scratch.cairo, text, font, wrap_width).get());
}

std::string ResolvedFamily(const Font& font) {
  Scratch scratch;
  const LayoutPtr layout = MakeLayout(scratch.cairo, "x", font, 0);
  PangoContext* context = pango_layout_get_context(layout.get());
  const DescriptionPtr wanted = Describe(font);
  PangoFont* loaded = pango_context_load_font(context, wanted.get());
  if (!loaded) {
    return {};
  }
  const DescriptionPtr got(pango_font_describe(loaded));
  g_object_unref(loaded);
  const char* family = pango_font_description_get_family(got.get());
  return family ? family : "";
}

Canvas::Canvas(cairo_t* cairo) : cairo_(cairo) {
  cairo_surface_t* target = cairo_get_target(cairo);
  const int width = cairo_image_surface_get_width(target);
  const int height = cairo_image_surface_get_height(target);
  clips_.push_back({{0, 0, width, height}, {0, 0}});
  cairo_set_antialias(cairo_, CAIRO_ANTIALIAS_NONE);
}

Canvas::~Canvas() = default;

void Canvas::Push(const Rect& clip, Point origin) {
  const Level& top = clips_.back();
  const Rect device = clip.Translated(top.origin.x, top.origin.y).Intersect(top.clip);
  const Point moved{top.origin.x + origin.x, top.origin.y + origin.y};
  clips_.push_back({device, moved});
  cairo_save(cairo_);
  cairo_identity_matrix(cairo_);
  cairo_rectangle(cairo_, device.x, device.y, device.width, device.height);
  cairo_clip(cairo_);
  cairo_translate(cairo_, moved.x, moved.y);
}

void Canvas::Pop() {
  if (clips_.size() <= 1) {
    return;
  }
  clips_.pop_back();
  cairo_restore(cairo_);
}

Rect Canvas::ClipBox() const {
  const Level& top = clips_.back();
  return top.clip.Translated(-top.origin.x, -top.origin.y);
}

void Canvas::FillRect(const Rect& rect, Color color) {
  if (rect.Empty()) {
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
  if (text.empty() || box.Empty()) {
    return;
  }
  const LayoutPtr layout =
      MakeLayout(cairo_, text, font, style.word_wrap ? std::max(box.width, 1) : 0);
  if (style.alignment == Alignment::Center) {
    // Lines centre within the wrap width, or among themselves when nothing wraps.
    pango_layout_set_alignment(layout.get(), PANGO_ALIGN_CENTER);
  }
  const Size size = PixelSize(layout.get());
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
  SetSource(cairo_, font.color);
  cairo_move_to(cairo_, x, y);
  pango_cairo_show_layout(cairo_, layout.get());
  cairo_restore(cairo_);
}

void Canvas::DrawSurface(cairo_surface_t* surface, Point at) {
  if (!surface) {
    return;
  }
  cairo_set_source_surface(cairo_, surface, at.x, at.y);
  cairo_rectangle(cairo_, at.x, at.y, cairo_image_surface_get_width(surface),
                  cairo_image_surface_get_height(surface));
  cairo_fill(cairo_);
}

}  // namespace forms
