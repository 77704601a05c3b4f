// x11_probe_figures: start-up time and idle cost of the X11 probe on a private Xvfb.
//
//   x11_probe_figures [seconds]      (idle measurement time, 20 by default)
//
// Start-up: from spawning the probe to the first screenshot that shows its picture, over a
// few runs. Idle: the CPU time the probe and Xvfb use while the probe's 120 ms timer runs,
// from /proc/<pid>/stat, and the probe's context switches (its wake-ups). Last, how long
// each window manager of the tests takes to be ready.

#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>

#include "tests/e2e/probe/ProbePattern.h"
#include "tests/e2e/support/Poll.h"
#include "tests/e2e/support/Process.h"
#include "tests/e2e/support/WindowManager.h"
#include "tests/e2e/support/XClient.h"
#include "tests/e2e/support/Xvfb.h"

namespace {

using Clock = std::chrono::steady_clock;
using std::chrono::milliseconds;

// utime + stime in clock ticks.
long CpuTicks(pid_t pid) {
  std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
  std::string text((std::istreambuf_iterator<char>(stat)), std::istreambuf_iterator<char>());
  std::istringstream fields(text.substr(text.rfind(')') + 2));
  std::string field;
  long utime = 0;
  long stime = 0;
  for (int index = 3; fields >> field; ++index) {
    if (index == 14) {
      utime = std::stol(field);
    }
    if (index == 15) {
      stime = std::stol(field);
      break;
    }
  }
  return utime + stime;
}

long ContextSwitches(pid_t pid) {
  std::ifstream status("/proc/" + std::to_string(pid) + "/status");
  long total = 0;
  for (std::string line; std::getline(status, line);) {
    if (line.find("ctxt_switches:") != std::string::npos) {
      total += std::stol(line.substr(line.find(':') + 1));
    }
  }
  return total;
}

// The first block of the probe's picture, where the centred window shows it.
bool PictureShown(const e2e::XClient& x) {
  const int left = (e2e::Xvfb::kWidth - probe::kWindowSize.width) / 2 + probe::kBlocks.x;
  const int top = (e2e::Xvfb::kHeight - probe::kWindowSize.height) / 2 + probe::kBlocks.y;
  const e2e::Image shot = x.Screenshot({left + 4 * probe::kBlockSide + 2, top + 2, 1, 1});
  return !shot.Empty() && shot.Pixel(0, 0) == probe::BlockColor(4);
}

void MeasureStartUp(const e2e::Xvfb& xvfb, e2e::XClient& x) {
  std::printf("start-up, spawn to first frame on screen (ms):");
  for (int run = 0; run < 5; ++run) {
    const auto start = Clock::now();
    e2e::Process probe({X11_PROBE_PATH}, {{"DISPLAY", xvfb.Name()}});
    const bool shown =
        e2e::PollUntil([&] { return PictureShown(x); }, milliseconds(5000), milliseconds(1));
    const auto elapsed = std::chrono::duration<double, std::milli>(Clock::now() - start);
    std::printf(shown ? " %.1f" : " (none)", elapsed.count());
    const ::Window window = x.WaitForWindow(probe.Pid(), milliseconds(2000));
    x.SendCloseRequest(window);
    probe.WaitExit(milliseconds(2000));
    e2e::PollUntil([&] { return !PictureShown(x); }, milliseconds(2000));
  }
  std::printf("\n");
}

void MeasureIdle(const e2e::Xvfb& xvfb, e2e::XClient& x, int seconds) {
  e2e::Process probe({X11_PROBE_PATH}, {{"DISPLAY", xvfb.Name()}});
  x.WaitForWindow(probe.Pid(), milliseconds(5000));
  std::this_thread::sleep_for(milliseconds(500));  // past the start-up
  const auto hz = static_cast<double>(sysconf(_SC_CLK_TCK));
  const long probe_before = CpuTicks(probe.Pid());
  const long server_before = CpuTicks(xvfb.Pid());
  const long switches_before = ContextSwitches(probe.Pid());
  std::this_thread::sleep_for(std::chrono::seconds(seconds));
  const double probe_cpu = static_cast<double>(CpuTicks(probe.Pid()) - probe_before) / hz;
  const double server_cpu = static_cast<double>(CpuTicks(xvfb.Pid()) - server_before) / hz;
  const long switches = ContextSwitches(probe.Pid()) - switches_before;
  std::printf("idle over %d s with the 120 ms timer:\n", seconds);
  std::printf("  probe: %.2f s CPU (%.2f %%), %.1f context switches/s\n", probe_cpu,
              100.0 * probe_cpu / seconds, double(switches) / seconds);
  std::printf("  Xvfb:  %.2f s CPU (%.2f %%)\n", server_cpu, 100.0 * server_cpu / seconds);
  probe.Write("shm\nquit\n");
  probe.WaitExit(milliseconds(2000));
  std::printf("  pixels through shared memory: %s\n",
              probe.Stdout().find("shm yes") != std::string::npos ? "yes" : "no");
}

}  // namespace

int main(int argc, char** argv) {
  const int seconds = argc > 1 ? std::stoi(argv[1]) : 20;
  const auto start = Clock::now();
  e2e::Xvfb xvfb;
  std::printf("Xvfb ready in %.0f ms\n",
              std::chrono::duration<double, std::milli>(Clock::now() - start).count());
  e2e::XClient x(xvfb.Name());
  MeasureStartUp(xvfb, x);
  MeasureIdle(xvfb, x, seconds);
  for (const auto kind : {e2e::WindowManager::Kind::Openbox, e2e::WindowManager::Kind::Xfwm4}) {
    const auto wm_start = Clock::now();
    const e2e::WindowManager wm(kind, xvfb.Name());
    std::printf("%s ready (managing windows) in %.0f ms\n", e2e::NameOf(kind),
                std::chrono::duration<double, std::milli>(Clock::now() - wm_start).count());
  }
  return 0;
}
