#include "tests/e2e/support/WindowManager.h"

#include <unistd.h>
#include <csignal>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <stdexcept>

#include "tests/e2e/support/Poll.h"
#include "tests/e2e/support/XClient.h"

namespace e2e {
namespace {

// twm's defaults name fonts a bare server may lack, grab the server while a window is moved
// (which stops every other client) and let the user place each new window by hand.
constexpr const char* kTwmConfiguration =
    "NoGrabServer\n"
    "RandomPlacement\n"
    "TitleFont \"fixed\"\nResizeFont \"fixed\"\nMenuFont \"fixed\"\n"
    "IconFont \"fixed\"\nIconManagerFont \"fixed\"\n"
    "Button1 = : title : f.raise\n";

std::vector<std::string> CommandFor(WindowManager::Kind kind, const std::string& config_home) {
  switch (kind) {
    case WindowManager::Kind::Openbox:
      return {"openbox", "--sm-disable"};
    case WindowManager::Kind::Xfwm4:
      return {"dbus-run-session", "--", "xfwm4", "--compositor=off", "--sm-client-disable"};
    case WindowManager::Kind::Twm: {
      const std::string path = config_home + "/twmrc";
      std::ofstream(path) << kTwmConfiguration;
      return {"twm", "-f", path};
    }
    case WindowManager::Kind::Fluxbox:
      return {"fluxbox", "-rc", config_home + "/fluxbox-init"};
  }
  return {};
}

std::string MakeConfigHome() {
  std::string pattern = (std::filesystem::temp_directory_path() / "e2e-wm-XXXXXX").string();
  if (mkdtemp(pattern.data()) == nullptr) {
    throw std::runtime_error("mkdtemp failed");
  }
  return pattern;
}

// xfwm4 writes its default settings through xfconf at its first start in a configuration
// directory, which takes it a second; later starts read them back in a fraction of that. So
// its directory is kept between runs: it holds only those defaults.
std::string SharedXfwm4ConfigHome() {
  const auto path =
      std::filesystem::temp_directory_path() / ("e2e-xfwm4-config-" + std::to_string(getuid()));
  std::filesystem::create_directories(path);
  return path.string();
}

// Announcing itself is not yet being ready: openbox sets its check window early in its
// start-up and drops the map requests that come before the end of it. Ready is when a window
// mapped now gets managed.
bool ManagesNewWindows(const XClient& x) {
  ::Display* display = x.Handle();
  const ::Window trial = XCreateSimpleWindow(display, x.Root(), 0, 0, 1, 1, 0, 0, 0);
  XMapWindow(display, trial);
  x.Sync();
  // Short trials: a manager that is ready takes a few milliseconds, and a dropped request
  // costs no more than one trial.
  const bool managed = PollUntil([&] { return x.WmState(trial).has_value(); }, milliseconds(50));
  XDestroyWindow(display, trial);
  x.Sync();
  return managed;
}

}  // namespace

const char* NameOf(WindowManager::Kind kind) {
  switch (kind) {
    case WindowManager::Kind::Openbox:
      return "openbox";
    case WindowManager::Kind::Xfwm4:
      return "xfwm4";
    case WindowManager::Kind::Twm:
      return "twm";
    case WindowManager::Kind::Fluxbox:
      return "fluxbox";
  }
  return "";
}

WindowManager::WindowManager(Kind kind, const std::string& display)
    : kind_(kind), config_home_(MakeConfigHome()) {
  const std::string settings = kind == Kind::Xfwm4 ? SharedXfwm4ConfigHome() : config_home_;
  Process::Environment environment{{"DISPLAY", display},
                                   {"XDG_CONFIG_HOME", settings},
                                   {"NO_AT_BRIDGE", "1"},
                                   {"GTK_A11Y", "none"}};
  if (kind == Kind::Fluxbox) {
    environment["HOME"] = config_home_;  // where it writes its default settings
  }
  process_ = std::make_unique<Process>(CommandFor(kind, config_home_), environment);
  XClient x(display);
  const bool announces = kind != Kind::Twm;
  const auto ready = [&] {
    return !process_->Running() ||
           ((!announces || x.WindowManagerRunning()) && ManagesNewWindows(x));
  };
  if (!PollUntil(ready, milliseconds(10000)) || !process_->Running()) {
    throw std::runtime_error(std::string(NameOf(kind)) + " did not start: " + process_->Stderr());
  }
}

WindowManager::~WindowManager() {
  process_->SignalGroup(SIGTERM);
  if (!process_->WaitExit(milliseconds(3000))) {
    process_->SignalGroup(SIGKILL);
  }
  process_->SignalGroup(SIGKILL);  // helpers the session bus started
  process_.reset();
  std::error_code ignored;
  std::filesystem::remove_all(config_home_, ignored);
}

}  // namespace e2e
