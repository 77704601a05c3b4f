#pragma once
// Watches the top-level windows of an X server from the outside, as a user would see them:
// which are mapped, whether their pixels are painted yet, and clicks into them. Used by the
// benchmarks to time start-up and to drive the quiz from screen to screen; the X side is the
// tests' own client (tests/e2e/support/XClient.h).

#include <chrono>
#include <functional>
#include <optional>

#include "forms/gfx/Geometry.h"
#include "tests/e2e/support/XClient.h"

namespace bench {

using Deadline = std::chrono::steady_clock::time_point;

struct TopLevel {
  Window window = None;
  int width = 0;
  int height = 0;
};

class TopLevelWatcher {
 public:
  // Connects to $DISPLAY and starts listening for windows being mapped and unmapped.
  // Throws std::runtime_error without a display.
  TopLevelWatcher();

  using Match = std::function<bool(const TopLevel&)>;

  // The first top-level mapped from now on that matches; none at the deadline.
  std::optional<TopLevel> WaitForNewMapped(const Match& match, Deadline deadline);
  // The top-most mapped top-level that matches, already mapped or mapped before the deadline.
  std::optional<TopLevel> WaitForMapped(const Match& match, Deadline deadline);
  bool WaitForUnmapped(Window window, Deadline deadline);

  // True once at least `min_coloured` pixels of `probe` (window coordinates) are clearly
  // coloured, i.e. neither white, black nor grey: a fill by the server or an unpainted window
  // never passes, a decoded photo does.
  bool WaitUntilPainted(const TopLevel& top_level, forms::Rect probe, int min_coloured,
                        Deadline deadline);
  int CountColoured(const TopLevel& top_level, forms::Rect probe);

  // What the screen shows where the window is (whatever lies on top of it); empty when gone.
  e2e::Image Shot(const TopLevel& top_level);

  // Moves the pointer to (x, y) of the window and clicks the first button.
  void Click(const TopLevel& top_level, int x, int y);

 private:
  std::optional<TopLevel> Describe(Window window);

  e2e::XClient x_;
};

}  // namespace bench
