#include "assets/Assets.h"

namespace {

struct EmbeddedFile {
  std::string_view name;
  const unsigned char* begin;
  const unsigned char* end;
};

}  // namespace

// Declares the linker symbols of every embedded file and the table kEmbeddedFiles.
#include "EmbeddedTable.inc"

namespace assets {

std::span<const unsigned char> Find(std::string_view name) {
  for (const EmbeddedFile& file : kEmbeddedFiles) {
    if (file.name == name) {
      return {file.begin, file.end};
    }
  }
  return {};
}

}  // namespace assets
