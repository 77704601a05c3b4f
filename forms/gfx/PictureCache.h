#pragma once
// The pictures of one application: each asset decoded when first drawn, and shared by every
// control and form that shows it; a scaled copy made once per drawn size and turn, which is
// what a repaint draws. The decoded pictures only serve to make those copies: they are given
// back at the end of each paint turn (ReleaseDecoded). A copy is kept while it is drawn again
// and again, and given back once it has not been drawn for kKeepUndrawn (ReleaseUndrawn): most
// pictures are painted once, with their form's first frame, and their pixels then stay in the
// window's image. Whatever is asked for again is decoded again, to the same pixels.
//
// An asset is decoded at the smallest size of libjpeg's (1/8 to 8/8 of its own) that still
// covers the drawn size, so that the scaling after it has little left to do.
//
// At a scale above 1 the fit is computed in layout pixels on the asset's own size and then
// scaled. Where the device size is then beyond the asset's, an asset "NAME@2x.EXT" beside
// "NAME.EXT" (the same picture at twice the size) is the source, when there is one and it
// decodes.

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <tuple>

#include "forms/gfx/Canvas.h"
#include "forms/gfx/PictureSource.h"

namespace forms {

// The eighths of its full size (1 to 8) to decode `picture` at for drawing it at `drawn`: the
// fewest whose output still covers `drawn`.
int ReducedEighths(Size picture, Size drawn);

// The name of the asset drawn at twice the size of `name`: "owl.jpg" -> "owl@2x.jpg".
std::string LargerVariant(std::string_view name);

class PictureCache {
 public:
  using Millis = std::int64_t;
  using TimeSource = std::function<Millis()>;  // monotonic milliseconds
  static constexpr Millis kKeepUndrawn = 2000;

  PictureCache() = default;  // no time source: the scaled copies are kept for good
  explicit PictureCache(TimeSource now) : now_(std::move(now)) {}

  void SetSource(PictureSource source) { source_ = std::move(source); }

  // The asset's full size, or none when it is missing or its header is unreadable.
  std::optional<Size> PictureSize(std::string_view name);
  // The asset scaled for `box` (FitPicture, in layout pixels) and then to device pixels at
  // `scale`, turned if asked; none when it cannot be decoded.
  cairo_surface_t* Drawn(std::string_view name, Size box, bool turned, double scale = 1.0);

  // Gives back every decoded picture, the scaled copies staying; false when none was kept.
  // The loop calls it after each paint turn, once every control that shows an asset has had
  // its copy made.
  bool ReleaseDecoded();
  // Gives back the scaled copies not drawn for kKeepUndrawn; false when none went.
  bool ReleaseUndrawn();

  int Decodes() const { return decodes_; }  // decodes run so far, failed ones included
  int Scalings() const { return scalings_; }

 private:
  struct Copy {
    SurfacePtr surface;
    Millis drawn_at = 0;
  };
  struct Entry {
    std::span<const unsigned char> bytes;
    std::optional<Size> size;
    bool failed = false;
    std::map<int, SurfacePtr> decoded;  // by eighths of the full size
    std::map<std::tuple<int, int, bool>, Copy> scaled;
  };
  Entry& Find(std::string_view name);
  Entry& SourceFor(std::string_view name, Entry& entry, Size device, double scale);
  Millis Now() const { return now_ ? now_() : 0; }

  TimeSource now_;
  PictureSource source_;
  std::map<std::string, Entry, std::less<>> entries_;
  int decodes_ = 0;
  int scalings_ = 0;
  int decoded_kept_ = 0;
  std::optional<Millis> next_expiry_;  // none while no copy is kept or there is no time source
};

}  // namespace forms
