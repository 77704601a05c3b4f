/*
 * Runs a private Xvfb process and learns from the server itself, through a pipe, which display it
 * took. The constructor launches the server with the pipe's write end and blocks until a number
 * arrives or the wait fails, then builds the display name from it. Killing and destruction act on
 * that same owned process.
 */
#include "tests/e2e/support/Xvfb.h"

#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

#include <array>
#include <chrono>
#include <csignal>
#include <stdexcept>

namespace e2e {
namespace {

constexpr int kStartTimeoutMs = 10000;

// The display number Xvfb writes, followed by a newline, once it accepts connections.
std::string ReadDisplayNumber(int fd) {
  std::string text;
  // One deadline covers all reads, so a number arriving in pieces, such as "9" and then "9\n",
  // does not restart the wait.
  const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(kStartTimeoutMs);
  while (text.find('\n') == std::string::npos) {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
        until - std::chrono::steady_clock::now());
    pollfd readable{fd, POLLIN, 0};
    // The test on the remaining time must come first, since poll takes a negative timeout as "wait
    // for ever".
    if (left.count() <= 0 || poll(&readable, 1, static_cast<int>(left.count())) <= 0) {
      return {};
    }
    char buffer[16];
    const ssize_t got = read(fd, buffer, sizeof buffer);
    if (got <= 0) {
      return {};
    }
    text.append(buffer, static_cast<std::size_t>(got));
  }
  return text.substr(0, text.find('\n'));
}

}  // namespace

Xvfb::Xvfb(int depth, int width, int height, bool tcp) {
  std::array<int, 2> ready{};
  if (pipe(ready.data()) != 0) {
    throw std::runtime_error("pipe failed");
  }
  fcntl(ready[0], F_SETFD, FD_CLOEXEC);
  // The write end stays open across exec: Xvfb writes the display number into it.
  server_ = std::make_unique<Process>(std::vector<std::string>{
      "Xvfb", "-displayfd", std::to_string(ready[1]), "-screen", "0",
      std::to_string(width) + "x" + std::to_string(height) + "x" + std::to_string(depth),
      tcp ? "-listen" : "-nolisten", "tcp", "-noreset"});
  // With this copy of the write end closed, a server that exits early ends the read with 0 bytes
  // instead of using up the whole timeout.
  close(ready[1]);
  const std::string number = ReadDisplayNumber(ready[0]);
  close(ready[0]);
  if (number.empty()) {
    throw std::runtime_error("Xvfb did not start: " + server_->Stderr());
  }
  name_ = ":" + number;
}

Xvfb::~Xvfb() {
  if (server_->Running()) {
    server_->Signal(SIGTERM);
    if (!server_->WaitExit(std::chrono::seconds(3))) {
      server_->SignalGroup(SIGKILL);
    }
  }
}

void Xvfb::Kill() {
  server_->Signal(SIGKILL);
  server_->WaitExit(std::chrono::seconds(3));
}

}  // namespace e2e
