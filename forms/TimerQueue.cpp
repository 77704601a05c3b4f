#include "forms/TimerQueue.h"

#include <algorithm>

#include "forms/Timer.h"

namespace forms {

std::optional<Millis> TimerQueue::NextDue() const {
  std::optional<Millis> next;
  for (const Timer* timer : timers_) {
    if (const auto due = timer->Due(); due && (!next || *due < *next)) {
      next = due;
    }
  }
  return next;
}

// A tick reschedules its timer past `now` before its handler runs (Timer::Fire), and a timer
// enabled or restarted by a tick is due one interval from then, so picking the earliest due
// timer until none is left ticks each once, in deadline order (ties in the order of creation),
// without a list of its own: a tick may create, stop or destroy timers meanwhile.
void TimerQueue::RunDue(const std::function<void(const std::function<void()>&)>& run) {
  const Millis now = clock_.Now();
  for (;;) {
    Timer* next = nullptr;
    Millis next_at = now;
    for (Timer* timer : timers_) {
      if (const auto at = timer->Due(); at && *at <= next_at && (!next || *at < next_at)) {
        next = timer;
        next_at = *at;
      }
    }
    if (!next) {
      return;
    }
    run([this, next] { next->Fire(clock_.Now()); });
  }
}

void TimerQueue::Remove(Timer* timer) {
  std::erase(timers_, timer);
}

}  // namespace forms
