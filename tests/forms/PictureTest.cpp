// Picture fitting, JPEG decoding (good and broken streams) and the shared picture cache.

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "forms/Clock.h"
#include "forms/gfx/Jpeg.h"
#include "forms/gfx/PictureCache.h"
#include "forms/gfx/PictureFit.h"
#include "tests/forms/Harness.h"

namespace {

using forms::Size;

TEST(FitPicture, KeepsTheAspectRatioAndCutsToWholePixels) {
  const struct {
    Size picture, box, drawn;
  } cases[] = {
      {{596, 563}, {177, 193}, {177, 167}},  // wide: width bound
      {{696, 478}, {193, 137}, {193, 132}},  // wide: 132.5 is cut, not rounded
      {{112, 105}, {73, 65}, {69, 65}},      // wide, but the height binds
      {{486, 640}, {121, 113}, {85, 113}},   // tall: height bound
      {{180, 350}, {121, 225}, {115, 225}},  // tall
      {{100, 300}, {50, 300}, {50, 150}},    // tall, but the width binds
      {{100, 100}, {65, 57}, {57, 57}},      // square starts from the height
      {{100, 100}, {57, 65}, {57, 57}},      // square, the width binds
      {{72, 72}, {89, 89}, {89, 89}},        // enlarged
      {{0, 10}, {10, 10}, {0, 0}},           // no picture
  };
  for (const auto& c : cases) {
    EXPECT_EQ(forms::FitPicture(c.picture, c.box), c.drawn)
        << c.picture.width << " x " << c.picture.height << " in " << c.box.width << " x "
        << c.box.height;
  }
}

TEST(ReducedEighths, DecodesAtTheSmallestSizeThatStillCoversTheDrawnOne) {
  const struct {
    Size picture, drawn;
    int eighths = 8;
  } cases[] = {
      {{596, 563}, {177, 167}, 3},  // the title screen's photograph: 224 x 212
      {{696, 478}, {193, 132}, 3},  // the feather: 261 x 180
      {{120, 100}, {73, 60}, 5},    // the bookworm: 75 x 63
      {{486, 640}, {85, 113}, 2},   // the scales: 122 x 160
      {{100, 100}, {63, 63}, 5},    // 62.5 pixels, which libjpeg rounds up to 63
      {{100, 100}, {64, 64}, 6},   {{100, 100}, {89, 89}, 8},  {{72, 72}, {89, 89}, 8},  // enlarged
      {{800, 800}, {100, 100}, 1}, {{800, 600}, {100, 76}, 2},  // wide enough at 1/8, not high
                                                                // enough
  };
  for (const auto& c : cases) {
    EXPECT_EQ(forms::ReducedEighths(c.picture, c.drawn), c.eighths)
        << c.picture.width << " x " << c.picture.height;
  }
}

bool Near(forms::Color a, forms::Color b) {
  constexpr int kTolerance = 24;  // JPEG is lossy
  return std::abs(a.r - b.r) <= kTolerance && std::abs(a.g - b.g) <= kTolerance &&
         std::abs(a.b - b.b) <= kTolerance;
}

constexpr forms::Color kSampleRed{220, 30, 30};
constexpr forms::Color kSampleBlue{30, 60, 220};

forms::Color SurfacePixel(cairo_surface_t* surface, int x, int y) {
  cairo_surface_flush(surface);
  const unsigned char* row =
      cairo_image_surface_get_data(surface) +
      static_cast<std::ptrdiff_t>(y) * cairo_image_surface_get_stride(surface);
  const auto pixel = reinterpret_cast<const std::uint32_t*>(row)[x];
  return {static_cast<std::uint8_t>(pixel >> 16), static_cast<std::uint8_t>(pixel >> 8),
          static_cast<std::uint8_t>(pixel)};
}

TEST(Jpeg, DecodesAGoodStreamAtFullAndReducedSize) {
  EXPECT_EQ(forms::ReadJpegSize(forms_test::kSampleJpeg), (Size{40, 24}));
  const forms::JpegResult full = forms::DecodeJpeg(forms_test::kSampleJpeg);
  ASSERT_TRUE(full.surface) << full.error;
  EXPECT_EQ(cairo_image_surface_get_width(full.surface.get()), 40);
  EXPECT_EQ(cairo_image_surface_get_height(full.surface.get()), 24);
  EXPECT_TRUE(Near(SurfacePixel(full.surface.get(), 5, 5), kSampleRed));
  EXPECT_TRUE(Near(SurfacePixel(full.surface.get(), 35, 5), kSampleBlue));
  EXPECT_TRUE(Near(SurfacePixel(full.surface.get(), 20, 22), forms::kWhite));

  const forms::JpegResult half = forms::DecodeJpeg(forms_test::kSampleJpeg, 4);
  ASSERT_TRUE(half.surface) << half.error;
  EXPECT_EQ(cairo_image_surface_get_width(half.surface.get()), 20);
  EXPECT_EQ(cairo_image_surface_get_height(half.surface.get()), 12);
}

TEST(Jpeg, BrokenStreamsFailWithoutEndingTheProgram) {
  const std::vector<unsigned char> good(forms_test::kSampleJpeg.begin(),
                                        forms_test::kSampleJpeg.end());
  std::vector<unsigned char> garbled = good;
  for (std::size_t i = garbled.size() / 2; i < garbled.size() - 2; ++i) {
    garbled[i] = 0xFF;
  }
  const struct {
    const char* what;
    std::vector<unsigned char> bytes;
  } cases[] = {
      {"empty", {}},
      {"no JPEG at all", {'h', 'e', 'l', 'l', 'o'}},
      {"header only", {good.begin(), good.begin() + 200}},
      {"truncated in the scan", {good.begin(), good.end() - 120}},
      {"garbled scan", garbled},
  };
  for (const auto& c : cases) {
    const forms::JpegResult result = forms::DecodeJpeg(c.bytes);
    EXPECT_FALSE(result.surface) << c.what;
    EXPECT_FALSE(result.error.empty()) << c.what;
  }
  EXPECT_FALSE(forms::ReadJpegSize(cases[1].bytes).has_value());
}

// Pictures on a white panel: the sample, the sample turned, a missing one and a broken one.
class Pictures : public forms::Form {
 public:
  static const forms::FormSpec<Pictures> kForm;
  static const forms::Node<Pictures> kLayout[];
};
inline constexpr forms::FormSpec<Pictures> Pictures::kForm = {.client_size = {200, 140},
                                                              .color = forms::kWhite};
inline constexpr forms::Node<Pictures> Pictures::kLayout[] = {
    {.kind = forms::Kind::Image,
     .name = "Plain",
     .bounds = {0, 0, 80, 60},
     .picture = "sample.jpg"},
    {.kind = forms::Kind::Image,
     .name = "Turned",
     .bounds = {100, 0, 80, 60},
     .picture = "sample.jpg",
     .turned = true},
    {.kind = forms::Kind::Image,
     .name = "Missing",
     .bounds = {0, 70, 80, 60},
     .picture = "missing.jpg"},
    {.kind = forms::Kind::Image,
     .name = "Broken",
     .bounds = {100, 70, 80, 60},
     .picture = "broken.jpg"},
};

TEST(Pictures, AreDrawnAtTheTopLeftOncePerAssetAndBrokenOnesPaintNothing) {
  forms_test::Harness h;
  const std::vector<unsigned char> broken(forms_test::kSampleJpeg.begin(),
                                          forms_test::kSampleJpeg.end() - 120);
  h.app.SetPictureSource([&broken](std::string_view name) {
    if (name == "sample.jpg") {
      return std::span<const unsigned char>(forms_test::kSampleJpeg);
    }
    if (name == "broken.jpg") {
      return std::span<const unsigned char>(broken);
    }
    return std::span<const unsigned char>();
  });
  auto* first = forms::Create<Pictures>(h.app);
  auto* second = forms::Create<Pictures>(h.app);
  first->Show();
  second->Show();
  h.driver.RunScript();
  const struct {
    forms::Point at;
    forms::Color expected;
  } probes[] = {
      {{5, 5}, kSampleRed},                                 // drawn 80 x 48 from the top-left ...
      {{75, 5}, kSampleBlue},    {{5, 44}, forms::kWhite},  // ... its white band at the bottom
      {{105, 5}, forms::kWhite},  // turned: the band on top, the colours swapped
      {{105, 30}, kSampleBlue},  {{175, 30}, kSampleRed},
  };
  for (const auto& probe : probes) {
    EXPECT_TRUE(Near(h.driver.Pixel(*second, probe.at), probe.expected))
        << "at " << probe.at.x << ", " << probe.at.y;
  }
  // Below the drawn height, and where a picture is missing or broken, the panel shows.
  for (const forms::Point at :
       {forms::Point{5, 52}, forms::Point{40, 100}, forms::Point{140, 100}}) {
    EXPECT_EQ(h.driver.Pixel(*second, at), forms::kWhite) << at.x << ", " << at.y;
  }
  // One decode for the sample and one failed one for the broken picture, shared by both
  // forms; one scaled copy per turn.
  EXPECT_EQ(h.app.Pictures().Decodes(), 2);
  EXPECT_EQ(h.app.Pictures().Scalings(), 2);
  // The loop gave the decode back once the copies were made, and the copies once they had
  // not been drawn for a while: drawing one now makes it again.
  EXPECT_FALSE(h.app.Pictures().ReleaseDecoded());
  h.driver.Advance(forms::PictureCache::kKeepUndrawn);
  h.driver.Then([] {});
  h.driver.RunScript();
  ASSERT_NE(h.app.Pictures().Drawn("sample.jpg", {80, 60}, false), nullptr);
  EXPECT_EQ(h.app.Pictures().Scalings(), 3);
}

bool SamePixels(cairo_surface_t* a, cairo_surface_t* b) {
  const int width = cairo_image_surface_get_width(a);
  const int height = cairo_image_surface_get_height(a);
  if (width != cairo_image_surface_get_width(b) || height != cairo_image_surface_get_height(b)) {
    return false;
  }
  const auto row = [](cairo_surface_t* s, int y) {
    return cairo_image_surface_get_data(s) +
           static_cast<std::ptrdiff_t>(y) * cairo_image_surface_get_stride(s);
  };
  for (int y = 0; y < height; ++y) {
    if (std::memcmp(row(a, y), row(b, y), static_cast<std::size_t>(width) * 4) != 0) {
      return false;
    }
  }
  return true;
}

// A decode serves the copies of one paint turn and is then given back; the copies stay, and a
// size asked for later (another box, another scale) is decoded again, to the same pixels as
// a first decode gives.
TEST(Pictures, AreDecodedAgainAfterTheDecodeIsGivenBack) {
  const auto sample = [](std::string_view) {
    return std::span<const unsigned char>(forms_test::kSampleJpeg);
  };
  forms::PictureCache cache;
  cache.SetSource(sample);
  EXPECT_FALSE(cache.ReleaseDecoded());
  cairo_surface_t* plain = cache.Drawn("sample.jpg", {40, 40}, false);
  ASSERT_NE(plain, nullptr);
  ASSERT_NE(cache.Drawn("sample.jpg", {40, 40}, true), nullptr);
  EXPECT_EQ(cache.Decodes(), 1);  // both copies from one decode
  EXPECT_TRUE(cache.ReleaseDecoded());
  EXPECT_FALSE(cache.ReleaseDecoded());

  EXPECT_EQ(cache.Drawn("sample.jpg", {40, 40}, false), plain);  // the kept copy
  EXPECT_EQ(cache.Decodes(), 1);
  for (const double scale : {1.0, 1.5, 2.0}) {
    SCOPED_TRACE(scale);
    cairo_surface_t* again = cache.Drawn("sample.jpg", {30, 30}, false, scale);
    forms::PictureCache fresh;
    fresh.SetSource(sample);
    cairo_surface_t* first = fresh.Drawn("sample.jpg", {30, 30}, false, scale);
    ASSERT_NE(again, nullptr);
    ASSERT_NE(first, nullptr);
    EXPECT_TRUE(SamePixels(again, first));
    cache.ReleaseDecoded();
  }
  EXPECT_EQ(cache.Decodes(), 4);
}

// A copy drawn again and again is kept; one not drawn for kKeepUndrawn is given back, and
// drawing it later makes it again, with the same pixels.
TEST(Pictures, ACopyNotDrawnForAWhileIsGivenBackAndMadeAgain) {
  const auto sample = [](std::string_view) {
    return std::span<const unsigned char>(forms_test::kSampleJpeg);
  };
  constexpr forms::Millis kKeep = forms::PictureCache::kKeepUndrawn;
  forms::ManualClock clock;
  forms::PictureCache cache([&clock] { return clock.Now(); });
  cache.SetSource(sample);
  EXPECT_FALSE(cache.ReleaseUndrawn());
  cairo_surface_t* copy = cache.Drawn("sample.jpg", {40, 40}, false);
  ASSERT_NE(copy, nullptr);
  clock.Advance(kKeep - 1);
  EXPECT_FALSE(cache.ReleaseUndrawn());
  EXPECT_EQ(cache.Drawn("sample.jpg", {40, 40}, false), copy);  // drawn again: kept longer
  clock.Advance(kKeep - 1);
  EXPECT_FALSE(cache.ReleaseUndrawn());
  clock.Advance(1);
  EXPECT_TRUE(cache.ReleaseUndrawn());
  EXPECT_FALSE(cache.ReleaseUndrawn());
  EXPECT_EQ(cache.Scalings(), 1);

  cairo_surface_t* again = cache.Drawn("sample.jpg", {40, 40}, false);
  forms::PictureCache fresh;
  fresh.SetSource(sample);
  ASSERT_NE(again, nullptr);
  EXPECT_TRUE(SamePixels(again, fresh.Drawn("sample.jpg", {40, 40}, false)));
  EXPECT_EQ(cache.Scalings(), 2);
}

// At a scale the fit is computed in layout pixels and then scaled; where that is beyond the
// picture's own size its twice-as-large variant is the source, and a broken variant leaves
// the picture itself as the source.
TEST(Pictures, AtAScaleTheLargerVariantIsTheSourceWhereThePictureIsTooSmall) {
  const std::vector<unsigned char> broken(forms_test::kSampleJpeg.begin(),
                                          forms_test::kSampleJpeg.end() - 120);
  for (const bool variant_broken : {false, true}) {
    SCOPED_TRACE(variant_broken ? "broken variant" : "good variant");
    std::vector<std::string> asked;
    forms::PictureCache cache;
    cache.SetSource([&](std::string_view name) {
      asked.emplace_back(name);
      if (name == "sample@2x.jpg" && variant_broken) {
        return std::span<const unsigned char>(broken);
      }
      return std::span<const unsigned char>(forms_test::kSampleJpeg);
    });
    // 40 x 24 in a 20 x 20 box: 20 x 12, which at 1.5 is 30 x 18, within the picture.
    cairo_surface_t* small = cache.Drawn("sample.jpg", {20, 20}, false, 1.5);
    ASSERT_NE(small, nullptr);
    EXPECT_EQ(cairo_image_surface_get_width(small), 30);
    EXPECT_EQ(cairo_image_surface_get_height(small), 18);
    EXPECT_EQ(asked, std::vector<std::string>{"sample.jpg"});
    // 40 x 24 at 2 is 80 x 48, beyond it.
    cairo_surface_t* large = cache.Drawn("sample.jpg", {40, 40}, false, 2.0);
    ASSERT_NE(large, nullptr);
    EXPECT_EQ(cairo_image_surface_get_width(large), 80);
    EXPECT_EQ(cairo_image_surface_get_height(large), 48);
    EXPECT_EQ(asked, (std::vector<std::string>{"sample.jpg", "sample@2x.jpg"}));
    EXPECT_EQ(cache.Decodes(), variant_broken ? 3 : 2);
  }
}

}  // namespace
