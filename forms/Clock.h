#pragma once
// The library's only source of time: monotonic milliseconds.

#include <chrono>
#include <cstdint>

namespace forms {

using Millis = std::int64_t;

class Clock {
 public:
  virtual ~Clock() = default;
  virtual Millis Now() const = 0;
};

class SystemClock final : public Clock {
 public:
  Millis Now() const override {
    using namespace std::chrono;
    return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
  }
};

// Time that moves only when a test moves it.
class ManualClock final : public Clock {
 public:
  Millis Now() const override { return now_; }
  void Advance(Millis ms) { now_ += ms; }
  void Set(Millis ms) { now_ = ms; }

 private:
  Millis now_ = 0;
};

}  // namespace forms
