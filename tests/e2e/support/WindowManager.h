#pragma once
// A window manager on a test's X server, for the checks that depend on one: frames,
// placement, close requests from the keyboard.
//
//   e2e::Xvfb xvfb;
//   e2e::WindowManager wm(e2e::WindowManager::Kind::Openbox, xvfb.Name());
//
// The constructor returns once the manager has announced itself on the root window
// (_NET_SUPPORTING_WM_CHECK) and has managed a trial window, so windows mapped afterwards are
// managed. The user's settings never leak in: openbox gets a fresh, empty configuration
// directory, xfwm4 one kept in the temporary directory that holds only its own defaults
// (writing them takes it a second at its first start). xfwm4 reads its settings over D-Bus,
// so it runs under a private session bus. twm and fluxbox stand for the managers that know
// little of the program's hints: twm keeps no dialog above its owner and announces itself
// nowhere (it is ready once it manages a window); twm and fluxbox both let windows of a fixed
// size be resized. twm gets a configuration of its own (core fonts every server has, no server
// grab, a click on a title bar raises), fluxbox a fresh home. The destructor stops the manager
// and its helpers.

#include <memory>
#include <string>

#include "tests/e2e/support/Process.h"

namespace e2e {

class WindowManager {
 public:
  enum class Kind { Openbox, Xfwm4, Twm, Fluxbox };

  // Throws std::runtime_error if the manager does not come up within a few seconds.
  WindowManager(Kind kind, const std::string& display);
  ~WindowManager();
  WindowManager(const WindowManager&) = delete;
  WindowManager& operator=(const WindowManager&) = delete;

  Kind Which() const { return kind_; }

 private:
  Kind kind_;
  std::string config_home_;
  std::unique_ptr<Process> process_;
};

const char* NameOf(WindowManager::Kind kind);

}  // namespace e2e
