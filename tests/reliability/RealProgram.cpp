// The screens' headers come before Xlib's, whose macros (None, Status) they would trip on.
#include "forms/Form.h"
#include "forms/gfx/FontSetUp.h"
#include "forms/gfx/Style.h"
#include "screens/ScreenGeometry.h"
#include "screens/Unit1.h"
#include "screens/Unit3.h"
#include "screens/Unit4.h"

// clang-format off
#include "tests/reliability/RealProgram.h"
#include <X11/extensions/XRes.h>
// clang-format on

#include <fstream>
#include <sstream>
#include <stdexcept>

#include "tests/e2e/support/Poll.h"

namespace {

// A screen is known by the size of its window: its client area, below the menu bar where it
// has one.
ScreenKind KindOfSize(forms::Size size) {
  // The match is exact and the first one wins, so the three window sizes must differ; a window
  // even one pixel off is Unknown.
  if (size == screens::WindowSize<TForm1>()) {
    return ScreenKind::Title;
  }
  if (size == screens::WindowSize<TForm3>()) {
    return ScreenKind::Instructions;
  }
  if (size == screens::WindowSize<TForm4>()) {
    return ScreenKind::Question;
  }
  return ScreenKind::Unknown;
}

}  // namespace

forms::Rect ControlRect(ScreenKind screen, std::string_view name) {
  switch (screen) {
    case ScreenKind::Title:
      return screens::InWindow<TForm1>(name);
    case ScreenKind::Instructions:
      return screens::InWindow<TForm3>(name);
    case ScreenKind::Question:
      return screens::InWindow<TForm4>(name);
    case ScreenKind::Unknown:
      break;
  }
  throw std::invalid_argument("no layout for an unknown screen");
}

forms::Rect ExitItemRect() {
  forms::FontSetUp fonts;  // the fonts the program finds on this machine
  return forms::MenuItemRect(fonts, TForm3::kForm.menu.caption);
}

// Members are built in the order of their declaration: xvfb_ must come first, since wm_ and x_
// both take its display name. program_ stays null until Start(), and the methods that read it need
// that call first.
RealProgram::RealProgram()
    : wm_(std::make_unique<e2e::WindowManager>(e2e::WindowManager::Kind::Openbox, xvfb_.Name())),
      x_(std::make_unique<e2e::XClient>(xvfb_.Name())) {}

RealProgram::~RealProgram() {
  program_.reset();  // kills the program if it still runs
  // Closed while the server is still up. The other members then go in reverse order of
  // declaration, wm_ before xvfb_.
  x_.reset();
}

void RealProgram::Start() {
  // Without this the new process would start before the assignment destroyed the old one, and both
  // would have windows on the display.
  program_.reset();
  program_ = std::make_unique<e2e::Process>(std::vector<std::string>{VERB_QUIZ_PATH},
                                            e2e::Process::Environment{{"DISPLAY", xvfb_.Name()}});
}

std::vector<ScreenWindow> RealProgram::Screens() const {
  std::vector<ScreenWindow> screens;
  // While the grab holds, the server handles no other client's requests, so a listed window cannot
  // move or vanish before its attributes are read.
  XGrabServer(x_->Handle());
  for (const ::Window window : x_->ViewableWindowsOf(program_->Pid())) {
    if (x_->Attributes(window).override_redirect) {
      continue;  // a hint
    }
    const forms::Rect area = x_->ClientRect(window);
    screens.push_back({window, KindOfSize({area.width, area.height}), area});
  }
  XUngrabServer(x_->Handle());
  // Xlib buffers requests: the ungrab must reach the server now, or the program would stay frozen.
  x_->Sync();
  return screens;
}

std::optional<ScreenWindow> RealProgram::WaitFor(ScreenKind screen,
                                                 std::chrono::milliseconds timeout) const {
  // The window manager may still move a window it has just framed: wait until the window has
  // stayed in one place for a few polls.
  constexpr int kSteadyPolls = 5;
  std::optional<ScreenWindow> found;
  int steady = 0;
  e2e::PollUntil(
      [&] {
        std::optional<ScreenWindow> now;
        for (const ScreenWindow& candidate : Screens()) {
          if (candidate.screen == screen) {
            now = candidate;
          }
        }
        const bool same = now && found && now->window == found->window && now->area == found->area;
        // Counts polls in a row that agree with the one before. The first sighting gives 0, so
        // five more identical ones are needed; a move or a missing window starts again at 0.
        steady = same ? steady + 1 : 0;
        found = now;
        return steady >= kSteadyPolls;
      },
      timeout, std::chrono::milliseconds(20));
  // After a timeout `found` may hold a window that is still moving, so the count decides.
  return steady >= kSteadyPolls ? found : std::nullopt;
}

// One poll without the screen is enough, so a screen that has not come up yet also counts as gone.
bool RealProgram::WaitUntilGone(ScreenKind screen, std::chrono::milliseconds timeout) const {
  return e2e::PollUntil(
      [&] {
        for (const ScreenWindow& candidate : Screens()) {
          if (candidate.screen == screen) {
            return false;
          }
        }
        return true;
      },
      timeout, std::chrono::milliseconds(20));
}

void RealProgram::Click(const ScreenWindow& target, forms::Point at) const {
  // The area is the one recorded when `target` was read: with its corner at 100, 50, a click at 8,
  // 20 goes to 108, 70 on the root window, even if the window has moved since.
  x_->Click(target.area.x + at.x, target.area.y + at.y);
}

void RealProgram::ClickCentre(const ScreenWindow& target, const forms::Rect& control) const {
  Click(target, screens::Centre(control));
}

std::map<std::string, long> RealProgram::XResources() const {
  std::map<std::string, long> counts;
  const std::vector<::Window> windows = x_->WindowsOf(program_->Pid());
  if (windows.empty()) {
    return counts;
  }
  ::Display* display = x_->Handle();
  int client_count = 0;
  XResClient* clients = nullptr;
  if (!XResQueryClients(display, &client_count, &clients)) {
    return counts;
  }
  for (int i = 0; i < client_count; ++i) {
    // A client's resource ids share its base and differ only in the mask bits. With base 0x400000
    // and mask 0x1fffff, window 0x400003 reduces to 0x400000 and matches, so any one window
    // identifies the program.
    if ((windows.front() & ~clients[i].resource_mask) != clients[i].resource_base) {
      continue;
    }
    int type_count = 0;
    XResType* types = nullptr;
    if (XResQueryClientResources(display, clients[i].resource_base, &type_count, &types)) {
      for (int t = 0; t < type_count; ++t) {
        char* name = XGetAtomName(display, types[t].resource_type);
        counts[name ? name : "?"] = types[t].count;
        XFree(name);
      }
      XFree(types);
    }
  }
  XFree(clients);
  return counts;
}

void RealProgram::KillServer() {
  // Xlib's default handler exits the process when a connection breaks, which would end the test
  // itself. Afterwards x_ is null, so Screens(), Click() and XResources() can no longer be used.
  x_.reset();
  xvfb_.Kill();
}

long RealProgram::StatusKib(const std::string& field) const {
  std::ifstream status("/proc/" + std::to_string(program_->Pid()) + "/status");
  for (std::string line; std::getline(status, line);) {
    // True unless the line begins with `field`. From "VmRSS:    5120 kB" the stream skips the
    // blanks and reads 5120, stopping at the unit.
    if (line.rfind(field, 0) != 0) {
      continue;
    }
    std::istringstream value(line.substr(field.size()));
    long kib = 0;
    value >> kib;
    return kib;
  }
  // Also the result when the file cannot be opened, as after the process has gone.
  return 0;
}
