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

void TimerQueue::RunDue(const std::function<void(const std::function<void()>&)>& run) {
  const Millis now = clock_.Now();
  std::vector<Timer*> due;
  for (Timer* timer : timers_) {
    if (const auto at = timer->Due(); at && *at <= now) {
      due.push_back(timer);
    }
  }
  std::stable_sort(due.begin(), due.end(),
                   [](const Timer* a, const Timer* b) { return *a->Due() < *b->Due(); });
  for (Timer* timer : due) {
    // An earlier tick may have destroyed, stopped or restarted this timer.
    if (!Holds(timer)) {
      continue;
    }
    if (const auto at = timer->Due(); !at || *at > now) {
      continue;
    }
    run([this, timer] { timer->Fire(clock_.Now()); });
  }
}

void TimerQueue::Remove(Timer* timer) {
  std::erase(timers_, timer);
}

bool TimerQueue::Holds(const Timer* timer) const {
  return std::find(timers_.begin(), timers_.end(), timer) != timers_.end();
}

}  // namespace forms
