#include "forms/gfx/Jpeg.h"

// clang-format off
#include <cstdio>   // jpeglib.h needs FILE and size_t declared first
#include <jpeglib.h>
// clang-format on

#include <bit>
#include <csetjmp>
#include <cstring>

namespace forms {
namespace {

// libjpeg reports a fatal error through error_exit, which must not return: it jumps back to
// the decode call. Warnings (a truncated or corrupt stream that libjpeg would patch up) are
// failures too; trace messages are dropped. Nothing is printed.
struct ErrorManager {
  jpeg_error_mgr base;
  std::jmp_buf jump;
  char message[JMSG_LENGTH_MAX];
};

[[noreturn]] void ErrorExit(j_common_ptr info) {
  auto* manager = reinterpret_cast<ErrorManager*>(info->err);
  (*info->err->format_message)(info, manager->message);
  std::longjmp(manager->jump, 1);
}

void EmitMessage(j_common_ptr info, int level) {
  if (level < 0) {
    ErrorExit(info);
  }
}

void OutputMessage(j_common_ptr /*info*/) {}

void InstallErrorManager(jpeg_decompress_struct& info, ErrorManager& manager) {
  info.err = jpeg_std_error(&manager.base);
  manager.base.error_exit = ErrorExit;
  manager.base.emit_message = EmitMessage;
  manager.base.output_message = OutputMessage;
  manager.message[0] = '\0';
}

// A header can claim up to 65535 x 65535 pixels in a few bytes, and decoding would allocate
// for all of them before reading any; a picture far larger than a screen is refused instead.
constexpr unsigned long long kMaxPixels = 4096ULL * 4096ULL;

constexpr J_COLOR_SPACE kCairoLayout =
    std::endian::native == std::endian::little ? JCS_EXT_BGRX : JCS_EXT_XRGB;

// The decode proper. Only plain data lives across the setjmp. The surface is created once the
// header is read and handed back through `out` at once, so that when a later error jumps back
// the caller still holds it (and destroys it).
bool Decode(std::span<const unsigned char> bytes, int eighths, cairo_surface_t** out, char* error) {
  jpeg_decompress_struct info{};
  ErrorManager manager{};
  InstallErrorManager(info, manager);
  jpeg_create_decompress(&info);
  if (setjmp(manager.jump)) {
    std::strncpy(error, manager.message, JMSG_LENGTH_MAX);
    jpeg_destroy_decompress(&info);
    return false;
  }
  jpeg_mem_src(&info, bytes.data(), static_cast<unsigned long>(bytes.size()));
  jpeg_read_header(&info, TRUE);
  if (static_cast<unsigned long long>(info.image_width) * info.image_height > kMaxPixels) {
    std::strncpy(error, "picture too large", JMSG_LENGTH_MAX);
    jpeg_destroy_decompress(&info);
    return false;
  }
  info.out_color_space = kCairoLayout;
  info.scale_num = static_cast<unsigned int>(eighths);
  info.scale_denom = 8;
  jpeg_start_decompress(&info);
  *out = cairo_image_surface_create(CAIRO_FORMAT_RGB24, static_cast<int>(info.output_width),
                                    static_cast<int>(info.output_height));
  cairo_surface_flush(*out);
  unsigned char* data = cairo_image_surface_get_data(*out);
  const int stride = cairo_image_surface_get_stride(*out);
  if (!data) {
    std::strncpy(error, "out of memory", JMSG_LENGTH_MAX);
    jpeg_destroy_decompress(&info);
    return false;
  }
  while (info.output_scanline < info.output_height) {
    JSAMPROW row = data + static_cast<std::ptrdiff_t>(info.output_scanline) * stride;
    jpeg_read_scanlines(&info, &row, 1);
  }
  jpeg_finish_decompress(&info);
  jpeg_destroy_decompress(&info);
  cairo_surface_mark_dirty(*out);
  return true;
}

}  // namespace

std::optional<Size> ReadJpegSize(std::span<const unsigned char> bytes) {
  if (bytes.empty()) {
    return std::nullopt;
  }
  jpeg_decompress_struct info{};
  ErrorManager manager{};
  InstallErrorManager(info, manager);
  jpeg_create_decompress(&info);
  if (setjmp(manager.jump)) {
    jpeg_destroy_decompress(&info);
    return std::nullopt;
  }
  jpeg_mem_src(&info, bytes.data(), static_cast<unsigned long>(bytes.size()));
  jpeg_read_header(&info, TRUE);
  const Size size{static_cast<int>(info.image_width), static_cast<int>(info.image_height)};
  jpeg_destroy_decompress(&info);
  return size;
}

JpegResult DecodeJpeg(std::span<const unsigned char> bytes, int eighths) {
  JpegResult result;
  if (bytes.empty()) {
    result.error = "no data";
    return result;
  }
  cairo_surface_t* surface = nullptr;
  char error[JMSG_LENGTH_MAX] = {};
  if (Decode(bytes, eighths, &surface, error)) {
    result.surface.reset(surface);
  } else {
    if (surface) {
      cairo_surface_destroy(surface);
    }
    result.error = error[0] ? error : "decoding failed";
  }
  return result;
}

}  // namespace forms
