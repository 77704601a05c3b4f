#pragma once
// A face the program carries, made into a file the font system can open by name: fontconfig,
// FreeType and HarfBuzz each open a face by its path. How is the platform's: forms/linux makes a
// memory file of this process, forms/win32 a file in the user's temporary folder.

#include <optional>
#include <span>
#include <string>

namespace forms {

// A path that reads as `face` until the process ends; none if it cannot be made.
std::optional<std::string> FaceFile(std::span<const unsigned char> face);

}  // namespace forms
