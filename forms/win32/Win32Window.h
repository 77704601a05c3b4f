#pragma once
// One native window of the Windows backend: a window of a fixed client size whose pixels are a
// top-down 32-bit DIB section, the same bytes as the CAIRO_FORMAT_RGB24 surface the library
// paints (cairo paints straight into it). Presenting copies the damaged rectangles to the
// window; a WM_PAINT copies what Windows asks for. Messages become the WindowClient's events.

#include "forms/win32/Windows.h"

#include <memory>

#include "forms/Display.h"

namespace forms {

class Win32AccessibleServer;
class Win32Icon;

class Win32Window final : public NativeWindow {
 public:
  // `owner`: the window that owns this one (the application window for a normal one); `dpi`:
  // the density the frame is measured for.
  Win32Window(const WindowSpec& params, WindowClient& client, HWND owner, UINT dpi);
  ~Win32Window() override;
  Win32Window(const Win32Window&) = delete;
  Win32Window& operator=(const Win32Window&) = delete;

  bool Made() const { return window_ != nullptr && surface_ != nullptr; }
  HWND Handle() const { return window_; }
  // Where the display keeps what answers a screen reader's WM_GETOBJECT (none: Windows' own
  // answer), read at each message: the server may come and go while the window lives.
  void SetAccessibleServer(Win32AccessibleServer* const* server) { accessible_server_ = server; }

  cairo_surface_t* Surface() override { return surface_; }
  void Present(const Presentation& changes) override;
  void Show() override;
  void Hide() override;
  void Raise() override;
  void Activate() override;
  void SetCursor(Cursor cursor) override;
  Point Position() const override;
  void Resize(Size size) override;

  // The class every window of this backend is made with.
  static bool RegisterClass(HINSTANCE instance);

 private:
  static LRESULT CALLBACK Procedure(HWND window, UINT message, WPARAM wparam, LPARAM lparam);
  LRESULT Handle(UINT message, WPARAM wparam, LPARAM lparam);
  bool HandleKey(UINT message, WPARAM wparam, LPARAM lparam);
  void MakeSurface();
  void DropSurface();
  void Place(UINT dpi);
  // A move to a monitor of `dpi`: the client redraws at its scale; the window's top-left goes
  // where Windows suggests, and it takes the frame of its new density.
  void ChangeDpi(UINT dpi, const RECT& suggested);
  void Reframe();
  void Paint();
  // A modal window disables the one it is shown over while it is up.
  void SetOwnerEnabled(bool enabled);

  WindowSpec spec_;
  WindowClient& client_;
  HWND owner_;
  HWND window_ = nullptr;
  HDC memory_ = nullptr;
  HBITMAP bitmap_ = nullptr;
  HGDIOBJ old_bitmap_ = nullptr;
  cairo_surface_t* surface_ = nullptr;
  HCURSOR cursor_;
  bool tracking_leave_ = false;
  bool shown_ = false;
  POINT top_left_{};  // of the frame, while a change of density places the window
  std::unique_ptr<Win32Icon> icon_;
  Win32AccessibleServer* const* accessible_server_ = nullptr;
};

}  // namespace forms
