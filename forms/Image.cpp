/*
 * Shows a picture by asset name: the setters only record a change and invalidate, and each paint
 * asks the application's picture cache for the picture at the control's current size and turn.
 */
#include "forms/Image.h"

#include "forms/Application.h"
#include "forms/Canvas.h"
#include "forms/Form.h"
#include "forms/PictureCache.h"

namespace forms {

void Image::SetPicture(std::string_view asset_name) {
  if (asset_name == picture_) {
    return;
  }
  picture_ = asset_name;
  Invalidate();
}

void Image::SetTurned(bool turned) {
  if (turned == turned_) {
    return;
  }
  turned_ = turned;
  Invalidate();
}

void Image::Paint(Canvas& canvas) const {
  // The cache is reached through the form.
  Form* form = GetForm();
  if (!form || picture_.empty()) {
    return;
  }
  canvas.DrawSurface(form->App().Pictures().Drawn(picture_, {Width(), Height()}, turned_), {0, 0});
}

}  // namespace forms
