/*
 * Draws the named picture through the application's picture cache. Prepare makes the same Drawn
 * call as Paint, so their arguments must stay alike.
 */
#include "forms/controls/Image.h"

#include "forms/Application.h"
#include "forms/Form.h"
#include "forms/gfx/Canvas.h"
#include "forms/gfx/PictureCache.h"

namespace forms {

void Image::SetPicture(std::string_view asset_name) {
  if (asset_name == Picture()) {
    return;
  }
  // Only pointer and length are kept, so the name's characters must stay in place.
  picture_ = asset_name.data();
  picture_size_ = static_cast<std::uint32_t>(asset_name.size());
  Invalidate();
}

void Image::SetTurned(bool turned) {
  Change(turned_, turned);
}

void Image::Paint(Canvas& canvas) const {
  Form* form = GetForm();
  if (!form || picture_size_ == 0) {
    return;
  }
  canvas.DrawSurface(
      form->App().Pictures().Drawn(Picture(), {Width(), Height()}, turned_, canvas.Scale()),
      {0, 0});
}

void Image::Prepare(double scale) const {
  Form* form = GetForm();
  if (form && picture_size_ != 0) {
    form->App().Pictures().Drawn(Picture(), {Width(), Height()}, turned_, scale);
  }
}

}  // namespace forms
