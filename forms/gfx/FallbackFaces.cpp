#include "forms/gfx/FallbackFaces.h"

#include <fontconfig/fontconfig.h>

#include <optional>
#include <string>
#include <vector>

#include "forms/gfx/FaceFile.h"

namespace forms {
namespace {

bool Add(FcConfig* config, std::span<const unsigned char> face) {
  const std::optional<std::string> path = FaceFile(face);
  return path &&
         FcConfigAppFontAddFile(config, reinterpret_cast<const FcChar8*>(path->c_str())) != FcFalse;
}

// The faces waiting for the configuration, and the configuration once it is read. The font
// configuration is one per process, and so is this record of it.
struct Faces {
  std::vector<std::span<const unsigned char>> waiting;
  FcConfig* config = nullptr;
};

Faces& State() {
  static Faces faces;
  return faces;
}

}  // namespace

void ProvideFallbackFaces(std::span<const std::span<const unsigned char>> faces) {
  Faces& state = State();
  for (const auto face : faces) {
    if (face.empty()) {
      continue;
    }
    if (state.config != nullptr) {
      Add(state.config, face);
    } else {
      state.waiting.push_back(face);
    }
  }
}

int AddFallbackFaces(FcConfig* config) {
  Faces& state = State();
  state.config = config;
  int added = 0;
  for (const auto face : state.waiting) {
    if (config != nullptr && Add(config, face)) {
      ++added;
    }
  }
  state.waiting = {};
  return added;
}

}  // namespace forms
