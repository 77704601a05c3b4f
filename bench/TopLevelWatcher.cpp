/*
 * Finds top-level windows through map events or the current window list, then judges them by their
 * pixels on screen. Every wait takes an absolute deadline and works through the one X client set
 * up in the constructor, and events that a wait passes over are not kept for a later one. The
 * `TopLevel` that a wait returns holds the size at that moment; later calls reuse that size but
 * look up the window's position afresh.
 */
#include "bench/TopLevelWatcher.h"

#include <algorithm>
#include <cstdint>
#include <thread>

namespace bench {
namespace {

// Grey, black and white have nearly equal channels, so the spread between the largest and smallest
// tells colour: 0x008000 gives 128 and passes, 0x808080 gives 0, and a spread of exactly 40 still
// fails.
bool IsColoured(std::uint32_t rgb) {
  constexpr std::uint32_t kMinSpread = 40;
  const std::uint32_t red = rgb >> 16 & 0xff;
  const std::uint32_t green = rgb >> 8 & 0xff;
  const std::uint32_t blue = rgb & 0xff;
  return std::max({red, green, blue}) - std::min({red, green, blue}) > kMinSpread;
}

}  // namespace

TopLevelWatcher::TopLevelWatcher() : x_("") {
  x_.WatchTopLevels();
}

std::optional<TopLevel> TopLevelWatcher::Describe(Window window) {
  const XWindowAttributes attributes = x_.Attributes(window);
  // Skips windows that bypass the window manager, such as menus, and input-only ones, which have
  // no pixels.
  if (attributes.override_redirect || attributes.c_class != InputOutput ||
      attributes.map_state != IsViewable) {
    return std::nullopt;
  }
  return TopLevel{window, attributes.width, attributes.height};
}

std::optional<TopLevel> TopLevelWatcher::WaitForNewMapped(const Match& match, Deadline deadline) {
  XEvent event;
  while (x_.NextEvent(event, deadline)) {
    if (event.type != MapNotify || event.xmap.override_redirect) {
      continue;
    }
    // The window may have changed since the event was queued, so its state and size are read
    // again.
    if (auto top_level = Describe(event.xmap.window); top_level && match(*top_level)) {
      return top_level;
    }
  }
  return std::nullopt;
}

std::optional<TopLevel> TopLevelWatcher::WaitForMapped(const Match& match, Deadline deadline) {
  const std::vector<Window> windows = x_.TopLevels();
  for (auto window = windows.rbegin(); window != windows.rend(); ++window) {  // top first
    if (auto top_level = Describe(*window); top_level && match(*top_level)) {
      return top_level;
    }
  }
  return WaitForNewMapped(match, deadline);
}

bool TopLevelWatcher::WaitForUnmapped(Window window, Deadline deadline) {
  // A window that is already unmapped would send no further event, and the wait would last until
  // the deadline.
  if (!Describe(window)) {
    return true;
  }
  XEvent event;
  while (x_.NextEvent(event, deadline)) {
    if ((event.type == UnmapNotify && event.xunmap.window == window) ||
        (event.type == DestroyNotify && event.xdestroywindow.window == window)) {
      return true;
    }
  }
  return false;
}

int TopLevelWatcher::CountColoured(const TopLevel& top_level, forms::Rect probe) {
  const forms::Rect client = x_.ClientRect(top_level.window);
  const int x = std::clamp(probe.x, 0, top_level.width);
  const int y = std::clamp(probe.y, 0, top_level.height);
  // Cuts the probe at the far edge: x 500 and width 100 in a 545-wide window leave 45 columns.
  const int width = std::min(probe.width, top_level.width - x);
  const int height = std::min(probe.height, top_level.height - y);
  if (width <= 0 || height <= 0) {
    return 0;
  }
  const e2e::Image shot = x_.Screenshot({client.x + x, client.y + y, width, height});
  if (shot.Empty()) {
    return 0;  // unmapped or gone meanwhile
  }
  int coloured = 0;
  for (int row = 0; row < height; ++row) {
    for (int column = 0; column < width; ++column) {
      coloured += IsColoured(shot.Pixel(column, row)) ? 1 : 0;
    }
  }
  return coloured;
}

bool TopLevelWatcher::WaitUntilPainted(const TopLevel& top_level, forms::Rect probe,
                                       int min_coloured, Deadline deadline) {
  // Each look is a round trip that the server serves between the program's own requests;
  // a short pause keeps the watcher from competing with what it measures.
  constexpr auto kPause = std::chrono::microseconds(500);
  // Counting comes before the deadline check, so even an expired deadline gets one look.
  while (CountColoured(top_level, probe) < min_coloured) {
    if (std::chrono::steady_clock::now() >= deadline) {
      return false;
    }
    std::this_thread::sleep_for(kPause);
  }
  return true;
}

e2e::Image TopLevelWatcher::Shot(const TopLevel& top_level) {
  const forms::Rect client = x_.ClientRect(top_level.window);
  return x_.Screenshot({client.x, client.y, top_level.width, top_level.height});
}

void TopLevelWatcher::Click(const TopLevel& top_level, int x, int y) {
  const forms::Rect client = x_.ClientRect(top_level.window);
  x_.Click(client.x + x, client.y + y);
}

}  // namespace bench
