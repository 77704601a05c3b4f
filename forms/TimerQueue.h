#pragma once
// The timers of one application, and the one place that decides which of them tick.

#include <functional>
#include <optional>
#include <vector>

#include "forms/Clock.h"

namespace forms {

class Timer;

class TimerQueue {
 public:
  explicit TimerQueue(const Clock& clock) : clock_(clock) {}

  const Clock& GetClock() const { return clock_; }
  std::optional<Millis> NextDue() const;  // the earliest deadline of an enabled timer

  // Ticks every timer that is due now, each once, in deadline order. `run` wraps each tick
  // (the loop's error guard). Timers created, enabled or destroyed by a tick are handled.
  void RunDue(const std::function<void(const std::function<void()>&)>& run);

 private:
  friend class Timer;
  void Add(Timer* timer) { timers_.push_back(timer); }
  void Remove(Timer* timer);

  const Clock& clock_;
  std::vector<Timer*> timers_;
};

}  // namespace forms
