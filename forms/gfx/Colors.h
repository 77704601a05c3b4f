#pragma once
// Named colours: the fixed desktop scheme the library paints with (the classic grey scheme),
// and a few plain colours the screens name.

#include "forms/gfx/Geometry.h"

namespace forms {

// System colours. They are fixed values, not read from any desktop, so every run and every
// backend shows the same pixels.
inline constexpr Color kButtonFace{212, 208, 200};
inline constexpr Color kButtonShadow{128, 128, 128};     // the "shadow" of 3D edges
inline constexpr Color kButtonHighlight{255, 255, 255};  // the "highlight" of 3D edges
inline constexpr Color kDarkShadow{64, 64, 64};          // the outermost dark line of raised edges
inline constexpr Color kWindowText{0, 0, 0};
inline constexpr Color kWindowFrame{0, 0, 0};  // single-line borders
inline constexpr Color kAppWorkspace{128, 128, 128};
inline constexpr Color kSelection{0, 0, 128};           // progress blocks, selected items
inline constexpr Color kInfoBackground{255, 255, 225};  // hint popups
inline constexpr Color kInfoText{0, 0, 0};

// Plain colours.
inline constexpr Color kWhite{255, 255, 255};
inline constexpr Color kBlack{0, 0, 0};
inline constexpr Color kRed{255, 0, 0};
inline constexpr Color kBlue{0, 0, 255};
inline constexpr Color kGreen{0, 128, 0};

}  // namespace forms
