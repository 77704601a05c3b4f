// Waits for a viewable window of a given WM_CLASS on $DISPLAY, reports how the desktop will
// label it, and asks it to close the way a window manager's close button does.
//   packaging_close_app_window RES_CLASS TIMEOUT_MS
// Prints "res_name=…", "icon_name=…" and "closed" lines; exits 1 if no such window appears.

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <string>
#include <vector>

#include "tests/e2e/support/Poll.h"
#include "tests/e2e/support/XClient.h"

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: %s RES_CLASS TIMEOUT_MS\n", argv[0]);
    return 2;
  }
  const std::string res_class = argv[1];
  const std::chrono::milliseconds timeout(std::atol(argv[2]));
  try {
    const e2e::XClient x("");
    std::vector<Window> found;
    const bool appeared = e2e::PollUntil(
        [&] {
          found = x.ViewableWindowsOfClass(res_class);
          return !found.empty();
        },
        timeout, std::chrono::milliseconds(50));
    if (!appeared) {
      std::fprintf(stderr, "no viewable window of class %s appeared\n", res_class.c_str());
      return 1;
    }
    const Window window = found.front();
    std::printf("res_name=%s\n", x.Class(window).first.c_str());
    std::printf("icon_name=%s\n", x.Text(window, "_NET_WM_ICON_NAME").value_or("").c_str());

    const std::vector<std::string> protocols = x.AtomNames(window, "WM_PROTOCOLS");
    if (std::find(protocols.begin(), protocols.end(), "WM_DELETE_WINDOW") == protocols.end()) {
      std::fprintf(stderr, "the window does not take WM_DELETE_WINDOW\n");
      return 1;
    }
    x.SendCloseRequest(window);
    std::printf("closed\n");
    return 0;
  } catch (const std::exception& error) {
    std::fprintf(stderr, "%s\n", error.what());
    return 2;
  }
}
