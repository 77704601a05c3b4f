#pragma once
// A private X server for a test: Xvfb on a display number it picks itself (-displayfd), one
// 1280 × 1024 screen of depth 24 (or another depth and size given), no TCP listener unless
// asked for. Tests run in parallel, each on its own.
//
//   e2e::Xvfb xvfb;                       // ready to accept clients when this returns
//   e2e::Process program({path}, {{"DISPLAY", xvfb.Name()}});
//   ...
//   xvfb.Kill();                          // the server dies under its clients
//
// The destructor stops the server if it still runs.

#include <sys/types.h>

#include <memory>
#include <string>

#include "tests/e2e/support/Process.h"

namespace e2e {

class Xvfb {
 public:
  static constexpr int kWidth = 1280;
  static constexpr int kHeight = 1024;

  // A screen of `width` x `height` pixels at `depth` bits; with `tcp` the server also listens
  // on TCP port 6000 + its display number. Throws std::runtime_error if the server does not
  // come up within a few seconds.
  explicit Xvfb(int depth = 24, int width = kWidth, int height = kHeight, bool tcp = false);
  ~Xvfb();
  Xvfb(const Xvfb&) = delete;
  Xvfb& operator=(const Xvfb&) = delete;

  const std::string& Name() const { return name_; }  // ":N", for DISPLAY
  int Number() const { return std::stoi(name_.substr(1)); }
  pid_t Pid() const { return server_->Pid(); }

  // Ends the server at once with SIGKILL, as a crash would, and reaps it.
  void Kill();

 private:
  std::unique_ptr<Process> server_;
  std::string name_;
};

}  // namespace e2e
