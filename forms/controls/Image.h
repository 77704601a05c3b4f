#pragma once
// A decorative picture: a graphic control that shows one JPEG asset.
//
// The picture is scaled to fit the box with its aspect ratio kept (FitPicture) and anchored
// at the box's top-left corner; the rest of the box is left unpainted. It can be turned by
// 180 degrees. The asset is resolved through the application's picture source and decoded
// when first painted; a picture that is missing or fails to decode paints nothing.

#include <cstdint>
#include <string_view>

#include "forms/Control.h"

namespace forms {

class Image : public Control {
 public:
  explicit Image(std::string_view name) : Control(Kind::Image, name) {}

  std::string_view Picture() const { return {picture_, picture_size_}; }  // the asset name
  // `asset_name` must outlive the control (a layout's constant data or a literal).
  void SetPicture(std::string_view asset_name);
  bool Turned() const { return turned_; }
  void SetTurned(bool turned);

  void Paint(Canvas& canvas) const override;
  // Decodes and scales the picture as a paint at `scale` would, ahead of that paint.
  void Prepare(double scale) const override;

  // A layout node's picture fields (Layout.h).
  template <class N>
  void ApplyLayout(const N& node) {
    SetPicture(node.picture);
    SetTurned(node.turned);
  }

 private:
  // The asset name's view, packed with the flag (every question screen has 13 pictures).
  const char* picture_ = "";
  std::uint32_t picture_size_ = 0;
  bool turned_ = false;
};

}  // namespace forms
