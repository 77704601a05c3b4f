// The floor: the least that a window like the quiz's title screen can cost, built from the
// same pieces (Xlib, cairo, pango, libjpeg) and measured in the same run as the quiz.
//
// A bare window, as anyone would write it with these pieces: one 545 × 378 window, painted
// into a client-side cairo image and blitted with MIT-SHM (plain XPutImage where shared memory
// is missing or --no-shm is given), that shows one bold Cyrillic label and one embedded JPEG,
// decoded in full and drawn scaled with cairo's default filter. Nothing else comes before its
// first frame: no window-manager hints, no round trip to the server that Xlib does not make
// itself. In idle mode a caption inside a clipping box scrolls once that frame is shown.
//
//   bench_floor            present the first frame, then only answer Expose events
//   bench_floor --idle     then also move a caption 5 px every 120 ms, repainting and
//                          presenting only the old and new bounds of the caption inside its box
//   --ticks N              with --idle: exit after N ticks (for instruction counts)
//   --no-shm               present with XPutImage
//   --text-each-tick       lay the caption's text out on every repaint instead of copying
//                          the caption's pixels rendered once (a reference figure: this is
//                          what a library that keeps no picture of a label pays per tick)
//   --scale N              draw everything N times larger (N device pixels per layout pixel,
//                          as the quiz does on a desktop at N x 96 dpi)
//
// Sections: embedded picture, geometry, picture decoding, painting, presenting, event loop.

#include <cstdio>  // before jpeglib.h, which uses FILE without declaring it

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XShm.h>
#include <cairo.h>
#include <jpeglib.h>
#include <pango/pangocairo.h>
#include <poll.h>
#include <sys/ipc.h>
#include <sys/shm.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <csetjmp>
#include <cstdlib>
#include <cstring>
#include <string_view>

// ---- Embedded picture ---------------------------------------------------------------------
// The quiz compiles its pictures into the binary; so does the floor. FLOOR_PICTURE, the path
// of the title screen's photo, is set by bench/CMakeLists.txt.
asm(".pushsection .rodata\n"
    ".balign 16\n"
    "floor_picture_begin:\n"
    ".incbin \"" FLOOR_PICTURE
    "\"\n"
    "floor_picture_end:\n"
    ".popsection\n");
extern "C" const unsigned char floor_picture_begin[];
extern "C" const unsigned char floor_picture_end[];

namespace {

// ---- Geometry -----------------------------------------------------------------------------

struct Box {
  int x, y, width, height;
};

constexpr int kWindowWidth = 545;
constexpr int kWindowHeight = 378;
constexpr Box kTitle{80, 56, 250, 24};
constexpr Box kPicture{360, 8, 177, 167};  // a 596 × 563 photo fitted to a 177 × 193 box
constexpr Box kCaptionBox{208, 216, 329, 153};
constexpr int kCaptionLeft = 8;  // inside the box
constexpr int kCaptionWidth = 321;
constexpr int kCaptionHeight = 65;
constexpr int kStep = 5;
constexpr int kRestartMargin = 5;
constexpr int kTickMillis = 120;

constexpr const char* kTitleText = "Глаголы в русском языке";
constexpr const char* kCaptionText =
    "Программа создана в целях проверки знаний учащихся 5-х классов по теме \"Глаголы\" в "
    "рамках урока русского языка.";

Box Intersect(Box a, Box b) {
  const int left = std::max(a.x, b.x);
  const int top = std::max(a.y, b.y);
  const int right = std::min(a.x + a.width, b.x + b.width);
  const int bottom = std::min(a.y + a.height, b.y + b.height);
  return {left, top, std::max(0, right - left), std::max(0, bottom - top)};
}

Box Union(Box a, Box b) {
  const int left = std::min(a.x, b.x);
  const int top = std::min(a.y, b.y);
  const int right = std::max(a.x + a.width, b.x + b.width);
  const int bottom = std::max(a.y + a.height, b.y + b.height);
  return {left, top, right - left, bottom - top};
}

bool IsEmpty(Box box) {
  return box.width <= 0 || box.height <= 0;
}

[[noreturn]] void Fail(const char* message) {
  std::fprintf(stderr, "bench_floor: %s\n", message);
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
// Returns nullptr for a broken stream.
cairo_surface_t* DecodeJpeg(const unsigned char* data, std::size_t size) {
  jpeg_decompress_struct info{};
  JpegError error{};
  info.err = jpeg_std_error(&error.manager);
  error.manager.error_exit = LeaveDecoder;
  cairo_surface_t* volatile surface = nullptr;
  if (setjmp(error.escape) != 0) {
    jpeg_destroy_decompress(&info);
    if (surface != nullptr) {
      cairo_surface_destroy(surface);
    }
    return nullptr;
  }
  jpeg_create_decompress(&info);
  jpeg_mem_src(&info, data, size);
  jpeg_read_header(&info, TRUE);
  info.out_color_space = JCS_EXT_BGRX;
  jpeg_start_decompress(&info);
  surface = cairo_image_surface_create(CAIRO_FORMAT_RGB24, static_cast<int>(info.output_width),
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

cairo_surface_t* LoadPicture() {
  cairo_surface_t* full = DecodeJpeg(
      floor_picture_begin, static_cast<std::size_t>(floor_picture_end - floor_picture_begin));
  if (full == nullptr) {
    Fail("the embedded picture is not a readable JPEG");
  }
  return full;
}

// Drawn scaled straight into the window's image, once: the first frame is painted only once.
void PaintPicture(cairo_t* cr, cairo_surface_t* picture) {
  cairo_save(cr);
  cairo_translate(cr, kPicture.x, kPicture.y);
  cairo_scale(cr, static_cast<double>(kPicture.width) / cairo_image_surface_get_width(picture),
              static_cast<double>(kPicture.height) / cairo_image_surface_get_height(picture));
  cairo_set_source_surface(cr, picture, 0, 0);
  cairo_paint(cr);
  cairo_restore(cr);
}

// ---- Painting -----------------------------------------------------------------------------

PangoLayout* MakeLayout(cairo_t* cr, const char* text, int pixel_size, int wrap_width) {
  PangoLayout* layout = pango_cairo_create_layout(cr);
  PangoFontDescription* font = pango_font_description_new();
  pango_font_description_set_family(font, "Liberation Sans");
  pango_font_description_set_weight(font, PANGO_WEIGHT_BOLD);
  pango_font_description_set_absolute_size(font, pixel_size * PANGO_SCALE);
  pango_layout_set_font_description(layout, font);
  pango_font_description_free(font);
  if (wrap_width > 0) {
    pango_layout_set_width(layout, wrap_width * PANGO_SCALE);
    pango_layout_set_wrap(layout, PANGO_WRAP_WORD);
  }
  pango_layout_set_text(layout, text, -1);
  return layout;
}

// How the caption gets its pixels on every tick.
enum class CaptionDrawing {
  Cached,    // laid out and rendered once into its own image, then only copied (the floor)
  TextEach,  // its text shown anew by pango on every repaint (for comparison)
};

class Scene {
 public:
  Scene(cairo_surface_t* target, CaptionDrawing drawing, int scale)
      : cr_(cairo_create(target)), drawing_(drawing), scale_(scale) {
    cairo_scale(cr_, scale, scale);  // painted in layout pixels
  }
  ~Scene() {
    if (caption_ != nullptr) {
      cairo_surface_destroy(caption_image_);
      g_object_unref(caption_);
    }
    cairo_destroy(cr_);
  }
  Scene(const Scene&) = delete;
  Scene& operator=(const Scene&) = delete;

  // The first frame: a white window, the label and the picture. Neither the layout nor the
  // full-size picture is needed afterwards.
  void PaintFirstFrame() {
    cairo_set_source_rgb(cr_, 1, 1, 1);
    cairo_paint(cr_);
    PangoLayout* title = MakeLayout(cr_, kTitleText, 19, 0);
    cairo_set_source_rgb(cr_, 0, 128 / 255.0, 0);
    cairo_move_to(cr_, kTitle.x, kTitle.y);
    pango_cairo_show_layout(cr_, title);
    g_object_unref(title);
    cairo_surface_t* picture = LoadPicture();
    PaintPicture(cr_, picture);
    cairo_surface_destroy(picture);
  }

  // One step of the scrolling caption; returns the part of the window that changed. The
  // caption comes into being at the first step, after the first frame.
  // Never inlined: the benchmarks count its calls in instruction profiles.
  [[gnu::noinline]] Box Tick() {
    if (caption_ == nullptr) {
      caption_ = MakeLayout(cr_, kCaptionText, 13, kCaptionWidth);
      caption_image_ = RenderCaption();
    }
    const Box before = CaptionBounds();
    top_ = top_ < -kCaptionHeight ? kCaptionBox.height - kRestartMargin : top_ - kStep;
    const Box damage = Intersect(Union(before, CaptionBounds()), kCaptionBox);
    if (!IsEmpty(damage)) {
      PaintCaptionBox(damage);
    }
    return damage;
  }

 private:
  Box CaptionBounds() const {
    return {kCaptionBox.x + kCaptionLeft, kCaptionBox.y + top_, kCaptionWidth, kCaptionHeight};
  }

  // The caption as it always looks: black text on its opaque white background.
  cairo_surface_t* RenderCaption() {
    cairo_surface_t* image = cairo_image_surface_create(CAIRO_FORMAT_RGB24, kCaptionWidth * scale_,
                                                        kCaptionHeight * scale_);
    cairo_t* cr = cairo_create(image);
    cairo_scale(cr, scale_, scale_);
    cairo_set_source_rgb(cr, 1, 1, 1);
    cairo_paint(cr);
    cairo_set_source_rgb(cr, 0, 0, 0);
    pango_cairo_show_layout(cr, caption_);
    cairo_destroy(cr);
    return image;
  }

  // The white box, then the opaque caption over it, clipped to `damage` and to the box.
  void PaintCaptionBox(Box damage) {
    cairo_save(cr_);
    cairo_rectangle(cr_, damage.x, damage.y, damage.width, damage.height);
    cairo_clip(cr_);
    cairo_set_source_rgb(cr_, 1, 1, 1);
    cairo_paint(cr_);
    const Box caption = CaptionBounds();
    cairo_rectangle(cr_, caption.x, caption.y, caption.width, caption.height);
    if (drawing_ == CaptionDrawing::Cached) {
      cairo_scale(cr_, 1.0 / scale_, 1.0 / scale_);  // the pixels are device pixels already
      cairo_set_source_surface(cr_, caption_image_, caption.x * scale_, caption.y * scale_);
      cairo_fill(cr_);
    } else {
      cairo_fill(cr_);  // still white: the caption's background
      cairo_set_source_rgb(cr_, 0, 0, 0);
      cairo_move_to(cr_, caption.x, caption.y);
      pango_cairo_show_layout(cr_, caption_);
    }
    cairo_restore(cr_);
  }

  cairo_t* cr_;
  CaptionDrawing drawing_;
  int scale_;
  PangoLayout* caption_ = nullptr;
  cairo_surface_t* caption_image_ = nullptr;
  int top_ = kCaptionBox.height - kRestartMargin;
};

// ---- Presenting ---------------------------------------------------------------------------

// The window's pixels live in one buffer shared with the server (MIT-SHM) or, failing that,
// in client memory sent with XPutImage. Cairo paints into the same bytes either way.
class Presenter {
 public:
  // The window's pixels are `scale` times the layout's size; boxes given to Present are in
  // device pixels.
  Presenter(Display* display, Window window, bool allow_shm, int scale)
      : display_(display),
        window_(window),
        gc_(XCreateGC(display, window, 0, nullptr)),
        width_(kWindowWidth * scale),
        height_(kWindowHeight * scale) {
    Visual* visual = DefaultVisual(display, DefaultScreen(display));
    const int depth = DefaultDepth(display, DefaultScreen(display));
    if (depth != 24) {
      Fail("needs a 24-bit TrueColor screen");
    }
    if (allow_shm && XShmQueryExtension(display)) {
      AttachSharedImage(visual, depth);
    }
    if (image_ == nullptr) {
      surface_ = cairo_image_surface_create(CAIRO_FORMAT_RGB24, width_, height_);
      image_ = XCreateImage(display, visual, depth, ZPixmap, 0,
                            reinterpret_cast<char*>(cairo_image_surface_get_data(surface_)), width_,
                            height_, 32, cairo_image_surface_get_stride(surface_));
    }
  }
  ~Presenter() {
    if (shm_.shmaddr != nullptr) {
      XShmDetach(display_, &shm_);
      shmdt(shm_.shmaddr);
    }
    image_->data = nullptr;  // owned by cairo or by the shared segment
    XDestroyImage(image_);
    cairo_surface_destroy(surface_);
    XFreeGC(display_, gc_);
  }
  Presenter(const Presenter&) = delete;
  Presenter& operator=(const Presenter&) = delete;

  cairo_surface_t* Surface() const { return surface_; }
  int CompletionEvent() const { return completion_event_; }

  void Present(Box box) {
    cairo_surface_flush(surface_);
    if (shm_.shmaddr != nullptr) {
      XShmPutImage(display_, window_, gc_, image_, box.x, box.y, box.x, box.y,
                   static_cast<unsigned>(box.width), static_cast<unsigned>(box.height), True);
      busy_ = true;
    } else {
      XPutImage(display_, window_, gc_, image_, box.x, box.y, box.x, box.y,
                static_cast<unsigned>(box.width), static_cast<unsigned>(box.height));
    }
    XFlush(display_);
  }

  void OnCompletion() { busy_ = false; }
  // The server may still be reading the shared buffer: painting must wait for it.
  bool Busy() const { return busy_; }

 private:
  void AttachSharedImage(Visual* visual, int depth) {
    XImage* image = XShmCreateImage(display_, visual, static_cast<unsigned>(depth), ZPixmap,
                                    nullptr, &shm_, width_, height_);
    if (image == nullptr) {
      return;
    }
    const int stride = cairo_format_stride_for_width(CAIRO_FORMAT_RGB24, width_);
    if (image->bytes_per_line != stride) {
      XDestroyImage(image);
      return;
    }
    shm_.shmid = shmget(IPC_PRIVATE, static_cast<std::size_t>(stride) * height_, IPC_CREAT | 0600);
    if (shm_.shmid < 0) {
      XDestroyImage(image);
      return;
    }
    shm_.shmaddr = image->data = static_cast<char*>(shmat(shm_.shmid, nullptr, 0));
    shm_.readOnly = False;
    XShmAttach(display_, &shm_);
    XSync(display_, False);
    shmctl(shm_.shmid, IPC_RMID, nullptr);  // freed once both sides detach
    image_ = image;
    surface_ = cairo_image_surface_create_for_data(reinterpret_cast<unsigned char*>(image->data),
                                                   CAIRO_FORMAT_RGB24, width_, height_, stride);
    completion_event_ = XShmGetEventBase(display_) + ShmCompletion;
  }

  Display* display_;
  Window window_;
  GC gc_;
  int width_;
  int height_;
  XShmSegmentInfo shm_{};
  XImage* image_ = nullptr;
  cairo_surface_t* surface_ = nullptr;
  int completion_event_ = -1;
  bool busy_ = false;
};

// ---- Event loop ---------------------------------------------------------------------------

struct Options {
  bool idle = false;
  long ticks = 0;  // 0: forever
  bool shm = true;
  CaptionDrawing caption = CaptionDrawing::Cached;
  int scale = 1;
};

Options ParseOptions(int argc, char** argv) {
  Options options;
  for (int i = 1; i < argc; ++i) {
    const std::string_view arg = argv[i];
    if (arg == "--idle") {
      options.idle = true;
    } else if (arg == "--no-shm") {
      options.shm = false;
    } else if (arg == "--text-each-tick") {
      options.caption = CaptionDrawing::TextEach;
    } else if (arg == "--ticks" && i + 1 < argc) {
      options.ticks = std::strtol(argv[++i], nullptr, 10);
    } else if (arg == "--scale" && i + 1 < argc) {
      options.scale = static_cast<int>(std::clamp(std::strtol(argv[++i], nullptr, 10), 1L, 4L));
    } else {
      Fail("usage: bench_floor [--idle] [--ticks N] [--no-shm] [--text-each-tick] [--scale N]");
    }
  }
  return options;
}

long NowMillis() {
  using namespace std::chrono;
  return static_cast<long>(
      duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count());
}

Window CreateWindow(Display* display, int scale) {
  XSetWindowAttributes attributes{};
  attributes.background_pixmap = None;  // every pixel comes from the client
  attributes.event_mask = ExposureMask;
  const int screen = DefaultScreen(display);
  const Window window =
      XCreateWindow(display, RootWindow(display, screen), 0, 0, kWindowWidth * scale,
                    kWindowHeight * scale, 0, DefaultDepth(display, screen), InputOutput,
                    DefaultVisual(display, screen), CWBackPixmap | CWEventMask, &attributes);
  return window;
}

void HandleEvent(Display* display, Presenter& presenter) {
  XEvent event;
  XNextEvent(display, &event);
  if (event.type == Expose) {
    const XExposeEvent& expose = event.xexpose;
    presenter.Present({expose.x, expose.y, expose.width, expose.height});
  } else if (event.type == presenter.CompletionEvent()) {
    presenter.OnCompletion();
  }
}

int Run(const Options& options) {
  Display* display = XOpenDisplay(nullptr);
  if (display == nullptr) {
    Fail("cannot open the X display (is DISPLAY set?)");
  }
  const Window window = CreateWindow(display, options.scale);
  int result = 0;
  {
    Presenter presenter(display, window, options.shm, options.scale);
    Scene scene(presenter.Surface(), options.caption, options.scale);
    scene.PaintFirstFrame();  // the whole first frame is ready before the window maps
    XMapWindow(display, window);
    XFlush(display);

    long ticks_done = 0;
    long next_tick = NowMillis() + kTickMillis;
    pollfd connection{ConnectionNumber(display), POLLIN, 0};
    for (;;) {
      if (options.idle && NowMillis() >= next_tick && !presenter.Busy()) {
        const Box damage = scene.Tick();
        if (!IsEmpty(damage)) {
          const int s = options.scale;
          presenter.Present({damage.x * s, damage.y * s, damage.width * s, damage.height * s});
        }
        // On schedule, as the quiz's timers are; a late tick is not made up.
        next_tick += kTickMillis;
        if (const long now = NowMillis(); next_tick <= now) {
          next_tick = now + kTickMillis;
        }
        if (++ticks_done == options.ticks) {
          break;
        }
      }
      // Drain the queue right before sleeping: Xlib may have read events while flushing.
      while (XPending(display) > 0) {
        HandleEvent(display, presenter);
      }
      // Without a tick to wait for, or while the server still reads the buffer, wait for events.
      const bool wait_for_events = !options.idle || presenter.Busy();
      const int timeout =
          wait_for_events ? -1 : static_cast<int>(std::max(0L, next_tick - NowMillis()));
      if (poll(&connection, 1, timeout) < 0 && errno != EINTR) {
        result = 1;
        break;
      }
    }
  }
  XDestroyWindow(display, window);
  XCloseDisplay(display);
  return result;
}

}  // namespace

int main(int argc, char** argv) {
  return Run(ParseOptions(argc, argv));
}
