#pragma once
// Pixels for comparisons: a cairo RGB24 image surface owned by value. Screenshots and
// headless renders become Images; a test compares them pixel for pixel and writes the
// pair as PNG files when they differ, to look at.
//
//   e2e::Image shot = x.Screenshot(x.ClientRect(window));
//   e2e::Image expected = e2e::Image::ReadPng(path);
//   EXPECT_EQ(e2e::Image::CountDifferences(shot, expected), 0);

#include <cairo.h>

#include <array>
#include <cstdint>
#include <string>

#include "forms/gfx/Geometry.h"

namespace e2e {

class Image {
 public:
  Image() = default;
  explicit Image(forms::Size size);               // black
  static Image Adopt(cairo_surface_t* surface);   // takes the reference
  static Image ReadPng(const std::string& path);  // empty if unreadable
  ~Image();
  Image(Image&& other) noexcept;
  Image& operator=(Image&& other) noexcept;
  Image(const Image&) = delete;
  Image& operator=(const Image&) = delete;

  bool Empty() const { return surface_ == nullptr; }
  forms::Size Size() const;
  std::uint32_t Pixel(int x, int y) const;  // 0xRRGGBB; 0 outside
  void SetPixel(int x, int y, std::uint32_t rgb);
  cairo_surface_t* Surface() const { return surface_; }
  bool WritePng(const std::string& path) const;
  // Each channel keeps its top `bits` (red, green, blue; 8 or more keeps all) and repeats
  // them below: the pixels as a screen of fewer bits shows them, white still white.
  void KeepTopBits(std::array<int, 3> bits);

  // How many pixels differ; images of different sizes differ everywhere. Pixels inside
  // `ignore` are not compared.
  static long CountDifferences(const Image& a, const Image& b, forms::Rect ignore = {});

 private:
  cairo_surface_t* surface_ = nullptr;
};

}  // namespace e2e
