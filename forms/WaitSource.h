#pragma once
// Something a display's wait watches besides the windowing system: file descriptors and a
// deadline of its own (the accessibility bridge's GLib main context). One thread, one poll.

#include <poll.h>

#include <span>
#include <vector>

namespace forms {

class WaitSource {
 public:
  // Before the wait: appends the descriptors to watch, and may shorten `timeout_ms` (-1: no
  // limit) to its own next deadline.
  virtual void Prepare(std::vector<pollfd>& fds, int& timeout_ms) = 0;
  // After it: `fds` are the descriptors it appended, with what came on them.
  virtual void Dispatch(std::span<const pollfd> fds) = 0;

 protected:
  ~WaitSource() = default;
};

}  // namespace forms
