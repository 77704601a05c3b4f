// The Windows backend's windows on a desktop: under wine on an X server of the test's own
// (scripts/windows/wine-on-xvfb.sh). Wine runs at 96 dpi on one monitor only, so a move to
// a monitor of another density is told to the window as Windows tells it, by WM_DPICHANGED
// with the density and the rectangle Windows suggests.

#include <gtest/gtest.h>

#include "forms/win32/Windows.h"

#include <cstdint>
#include <memory>
#include <string>

#include "forms/Application.h"
#include "forms/Clock.h"
#include "forms/gfx/DeviceScale.h"
#include "forms/layout/Layout.h"
#include "forms/win32/Win32Display.h"
#include "forms/win32/Win32Window.h"

namespace {

using forms::Kind;
constexpr forms::Color kGreen{0, 160, 0};

// A green square on white, its edges where each scale puts them.
class Patch : public forms::Form {
 public:
  static const forms::FormSpec<Patch> kForm;
  static const forms::Node<Patch> kLayout[];
};
inline constexpr forms::FormSpec<Patch> Patch::kForm = {.client_size = {120, 60},
                                                        .color = forms::kWhite};
inline constexpr forms::Node<Patch> Patch::kLayout[] = {
    {.kind = Kind::Panel, .name = "Patch", .bounds = {20, 20, 20, 20}, .color = kGreen},
};

forms::Color SurfacePixel(forms::NativeWindow& window, int x, int y) {
  cairo_surface_t* surface = window.Surface();
  cairo_surface_flush(surface);
  const unsigned char* row =
      cairo_image_surface_get_data(surface) +
      static_cast<std::ptrdiff_t>(y) * cairo_image_surface_get_stride(surface);
  const std::uint32_t pixel = reinterpret_cast<const std::uint32_t*>(row)[x];
  return {static_cast<std::uint8_t>(pixel >> 16), static_cast<std::uint8_t>(pixel >> 8),
          static_cast<std::uint8_t>(pixel)};
}

forms::Color ScreenPixel(HWND window, int x, int y) {
  HDC screen = GetDC(window);
  const COLORREF pixel = GetPixel(screen, x, y);
  ReleaseDC(window, screen);
  return {GetRValue(pixel), GetGValue(pixel), GetBValue(pixel)};
}

class Win32WindowTest : public testing::Test {
 protected:
  void SetUp() override {
    std::string error;
    display_ = forms::Win32Display::Open(clock_, error);
    ASSERT_NE(display_, nullptr) << error;
    app_ = std::make_unique<forms::Application>(*display_);
    form_ = forms::Create<Patch>(*app_);
    form_->Show();
  }

  HWND Handle() const { return static_cast<forms::Win32Window*>(form_->Window())->Handle(); }

  // What Windows sends when the window has moved onto a monitor of `dpi`, suggesting that the
  // window's top-left goes to `top_left`.
  void MoveToMonitorOf(UINT dpi, POINT top_left) const {
    RECT suggested;
    GetWindowRect(Handle(), &suggested);
    OffsetRect(&suggested, top_left.x - suggested.left, top_left.y - suggested.top);
    SendMessageW(Handle(), WM_DPICHANGED, MAKEWPARAM(dpi, dpi),
                 reinterpret_cast<LPARAM>(&suggested));
  }

  SIZE ClientSize() const {
    RECT client;
    GetClientRect(Handle(), &client);
    return {client.right, client.bottom};
  }

  forms::SystemClock clock_;
  std::unique_ptr<forms::Win32Display> display_;
  std::unique_ptr<forms::Application> app_;
  Patch* form_ = nullptr;
};

// In quarter steps, as Xft.dpi on Linux: the client area takes the layout's size at the new
// scale, the square is drawn at it (its edges probed on both sides, in the surface and on the
// screen), and the window's top-left goes where Windows suggests. Back on a 96-dpi monitor it
// is as it was.
TEST_F(Win32WindowTest, MovedToAMonitorOfAnotherDensityItRedrawsAtItsScale) {
  const struct {
    UINT dpi;
    double scale;
    int green_from, green_to;  // device pixels
  } cases[] = {
      {192, 2.0, 40, 79},   // 200 %
      {120, 1.25, 25, 49},  // 125 %
      {100, 1.0, 20, 39},   // between steps: the nearest
      {96, 1.0, 20, 39},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE("dpi " + std::to_string(c.dpi));
    MoveToMonitorOf(c.dpi, {50, 40});
    EXPECT_EQ(form_->Scale(), c.scale);
    const SIZE client = ClientSize();
    EXPECT_EQ(client.cx, forms::ToDevice(120, c.scale));
    EXPECT_EQ(client.cy, forms::ToDevice(60, c.scale));
    RECT frame;
    GetWindowRect(Handle(), &frame);
    EXPECT_EQ(frame.left, 50);
    EXPECT_EQ(frame.top, 40);
    forms::NativeWindow& window = *form_->Window();
    const int y = (c.green_from + c.green_to) / 2;
    EXPECT_EQ(SurfacePixel(window, c.green_from - 1, y), forms::kWhite);
    EXPECT_EQ(SurfacePixel(window, c.green_from, y), kGreen);
    EXPECT_EQ(SurfacePixel(window, c.green_to, y), kGreen);
    EXPECT_EQ(SurfacePixel(window, c.green_to + 1, y), forms::kWhite);
    EXPECT_EQ(ScreenPixel(Handle(), c.green_from, y), kGreen);
    EXPECT_EQ(ScreenPixel(Handle(), c.green_to + 1, y), forms::kWhite);
  }
}

}  // namespace
