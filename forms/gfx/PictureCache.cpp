/*
 * Keeps JPEG assets by name in three stages: the file's bytes, decodes at some eighths of full
 * size, and copies scaled to the device pixels they are painted at. Drawn looks for a ready copy
 * first and otherwise goes through Find, SourceFor, ReducedEighths, the decoder and ScaleCopy,
 * storing what it makes on the way. Decodes and copies can be dropped separately, since the bytes
 * stay and either can be made again. The cache owns the surfaces it returns, so a caller must not
 * use one after ReleaseUndrawn has dropped it.
 */
#include "forms/gfx/PictureCache.h"

#include <algorithm>

#include "forms/gfx/DeviceScale.h"
#include "forms/gfx/Jpeg.h"
#include "forms/gfx/PictureFit.h"

namespace forms {
namespace {

SurfacePtr ScaleCopy(cairo_surface_t* source, Size drawn, bool turned) {
  SurfacePtr scaled(cairo_image_surface_create(CAIRO_FORMAT_RGB24, drawn.width, drawn.height));
  cairo_t* cairo = cairo_create(scaled.get());
  const double sx = static_cast<double>(drawn.width) / cairo_image_surface_get_width(source);
  const double sy = static_cast<double>(drawn.height) / cairo_image_surface_get_height(source);
  if (turned) {
    // A half turn about the origin sends the picture to negative coordinates; the shift by the
    // drawn size brings it back into the surface.
    cairo_translate(cairo, drawn.width, drawn.height);
    cairo_rotate(cairo, 3.14159265358979323846);
  }
  cairo_scale(cairo, sx, sy);
  cairo_set_source_surface(cairo, source, 0, 0);
  cairo_pattern_t* pattern = cairo_get_source(cairo);
  // Where the decode brought the picture to less than twice the drawn size (all but pictures
  // drawn at less than an eighth), bilinear sampling still reads every source pixel, at a
  // tenth of the cost of cairo's default filter, which convolves.
  const bool near = sx > 0.5 && sy > 0.5;
  cairo_pattern_set_filter(pattern, near ? CAIRO_FILTER_BILINEAR : CAIRO_FILTER_GOOD);
  cairo_pattern_set_extend(pattern, CAIRO_EXTEND_PAD);  // no dark fringe at the edges
  cairo_paint(cairo);
  cairo_destroy(cairo);
  cairo_surface_flush(scaled.get());
  return scaled;
}

}  // namespace

// The smallest decode that still covers the drawn size, rounded up as libjpeg does. For 100 x 80
// drawn at 30 x 24, two eighths give 25 x 20, too small, and three give 38 x 30, so 3.
int ReducedEighths(Size picture, Size drawn) {
  for (int eighths = 1; eighths < 8; ++eighths) {
    const int width = (picture.width * eighths + 7) / 8;
    const int height = (picture.height * eighths + 7) / 8;
    if (width >= drawn.width && height >= drawn.height) {
      return eighths;
    }
  }
  return 8;
}

std::string LargerVariant(std::string_view name) {
  const std::size_t dot = name.rfind('.');
  const std::size_t at = dot == std::string_view::npos ? name.size() : dot;
  return std::string(name.substr(0, at)) + "@2x" + std::string(name.substr(at));
}

// At scale 1 the asset itself is the source, even where it is drawn larger than it is (the
// plaid tiles are), so that a 96-dpi screen keeps its pixels.
PictureCache::Entry& PictureCache::SourceFor(std::string_view name, Entry& entry, Size device,
                                             double scale) {
  if (scale == 1.0 || (device.width <= entry.size->width && device.height <= entry.size->height)) {
    return entry;
  }
  // May insert into entries_ while the caller holds `entry`, so the container must not move its
  // elements.
  Entry& larger = Find(LargerVariant(name));
  return larger.failed ? entry : larger;
}

PictureCache::Entry& PictureCache::Find(std::string_view name) {
  if (const auto it = entries_.find(name); it != entries_.end()) {
    return it->second;
  }
  // Stored before loading, so a name that fails is remembered too and its source is not asked
  // again.
  Entry& entry = entries_[std::string(name)];
  if (source_) {
    entry.bytes = source_(name);
  }
  entry.size = ReadJpegSize(entry.bytes);
  entry.failed = !entry.size;
  return entry;
}

bool PictureCache::ReleaseDecoded() {
  if (decoded_kept_ == 0) {
    return false;
  }
  for (auto& [name, entry] : entries_) {
    entry.decoded.clear();
  }
  decoded_kept_ = 0;
  return true;
}

// next_expiry_ may be earlier than the true expiry, because drawing a copy again renews only its
// drawn_at. Such a sweep frees nothing, returns false and sets the deadline anew from the copies
// left.
bool PictureCache::ReleaseUndrawn() {
  if (!next_expiry_) {
    return false;
  }
  const Millis now = Now();
  if (now < *next_expiry_) {
    return false;
  }
  bool released = false;
  next_expiry_.reset();
  for (auto& [name, entry] : entries_) {
    std::erase_if(entry.scaled, [&](const auto& kept) {
      const Millis expiry = kept.second.drawn_at + kKeepUndrawn;
      if (expiry <= now) {
        released = true;
        return true;
      }
      next_expiry_ = std::min(next_expiry_.value_or(expiry), expiry);
      return false;
    });
  }
  return released;
}

std::optional<Size> PictureCache::PictureSize(std::string_view name) {
  return Find(name).size;
}

cairo_surface_t* PictureCache::Drawn(std::string_view name, Size box, bool turned, double scale) {
  Entry& entry = Find(name);
  if (entry.failed) {
    return nullptr;
  }
  const Size drawn = ToDevice(FitPicture(*entry.size, box), scale);
  if (drawn.width <= 0 || drawn.height <= 0) {
    return nullptr;
  }
  // Keyed by device pixels, so boxes and scales that come to the same size share one copy.
  const auto key = std::make_tuple(drawn.width, drawn.height, turned);
  if (const auto it = entry.scaled.find(key); it != entry.scaled.end()) {
    it->second.drawn_at = Now();
    return it->second.surface.get();
  }

  Entry& source = SourceFor(name, entry, drawn, scale);
  const int eighths = ReducedEighths(*source.size, drawn);
  auto decoded = source.decoded.find(eighths);
  if (decoded == source.decoded.end()) {
    ++decodes_;
    JpegResult result = DecodeJpeg(source.bytes, eighths);
    if (!result.surface) {
      source.failed = true;
      // A broken larger variant leaves the asset itself as the source.
      return &source == &entry ? nullptr : Drawn(name, box, turned, scale);
    }
    decoded = source.decoded.emplace(eighths, std::move(result.surface)).first;
    ++decoded_kept_;
  }
  ++scalings_;
  const Millis now = Now();
  // A deadline already set falls no later than this copy's, so it stands; without a clock none is
  // set and copies do not expire.
  if (now_ && !next_expiry_) {
    next_expiry_ = now + kKeepUndrawn;
  }
  Copy copy{ScaleCopy(decoded->second.get(), drawn, turned), now};
  return entry.scaled.emplace(key, std::move(copy)).first->second.surface.get();
}

}  // namespace forms
