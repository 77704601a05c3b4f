// verbquiz_snapshot [--scale S] [--compare REFERENCE_DIR] [--near REFERENCE_DIR --bound B
// --tile-bound T] DIR: renders each screen of the quiz
// in each of its states, headlessly, to PNG files in DIR (see ScreenTour.h for the list), at S
// device pixels per layout pixel (default 1, as on a 96-dpi desktop; 2 as at Xft.dpi 192).
// With --compare, each picture must then equal the one of the same name in REFERENCE_DIR pixel
// for pixel, and the two folders must hold the same pictures. With --near (at a whole scale),
// each picture shrunk to scale 1 with a box filter must be within a mean absolute difference
// of B per channel of the one in REFERENCE_DIR, and of T over every 16 x 16 tile; the figures
// are printed. Exits non-zero when a picture
// could not be written, a screen was not in the state its picture should show, or a picture
// differs.
//
// Sections: reading pictures, equal to a reference, near a reference, the command line.

#include <cairo.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "forms/gfx/DeviceScale.h"
#include "tools/snapshot/ScreenTour.h"

namespace {

namespace fs = std::filesystem;

using Surface = std::unique_ptr<cairo_surface_t, decltype(&cairo_surface_destroy)>;

// ---- Reading pictures

Surface ReadPng(const fs::path& path) {
  Surface surface(cairo_image_surface_create_from_png(path.string().c_str()),
                  &cairo_surface_destroy);
  if (cairo_surface_status(surface.get()) != CAIRO_STATUS_SUCCESS) {
    return {nullptr, &cairo_surface_destroy};
  }
  cairo_surface_flush(surface.get());
  return surface;
}

std::set<std::string> PngsIn(const fs::path& dir) {
  std::set<std::string> names;
  for (const auto& entry : fs::directory_iterator(dir)) {
    if (entry.path().extension() == ".png") {
      names.insert(entry.path().filename().string());
    }
  }
  return names;
}

// ---- Equal to a reference

// What differs between a rendered picture and its reference; empty when every pixel is equal.
std::string Difference(const fs::path& rendered, const fs::path& reference) {
  const Surface a = ReadPng(rendered);
  const Surface b = ReadPng(reference);
  if (!a || !b) {
    return "cannot be read";
  }
  const int width = cairo_image_surface_get_width(a.get());
  const int height = cairo_image_surface_get_height(a.get());
  if (width != cairo_image_surface_get_width(b.get()) ||
      height != cairo_image_surface_get_height(b.get())) {
    return "is " + std::to_string(width) + " x " + std::to_string(height) + ", the reference " +
           std::to_string(cairo_image_surface_get_width(b.get())) + " x " +
           std::to_string(cairo_image_surface_get_height(b.get()));
  }
  // Both were written from RGB24 surfaces, so they read back in the same format.
  const bool opaque_a = cairo_image_surface_get_format(a.get()) == CAIRO_FORMAT_RGB24;
  const bool opaque_b = cairo_image_surface_get_format(b.get()) == CAIRO_FORMAT_RGB24;
  long differing = 0;
  int left = width;
  int top = height;
  int right = -1;
  int bottom = -1;
  for (int y = 0; y < height; ++y) {
    const auto* row_a = reinterpret_cast<const std::uint32_t*>(
        cairo_image_surface_get_data(a.get()) +
        static_cast<std::ptrdiff_t>(y) * cairo_image_surface_get_stride(a.get()));
    const auto* row_b = reinterpret_cast<const std::uint32_t*>(
        cairo_image_surface_get_data(b.get()) +
        static_cast<std::ptrdiff_t>(y) * cairo_image_surface_get_stride(b.get()));
    for (int x = 0; x < width; ++x) {
      const std::uint32_t pixel_a = opaque_a ? row_a[x] | 0xff000000U : row_a[x];
      const std::uint32_t pixel_b = opaque_b ? row_b[x] | 0xff000000U : row_b[x];
      if (pixel_a != pixel_b) {
        ++differing;
        left = std::min(left, x);
        right = std::max(right, x);
        top = std::min(top, y);
        bottom = std::max(bottom, y);
      }
    }
  }
  if (differing == 0) {
    return {};
  }
  return std::to_string(differing) + " pixels differ, within x " + std::to_string(left) + ".." +
         std::to_string(right) + ", y " + std::to_string(top) + ".." + std::to_string(bottom);
}

// Compares every picture of `out_dir` with its reference; returns the problems.
std::vector<std::string> Compare(const fs::path& out_dir, const fs::path& reference_dir) {
  std::vector<std::string> problems;
  const std::set<std::string> rendered = PngsIn(out_dir);
  const std::set<std::string> references = PngsIn(reference_dir);
  for (const std::string& name : rendered) {
    if (!references.contains(name)) {
      problems.push_back(name + " has no reference in " + reference_dir.string());
    } else if (const std::string what = Difference(out_dir / name, reference_dir / name);
               !what.empty()) {
      problems.push_back((out_dir / name).string() + " " + what + " from the reference " +
                         (reference_dir / name).string());
    }
  }
  for (const std::string& name : references) {
    if (!rendered.contains(name)) {
      problems.push_back("the reference " + name + " was not rendered");
    }
  }
  return problems;
}

// ---- Near a reference

// How close a picture drawn at a whole multiple of its reference's size is to the reference:
// shrunk by that factor with a box filter, the mean absolute difference per channel (0 to
// 255) over the whole picture and over its worst 16 x 16 tile, where a moved or cut word would
// show.
struct Nearness {
  double mean = 0;
  double worst_tile = 0;
  std::string error;
};

Nearness Near(const fs::path& rendered, const fs::path& reference) {
  const Surface big = ReadPng(rendered);
  const Surface small = ReadPng(reference);
  if (!big || !small) {
    return {.error = "cannot be read"};
  }
  const int width = cairo_image_surface_get_width(small.get());
  const int height = cairo_image_surface_get_height(small.get());
  const int factor = cairo_image_surface_get_width(big.get()) / std::max(width, 1);
  if (factor < 1 || cairo_image_surface_get_width(big.get()) != width * factor ||
      cairo_image_surface_get_height(big.get()) != height * factor) {
    return {.error = "is not a whole multiple of its reference's size"};
  }
  const auto pixel = [](const Surface& surface, int x, int y) {
    return reinterpret_cast<const std::uint32_t*>(
        cairo_image_surface_get_data(surface.get()) +
        static_cast<std::ptrdiff_t>(y) * cairo_image_surface_get_stride(surface.get()))[x];
  };
  constexpr int kTile = 16;
  const int tiles_x = (width + kTile - 1) / kTile;
  const int tiles_y = (height + kTile - 1) / kTile;
  std::vector<double> tile_sum(static_cast<std::size_t>(tiles_x) * tiles_y);
  std::vector<int> tile_count(tile_sum.size());
  double sum = 0;
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      double difference = 0;
      for (const int shift : {16, 8, 0}) {
        int total = 0;
        for (int dy = 0; dy < factor; ++dy) {
          for (int dx = 0; dx < factor; ++dx) {
            total +=
                static_cast<int>((pixel(big, x * factor + dx, y * factor + dy) >> shift) & 0xFFU);
          }
        }
        const double shrunk = static_cast<double>(total) / (factor * factor);
        difference += std::abs(shrunk - static_cast<double>((pixel(small, x, y) >> shift) & 0xFFU));
      }
      difference /= 3;
      sum += difference;
      const std::size_t tile = static_cast<std::size_t>(y / kTile) * tiles_x + x / kTile;
      tile_sum[tile] += difference;
      ++tile_count[tile];
    }
  }
  Nearness nearness;
  nearness.mean = sum / (static_cast<double>(width) * height);
  for (std::size_t tile = 0; tile < tile_sum.size(); ++tile) {
    nearness.worst_tile = std::max(nearness.worst_tile, tile_sum[tile] / tile_count[tile]);
  }
  return nearness;
}

// Checks every picture of `out_dir` against its reference at 1: prints how near it is and
// returns the problems, a picture further than `bound` on average, or than `tile_bound` on
// some tile, among them.
std::vector<std::string> CompareNear(const fs::path& out_dir, const fs::path& reference_dir,
                                     double bound, double tile_bound) {
  std::vector<std::string> problems;
  for (const std::string& name : PngsIn(out_dir)) {
    const Nearness nearness = Near(out_dir / name, reference_dir / name);
    if (!nearness.error.empty()) {
      problems.push_back((out_dir / name).string() + " " + nearness.error);
      continue;
    }
    std::printf("%s: mean difference %.2f, worst 16 x 16 tile %.2f (of 255)\n", name.c_str(),
                nearness.mean, nearness.worst_tile);
    if (nearness.mean > bound || nearness.worst_tile > tile_bound) {
      problems.push_back(name + " is further from its reference than the bounds " +
                         std::to_string(bound) + " and " + std::to_string(tile_bound));
    }
  }
  return problems;
}

}  // namespace

// ---- The command line

int main(int argc, char** argv) {
  const std::vector<std::string> args(argv + 1, argv + argc);
  double scale = 1.0;
  std::string reference_dir;
  std::string near_dir;
  double bound = 0;
  double tile_bound = 0;
  std::size_t at = 0;
  for (; at + 1 < args.size(); at += 2) {
    if (args[at] == "--scale") {
      char* end = nullptr;
      scale = std::strtod(args[at + 1].c_str(), &end);
      if (*end != '\0' || !(scale >= 1.0 && scale <= forms::kMaxScale)) {
        std::fprintf(stderr, "verbquiz_snapshot: the scale must be a number from 1 to %g\n",
                     forms::kMaxScale);
        return 2;
      }
    } else if (args[at] == "--compare") {
      reference_dir = args[at + 1];
    } else if (args[at] == "--near") {
      near_dir = args[at + 1];
    } else if (args[at] == "--bound") {
      bound = std::strtod(args[at + 1].c_str(), nullptr);
    } else if (args[at] == "--tile-bound") {
      tile_bound = std::strtod(args[at + 1].c_str(), nullptr);
    } else {
      break;
    }
  }
  if (at + 1 != args.size()) {
    std::fprintf(stderr,
                 "usage: %s [--scale S] [--compare REFERENCE_DIR] [--near REFERENCE_DIR --bound B "
                 "--tile-bound T] DIR\n",
                 argv[0]);
    return 2;
  }
  const std::string& out_dir = args.back();
  std::error_code error;
  fs::create_directories(out_dir, error);
  if (error) {
    std::fprintf(stderr, "verbquiz_snapshot: cannot create %s: %s\n", out_dir.c_str(),
                 error.message().c_str());
    return 1;
  }

  auto problems = ScreenTour(out_dir, scale).Run();
  if (problems.empty() && !reference_dir.empty()) {
    problems = Compare(out_dir, reference_dir);
  }
  if (problems.empty() && !near_dir.empty()) {
    problems = CompareNear(out_dir, near_dir, bound, tile_bound);
  }
  for (const std::string& problem : problems) {
    std::fprintf(stderr, "verbquiz_snapshot: %s\n", problem.c_str());
  }
  return problems.empty() ? 0 : 1;
}
