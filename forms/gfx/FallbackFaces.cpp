#include "forms/gfx/FallbackFaces.h"

#include <fontconfig/fontconfig.h>
#include <sys/mman.h>
#include <unistd.h>

#include <string>
#include <vector>

namespace forms {
namespace {

// The face as a file of this process only: a memory file, named by its descriptor, so the
// program still reads no file of its own. The descriptor stays open for the whole run, since
// the font system opens the file by that name whenever it loads the face.
bool Add(FcConfig* config, std::span<const unsigned char> face) {
  const int fd = memfd_create("verb-quiz-font", MFD_CLOEXEC);
  if (fd < 0) {
    return false;
  }
  std::size_t written = 0;
  while (written < face.size()) {
    const ssize_t wrote = write(fd, face.data() + written, face.size() - written);
    if (wrote <= 0) {
      close(fd);
      return false;
    }
    written += static_cast<std::size_t>(wrote);
  }
  const std::string path = "/proc/self/fd/" + std::to_string(fd);
  if (FcConfigAppFontAddFile(config, reinterpret_cast<const FcChar8*>(path.c_str())) == FcFalse) {
    close(fd);
    return false;
  }
  return true;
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
