#pragma once
// Where the pictures come from: the program's embedded assets, a test's bytes.

#include <functional>
#include <span>
#include <string_view>

namespace forms {

// Resolves a picture's asset name to its JPEG bytes; an empty span when there is none.
using PictureSource = std::function<std::span<const unsigned char>(std::string_view name)>;

}  // namespace forms
