#include "forms/win32/Windows.h"

#include <cstdio>
#include <functional>
#include <string_view>
#include <vector>

#include "forms/gfx/FaceFile.h"

namespace forms {
namespace {

// The files made in this run, deleted when the process ends normally. Named by what they hold,
// so a run that ended otherwise leaves one copy of each face, which the next run reuses.
class FaceFiles {
 public:
  FaceFiles() = default;
  FaceFiles(const FaceFiles&) = delete;
  FaceFiles& operator=(const FaceFiles&) = delete;
  ~FaceFiles() {
    for (const std::wstring& path : paths_) {
      DeleteFileW(path.c_str());  // fails, harmlessly, while another run still has it open
    }
  }
  void Keep(std::wstring path) { paths_.push_back(std::move(path)); }

 private:
  std::vector<std::wstring> paths_;
};

FaceFiles& Made() {
  static FaceFiles files;
  return files;
}

std::string Utf8(const std::wstring& wide) {
  const int size = WideCharToMultiByte(CP_UTF8, 0, wide.c_str(), -1, nullptr, 0, nullptr, nullptr);
  std::string narrow(static_cast<std::size_t>(size > 0 ? size - 1 : 0), '\0');
  WideCharToMultiByte(CP_UTF8, 0, wide.c_str(), -1, narrow.data(), size, nullptr, nullptr);
  return narrow;
}

bool WriteWhole(const std::wstring& path, std::span<const unsigned char> face) {
  const HANDLE file = CreateFileW(path.c_str(), GENERIC_WRITE, FILE_SHARE_READ, nullptr,
                                  CREATE_ALWAYS, FILE_ATTRIBUTE_TEMPORARY, nullptr);
  if (file == INVALID_HANDLE_VALUE) {
    return false;
  }
  DWORD wrote = 0;
  const bool whole =
      WriteFile(file, face.data(), static_cast<DWORD>(face.size()), &wrote, nullptr) &&
      wrote == face.size();
  CloseHandle(file);
  if (!whole) {
    DeleteFileW(path.c_str());
  }
  return whole;
}

}  // namespace

std::optional<std::string> FaceFile(std::span<const unsigned char> face) {
  wchar_t folder[MAX_PATH + 1];
  const DWORD length = GetTempPathW(MAX_PATH + 1, folder);
  if (length == 0 || length > MAX_PATH) {
    return std::nullopt;
  }
  const std::size_t hash = std::hash<std::string_view>{}(
      std::string_view(reinterpret_cast<const char*>(face.data()), face.size()));
  wchar_t name[64];
  std::swprintf(name, 64, L"verb-quiz-%016zx.ttf", hash);
  std::wstring path = std::wstring(folder, length) + name;
  if (!WriteWhole(path, face)) {
    return std::nullopt;
  }
  Made().Keep(path);
  // FreeType opens the file through the ANSI code page: the short name keeps a user folder's
  // Cyrillic letters out of it.
  wchar_t short_path[MAX_PATH + 1];
  const DWORD short_length = GetShortPathNameW(path.c_str(), short_path, MAX_PATH + 1);
  return Utf8(short_length > 0 && short_length <= MAX_PATH ? std::wstring(short_path) : path);
}

}  // namespace forms
