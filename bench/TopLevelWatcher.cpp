#include "bench/TopLevelWatcher.h"

#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>
#include <poll.h>

#include <algorithm>
#include <cstdint>
#include <stdexcept>
#include <thread>

namespace bench {
namespace {

// A window may go away between an event and the request that follows it: such errors are
// expected and reported through the request's result instead.
int IgnoreError(Display*, XErrorEvent*) {
  return 0;
}

bool IsColoured(unsigned long red, unsigned long green, unsigned long blue) {
  constexpr unsigned long kMinSpread = 40;
  return std::max({red, green, blue}) - std::min({red, green, blue}) > kMinSpread;
}

unsigned long Channel(unsigned long pixel, unsigned long mask) {
  if (mask == 0) {
    return 0;
  }
  while ((mask & 1) == 0) {
    mask >>= 1;
    pixel >>= 1;
  }
  return (pixel & mask) * 255 / mask;
}

}  // namespace

TopLevelWatcher::TopLevelWatcher() : display_(XOpenDisplay(nullptr)) {
  if (display_ == nullptr) {
    throw std::runtime_error("cannot open the X display (is DISPLAY set?)");
  }
  XSetErrorHandler(IgnoreError);
  XSelectInput(display_, DefaultRootWindow(display_), SubstructureNotifyMask);
  XSync(display_, False);
}

TopLevelWatcher::~TopLevelWatcher() {
  XCloseDisplay(display_);
}

std::optional<TopLevel> TopLevelWatcher::Describe(Window window) {
  XWindowAttributes attributes{};
  if (XGetWindowAttributes(display_, window, &attributes) == 0) {
    return std::nullopt;
  }
  if (attributes.override_redirect || attributes.c_class != InputOutput ||
      attributes.map_state != IsViewable) {
    return std::nullopt;
  }
  return TopLevel{window, attributes.width, attributes.height};
}

bool TopLevelWatcher::NextEvent(XEvent& event, Deadline deadline) {
  for (;;) {
    if (XPending(display_) > 0) {
      XNextEvent(display_, &event);
      return true;
    }
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
        deadline - std::chrono::steady_clock::now());
    if (left.count() <= 0) {
      return false;
    }
    pollfd connection{ConnectionNumber(display_), POLLIN, 0};
    poll(&connection, 1, static_cast<int>(left.count()));
  }
}

std::optional<TopLevel> TopLevelWatcher::WaitForNewMapped(const Match& match, Deadline deadline) {
  XEvent event;
  while (NextEvent(event, deadline)) {
    if (event.type != MapNotify || event.xmap.override_redirect) {
      continue;
    }
    if (auto top_level = Describe(event.xmap.window); top_level && match(*top_level)) {
      return top_level;
    }
  }
  return std::nullopt;
}

std::optional<TopLevel> TopLevelWatcher::WaitForMapped(const Match& match, Deadline deadline) {
  Window root = None;
  Window parent = None;
  Window* children = nullptr;
  unsigned count = 0;
  std::optional<TopLevel> found;
  if (XQueryTree(display_, DefaultRootWindow(display_), &root, &parent, &children, &count) != 0) {
    for (unsigned i = count; i-- > 0 && !found;) {  // top of the stack first
      if (auto top_level = Describe(children[i]); top_level && match(*top_level)) {
        found = top_level;
      }
    }
    XFree(children);
  }
  return found ? found : WaitForNewMapped(match, deadline);
}

bool TopLevelWatcher::WaitForUnmapped(Window window, Deadline deadline) {
  if (!Describe(window)) {
    return true;
  }
  XEvent event;
  while (NextEvent(event, deadline)) {
    if ((event.type == UnmapNotify && event.xunmap.window == window) ||
        (event.type == DestroyNotify && event.xdestroywindow.window == window)) {
      return true;
    }
  }
  return false;
}

int TopLevelWatcher::CountColoured(const TopLevel& top_level, Area probe) {
  const int x = std::clamp(probe.x, 0, top_level.width);
  const int y = std::clamp(probe.y, 0, top_level.height);
  const int width = std::min(probe.width, top_level.width - x);
  const int height = std::min(probe.height, top_level.height - y);
  if (width <= 0 || height <= 0) {
    return 0;
  }
  XImage* image = XGetImage(display_, top_level.window, x, y, static_cast<unsigned>(width),
                            static_cast<unsigned>(height), AllPlanes, ZPixmap);
  if (image == nullptr) {
    return 0;  // unmapped or gone meanwhile
  }
  int coloured = 0;
  for (int row = 0; row < height; ++row) {
    for (int column = 0; column < width; ++column) {
      const unsigned long pixel = XGetPixel(image, column, row);
      coloured += IsColoured(Channel(pixel, image->red_mask), Channel(pixel, image->green_mask),
                             Channel(pixel, image->blue_mask))
                      ? 1
                      : 0;
    }
  }
  XDestroyImage(image);
  return coloured;
}

bool TopLevelWatcher::WaitUntilPainted(const TopLevel& top_level, Area probe, int min_coloured,
                                       Deadline deadline) {
  // Each look is a round trip that the server serves between the program's own requests;
  // a short pause keeps the watcher from competing with what it measures.
  constexpr auto kPause = std::chrono::microseconds(500);
  while (CountColoured(top_level, probe) < min_coloured) {
    if (std::chrono::steady_clock::now() >= deadline) {
      return false;
    }
    std::this_thread::sleep_for(kPause);
  }
  return true;
}

void TopLevelWatcher::Click(const TopLevel& top_level, int x, int y) {
  int root_x = 0;
  int root_y = 0;
  Window child = None;
  XTranslateCoordinates(display_, top_level.window, DefaultRootWindow(display_), x, y, &root_x,
                        &root_y, &child);
  XTestFakeMotionEvent(display_, DefaultScreen(display_), root_x, root_y, CurrentTime);
  XTestFakeButtonEvent(display_, 1, True, CurrentTime);
  XTestFakeButtonEvent(display_, 1, False, CurrentTime);
  XSync(display_, False);
}

}  // namespace bench
