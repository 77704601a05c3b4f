#pragma once
// The title screen as the program shows it once the fade-in is over, rendered headless: one
// picture per tick of the scrolling purpose text, over more than one round of it, since the
// phase of the text on screen depends on when a screenshot is taken.

#include <string>
#include <vector>

#include "tests/e2e/support/Image.h"

namespace e2e {

inline constexpr char kProgramTitle[] = "Тест по глаголам русского языка";

// The pictures go through `png_path`, which is left holding the last one.
std::vector<Image> HeadlessTitleScreens(const std::string& png_path);

}  // namespace e2e
