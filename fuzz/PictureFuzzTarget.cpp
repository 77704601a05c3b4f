// Arbitrary bytes taken as a picture. Whatever the bytes, the header reader, the decoder at
// every reduction, the fit rule and the picture cache must not crash, leak or hang, and what
// they answer must agree: a decoded picture has the size its header gives, reduced as libjpeg
// rounds, and a picture is drawn at the fitted size, inside its box.
//
// The last 16 bytes of the input also give a picture size and a box for the fit rule alone
// (four 32-bit integers, any sign). libjpeg ignores bytes after the end of the stream, so a
// valid picture stays valid with them appended.

#include <cairo.h>

#include <array>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <span>
#include <string_view>

#include "forms/gfx/Jpeg.h"
#include "forms/gfx/PictureCache.h"
#include "forms/gfx/PictureFit.h"

namespace {

using forms::Size;

void Require(bool holds, const char* what) {
  if (holds) {
    return;
  }
  std::fprintf(stderr, "picture fuzz target: %s\n", what);
  std::abort();
}

// Every box a screen draws a picture into, and a degenerate one.
constexpr std::array<Size, 12> kBoxes = {{{89, 89},
                                          {65, 57},
                                          {57, 57},
                                          {73, 65},
                                          {121, 225},
                                          {73, 73},
                                          {185, 65},
                                          {177, 193},
                                          {193, 137},
                                          {121, 113},
                                          {1, 1},
                                          {0, 0}}};

Size SizeOf(cairo_surface_t* surface) {
  return {cairo_image_surface_get_width(surface), cairo_image_surface_get_height(surface)};
}

// The fit rule from its definition: a picture wider than tall takes the box width and the
// height that gives, cut to a whole pixel, unless that height overflows the box, when it takes
// the box height instead; any other picture starts from the box height the same way.
Size ExpectedFit(Size picture, Size box) {
  if (picture.width <= 0 || picture.height <= 0 || box.width <= 0 || box.height <= 0) {
    return {};
  }
  using Wide = std::int64_t;
  const Size from_width{box.width,
                        static_cast<int>(Wide{box.width} * picture.height / picture.width)};
  const Size from_height{static_cast<int>(Wide{box.height} * picture.width / picture.height),
                         box.height};
  if (picture.width > picture.height) {
    return from_width.height <= box.height ? from_width : from_height;
  }
  return from_height.width <= box.width ? from_height : from_width;
}

void CheckFit(Size picture, Size box) {
  const Size drawn = forms::FitPicture(picture, box);
  const Size expected = ExpectedFit(picture, box);
  if (drawn == expected) {
    return;
  }
  std::fprintf(stderr, "picture %dx%d in box %dx%d: drawn %dx%d, expected %dx%d\n", picture.width,
               picture.height, box.width, box.height, drawn.width, drawn.height, expected.width,
               expected.height);
  Require(false, "the fit rule gives another size");
}

void CheckDecoder(std::span<const unsigned char> bytes, std::optional<Size> header) {
  for (const int eighths : {8, 4, 3, 1}) {
    const forms::JpegResult result = forms::DecodeJpeg(bytes, eighths);
    if (!result.surface) {
      Require(!result.error.empty(), "a failed decode gives no reason");
      continue;
    }
    Require(result.error.empty(), "a successful decode reports an error");
    Require(header.has_value(), "decoded a picture whose header cannot be read");
    Require(cairo_surface_status(result.surface.get()) == CAIRO_STATUS_SUCCESS,
            "decoded surface is in error");
    Require(cairo_image_surface_get_format(result.surface.get()) == CAIRO_FORMAT_RGB24,
            "decoded surface is not RGB24");
    const Size reduced{(header->width * eighths + 7) / 8, (header->height * eighths + 7) / 8};
    Require(SizeOf(result.surface.get()) == reduced, "decoded size differs from the header's");
  }
}

void CheckCache(std::span<const unsigned char> bytes, std::optional<Size> header, Size extra_box) {
  forms::PictureCache cache;
  cache.SetSource([bytes](std::string_view) { return bytes; });
  Require(cache.PictureSize("picture") == header, "the cache reads another size than the header");
  for (const bool turned : {false, true}) {
    for (const Size box : kBoxes) {
      cairo_surface_t* drawn = cache.Drawn("picture", box, turned);
      if (!drawn) {
        continue;
      }
      Require(header.has_value(), "drew a picture whose header cannot be read");
      Require(SizeOf(drawn) == forms::FitPicture(*header, box),
              "drawn at another size than fitted");
    }
    cache.Drawn("picture", extra_box, turned);
  }
}

std::int32_t Int32At(std::span<const unsigned char> bytes, std::size_t at) {
  std::uint32_t value = 0;
  std::memcpy(&value, bytes.data() + at, sizeof value);
  return static_cast<std::int32_t>(value);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::span<const unsigned char> bytes(data, size);
  const std::optional<Size> header = forms::ReadJpegSize(bytes);
  if (header) {
    Require(header->width > 0 && header->height > 0, "header gives an empty size");
  }

  Size random_picture{};
  Size random_box{};
  if (size >= 16) {
    const std::size_t tail = size - 16;
    random_picture = {Int32At(bytes, tail), Int32At(bytes, tail + 4)};
    random_box = {Int32At(bytes, tail + 8), Int32At(bytes, tail + 12)};
  }
  CheckFit(random_picture, random_box);
  for (const Size box : kBoxes) {
    if (header) {
      CheckFit(*header, box);
    }
    CheckFit(random_picture, box);
  }
  if (header) {
    CheckFit(*header, random_box);
  }

  CheckDecoder(bytes, header);
  // Boxes come from layouts, never from outside: keep the random one to a screen's size.
  const Size screen_box{static_cast<int>(static_cast<unsigned>(random_box.width) % 700),
                        static_cast<int>(static_cast<unsigned>(random_box.height) % 500)};
  CheckCache(bytes, header, screen_box);
  return 0;
}
