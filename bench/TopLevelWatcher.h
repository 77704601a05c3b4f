#pragma once
// Watches the top-level windows of an X server from the outside, as a user would see them:
// which are mapped, whether their pixels are painted yet, and clicks into them with XTest.
// Used by the benchmarks to time start-up and to drive the quiz from screen to screen.

#include <X11/Xlib.h>

#include <chrono>
#include <functional>
#include <optional>

namespace bench {

using Deadline = std::chrono::steady_clock::time_point;

struct Area {
  int x = 0;
  int y = 0;
  int width = 0;
  int height = 0;
};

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
  ~TopLevelWatcher();
  TopLevelWatcher(const TopLevelWatcher&) = delete;
  TopLevelWatcher& operator=(const TopLevelWatcher&) = delete;

  using Match = std::function<bool(const TopLevel&)>;

  // The first top-level mapped from now on that matches; none at the deadline.
  std::optional<TopLevel> WaitForNewMapped(const Match& match, Deadline deadline);
  // The top-most mapped top-level that matches, already mapped or mapped before the deadline.
  std::optional<TopLevel> WaitForMapped(const Match& match, Deadline deadline);
  bool WaitForUnmapped(Window window, Deadline deadline);

  // True once at least `min_coloured` pixels of `probe` (window coordinates) are clearly
  // coloured, i.e. neither white, black nor grey: a fill by the server or an unpainted window
  // never passes, a decoded photo does.
  bool WaitUntilPainted(const TopLevel& top_level, Area probe, int min_coloured, Deadline deadline);
  int CountColoured(const TopLevel& top_level, Area probe);

  // Moves the pointer to (x, y) of the window and clicks the first button.
  void Click(const TopLevel& top_level, int x, int y);

 private:
  std::optional<TopLevel> Describe(Window window);
  // Waits for the next event until the deadline; false at the deadline.
  bool NextEvent(XEvent& event, Deadline deadline);

  Display* display_;
};

}  // namespace bench
