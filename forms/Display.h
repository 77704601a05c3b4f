#pragma once
// The seam between the form library and a windowing system.
//
// The library paints every shown form into the image surface of its native window and tells
// the window which rectangles changed. The backend puts those pixels on screen and reports
// raw input back through the window's WindowClient. All policy (which form is enabled, what
// a close request does, activation, cursors and hints) stays in the library: a backend only
// creates windows, presents pixels, and reports what the user did.
//
// Implemented by forms/x11 (real windows on Linux), forms/win32 (real windows on Windows) and
// forms/headless (offscreen, for tests).

#include <cairo.h>

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "forms/Clock.h"
#include "forms/Input.h"
#include "forms/gfx/Geometry.h"
#include "forms/gfx/IconImage.h"

namespace forms {

class NativeWindow;

// Pixels a window already shows that moved unchanged within it: `to` now shows what the
// window showed at `to` shifted back by `by`.
struct MovedPixels {
  Rect to;
  Point by;
  friend bool operator==(const MovedPixels&, const MovedPixels&) = default;
};

// Pixels a window shows that are a part of a kept image: an RGB24 image surface whose pixels
// never change once it is made (an opaque label's rendered text, kept while its form shows).
// `to` shows `image` placed with its top-left at `origin`. The same image comes again while it
// lives, so a presenter can send it once and copy from it after.
struct KeptPixels {
  Rect to;
  cairo_surface_t* image = nullptr;
  Point origin;
  friend bool operator==(const KeptPixels&, const KeptPixels&) = default;
};

// What changed in a window's surface since it was last presented, in device pixels, told two
// ways. `damage` is every rectangle whose pixels changed. The same pixels are also `moved`
// (pixels the window already has, each move from the pixels as last presented, no two moves
// touching), `kept` (pixels of kept images, after the moves) and `fresh` (the rest, after
// those), so a presenter that must send every pixel over a link can copy what the window or
// the server already holds and send only what is new. A window that does not take moves
// (NativeWindow::TakesMoves) is given none and no kept pixels, and all of `damage` as fresh.
struct Presentation {
  std::span<const Rect> damage;
  std::span<const MovedPixels> moved;
  std::span<const KeptPixels> kept;
  std::span<const Rect> fresh;
};

// What a native window reports. Points are in the window's surface coordinates, device pixels
// (0, 0 = top-left of the area the library paints, menu bar included).
class WindowClient {
 public:
  virtual void OnPointerMove(Point where) = 0;
  virtual void OnPointerLeave() = 0;
  virtual void OnButton(Point where, bool pressed) = 0;  // the primary button only
  virtual void OnCloseRequest() = 0;                     // window manager, Alt+F4, ...
  virtual void OnFocusIn() = 0;                          // keyboard focus entered the window
  virtual void OnKey(const KeyEvent& key) = 0;           // a key went down or up in the window
  // The window now lies on a monitor of another density, `scale` device pixels per layout
  // pixel (where a backend follows monitors: Windows). A client that redraws at it gives the
  // window its new size (NativeWindow::Resize) and paints it whole; one that keeps its pixels,
  // such as a hint that is gone in a moment, ignores it.
  virtual void OnScaleChange(double /*scale*/) {}

 protected:
  ~WindowClient() = default;
};

enum class WindowKind {
  Normal,  // a top-level form
  Modal,   // a form shown modally over `transient_for`
  Popup,   // a hint: no frame, no focus, placed at `position` relative to `transient_for`
};

struct WindowSpec {
  WindowKind kind = WindowKind::Normal;
  // The form's own title-bar text; forms of the screens leave it empty. Where task bars show
  // only windows' names (X11), a normal window without one is named by the application.
  std::string title;
  Size size;                       // the painted area, menu bar plus client area, in device pixels
  bool title_bar_buttons = false;  // window menu and close button (never minimise/maximise)
  NativeWindow* transient_for = nullptr;  // the form below a modal one; the owner of a popup
  // Top-left of the painted area on the screen, or relative to transient_for for a popup, in
  // device pixels; none: centre on the desktop.
  std::optional<Point> position;
  const IconImage* icon = nullptr;  // the window icon, or none
  // The form's colour, for any part of the window beyond `size` (a window manager may make a
  // fixed-size window larger, to fill the screen).
  Color color;
};

class NativeWindow {
 public:
  virtual ~NativeWindow() = default;  // destroys the native window and its surface

  // The window's pixels, params.size large, CAIRO_FORMAT_RGB24. The library paints it whole
  // before the first Show and afterwards only where it changed, then calls Present with what
  // changed.
  virtual cairo_surface_t* Surface() = 0;
  virtual void Present(const Presentation& changes) = 0;
  // Whether Present reads the moves, kept and fresh pixels: a window whose pixels are kept
  // where they are shown (a server's pixmap) copies the moved and kept ones there. One that
  // puts its damage whole each time reads only `damage`, and is given no moves and no kept
  // pixels, every changed pixel as fresh.
  virtual bool TakesMoves() const { return false; }

  virtual void Show() = 0;      // map it (de-iconify if needed), raise it and give it the focus
  virtual void Hide() = 0;      // unmap it
  virtual void Raise() = 0;     // bring it to the front (and de-iconify) without other change
  virtual void Activate() = 0;  // give it the keyboard focus
  virtual void SetCursor(Cursor cursor) = 0;
  virtual Point Position() const = 0;  // top-left of the painted area on the screen, now (device)
  // A new size of the painted area, device pixels, asked for while the client handles
  // OnScaleChange: the window takes it with a new surface, to be painted whole. Only windows
  // that report a change of scale are asked.
  virtual void Resize(Size /*size*/) {}
};

class Display {
 public:
  virtual ~Display() = default;

  // The application's name and icon, shown by task bars and window switchers.
  virtual void SetApplication(std::string_view title, const IconImage* icon) = 0;

  virtual std::unique_ptr<NativeWindow> CreateWindow(const WindowSpec& params,
                                                     WindowClient& client) = 0;

  // Blocks until input arrives or `deadline` (on TimeSource()) passes, whichever is first,
  // and delivers the input that came to the windows' clients. No deadline: wait for input
  // only.
  virtual void Wait(std::optional<Millis> deadline) = 0;

  virtual const Clock& TimeSource() const = 0;

  // Device pixels per layout pixel (96 dpi), as the desktop's density asks: 1, 1.25, 1.5, ...
  // Window sizes, positions, surfaces, presented rectangles and reported points are in device
  // pixels; the library converts them (DeviceScale.h).
  virtual double Scale() const = 0;
};

}  // namespace forms
