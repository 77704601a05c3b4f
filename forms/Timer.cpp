#include "forms/Timer.h"

#include "forms/TimerQueue.h"

namespace forms {

Timer::Timer(TimerQueue& queue, std::string_view name)
    : Component(Kind::Timer, name), queue_(queue) {
  queue_.Add(this);
}

Timer::~Timer() {
  queue_.Remove(this);
}

void Timer::SetEnabled(bool enabled) {
  Change(enabled_, enabled);
}

void Timer::SetInterval(Millis interval) {
  Change(interval_, interval);
}

std::optional<Millis> Timer::Due() const {
  if (!enabled_ || interval_ <= 0) {
    return std::nullopt;
  }
  return due_;
}

void Timer::Restart() {
  due_ = queue_.GetClock().Now() + interval_;
}

void Timer::Fire(Millis now) {
  // The schedule holds however late the loop woke up, so the ticks do not drift; a tick so
  // late that the next one is due already starts a new schedule instead of a burst.
  due_ += interval_;
  if (due_ <= now) {
    due_ = now + interval_;
  }
  if (handler_) {
    handler_(*this);
  }
}

}  // namespace forms
