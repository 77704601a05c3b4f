#pragma once
// The headers of every control kind of ControlKinds.h, one line each, for the code that
// builds controls from a layout.

#include <type_traits>

#include "forms/controls/Bevel.h"
#include "forms/controls/GroupBox.h"
#include "forms/controls/Image.h"
#include "forms/controls/Label.h"
#include "forms/controls/Panel.h"
#include "forms/controls/ProgressBar.h"
#include "forms/controls/RadioButton.h"
#include "forms/controls/StaticText.h"

namespace forms {

// A row of ControlKinds.h whose header is missing above, or whose class is no control, fails
// here.
#define FORMS_KIND_IS_CONTROL(name, row)                 \
  static_assert(std::is_base_of_v<Control, forms::name>, \
                "forms::" #name " must be a control declared in forms/controls/" #name ".h");
FORMS_CONTROL_KINDS(FORMS_KIND_IS_CONTROL)
#undef FORMS_KIND_IS_CONTROL

}  // namespace forms
