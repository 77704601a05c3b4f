#include <sys/mman.h>
#include <unistd.h>

#include "forms/gfx/FaceFile.h"

namespace forms {

// A memory file, named by its descriptor, so the program still reads no file of its own. The
// descriptor stays open for the whole run, since the font system opens the file by that name
// whenever it loads the face.
std::optional<std::string> FaceFile(std::span<const unsigned char> face) {
  const int fd = memfd_create("verb-quiz-font", MFD_CLOEXEC);
  if (fd < 0) {
    return std::nullopt;
  }
  std::size_t written = 0;
  while (written < face.size()) {
    const ssize_t wrote = write(fd, face.data() + written, face.size() - written);
    if (wrote <= 0) {
      close(fd);
      return std::nullopt;
    }
    written += static_cast<std::size_t>(wrote);
  }
  return "/proc/self/fd/" + std::to_string(fd);
}

}  // namespace forms
