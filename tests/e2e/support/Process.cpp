// Child processes with their output captured (Process.h).
//
// Sections: environment, pipes and time; starting and reaping; output; input and signals.

#include "tests/e2e/support/Process.h"

#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>

namespace e2e {
namespace {

using Clock = std::chrono::steady_clock;

// ---- Environment, pipes and time

// Every child carries a marker in its environment, which whatever it starts inherits: also
// the daemons that leave its process group, such as the services a bus activates and the
// buses their launchers start. Stopping the child stops everything that carries its marker.
constexpr std::string_view kMarker = "VERBQUIZ_E2E_PROCESS";

// The pid tells parallel test processes apart, the clock reading the children started by one of
// them.
std::string NewMarker() {
  return std::to_string(getpid()) + "." + std::to_string(Clock::now().time_since_epoch().count());
}

// The processes whose environment holds `entry` (NAME=VALUE), as far as /proc lets us read.
std::vector<pid_t> ProcessesWith(const std::string& entry) {
  const std::string nul(1, '\0');
  // Entries in /proc's environ end with a NUL. With a NUL on both sides only a whole entry
  // matches: A=1 is found neither in A=12 nor in BA=1. The NUL put before the environment below
  // lets its first entry match as well.
  const std::string wanted = nul + entry + nul;
  std::vector<pid_t> found;
  std::error_code error;
  for (const auto& dir : std::filesystem::directory_iterator("/proc", error)) {
    const std::string name = dir.path().filename();
    if (name.find_first_not_of("0123456789") != std::string::npos) {
      continue;
    }
    // A process that has gone or may not be read yields an empty string, which matches nothing.
    std::ifstream file(dir.path() / "environ", std::ios::binary);
    const std::string environment{std::istreambuf_iterator<char>(file), {}};
    if ((nul + environment).find(wanted) != std::string::npos) {
      found.push_back(static_cast<pid_t>(std::stol(name)));
    }
  }
  return found;
}

// Kills every process that carries `entry`, again while killing them lets more appear.
void KillCarriers(const std::string& entry) {
  // A carrier can start another between the scan and its own death, hence the new scan after each
  // pause. Ten rounds bound the wait if some carrier does not go away.
  for (int round = 0; round < 10; ++round) {
    const std::vector<pid_t> carriers = ProcessesWith(entry);
    if (carriers.empty()) {
      return;
    }
    for (const pid_t pid : carriers) {
      kill(pid, SIGKILL);
    }
    usleep(10'000);
  }
}

// Inherited entries named in `changes` are left out first, then those with a value are appended. A
// name mapped to no value is thereby unset for the child.
std::vector<std::string> MergedEnvironment(const Process::Environment& changes) {
  std::vector<std::string> result;
  for (char** entry = environ; *entry != nullptr; ++entry) {
    const std::string_view text(*entry);
    const std::string name(text.substr(0, text.find('=')));
    if (!changes.contains(name)) {
      result.emplace_back(text);
    }
  }
  for (const auto& [name, value] : changes) {
    if (value) {
      result.push_back(name + "=" + *value);
    }
  }
  return result;
}

// The pointers borrow from `strings`, which must stay alive and unchanged while they are used. The
// null at the end is the terminator that argv and envp need.
std::vector<char*> Pointers(std::vector<std::string>& strings) {
  std::vector<char*> result;
  result.reserve(strings.size() + 1);
  for (std::string& s : strings) {
    result.push_back(s.data());
  }
  result.push_back(nullptr);
  return result;
}

std::array<int, 2> MakePipe() {
  std::array<int, 2> ends{};
  // Close-on-exec keeps these ends out of other children. A stray copy of a write end would hold
  // back the end of file that Drain looks for. The copies made by dup2 for the child's standard
  // streams do not carry the flag.
  if (pipe2(ends.data(), O_CLOEXEC) != 0) {
    throw std::runtime_error("pipe failed");
  }
  return ends;
}

// Reads what the pipe holds now; closes it at its end.
void Drain(int& fd, std::string& into) {
  char buffer[4096];
  while (fd >= 0) {
    const ssize_t got = read(fd, buffer, sizeof buffer);
    if (got > 0) {
      into.append(buffer, static_cast<std::size_t>(got));
    } else if (got == 0 || (errno != EAGAIN && errno != EINTR)) {
      close(fd);
      // `fd` refers to the caller's variable: -1 makes poll skip it and the destructor leave it
      // alone.
      fd = -1;
    } else if (errno == EAGAIN) {
      return;
    }
  }
}

int MillisLeft(Clock::time_point until) {
  // Clamped at zero, because poll takes a negative timeout as waiting without limit.
  const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(until - Clock::now());
  return static_cast<int>(std::max<long>(0, left.count()));
}

}  // namespace

// ---- Starting and reaping

Process::Process(const std::vector<std::string>& argv, const Environment& environment) {
  std::signal(SIGPIPE, SIG_IGN);  // a child that is gone must not kill the test on Write
  const auto in = MakePipe();
  const auto out = MakePipe();
  const auto err = MakePipe();

  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, in[0], STDIN_FILENO);
  posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
  posix_spawn_file_actions_adddup2(&actions, err[1], STDERR_FILENO);
  posix_spawnattr_t attributes;
  posix_spawnattr_init(&attributes);
  // Group 0 puts the child in a new group whose id is its own pid, which SignalGroup relies on. An
  // ignored signal stays ignored across exec, so SIGPIPE is set back to its default for the child.
  posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETPGROUP | POSIX_SPAWN_SETSIGDEF);
  posix_spawnattr_setpgroup(&attributes, 0);
  sigset_t defaults;
  sigemptyset(&defaults);
  sigaddset(&defaults, SIGPIPE);
  posix_spawnattr_setsigdefault(&attributes, &defaults);

  std::vector<std::string> args = argv;
  Environment changes = environment;
  const std::string marker = NewMarker();
  // Replaces a marker inherited from the environment, so a nested test process marks its children
  // as its own.
  changes[std::string(kMarker)] = marker;
  marker_ = std::string(kMarker) + "=" + marker;
  std::vector<std::string> env = MergedEnvironment(changes);
  // posix_spawnp returns the error number instead of setting errno, so `failed` itself goes to
  // strerror below.
  const int failed = posix_spawnp(&pid_, args.at(0).c_str(), &actions, &attributes,
                                  Pointers(args).data(), Pointers(env).data());
  posix_spawn_file_actions_destroy(&actions);
  posix_spawnattr_destroy(&attributes);
  // The parent must give up the child's ends: while it held a write end, reading the output would
  // not reach end of file.
  close(in[0]);
  close(out[1]);
  close(err[1]);
  stdin_ = in[1];
  stdout_ = out[0];
  stderr_ = err[0];
  // Drain reads until EAGAIN, so a blocking read end would stall it. The child's write ends are
  // separate and keep blocking.
  fcntl(stdout_, F_SETFL, O_NONBLOCK);
  fcntl(stderr_, F_SETFL, O_NONBLOCK);
  if (failed != 0) {
    pid_ = -1;
    throw std::runtime_error("cannot start " + argv.at(0) + ": " + std::strerror(failed));
  }
  // A pidfd becomes readable when the process ends, so one poll in Pump waits for output and exit
  // together.
  pidfd_ = static_cast<int>(syscall(SYS_pidfd_open, pid_, 0));
}

Process::~Process() {
  // The kill comes first, as Reap blocks until the child has ended.
  if (pid_ > 0 && !status_) {
    SignalGroup(SIGKILL);
    Reap();
  }
  // Also done when the child ended by itself, since what it started may still run.
  if (pid_ > 0) {
    KillCarriers(marker_);
  }
  for (const int fd : {pidfd_, stdin_, stdout_, stderr_}) {
    if (fd >= 0) {
      close(fd);
    }
  }
}

bool Process::Running() {
  Pump(std::chrono::milliseconds(0));
  return !status_;
}

void Process::Reap() {
  int status = 0;
  if (waitpid(pid_, &status, 0) == pid_) {
    // Death by a signal is reported as shells do, 128 plus its number: SIGKILL, 9, gives 137.
    status_ = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  }
}

// ---- Output

bool Process::Pump(std::chrono::milliseconds timeout) {
  // Both streams are emptied on each call, so a child that fills one pipe is not stuck while a
  // test waits for the other. The result is true when output arrived or the exit was noticed.
  const std::size_t before = out_.size() + err_.size();
  std::array<pollfd, 3> fds = {{{stdout_, POLLIN, 0}, {stderr_, POLLIN, 0}, {-1, POLLIN, 0}}};
  if (!status_) {
    // Without a pidfd (old kernels) the child's end is noticed at the next slice.
    fds[2].fd = pidfd_;
    if (pidfd_ < 0) {
      timeout = std::min(timeout, std::chrono::milliseconds(5));
    }
  }
  poll(fds.data(), fds.size(), static_cast<int>(timeout.count()));
  Drain(stdout_, out_);
  Drain(stderr_, err_);
  if (!status_) {
    int status = 0;
    if (waitpid(pid_, &status, WNOHANG) == pid_) {
      status_ = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
      // The child may have written between the first drain and its end; those bytes are still in
      // the pipes.
      Drain(stdout_, out_);
      Drain(stderr_, err_);
      return true;
    }
  }
  return out_.size() + err_.size() != before;
}

std::optional<int> Process::WaitExit(std::chrono::milliseconds timeout) {
  const auto until = Clock::now() + timeout;
  while (!status_) {
    const int left = MillisLeft(until);
    // Pumping before the check for zero gives even a timeout of 0 one look at the child.
    Pump(std::chrono::milliseconds(left));
    if (left == 0) {
      break;
    }
  }
  return status_;
}

bool Process::WaitForOutput(std::string_view text, std::chrono::milliseconds timeout) {
  const auto until = Clock::now() + timeout;
  // The search covers everything collected since the start, so text printed before this call
  // counts at once.
  while (out_.find(text) == std::string::npos) {
    const int left = MillisLeft(until);
    // Exit alone does not end the wait: a descendant may still hold stdout open and print the
    // text. Only once the pipe is closed too can nothing more come.
    if (left == 0 || (status_ && stdout_ < 0)) {
      return false;
    }
    Pump(std::chrono::milliseconds(left));
  }
  return true;
}

const std::string& Process::Stdout() {
  // The returned reference is to the growing buffer, so later calls that pump may add to it; copy
  // it to keep a snapshot.
  Pump(std::chrono::milliseconds(0));
  return out_;
}

const std::string& Process::Stderr() {
  Pump(std::chrono::milliseconds(0));
  return err_;
}

// ---- Input and signals

void Process::Write(std::string_view text) {
  while (!text.empty() && stdin_ >= 0) {
    // A pipe may take only part of the text, so the rest is offered again. This end blocks, so a
    // child that does not read can hold the caller here. Errors other than EINTR, such as EPIPE
    // from a child that is gone, drop the remainder.
    const ssize_t put = write(stdin_, text.data(), text.size());
    if (put < 0) {
      if (errno == EINTR) {
        continue;
      }
      return;
    }
    text.remove_prefix(static_cast<std::size_t>(put));
  }
}

void Process::Signal(int signal) {
  // Once the child is reaped its pid may belong to another process, so no signal is sent then.
  if (pid_ > 0 && !status_) {
    kill(pid_, signal);
  }
}

void Process::SignalGroup(int signal) {
  if (pid_ > 0) {
    // A negative pid addresses the whole process group, including members that outlive the child.
    kill(-pid_, signal);
  }
}

}  // namespace e2e
