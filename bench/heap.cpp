// The heap each attempt keeps: the program as main() builds it, on the headless display with
// a manual clock, clicked through attempts as a pupil would (the start link once, then per
// attempt "Начать !" and ten times "ОК" without a choice, a pause before each). Prints the
// heap in use (mallinfo2: bytes handed out and not freed) after each count of attempts and
// the growth per attempt between the last two counts. Deterministic, unlike the resident size
// that bench/run.sh attempts reads under X: nothing here depends on the machine's load.
//
//   bench_heap [--live] [COUNT...]    counts in increasing order; default 1 50 200
//
// --live ends the program at once after the last count, releasing nothing, so that under a
// heap profiler (heaptrack bench_heap --live 50, then 200) what the attempts keep shows, by
// site, as leaked.

#include <malloc.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string_view>
#include <vector>

#include "app/Program.h"
#include "engine/Quiz.h"
#include "forms/headless/Driver.h"
#include "forms/headless/HeadlessDisplay.h"
#include "screens/Unit1.h"
#include "screens/Unit3.h"
#include "screens/Unit4.h"

namespace {

constexpr forms::Millis kFadeIn = 2500;     // the start link shows after it
constexpr forms::Millis kPupilPause = 600;  // before each click, longer than a double click

forms::Point Center(const forms::Control& control) {
  const forms::Rect r = control.BoundsInClient();
  return {r.x + r.width / 2, r.y + r.height / 2};
}

std::size_t HeapInUse() {
  return mallinfo2().uordblks;
}

void Attempt(forms::Driver& driver) {
  driver.Advance(kPupilPause);
  driver.Then([&driver] { driver.ClickNow(*Form3, Center(*Form3->StaticText1)); });
  for (int i = 0; i < engine::kQuestionCount; ++i) {
    driver.Advance(kPupilPause);
    driver.Then([&driver] { driver.ClickNow(*Form4, Center(*Form4->StaticText1)); });
  }
  driver.RunScript();
}

}  // namespace

int main(int argc, char** argv) {
  std::vector<long> counts;
  bool live = false;
  for (int i = 1; i < argc; ++i) {
    if (std::string_view(argv[i]) == "--live") {
      live = true;
    } else {
      counts.push_back(std::strtol(argv[i], nullptr, 10));
    }
  }
  if (counts.empty()) {
    counts = {1, 50, 200};
  }
  forms::HeadlessDisplay display;
  Program program(display);
  forms::Driver driver(display, program.App());
  Form1->Show();
  driver.Advance(kFadeIn);
  driver.Then([&driver] { driver.ClickNow(*Form1, Center(*Form1->Label5)); });
  driver.RunScript();

  long done = 0;
  std::size_t previous = 0;
  long previous_count = 0;
  for (const long count : counts) {
    while (done < count) {
      Attempt(driver);
      ++done;
    }
    const std::size_t heap = HeapInUse();
    std::printf("heap in use after %ld attempts: %zu bytes\n", count, heap);
    if (previous_count > 0 && count > previous_count) {
      std::printf("growth per attempt from %ld to %ld: %.1f bytes\n", previous_count, count,
                  (static_cast<double>(heap) - static_cast<double>(previous)) /
                      static_cast<double>(count - previous_count));
    }
    previous = heap;
    previous_count = count;
  }
  if (live) {
    std::fflush(stdout);
    _exit(0);
  }
  return 0;
}
