#pragma once
// A child process for end-to-end tests, with its output captured.
//
//   e2e::Process probe({"/path/to/program", "arg"}, {{"DISPLAY", xvfb.Name()}});
//   ASSERT_TRUE(probe.WaitForOutput("ready", 5s));
//   probe.Write("hide\n");
//   EXPECT_EQ(probe.WaitExit(2s), 0);
//   EXPECT_EQ(probe.Stderr(), "");
//
// The child runs in a process group of its own, so that stopping it also stops whatever it
// started (a window manager's helpers). A Process that is destroyed while its child runs
// kills the group with SIGKILL and reaps the child. Then it kills whatever the child started
// that left the group (daemons, the buses a bus launcher starts), found by a marker in their
// environment: a failing test leaves nothing behind.

#include <sys/types.h>

#include <chrono>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace e2e {

class Process {
 public:
  // Environment changes on top of this process's environment: a value sets the variable,
  // nullopt removes it.
  using Environment = std::map<std::string, std::optional<std::string>>;

  // Starts argv[0] (a path, or a name looked up in PATH) with stdin, stdout and stderr on
  // pipes. Throws std::runtime_error when it cannot start.
  explicit Process(const std::vector<std::string>& argv, const Environment& environment = {});
  ~Process();
  Process(const Process&) = delete;
  Process& operator=(const Process&) = delete;

  pid_t Pid() const { return pid_; }
  bool Running();

  // Waits until the child ends and returns its exit status, 128 + the signal number if a
  // signal ended it, or nullopt if it still runs after `timeout`. Output is collected meanwhile.
  std::optional<int> WaitExit(std::chrono::milliseconds timeout);

  // Waits until the standard output holds `text` (anywhere in what came so far).
  bool WaitForOutput(std::string_view text, std::chrono::milliseconds timeout);

  // Everything the child wrote so far.
  const std::string& Stdout();
  const std::string& Stderr();

  void Write(std::string_view text);  // to the child's standard input
  void Signal(int signal);            // to the child alone
  void SignalGroup(int signal);       // to the child and everything it started

 private:
  // Reads what is available within `timeout`; reaps the child if it ended. True if anything
  // changed.
  bool Pump(std::chrono::milliseconds timeout);
  void Reap();

  pid_t pid_ = -1;
  int pidfd_ = -1;
  int stdin_ = -1;
  int stdout_ = -1;
  int stderr_ = -1;
  std::string marker_;  // NAME=VALUE in the environment of the child and its descendants
  std::string out_;
  std::string err_;
  std::optional<int> status_;
};

}  // namespace e2e
