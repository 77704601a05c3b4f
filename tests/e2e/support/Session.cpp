/*
 * Builds a session in the order the members are declared: the server must run before anything can
 * connect to it.
 */
#include "tests/e2e/support/Session.h"

#include <utility>

namespace e2e {
namespace {

Process::Environment WithDisplay(Process::Environment environment, const Xvfb& xvfb) {
  // Overwrites a DISPLAY the caller passed, so the program is always pointed at this session's
  // server.
  environment["DISPLAY"] = xvfb.Name();
  return environment;
}

}  // namespace

Session::Session(const std::vector<std::string>& command, Process::Environment environment,
                 std::optional<WindowManager::Kind> manager, std::chrono::milliseconds patience)
    : wm(manager ? std::make_unique<WindowManager>(*manager, xvfb.Name()) : nullptr),
      program(command, WithDisplay(std::move(environment), xvfb)),
      x(std::make_unique<XClient>(xvfb.Name())),
      window(x->WaitForWindow(program.Pid(), patience)) {}

}  // namespace e2e
