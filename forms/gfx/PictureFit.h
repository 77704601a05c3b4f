#pragma once
// The size a picture is drawn at in a box: scaled with its aspect ratio kept, as large as the
// box allows, whole pixels cut (not rounded).
//
// A picture wider than tall takes the box width, and the height that width gives; if that is
// more than the box height, it takes the box height and the width that height gives. Any
// other picture (tall or square) starts from the box height the same way.

#include "forms/gfx/Geometry.h"

namespace forms {

Size FitPicture(Size picture, Size box);

}  // namespace forms
