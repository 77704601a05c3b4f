#pragma once
// The pictures of one application: each asset decoded once, when first drawn, and shared by
// every control and form that shows it; a scaled copy made once per drawn size and turn.
//
// An asset is decoded at a reduced size (libjpeg's 1/2, 1/4, 1/8) when the drawn size is at
// most half of the picture's, the smallest reduction that still covers the drawn size.

#include <map>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <tuple>

#include "forms/Application.h"
#include "forms/Canvas.h"

namespace forms {

// The libjpeg reduction (8, 4, 2 or 1) to decode `picture` at for drawing it at `drawn`: the
// largest whose output still covers `drawn`.
int ReducedScale(Size picture, Size drawn);

class PictureCache {
 public:
  void SetSource(PictureSource source) { source_ = std::move(source); }

  // The asset's full size, or none when it is missing or its header is unreadable.
  std::optional<Size> PictureSize(std::string_view name);
  // The asset scaled for `box` (FitPicture), turned if asked; none when it cannot be decoded.
  cairo_surface_t* Drawn(std::string_view name, Size box, bool turned);

  int Decodes() const { return decodes_; }  // decodes run so far, failed ones included
  int Scalings() const { return scalings_; }

 private:
  struct Entry {
    std::span<const unsigned char> bytes;
    std::optional<Size> size;
    bool failed = false;
    std::map<int, SurfacePtr> decoded;  // by scale denominator
    std::map<std::tuple<int, int, bool>, SurfacePtr> scaled;
  };
  Entry& Find(std::string_view name);

  PictureSource source_;
  std::map<std::string, Entry, std::less<>> entries_;
  int decodes_ = 0;
  int scalings_ = 0;
};

}  // namespace forms
