#pragma once
// Something a display's wait watches besides the windowing system (the accessibility bridge's
// GLib main context): objects of the operating system that may become ready, and a deadline of
// its own. One thread, one wait. An object is named as the platform names what a wait watches,
// a file descriptor on Linux, a handle on Windows; the display's backend puts it into its own
// wait (poll, MsgWaitForMultipleObjectsEx).

#include <cstdint>
#include <span>
#include <vector>

namespace forms {

// An object a wait watches, and what it is watched for.
struct WaitObject {
  // What is watched for and what came: bits, or'ed. The last three come whether watched or not.
  static constexpr unsigned short kReadable = 1;
  static constexpr unsigned short kWritable = 2;
  static constexpr unsigned short kUrgent = 4;  // urgent (out-of-band) data to read
  static constexpr unsigned short kError = 8;
  static constexpr unsigned short kHangUp = 16;
  static constexpr unsigned short kInvalid = 32;  // not an open object

  std::intptr_t native = -1;  // a file descriptor, or a handle
  unsigned short watch = 0;
  unsigned short came = 0;  // set by the wait
};

class WaitSource {
 public:
  // Before the wait: appends the objects to watch, and may shorten `timeout_ms` (-1: no limit)
  // to its own next deadline.
  virtual void Prepare(std::vector<WaitObject>& objects, int& timeout_ms) = 0;
  // After it: `objects` are the ones it appended, with what came on them.
  virtual void Dispatch(std::span<const WaitObject> objects) = 0;

 protected:
  ~WaitSource() = default;
};

}  // namespace forms
