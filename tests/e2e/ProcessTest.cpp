// The test support's child processes: what a test starts ends with it.

#include "tests/e2e/support/Process.h"

#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <string>

#include "tests/e2e/support/Poll.h"

namespace {

using namespace std::chrono_literals;

// Running, or stopped; not gone, and not a zombie that waits for its new parent to reap it.
bool Alive(pid_t pid) {
  std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
  std::string line;
  std::getline(stat, line);
  const std::size_t end_of_name = line.rfind(')');
  return end_of_name != std::string::npos && line.size() > end_of_name + 2 &&
         line[end_of_name + 2] != 'Z';
}

// A daemon that leaves the child's process group and session (as the buses that a bus
// launcher starts do) and one that stays in it: both end with the Process, whether the child
// still runs or has ended by itself.
TEST(Process, StopsWhatTheChildStartedAlsoOutsideItsGroup) {
  struct Case {
    const char* name;
    const char* script;
  };
  // Each daemon prints its own pid, then lets go of the child's output.
  const Case cases[] = {
      {"child still running, daemon in a session of its own",
       "setsid sh -c 'echo $$; exec sleep 300 >/dev/null 2>&1' </dev/null & exec sleep 300"},
      {"child ended, daemon in a session of its own",
       "setsid sh -c 'echo $$; exec sleep 300 >/dev/null 2>&1' </dev/null &"},
      {"child still running, daemon in its group",
       "sh -c 'echo $$; exec sleep 300 >/dev/null 2>&1' </dev/null & exec sleep 300"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    pid_t daemon = 0;
    {
      e2e::Process child({"sh", "-c", c.script});
      ASSERT_TRUE(child.WaitForOutput("\n", 5s)) << child.Stderr();
      daemon = static_cast<pid_t>(std::stol(child.Stdout()));
      ASSERT_TRUE(Alive(daemon));
    }
    EXPECT_TRUE(e2e::PollUntil([&] { return !Alive(daemon); }, 5s)) << "pid " << daemon;
  }
}

}  // namespace
