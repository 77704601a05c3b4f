// verbquiz_snapshot DIR: renders each screen of the quiz in each of its states, headlessly, to
// PNG files in DIR (see ScreenTour.h for the list). Exits non-zero when a picture could not be
// written or a screen was not in the state its picture should show.

#include <cstdio>
#include <filesystem>
#include <string>

#include "tools/snapshot/ScreenTour.h"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: %s DIR\n", argv[0]);
    return 2;
  }
  const std::string out_dir = argv[1];
  std::error_code error;
  std::filesystem::create_directories(out_dir, error);
  if (error) {
    std::fprintf(stderr, "verbquiz_snapshot: cannot create %s: %s\n", out_dir.c_str(),
                 error.message().c_str());
    return 1;
  }

  const auto problems = ScreenTour(out_dir).Run();
  for (const std::string& problem : problems) {
    std::fprintf(stderr, "verbquiz_snapshot: %s\n", problem.c_str());
  }
  return problems.empty() ? 0 : 1;
}
