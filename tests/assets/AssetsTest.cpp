// The embedded pictures and icons: each one is there, decodes as the screens expect, has the
// pixel size its screen box is laid out for, and the repeating patterns repeat without a seam.
//
// Sections: decoding the pictures; every picture; seamless tiles; icons.
#include <cairo.h>
#include <gtest/gtest.h>

// jpeglib.h needs size_t and FILE declared before it.
#include <jpeglib.h>
#include <cstddef>
#include <cstdio>

#include <algorithm>
#include <csetjmp>
#include <cstdint>
#include <cstdlib>
#include <set>
#include <span>
#include <string>
#include <vector>

#include "assets/Assets.h"

namespace {

// ---- Decoding the pictures

struct Size {
  int width = 0;
  int height = 0;
  bool operator==(const Size&) const = default;
};

void PrintTo(const Size& size, std::ostream* os) {
  *os << size.width << " x " << size.height;
}

// The size a picture is painted at in its box: scaled to fit, aspect ratio kept.
Size FitToBox(Size picture, Size box) {
  const double aspect = static_cast<double>(picture.width) / picture.height;
  if (picture.width > picture.height) {
    Size drawn{box.width, static_cast<int>(box.width / aspect)};
    if (drawn.height > box.height) {
      drawn = {static_cast<int>(box.height * aspect), box.height};
    }
    return drawn;
  }
  Size drawn{static_cast<int>(box.height * aspect), box.height};
  if (drawn.width > box.width) {
    drawn = {box.width, static_cast<int>(box.width / aspect)};
  }
  return drawn;
}

struct DecodedJpeg {
  Size size;
  int components = 0;
  bool progressive = false;
  bool multiple_scans = false;
  bool arithmetic = false;
  J_COLOR_SPACE colour_space = JCS_UNKNOWN;
  int bits_per_sample = 0;
  std::vector<unsigned char> rgb;  // Rows top to bottom, three bytes per pixel.

  int At(int x, int y, int channel) const {
    return rgb[(static_cast<std::size_t>(y) * size.width + x) * 3 + channel];
  }
};

struct JpegError {
  jpeg_error_mgr manager;
  std::jmp_buf jump;
};

// Decodes the whole stream; fails the current test on a broken one instead of exiting.
bool Decode(std::span<const unsigned char> bytes, DecodedJpeg& out) {
  jpeg_decompress_struct info{};
  JpegError error{};
  info.err = jpeg_std_error(&error.manager);
  error.manager.error_exit = [](j_common_ptr common) {
    std::longjmp(reinterpret_cast<JpegError*>(common->err)->jump, 1);
  };
  if (setjmp(error.jump)) {
    jpeg_destroy_decompress(&info);
    return false;
  }
  jpeg_create_decompress(&info);
  jpeg_mem_src(&info, bytes.data(), static_cast<unsigned long>(bytes.size()));
  jpeg_read_header(&info, TRUE);
  out.colour_space = info.jpeg_color_space;
  out.progressive = info.progressive_mode != 0;
  out.multiple_scans = jpeg_has_multiple_scans(&info) != 0;
  out.arithmetic = info.arith_code != 0;
  out.bits_per_sample = info.data_precision;
  info.out_color_space = JCS_RGB;
  jpeg_start_decompress(&info);
  out.size = {static_cast<int>(info.output_width), static_cast<int>(info.output_height)};
  out.components = info.num_components;
  out.rgb.resize(static_cast<std::size_t>(info.output_width) * info.output_height * 3);
  while (info.output_scanline < info.output_height) {
    JSAMPROW row =
        out.rgb.data() + static_cast<std::size_t>(info.output_scanline) * info.output_width * 3;
    jpeg_read_scanlines(&info, &row, 1);
  }
  jpeg_finish_decompress(&info);
  jpeg_destroy_decompress(&info);
  return true;
}

// The start-of-frame marker of a JPEG stream (0xC0 for baseline), or 0 when there is none.
int FrameMarker(std::span<const unsigned char> bytes) {
  std::size_t pos = 2;  // after SOI
  while (pos + 4 <= bytes.size() && bytes[pos] == 0xFF) {
    const int marker = bytes[pos + 1];
    const bool frame =
        marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
    if (frame) {
      return marker;
    }
    pos += 2 + ((static_cast<std::size_t>(bytes[pos + 2]) << 8) | bytes[pos + 3]);
  }
  return 0;
}

// ---- Every picture

struct PictureCase {
  const char* name;
  Size pixels;
  Size box;
  Size drawn;
  bool white_ground = true;  // blends into the white panel behind it
};

void PrintTo(const PictureCase& c, std::ostream* os) {
  *os << c.name;
}

bool IsWhite(const DecodedJpeg& jpeg, int x, int y) {
  for (int ch = 0; ch < 3; ++ch) {
    if (jpeg.At(x, y, ch) < 235) {
      return false;
    }
  }
  return true;
}

// Every picture the screens show, with the box it sits in and the size it must come out at.
constexpr PictureCase kPictures[] = {
    {"geese.jpg", {596, 563}, {177, 193}, {177, 167}},
    {"feather.jpg", {696, 478}, {193, 137}, {193, 132}},
    {"scales.jpg", {486, 640}, {121, 113}, {85, 113}},
    {"bookworm.jpg", {120, 100}, {73, 65}, {73, 60}},
    {"plaid.jpg", {72, 72}, {89, 89}, {89, 89}, false},
    {"owl.jpg", {100, 100}, {65, 57}, {57, 57}},
    {"dove.jpg", {100, 100}, {57, 57}, {57, 57}},
    {"owl_glasses.jpg", {100, 100}, {73, 65}, {65, 65}},
    {"wallpaper.jpg", {180, 350}, {121, 225}, {115, 225}, false},
    {"welcome.jpg", {310, 110}, {185, 65}, {185, 65}},
    {"quill_inkwell.jpg", {112, 105}, {73, 65}, {69, 65}},
    {"flowers.jpg", {80, 73}, {73, 73}, {73, 66}},
};

class EmbeddedPicture : public testing::TestWithParam<PictureCase> {};

TEST_P(EmbeddedPicture, IsABaselineColourJpegThatFitsItsBox) {
  const PictureCase& c = GetParam();
  DecodedJpeg jpeg;
  ASSERT_TRUE(Decode(assets::Find(c.name), jpeg)) << c.name << " is missing or does not decode";
  EXPECT_EQ(FrameMarker(assets::Find(c.name)), 0xC0) << "not a baseline frame";
  EXPECT_EQ(jpeg.size, c.pixels);
  EXPECT_EQ(jpeg.components, 3);
  EXPECT_EQ(jpeg.colour_space, JCS_YCbCr);
  EXPECT_EQ(jpeg.bits_per_sample, 8);
  EXPECT_FALSE(jpeg.progressive);
  EXPECT_FALSE(jpeg.multiple_scans);
  EXPECT_FALSE(jpeg.arithmetic);
  EXPECT_EQ(FitToBox(jpeg.size, c.box), c.drawn);
  if (c.white_ground) {
    const int right = jpeg.size.width - 1;
    const int bottom = jpeg.size.height - 1;
    EXPECT_TRUE(IsWhite(jpeg, 0, 0) && IsWhite(jpeg, right, 0) && IsWhite(jpeg, 0, bottom) &&
                IsWhite(jpeg, right, bottom))
        << "corners are not white";
  }
}

// Where a picture's box is larger at twice the density than the picture itself, the same
// picture at twice its size stands beside it, "NAME@2x.jpg": the same kind of stream, and
// shrunk back with a box filter near the picture (a mean difference under 8 of 255 per
// channel, from the two encodings). No other picture has one.
TEST_P(EmbeddedPicture, HasATwiceAsLargeVariantWhereItsBoxNeedsOneAtTwice) {
  const PictureCase& c = GetParam();
  std::string variant = c.name;
  variant.insert(variant.rfind('.'), "@2x");
  const auto bytes = assets::Find(variant);
  const bool needed = c.drawn.width * 2 > c.pixels.width || c.drawn.height * 2 > c.pixels.height;
  ASSERT_EQ(!bytes.empty(), needed) << variant;
  if (!needed) {
    return;
  }
  DecodedJpeg large;
  DecodedJpeg small;
  ASSERT_TRUE(Decode(bytes, large)) << variant << " does not decode";
  ASSERT_TRUE(Decode(assets::Find(c.name), small));
  EXPECT_EQ(FrameMarker(bytes), 0xC0) << "not a baseline frame";
  EXPECT_EQ(large.components, 3);
  EXPECT_EQ(large.colour_space, JCS_YCbCr);
  EXPECT_FALSE(large.progressive);
  ASSERT_EQ(large.size, (Size{c.pixels.width * 2, c.pixels.height * 2}));
  double difference = 0;
  for (int y = 0; y < small.size.height; ++y) {
    for (int x = 0; x < small.size.width; ++x) {
      for (int ch = 0; ch < 3; ++ch) {
        const int sum = large.At(2 * x, 2 * y, ch) + large.At(2 * x + 1, 2 * y, ch) +
                        large.At(2 * x, 2 * y + 1, ch) + large.At(2 * x + 1, 2 * y + 1, ch);
        difference += std::abs(sum / 4.0 - small.At(x, y, ch));
      }
    }
  }
  EXPECT_LT(difference / (3.0 * small.size.width * small.size.height), 8.0);
}

// The screens tuck the right half of the flower spray, and of its copy turned by 180 degrees,
// under a frame: only the left half may hold flowers.
TEST(Assets, FlowerSprayLeavesItsRightHalfWhite) {
  DecodedJpeg flowers;
  ASSERT_TRUE(Decode(assets::Find("flowers.jpg"), flowers));
  for (int y = 0; y < flowers.size.height; ++y) {
    for (int x = flowers.size.width / 2 + 1; x < flowers.size.width; ++x) {
      ASSERT_TRUE(IsWhite(flowers, x, y)) << "at " << x << ", " << y;
    }
  }
}

// The geese's ragged vignette is white out to the picture's edge: a grey edge (levels 238 to
// 249, as a blur that thins where the drawing ends leaves) shows on the white screen as a faint
// frame. The compression may leave a level or three.
TEST(Assets, GeeseVignetteIsWhiteToTheEdge) {
  DecodedJpeg geese;
  ASSERT_TRUE(Decode(assets::Find("geese.jpg"), geese));
  const int right = geese.size.width - 1;
  const int bottom = geese.size.height - 1;
  std::vector<std::string> grey;
  const auto probe = [&](int x, int y) {
    for (int ch = 0; ch < 3; ++ch) {
      if (geese.At(x, y, ch) < 250) {
        grey.push_back(std::to_string(x) + ", " + std::to_string(y));
        return;
      }
    }
  };
  for (int inset = 0; inset < 2; ++inset) {
    for (int x = 0; x <= right; ++x) {
      probe(x, inset);
      probe(x, bottom - inset);
    }
    for (int y = 0; y <= bottom; ++y) {
      probe(inset, y);
      probe(right - inset, y);
    }
  }
  EXPECT_TRUE(grey.empty()) << grey.size() << " grey edge pixels, the first at " << grey.front();
}

INSTANTIATE_TEST_SUITE_P(Assets, EmbeddedPicture, testing::ValuesIn(kPictures),
                         [](const testing::TestParamInfo<PictureCase>& param_info) {
                           std::string name = param_info.param.name;
                           name = name.substr(0, name.find('.'));
                           std::erase(name, '_');
                           return name;
                         });

TEST(FitToBox, KeepsTheAspectRatioAndCutsToWholePixels) {
  EXPECT_EQ(FitToBox({200, 100}, {50, 50}), (Size{50, 25}));   // wide, limited by width
  EXPECT_EQ(FitToBox({200, 100}, {100, 20}), (Size{40, 20}));  // wide, limited by height
  EXPECT_EQ(FitToBox({100, 300}, {50, 60}), (Size{20, 60}));   // tall, limited by height
  EXPECT_EQ(FitToBox({100, 300}, {10, 60}), (Size{10, 30}));   // tall, limited by width
  EXPECT_EQ(FitToBox({3, 2}, {10, 10}), (Size{10, 6}));        // 6.67 is cut, not rounded
}

TEST(Assets, UnknownNameFindsNothing) {
  EXPECT_TRUE(assets::Find("").empty());
  EXPECT_TRUE(assets::Find("missing.jpg").empty());
  EXPECT_TRUE(assets::Find("GEESE.JPG").empty());
  EXPECT_TRUE(assets::Find("geese").empty());
}

// ---- Seamless tiles

// Mean absolute difference over all channels between rows y1 and y2.
double RowDifference(const DecodedJpeg& jpeg, int y1, int y2) {
  long total = 0;
  for (int x = 0; x < jpeg.size.width; ++x) {
    for (int ch = 0; ch < 3; ++ch) {
      total += std::abs(jpeg.At(x, y1, ch) - jpeg.At(x, y2, ch));
    }
  }
  return static_cast<double>(total) / (jpeg.size.width * 3);
}

// How a pattern steps from its last row back to its first, against the average step between
// neighbouring rows inside it. Where the pattern repeats without a seam, the wrap looks like any
// other step.
struct RowWrap {
  double seam = 0;
  double typical = 0;
  bool Seamless() const { return seam <= 1.5 * typical + 2.0; }
};

RowWrap MeasureRowWrap(const DecodedJpeg& jpeg) {
  const int h = jpeg.size.height;
  RowWrap wrap;
  for (int y = 1; y < h; ++y) {
    wrap.typical += RowDifference(jpeg, y - 1, y);
  }
  wrap.typical /= h - 1;
  wrap.seam = RowDifference(jpeg, h - 1, 0);
  return wrap;
}

void PrintTo(const RowWrap& wrap, std::ostream* os) {
  *os << "seam step " << wrap.seam << ", typical step " << wrap.typical;
}

DecodedJpeg Transposed(const DecodedJpeg& jpeg) {
  DecodedJpeg out = jpeg;
  out.size = {jpeg.size.height, jpeg.size.width};
  for (int y = 0; y < jpeg.size.height; ++y) {
    for (int x = 0; x < jpeg.size.width; ++x) {
      for (int ch = 0; ch < 3; ++ch) {
        out.rgb[(static_cast<std::size_t>(x) * out.size.width + y) * 3 + ch] =
            static_cast<unsigned char>(jpeg.At(x, y, ch));
      }
    }
  }
  return out;
}

TEST(Assets, PlaidTileRepeatsWithoutASeamBothWays) {
  DecodedJpeg plaid;
  ASSERT_TRUE(Decode(assets::Find("plaid.jpg"), plaid));
  const RowWrap rows = MeasureRowWrap(plaid);
  const RowWrap columns = MeasureRowWrap(Transposed(plaid));
  EXPECT_TRUE(rows.Seamless()) << testing::PrintToString(rows);
  EXPECT_TRUE(columns.Seamless()) << testing::PrintToString(columns);
}

TEST(Assets, WallpaperRepeatsWithoutASeamVertically) {
  DecodedJpeg wallpaper;
  ASSERT_TRUE(Decode(assets::Find("wallpaper.jpg"), wallpaper));
  const RowWrap rows = MeasureRowWrap(wallpaper);
  EXPECT_TRUE(rows.Seamless()) << testing::PrintToString(rows);
}

// The measure must tell a pattern that does not wrap: a smooth top-to-bottom gradient.
TEST(Assets, RowWrapRejectsAGradient) {
  DecodedJpeg gradient;
  gradient.size = {16, 64};
  for (int y = 0; y < 64; ++y) {
    gradient.rgb.insert(gradient.rgb.end(), std::size_t{16} * 3, y * 4);
  }
  EXPECT_FALSE(MeasureRowWrap(gradient).Seamless());
}

// ---- Icons

struct Icon {
  Size size;
  std::set<std::uint32_t> colours;
  bool has_transparency = false;
};

// Reads a PNG with cairo and collects its distinct colours (fully transparent pixels as one).
bool ReadIcon(std::span<const unsigned char> bytes, Icon& icon) {
  struct Reader {
    std::span<const unsigned char> rest;
  } reader{bytes};
  cairo_surface_t* surface = cairo_image_surface_create_from_png_stream(
      [](void* closure, unsigned char* data, unsigned int length) {
        auto& r = *static_cast<Reader*>(closure);
        if (r.rest.size() < length) {
          return CAIRO_STATUS_READ_ERROR;
        }
        std::copy_n(r.rest.begin(), length, data);
        r.rest = r.rest.subspan(length);
        return CAIRO_STATUS_SUCCESS;
      },
      &reader);
  const bool ok = cairo_surface_status(surface) == CAIRO_STATUS_SUCCESS;
  if (ok) {
    cairo_surface_flush(surface);
    icon.size = {cairo_image_surface_get_width(surface), cairo_image_surface_get_height(surface)};
    const unsigned char* data = cairo_image_surface_get_data(surface);
    const int stride = cairo_image_surface_get_stride(surface);
    for (int y = 0; y < icon.size.height; ++y) {
      const auto* row =
          reinterpret_cast<const std::uint32_t*>(data + static_cast<std::ptrdiff_t>(y) * stride);
      for (int x = 0; x < icon.size.width; ++x) {
        const std::uint32_t argb = row[x];
        if ((argb >> 24) != 0xFF) {
          icon.has_transparency = true;
        }
        icon.colours.insert((argb >> 24) == 0 ? 0 : argb);
      }
    }
  }
  cairo_surface_destroy(surface);
  return ok;
}

class EmbeddedIcon : public testing::TestWithParam<const char*> {};

TEST_P(EmbeddedIcon, Is32By32InAtMost16ColoursWithTransparency) {
  Icon icon;
  ASSERT_TRUE(ReadIcon(assets::Find(GetParam()), icon)) << GetParam() << " is missing or broken";
  EXPECT_EQ(icon.size, (Size{32, 32}));
  EXPECT_LE(icon.colours.size(), 16U);
  EXPECT_TRUE(icon.has_transparency);
}

// The window icon in its other sizes: square, of its size, with a transparent surround.
TEST(Assets, GlobeInEverySize) {
  for (const int side : {16, 24, 48, 64}) {
    const std::string name = "globe_" + std::to_string(side) + ".png";
    SCOPED_TRACE(name);
    Icon icon;
    ASSERT_TRUE(ReadIcon(assets::Find(name), icon)) << name << " is missing or broken";
    EXPECT_EQ(icon.size, (Size{side, side}));
    EXPECT_TRUE(icon.has_transparency);
  }
}

INSTANTIATE_TEST_SUITE_P(Assets, EmbeddedIcon, testing::Values("book.png", "globe.png"),
                         [](const testing::TestParamInfo<const char*>& param_info) {
                           std::string name = param_info.param;
                           return name.substr(0, name.find('.'));
                         });

}  // namespace
