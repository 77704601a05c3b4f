#pragma once
// A program on an X server of its own, optionally under a window manager, with the test's X
// client on that server and the program's first viewable window (0 if none came in time):
//
//   e2e::Session session({VERB_QUIZ_PATH}, {}, e2e::WindowManager::Kind::Openbox);
//   ASSERT_NE(session.window, 0U);
//   session.x->SendCloseRequest(session.window);
//
// Members go in reverse order: the client first, then the program, the window manager and
// last the server, so nothing is connected to a server that has gone.

#include <X11/Xlib.h>

#include <chrono>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "tests/e2e/support/Process.h"
#include "tests/e2e/support/WindowManager.h"
#include "tests/e2e/support/XClient.h"
#include "tests/e2e/support/Xvfb.h"

namespace e2e {

// How long a test waits for what a program on the server does by itself.
inline constexpr std::chrono::milliseconds kPatience = std::chrono::seconds(5);

struct Session {
  // `environment` comes on top of DISPLAY, which names the new server.
  Session(const std::vector<std::string>& command, Process::Environment environment,
          std::optional<WindowManager::Kind> manager,
          std::chrono::milliseconds patience = kPatience);

  Xvfb xvfb;
  std::unique_ptr<WindowManager> wm;
  Process program;
  std::unique_ptr<XClient> x;
  ::Window window;
};

}  // namespace e2e
