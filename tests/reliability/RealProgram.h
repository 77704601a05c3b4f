#pragma once
// The real program on a private X server under openbox, and what the reliability tests need
// around it: its screens told apart by their size, the places of the controls that matter
// (taken from the screens' layout tables), real clicks there, and what the program holds: its
// resident memory and its resources on the X server (X-Resource extension).

#include <X11/Xlib.h>

#include <chrono>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "forms/gfx/Geometry.h"
#include "tests/e2e/support/Process.h"
#include "tests/e2e/support/WindowManager.h"
#include "tests/e2e/support/XClient.h"
#include "tests/e2e/support/Xvfb.h"

enum class ScreenKind { Title, Instructions, Question, Unknown };

struct ScreenWindow {
  ::Window window = 0;
  ScreenKind screen = ScreenKind::Unknown;
  forms::Rect area;  // the painted area (menu bar included) in root coordinates
};

// The rectangle of the control `name` in a screen's painted area, from the screen's layout.
forms::Rect ControlRect(ScreenKind screen, std::string_view name);
// The menu item "Выход" in the instructions screen's painted area.
forms::Rect ExitItemRect();

class RealProgram {
 public:
  RealProgram();  // the server, the window manager and the test's own connection
  ~RealProgram();
  RealProgram(const RealProgram&) = delete;
  RealProgram& operator=(const RealProgram&) = delete;

  void Start();  // starts the program (again, once the last one has ended)
  e2e::Process& Program() { return *program_; }
  e2e::XClient& X() { return *x_; }
  const std::string& DisplayName() const { return xvfb_.Name(); }

  // The program's viewable windows, read with the server grabbed so that the answer is one
  // moment's.
  std::vector<ScreenWindow> Screens() const;
  std::optional<ScreenWindow> WaitFor(ScreenKind screen, std::chrono::milliseconds timeout) const;
  bool WaitUntilGone(ScreenKind screen, std::chrono::milliseconds timeout) const;
  // A click at `at`, in the screen's painted-area coordinates.
  void Click(const ScreenWindow& target, forms::Point at) const;
  void ClickCentre(const ScreenWindow& target, const forms::Rect& control) const;

  // The program's resources on the server by type ("WINDOW", "PIXMAP", "GC", ...).
  std::map<std::string, long> XResources() const;
  // Resident memory now and at its peak, in KiB, from /proc.
  long RssKib() const { return StatusKib("VmRSS:"); }
  long PeakRssKib() const { return StatusKib("VmHWM:"); }

  // Kills the X server under the program (the test's own connection goes first).
  void KillServer();

 private:
  long StatusKib(const std::string& field) const;

  e2e::Xvfb xvfb_;
  std::unique_ptr<e2e::WindowManager> wm_;
  std::unique_ptr<e2e::XClient> x_;
  std::unique_ptr<e2e::Process> program_;
};
