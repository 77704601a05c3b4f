#include "forms/gfx/PictureFit.h"

#include <cstdint>

namespace forms {
namespace {

// `along` scaled by `num / den`, cut to a whole number (integer arithmetic: no rounding error).
int Scale(int along, int num, int den) {
  return static_cast<int>(static_cast<std::int64_t>(along) * num / den);
}

}  // namespace

Size FitPicture(Size picture, Size box) {
  if (picture.width <= 0 || picture.height <= 0 || box.width <= 0 || box.height <= 0) {
    return {};
  }
  if (picture.width > picture.height) {
    Size drawn{box.width, Scale(box.width, picture.height, picture.width)};
    if (drawn.height > box.height) {
      drawn = {Scale(box.height, picture.width, picture.height), box.height};
    }
    return drawn;
  }
  Size drawn{Scale(box.height, picture.width, picture.height), box.height};
  if (drawn.width > box.width) {
    drawn = {box.width, Scale(box.width, picture.height, picture.width)};
  }
  return drawn;
}

}  // namespace forms
