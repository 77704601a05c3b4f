// bench_watch: the benchmarks' eyes and hands on the X server named by $DISPLAY.
//
//   bench_watch hold
//       keep one idle connection open until killed, so the server never resets between runs
//   bench_watch first-frame --probe X,Y,W,H --min N [--size W,H] [--timeout S] -- COMMAND [ARG...]
//       start COMMAND, wait for its first top-level to map (with --size, the first of that
//       size: wine maps windows of its own first) and for at least N coloured pixels in the
//       probe area, print the milliseconds from exec to then, and kill COMMAND
//   bench_watch wait-frame --probe X,Y,W,H --min N [--timeout S]
//       wait until some top-level shows such a frame; print its size
//   bench_watch click --at W,H,X,Y [--timeout S]
//       click at client point (X, Y) of the mapped screen whose client area is W × H (a menu
//       bar, if any, is the window's extra height above the client area)
//   bench_watch settle --at W,H,X,Y --screen W,H [--ignore X,Y,W,H] [--quiet S] [--timeout S]
//       click as `click` does, then watch the top-most screen whose client area is W × H (the
//       same or another) until it has looked the same for S seconds (default 10), the area
//       --ignore of it (window coordinates: a scrolling box) left out; print the milliseconds
//       from the click to the first look of that final one
//   bench_watch attempts --pid P --start W,H,X,Y --ok W,H,X,Y --counts N1,N2,...
//       from the instructions screen, run attempts (start, then ten clicks on the answer
//       button) and print "ATTEMPTS RSS_KIB" for process P after each count
//
// Exit status: 0 on success, 1 when something did not show in time, 2 on bad usage.
//
// Sections: arguments; screens, time and processes; commands; main.

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <fstream>
#include <map>
#include <optional>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "bench/TopLevelWatcher.h"

namespace {

using bench::Deadline;
using bench::TopLevel;
using bench::TopLevelWatcher;
using Clock = std::chrono::steady_clock;

// ---- Arguments

struct UsageError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

struct Arguments {
  std::map<std::string, std::string> options;
  std::vector<char*> command;  // after "--", null-terminated for execvp
};

Arguments Parse(int argc, char** argv) {
  Arguments arguments;
  int i = 2;
  for (; i < argc && std::string(argv[i]) != "--"; i += 2) {
    if (i + 1 >= argc) {
      throw UsageError(std::string("no value for ") + argv[i]);
    }
    arguments.options[argv[i]] = argv[i + 1];
  }
  for (++i; i < argc; ++i) {
    arguments.command.push_back(argv[i]);
  }
  arguments.command.push_back(nullptr);
  return arguments;
}

const std::string& Required(const Arguments& arguments, const std::string& name) {
  const auto found = arguments.options.find(name);
  if (found == arguments.options.end()) {
    throw UsageError("missing " + name);
  }
  return found->second;
}

std::vector<int> Numbers(const std::string& text) {
  std::vector<int> numbers;
  std::size_t start = 0;
  while (start <= text.size()) {
    const std::size_t comma = std::min(text.find(',', start), text.size());
    try {
      numbers.push_back(std::stoi(text.substr(start, comma - start)));
    } catch (const std::logic_error&) {
      throw UsageError("not a list of numbers: " + text);
    }
    start = comma + 1;
  }
  return numbers;
}

forms::Rect ParseArea(const std::string& text) {
  const std::vector<int> n = Numbers(text);
  if (n.size() != 4) {
    throw UsageError("expected four numbers: " + text);
  }
  return {n[0], n[1], n[2], n[3]};
}

forms::Size ParseSize(const std::string& text) {
  const std::vector<int> n = Numbers(text);
  if (n.size() != 2) {
    throw UsageError("expected two numbers: " + text);
  }
  return {n[0], n[1]};
}

// ---- Screens, time and processes

// A point on one screen: the screen is known by its client size, the point is in its client
// area; a menu bar above the client area shifts the point down by its height.
struct ScreenPoint {
  int client_width;
  int client_height;
  int x;
  int y;

  bool IsOn(const TopLevel& top_level) const {
    return top_level.width == client_width && top_level.height >= client_height;
  }
  int WindowY(const TopLevel& top_level) const { return y + top_level.height - client_height; }
};

ScreenPoint ParseScreenPoint(const std::string& text) {
  const forms::Rect a = ParseArea(text);
  return {a.x, a.y, a.width, a.height};
}

Deadline After(const Arguments& arguments, double default_seconds) {
  const auto found = arguments.options.find("--timeout");
  const double seconds =
      found == arguments.options.end() ? default_seconds : std::stod(found->second);
  return Clock::now() +
         std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(seconds));
}

long ResidentKib(int pid) {
  std::ifstream status("/proc/" + std::to_string(pid) + "/status");
  std::string line;
  while (std::getline(status, line)) {
    if (line.rfind("VmRSS:", 0) == 0) {
      return std::stol(line.substr(6));
    }
  }
  throw std::runtime_error("process " + std::to_string(pid) + " is gone");
}

void Stop(pid_t child) {
  kill(child, SIGTERM);
  for (int i = 0; i < 200; ++i) {
    if (waitpid(child, nullptr, WNOHANG) == child) {
      return;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  kill(child, SIGKILL);
  waitpid(child, nullptr, 0);
}

// ---- Commands

int FirstFrame(const Arguments& arguments) {
  const forms::Rect probe = ParseArea(Required(arguments, "--probe"));
  const int min_coloured = std::stoi(Required(arguments, "--min"));
  if (arguments.command.size() < 2) {
    throw UsageError("first-frame needs a command after --");
  }
  TopLevelWatcher watcher;
  const auto started = Clock::now();
  const pid_t child = fork();
  if (child == 0) {
    dup2(STDERR_FILENO, STDOUT_FILENO);  // our standard output carries only the figure
    execvp(arguments.command[0], arguments.command.data());
    std::perror(arguments.command[0]);
    _exit(127);
  }
  const Deadline deadline = After(arguments, 30);
  const auto size = arguments.options.find("--size");
  const std::optional<forms::Size> wanted =
      size == arguments.options.end() ? std::nullopt : std::optional(ParseSize(size->second));
  const auto match = [&wanted](const TopLevel& top_level) {
    return !wanted || (top_level.width == wanted->width && top_level.height == wanted->height);
  };
  const std::optional<TopLevel> shown = watcher.WaitForNewMapped(match, deadline);
  const bool painted = shown && watcher.WaitUntilPainted(*shown, probe, min_coloured, deadline);
  const std::chrono::duration<double, std::milli> elapsed = Clock::now() - started;
  Stop(child);
  if (!painted) {
    std::fprintf(stderr, "bench_watch: no painted window from %s in time\n", arguments.command[0]);
    return 1;
  }
  std::printf("%.2f\n", elapsed.count());
  return 0;
}

int WaitFrame(const Arguments& arguments) {
  const forms::Rect probe = ParseArea(Required(arguments, "--probe"));
  const int min_coloured = std::stoi(Required(arguments, "--min"));
  TopLevelWatcher watcher;
  const Deadline deadline = After(arguments, 60);
  const auto any = [](const TopLevel&) { return true; };
  const std::optional<TopLevel> shown = watcher.WaitForMapped(any, deadline);
  if (!shown || !watcher.WaitUntilPainted(*shown, probe, min_coloured, deadline)) {
    std::fprintf(stderr, "bench_watch: no painted window in time\n");
    return 1;
  }
  std::printf("%dx%d\n", shown->width, shown->height);
  return 0;
}

std::optional<TopLevel> ClickOn(TopLevelWatcher& watcher, const ScreenPoint& point,
                                Deadline deadline) {
  const auto on_screen = [&point](const TopLevel& t) { return point.IsOn(t); };
  std::optional<TopLevel> screen = watcher.WaitForMapped(on_screen, deadline);
  if (screen) {
    watcher.Click(*screen, point.x, point.WindowY(*screen));
  }
  return screen;
}

int Click(const Arguments& arguments) {
  const ScreenPoint point = ParseScreenPoint(Required(arguments, "--at"));
  TopLevelWatcher watcher;
  if (!ClickOn(watcher, point, After(arguments, 10))) {
    std::fprintf(stderr, "bench_watch: no %dx%d screen to click on\n", point.client_width,
                 point.client_height);
    return 1;
  }
  return 0;
}

// A look at a screen with the area that keeps moving blanked out.
e2e::Image Look(TopLevelWatcher& watcher, const TopLevel& screen, forms::Rect ignore) {
  e2e::Image shot = watcher.Shot(screen);
  for (int y = ignore.y; y < ignore.Bottom(); ++y) {
    for (int x = ignore.x; x < ignore.Right(); ++x) {
      shot.SetPixel(x, y, 0);
    }
  }
  return shot;
}

int Settle(const Arguments& arguments) {
  const ScreenPoint point = ParseScreenPoint(Required(arguments, "--at"));
  const std::vector<int> size = Numbers(Required(arguments, "--screen"));
  if (size.size() != 2) {
    throw UsageError("--screen takes W,H");
  }
  const auto found = arguments.options.find("--ignore");
  const forms::Rect ignore =
      found == arguments.options.end() ? forms::Rect{} : ParseArea(found->second);
  const auto quiet_found = arguments.options.find("--quiet");
  const std::chrono::duration<double> quiet(
      quiet_found == arguments.options.end() ? 10.0 : std::stod(quiet_found->second));
  TopLevelWatcher watcher;
  const Deadline deadline = After(arguments, 120);
  if (!ClickOn(watcher, point, deadline)) {
    std::fprintf(stderr, "bench_watch: no %dx%d screen to click on\n", point.client_width,
                 point.client_height);
    return 1;
  }
  const auto clicked = Clock::now();
  const ScreenPoint target{size[0], size[1], 0, 0};
  e2e::Image last;
  std::optional<Clock::time_point> same_since;
  while (Clock::now() < deadline) {
    const auto screen =
        watcher.WaitForMapped([&](const TopLevel& t) { return target.IsOn(t); }, Clock::now());
    if (screen) {
      const auto now = Clock::now();
      e2e::Image look = Look(watcher, *screen, ignore);
      if (!same_since || e2e::Image::CountDifferences(look, last) != 0) {
        same_since = now;
        last = std::move(look);
      } else if (now - *same_since >= quiet) {
        const std::chrono::duration<double, std::milli> taken = *same_since - clicked;
        std::printf("%.0f\n", taken.count());
        return 0;
      }
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  std::fprintf(stderr, "bench_watch: the %dx%d screen did not settle in time\n", size[0], size[1]);
  return 1;
}

// One attempt: the start button opens a question screen, ten answers close it. Input that
// reaches a screen in the instant it is still disabled may be dropped, so each step is
// retried a few times before the attempt counts as failed.
bool RunAttempt(TopLevelWatcher& watcher, const ScreenPoint& start, const ScreenPoint& ok) {
  constexpr int kTries = 5;
  constexpr int kQuestions = 10;
  const auto on_question = [&ok](const TopLevel& t) { return ok.IsOn(t); };
  std::optional<TopLevel> question;
  for (int i = 0; i < kTries && !question; ++i) {
    if (!ClickOn(watcher, start, Clock::now() + std::chrono::seconds(5))) {
      return false;
    }
    question = watcher.WaitForNewMapped(on_question, Clock::now() + std::chrono::seconds(2));
  }
  if (!question) {
    return false;
  }
  // Successive clicks land 16 px apart: two on one spot in quick succession would make a
  // double click, which answers only once.
  const auto click_ok = [&](int i) {
    watcher.Click(*question, ok.x + (i % 2 == 0 ? -8 : 8), ok.WindowY(*question));
  };
  for (int i = 0; i < kQuestions; ++i) {
    click_ok(i);
  }
  for (int i = 0; i < kTries; ++i) {
    if (watcher.WaitForUnmapped(question->window, Clock::now() + std::chrono::seconds(2))) {
      return true;
    }
    click_ok(kQuestions + i);
  }
  return false;
}

int Attempts(const Arguments& arguments) {
  const int pid = std::stoi(Required(arguments, "--pid"));
  const ScreenPoint start = ParseScreenPoint(Required(arguments, "--start"));
  const ScreenPoint ok = ParseScreenPoint(Required(arguments, "--ok"));
  const std::vector<int> counts = Numbers(Required(arguments, "--counts"));
  TopLevelWatcher watcher;
  int done = 0;
  for (const int count : counts) {
    for (; done < count; ++done) {
      if (!RunAttempt(watcher, start, ok)) {
        std::fprintf(stderr, "bench_watch: attempt %d did not run through\n", done + 1);
        return 1;
      }
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(200));  // let the last repaint land
    std::printf("%d %ld\n", done, ResidentKib(pid));
    std::fflush(stdout);
  }
  return 0;
}

int Hold() {
  TopLevelWatcher watcher;  // its connection is what keeps the server from resetting
  for (;;) {
    pause();
  }
}

}  // namespace

// ---- main

int main(int argc, char** argv) {
  const std::string verb = argc > 1 ? argv[1] : "";
  try {
    const Arguments arguments = Parse(argc, argv);
    if (verb == "hold") {
      return Hold();
    }
    if (verb == "first-frame") {
      return FirstFrame(arguments);
    }
    if (verb == "wait-frame") {
      return WaitFrame(arguments);
    }
    if (verb == "click") {
      return Click(arguments);
    }
    if (verb == "settle") {
      return Settle(arguments);
    }
    if (verb == "attempts") {
      return Attempts(arguments);
    }
    throw UsageError("unknown command '" + verb + "'");
  } catch (const UsageError& error) {
    std::fprintf(stderr, "bench_watch: %s (see the header of bench/watch.cpp)\n", error.what());
    return 2;
  } catch (const std::exception& error) {
    std::fprintf(stderr, "bench_watch: %s\n", error.what());
    return 1;
  }
}
