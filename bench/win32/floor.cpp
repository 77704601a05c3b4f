// The floor on Windows: the least that a window like the quiz's title screen can cost there,
// built from the same pieces as verb-quiz.exe (cairo, pango with its fontconfig font map,
// libjpeg-turbo, all static from the same prefix) and measured in the same run as the quiz.
//
// A bare window, as anyone would write it with these pieces: one window with a 545 × 378
// client area whose pixels are a top-down 32-bit DIB section that cairo paints into, showing
// one bold Cyrillic label and one embedded JPEG, decoded in full and drawn scaled with cairo's
// default filter; WM_PAINT copies the pixels to the window. Nothing else comes before its first
// frame: no icon, no DPI awareness, no application window.
//
//   bench_win32_floor.exe      present the first frame, then only answer WM_PAINT
//
// Sections: embedded picture, picture decoding, painting, the window.

#define UNICODE  // the wide-character names of the Windows headers (IDC_ARROW)
#define WIN32_LEAN_AND_MEAN
#include <windows.h>

#include <cstdio>  // before jpeglib.h, which uses FILE without declaring it

#include <cairo.h>
#include <jpeglib.h>
#include <pango/pangocairo.h>

#include <csetjmp>
#include <cstdlib>

// ---- Embedded picture ---------------------------------------------------------------------
// The quiz compiles its pictures into the program; so does the floor. FLOOR_PICTURE, the path
// of the title screen's photo, is set by bench/win32/CMakeLists.txt.
asm(".section .rdata,\"dr\"\n"
    ".balign 16\n"
    "floor_picture_begin:\n"
    ".incbin \"" FLOOR_PICTURE
    "\"\n"
    "floor_picture_end:\n"
    ".text\n");
extern "C" const unsigned char floor_picture_begin[];
extern "C" const unsigned char floor_picture_end[];

namespace {

constexpr int kWindowWidth = 545;
constexpr int kWindowHeight = 378;
constexpr int kTitleX = 80;
constexpr int kTitleY = 56;
constexpr int kPictureX = 360;  // a 596 × 563 photo fitted to a 177 × 193 box
constexpr int kPictureY = 8;
constexpr int kPictureWidth = 177;
constexpr int kPictureHeight = 167;
constexpr const char* kTitleText = "Глаголы в русском языке";

[[noreturn]] void Fail(const char* message) {
  MessageBoxA(nullptr, message, "bench_win32_floor", MB_OK | MB_ICONERROR);
  std::exit(1);
}

// ---- Picture decoding ---------------------------------------------------------------------

struct JpegError {
  jpeg_error_mgr manager;
  std::jmp_buf escape;
};

void LeaveDecoder(j_common_ptr info) {
  std::longjmp(reinterpret_cast<JpegError*>(info->err)->escape, 1);
}

// Decodes straight into a cairo image: libjpeg-turbo writes BGRX, which is RGB24 in memory.
cairo_surface_t* DecodePicture() {
  jpeg_decompress_struct info{};
  JpegError error{};
  info.err = jpeg_std_error(&error.manager);
  error.manager.error_exit = LeaveDecoder;
  if (setjmp(error.escape) != 0) {
    Fail("the embedded picture is not a readable JPEG");
  }
  jpeg_create_decompress(&info);
  jpeg_mem_src(&info, floor_picture_begin,
               static_cast<unsigned long>(floor_picture_end - floor_picture_begin));
  jpeg_read_header(&info, TRUE);
  info.out_color_space = JCS_EXT_BGRX;
  jpeg_start_decompress(&info);
  cairo_surface_t* surface =
      cairo_image_surface_create(CAIRO_FORMAT_RGB24, static_cast<int>(info.output_width),
                                 static_cast<int>(info.output_height));
  unsigned char* pixels = cairo_image_surface_get_data(surface);
  const int stride = cairo_image_surface_get_stride(surface);
  while (info.output_scanline < info.output_height) {
    JSAMPROW row = pixels + static_cast<std::ptrdiff_t>(info.output_scanline) * stride;
    jpeg_read_scanlines(&info, &row, 1);
  }
  jpeg_finish_decompress(&info);
  jpeg_destroy_decompress(&info);
  cairo_surface_mark_dirty(surface);
  return surface;
}

// ---- Painting -----------------------------------------------------------------------------

// The first frame: a white window, the label and the picture.
void PaintFirstFrame(cairo_surface_t* target) {
  cairo_t* cr = cairo_create(target);
  cairo_set_source_rgb(cr, 1, 1, 1);
  cairo_paint(cr);

  PangoLayout* title = pango_cairo_create_layout(cr);
  PangoFontDescription* font = pango_font_description_new();
  pango_font_description_set_family(font, "Liberation Sans");
  pango_font_description_set_weight(font, PANGO_WEIGHT_BOLD);
  pango_font_description_set_absolute_size(font, 19 * PANGO_SCALE);
  pango_layout_set_font_description(title, font);
  pango_font_description_free(font);
  pango_layout_set_text(title, kTitleText, -1);
  cairo_set_source_rgb(cr, 0, 128 / 255.0, 0);
  cairo_move_to(cr, kTitleX, kTitleY);
  pango_cairo_show_layout(cr, title);
  g_object_unref(title);

  cairo_surface_t* picture = DecodePicture();
  cairo_translate(cr, kPictureX, kPictureY);
  cairo_scale(cr, static_cast<double>(kPictureWidth) / cairo_image_surface_get_width(picture),
              static_cast<double>(kPictureHeight) / cairo_image_surface_get_height(picture));
  cairo_set_source_surface(cr, picture, 0, 0);
  cairo_paint(cr);
  cairo_surface_destroy(picture);
  cairo_destroy(cr);
  cairo_surface_flush(target);
}

// ---- The window ---------------------------------------------------------------------------

// The window's user data is the memory DC that holds the painted frame.
LRESULT CALLBACK Procedure(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
  switch (message) {
    case WM_NCCREATE:
      SetWindowLongPtrW(window, GWLP_USERDATA,
                        reinterpret_cast<LONG_PTR>(
                            reinterpret_cast<const CREATESTRUCTW*>(lparam)->lpCreateParams));
      return DefWindowProcW(window, message, wparam, lparam);
    case WM_PAINT: {
      PAINTSTRUCT paint;
      HDC screen = BeginPaint(window, &paint);
      const RECT& area = paint.rcPaint;
      BitBlt(screen, area.left, area.top, area.right - area.left, area.bottom - area.top,
             reinterpret_cast<HDC>(GetWindowLongPtrW(window, GWLP_USERDATA)), area.left, area.top,
             SRCCOPY);
      EndPaint(window, &paint);
      return 0;
    }
    case WM_ERASEBKGND:
      return 1;
    case WM_DESTROY:
      PostQuitMessage(0);
      return 0;
    default:
      return DefWindowProcW(window, message, wparam, lparam);
  }
}

}  // namespace

int main() {
  _putenv_s("PANGOCAIRO_BACKEND", "fc");  // the quiz's font map
  BITMAPINFO info{};
  info.bmiHeader.biSize = sizeof(info.bmiHeader);
  info.bmiHeader.biWidth = kWindowWidth;
  info.bmiHeader.biHeight = -kWindowHeight;
  info.bmiHeader.biPlanes = 1;
  info.bmiHeader.biBitCount = 32;
  info.bmiHeader.biCompression = BI_RGB;
  void* bits = nullptr;
  HBITMAP bitmap = CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
  if (bitmap == nullptr) {
    Fail("cannot make the frame's bitmap");
  }
  HDC frame_dc = CreateCompatibleDC(nullptr);
  SelectObject(frame_dc, bitmap);
  cairo_surface_t* surface =
      cairo_image_surface_create_for_data(static_cast<unsigned char*>(bits), CAIRO_FORMAT_RGB24,
                                          kWindowWidth, kWindowHeight, kWindowWidth * 4);
  PaintFirstFrame(surface);

  WNDCLASSEXW window_class{};
  window_class.cbSize = sizeof(window_class);
  window_class.lpfnWndProc = &Procedure;
  window_class.hInstance = GetModuleHandleW(nullptr);
  window_class.hCursor = LoadCursorW(nullptr, IDC_ARROW);
  window_class.lpszClassName = L"BenchFloor";
  RegisterClassExW(&window_class);
  const DWORD style = WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU;
  RECT frame{0, 0, kWindowWidth, kWindowHeight};
  AdjustWindowRectEx(&frame, style, FALSE, 0);
  HWND window = CreateWindowExW(0, L"BenchFloor", L"floor", style, CW_USEDEFAULT, CW_USEDEFAULT,
                                frame.right - frame.left, frame.bottom - frame.top, nullptr,
                                nullptr, window_class.hInstance, frame_dc);
  if (window == nullptr) {
    Fail("cannot create a window");
  }
  ShowWindow(window, SW_SHOW);
  MSG message;
  while (GetMessageW(&message, nullptr, 0, 0) > 0) {
    DispatchMessageW(&message);
  }
  cairo_surface_destroy(surface);
  return 0;
}
