#pragma once
// Waiting for something a separate process does: ask again every few milliseconds until it
// holds or the time is up. Tests use this instead of fixed sleeps.

#include <chrono>
#include <thread>

namespace e2e {

using std::chrono::milliseconds;

// Calls `done` until it returns true (then true) or `timeout` passes (then false).
template <class Predicate>
bool PollUntil(Predicate done, milliseconds timeout, milliseconds step = milliseconds(5)) {
  const auto give_up = std::chrono::steady_clock::now() + timeout;
  while (true) {
    if (done()) {
      return true;
    }
    if (std::chrono::steady_clock::now() >= give_up) {
      return false;
    }
    std::this_thread::sleep_for(step);
  }
}

}  // namespace e2e
